# Fönster
setup-window-title = Marrowfin-installationsprogram
setup-minimize = Minimera
setup-close = Stäng
setup-steps = Installationens förlopp
setup-step-1 = Steg 1 av 3
setup-step-2 = Steg 2 av 3
setup-step-3 = Steg 3 av 3

# Välkommen
setup-welcome-title = Välkommen till Marrowfin
setup-welcome-body = Träning för CS2: arenor, zeduvor och kurser, spelade på din egen server i spelet.
setup-feature-overlay = Overlay i spelet
setup-feature-overlay-body = Ctrl+Skift+CapsLock under en match
setup-feature-team = Lagets bibliotek
setup-feature-team-body = Dela set och zeduvor med ditt lag
setup-feature-academy = Akademin
setup-feature-academy-body = Kurser från grunderna till proffsnivå
setup-legal-link = Villkor och integritet
setup-next = Nästa
setup-back = Tillbaka

# Alternativ
setup-options-title = Var ska Marrowfin installeras?
setup-options-body = tolvo installeras bara för dig, utan administratörsrättigheter.
setup-folder-label = Installationsmapp
setup-folder-change = Ändra
setup-folder-space = Behöver { $needed } plus { $kept } i reserv · { $free } ledigt
setup-folder-space-unknown = Behöver { $needed } plus { $kept } i reserv
setup-folder-appended = Den här mappen innehåller andra filer, så tolvo hamnar i undermappen ”tolvo”.
setup-folder-not-writable = Du kan inte skriva i den här mappen. Välj en annan.
setup-folder-not-absolute = Välj en fullständig sökväg.
setup-folder-no-space = Den här disken behöver { $missing } till. Frigör utrymme eller välj en annan mapp.
setup-shortcut-desktop = Genväg på skrivbordet
setup-shortcut-desktop-body = Posten i programmenyn skapas alltid.
setup-editor-label = Arenaredigerare
setup-editor-body = Dina egna träningsarenor. Utan den hämtar launchern den senare.
setup-install = Installera

# Förlopp
setup-installing-title = Installerar
setup-updating-title = Uppdaterar
setup-repairing-title = Reparerar
setup-uninstalling-title = Avinstallerar
setup-phase-preparing = Förbereder…
setup-phase-copying = Kopierar filer…
setup-phase-finishing = Slutför…
setup-phase-removing = Tar bort filer…
setup-phase-cleaning = Städar…
setup-eta = cirka { $seconds } s
setup-tip-label = Tips
setup-tip-overlay = I spelet öppnar Ctrl+Skift+CapsLock tolvos overlay över CS2.
setup-tip-deeplink = tolvo://-länkar på webbplatsen öppnas direkt i launchern.
setup-tip-academy = Akademins första kurs tar tio minuter och fungerar på alla kartor.
setup-tip-steam = Logga in med Steam en gång; launchern håller dig inloggad.

# Klart
setup-done-title = Allt klart
setup-done-installed = tolvo är installerat.
setup-done-updated = tolvo är uppdaterat till version { $version }.
setup-done-repaired = tolvo är reparerat.
setup-done-editor-kept = Arenaredigeraren var öppen, så den stannar på sin tidigare version. Launchern uppdaterar den senare.
setup-launch = Starta tolvo

# Hantera
setup-manage-title = tolvo är installerat
setup-manage-damaged-title = tolvo-installationen är skadad
setup-fact-installed = Installerad
setup-fact-payload = Det här installationsprogrammet
setup-manage-update = Uppdatera till { $version }
setup-manage-launch = Starta
setup-manage-repair = Reparera
setup-manage-older = Du har en nyare version än det här installationsprogrammet.
setup-manage-cut-off = Den senaste installationen avbröts innan den var klar.
setup-manage-cut-off-repair = Den senaste installationen avbröts innan den var klar. Reparera åtgärdar det.
setup-manage-cut-off-update = Den senaste installationen avbröts innan den var klar. Uppdateringen åtgärdar det.
setup-damage-launcher = Launchern i den här installationen är skadad.
setup-damage-editor = Redigeraren i den här installationen är skadad.
setup-damage-editor-missing = Redigeraren i den här installationen saknas.
setup-mend-repair = Reparera åtgärdar det.
setup-mend-update = Uppdateringen åtgärdar det.
setup-mend-again = Starta installationsprogrammet igen och reparera installationen.
setup-launch-failed = tolvo startade inte.
setup-launch-failed-error = tolvo startade inte: { $error }
setup-manage-uninstall = Avinstallera

# Programmet körs
setup-running-title = Marrowfin körs
setup-running-body = Stäng tolvo för att fortsätta. Installationen fortsätter av sig själv när appen har stängts.
setup-running-close = Stäng tolvo åt mig
setup-cancel = Avbryt

# Avinstallation
setup-uninstall-eyebrow = Avinstallation
setup-uninstall-title = Avinstallera Marrowfin?
setup-uninstall-body = Appen och dess genvägar lämnar den här datorn. Ditt konto och dina zeduvor finns kvar på servern.
setup-uninstall-purge = Ta också bort mina data: inloggningen, inställningarna och serverns data. Träningsresultat som inte laddats upp än: { $runs }.
setup-uninstall-confirm = Avinstallera
setup-uninstalled-title = Marrowfin är avinstallerat
setup-uninstalled-body = Tack för att du tränat med oss. Ditt konto väntar när du kommer tillbaka.
setup-uninstalled-folder-left = tolvos mapp { $folder } finns kvar: den innehåller filer som installationen inte lade dit ({ $files }). Ta bort dem själv om du inte behöver dem längre.
setup-uninstalled-folder-kept = tolvos mapp { $folder } kunde inte tas bort, så den finns kvar. Loggen har detaljerna.
setup-not-installed-title = Inget att avinstallera
setup-not-installed-body = tolvo är inte installerat på den här datorn.

# Fel
setup-error-title = Något gick fel
setup-error-no-space = Den här disken behöver { $missing } till. Frigör utrymme eller välj en annan mapp.
setup-error-disk-full = Disken blev full under installationen. Frigör utrymme och försök igen.
setup-error-not-writable = Du kan inte skriva i den här mappen. Välj en annan.
setup-error-corrupt = Det här installationsprogrammet är skadat. Hämta det igen från tolvos webbplats.
setup-error-installer = Installationen blev inte klar (kod { $code }). Försök igen eller öppna loggen.
setup-error-uninstaller = Avinstallationen blev inte klar (kod { $code }). Försök igen eller öppna loggen.
setup-error-takeover = Den tidigare versionen (Quarro) kunde inte tas bort, så inget installerades. Ta bort den med avinstallationsprogrammet i dess mapp och försök igen, eller öppna loggen.
setup-error-takeover-left = Den tidigare versionen (Quarro) kunde inte tas bort helt: några av dess filer finns kvar i { $folder }. Stäng program som kan använda dem, till exempel ett antivirusprogram, ta bort filerna och försök igen.
setup-error-io = Något gick fel. Loggen har detaljerna.
setup-error-editor-not-installed = Launchern { $version } är installerad, men inte arenaredigeraren.
setup-error-editor-not-updated = Launchern är uppdaterad till version { $version }, men arenaredigeraren är som den var.
setup-retry = Försök igen
setup-choose-folder = Välj en mapp
setup-download = Hämta installationsprogrammet
setup-open-log = Öppna loggen
setup-log-place = Loggen finns här: { $path }
setup-log-not-opened = Inget program på den här datorn öppnar loggen. Öppna den med en textredigerare: { $path }

# Juridik
setup-legal-title = Villkor och integritet
setup-legal-body = Genom att installera tolvo godkänner du tolvos användarvillkor och integritetspolicy.
setup-legal-terms = Användarvillkor
setup-legal-privacy = Integritetspolicy

# Storlekar
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
