# Okno
setup-window-title = Instalátor Marrowfin
setup-minimize = Minimalizovat
setup-close = Zavřít
setup-steps = Průběh instalace
setup-step-1 = Krok 1 ze 3
setup-step-2 = Krok 2 ze 3
setup-step-3 = Krok 3 ze 3

# Vítejte
setup-welcome-title = Vítejte v Marrowfin
setup-welcome-body = Trénink pro CS2: arény, zeduvy a kurzy hrané na vlastním serveru ve hře.
setup-feature-overlay = Překryv ve hře
setup-feature-overlay-body = Ctrl+Shift+CapsLock během zápasu
setup-feature-team = Týmová knihovna
setup-feature-team-body = Sdílejte sady a zeduvy se svým týmem
setup-feature-academy = Akademie
setup-feature-academy-body = Kurzy od základů po úroveň profi
setup-legal-link = Podmínky a soukromí
setup-next = Další
setup-back = Zpět

# Možnosti
setup-options-title = Kam nainstalovat Marrowfin?
setup-options-body = tolvo se instaluje jen pro vás, bez práv správce.
setup-folder-label = Složka instalace
setup-folder-change = Změnit
setup-folder-space = Potřeba { $needed } a { $kept } rezervy · volno { $free }
setup-folder-space-unknown = Potřeba { $needed } a { $kept } rezervy
setup-folder-appended = Tato složka obsahuje jiné soubory, proto tolvo půjde do podsložky „tolvo“.
setup-folder-not-writable = Do této složky nemůžete zapisovat. Vyberte jinou.
setup-folder-not-absolute = Vyberte úplnou cestu ke složce.
setup-folder-no-space = Na tomto disku chybí { $missing }. Uvolněte místo nebo vyberte jinou složku.
setup-shortcut-desktop = Zástupce na ploše
setup-shortcut-desktop-body = Položka v nabídce aplikací se vytvoří vždy.
setup-editor-label = Editor arén
setup-editor-body = Vaše vlastní tréninkové arény. Bez něj ho launcher stáhne později.
setup-install = Instalovat

# Průběh
setup-installing-title = Instalace
setup-updating-title = Aktualizace
setup-repairing-title = Oprava
setup-uninstalling-title = Odinstalace
setup-phase-preparing = Příprava…
setup-phase-copying = Kopírování souborů…
setup-phase-finishing = Dokončování…
setup-phase-removing = Odstraňování souborů…
setup-phase-cleaning = Úklid…
setup-eta = asi { $seconds } s
setup-tip-label = Tip
setup-tip-overlay = Ve hře Ctrl+Shift+CapsLock otevře překryv tolvo nad CS2.
setup-tip-deeplink = Odkazy tolvo:// na webu se otevřou rovnou v launcheru.
setup-tip-academy = První kurz akademie trvá deset minut a funguje na každé mapě.
setup-tip-steam = Přihlaste se přes Steam jednou; launcher si přihlášení pamatuje.

# Hotovo
setup-done-title = Vše připraveno
setup-done-installed = tolvo je nainstalován.
setup-done-updated = tolvo je aktualizován na verzi { $version }.
setup-done-repaired = tolvo je opraven.
setup-done-editor-kept = Editor arén byl otevřený, proto zůstává v předchozí verzi. Launcher ho aktualizuje později.
setup-launch = Spustit tolvo

# Správa
setup-manage-title = tolvo je nainstalován
setup-manage-damaged-title = Instalace tolvo je poškozená
setup-fact-installed = Nainstalovaná
setup-fact-payload = Tento instalátor
setup-manage-update = Aktualizovat na { $version }
setup-manage-launch = Spustit
setup-manage-repair = Opravit
setup-manage-older = Máte novější verzi než tento instalátor.
setup-manage-cut-off = Poslední instalace byla přerušena před dokončením.
setup-manage-cut-off-repair = Poslední instalace byla přerušena před dokončením. Oprava to napraví.
setup-manage-cut-off-update = Poslední instalace byla přerušena před dokončením. Aktualizace to napraví.
setup-damage-launcher = Launcher této instalace je poškozený.
setup-damage-editor = Editor této instalace je poškozený.
setup-damage-editor-missing = Editor této instalace chybí.
setup-mend-repair = Oprava to napraví.
setup-mend-update = Aktualizace to napraví.
setup-mend-again = Spusťte tento instalátor znovu a instalaci opravte.
setup-launch-failed = tolvo se nespustil.
setup-launch-failed-error = tolvo se nespustil: { $error }
setup-manage-uninstall = Odinstalovat

# Program běží
setup-running-title = Marrowfin běží
setup-running-body = Zavřete tolvo a pokračujte. Instalátor pokračuje sám, jakmile se aplikace zavře.
setup-running-close = Zavřít tolvo za mě
setup-cancel = Zrušit

# Odinstalace
setup-uninstall-eyebrow = Odinstalace
setup-uninstall-title = Odinstalovat Marrowfin?
setup-uninstall-body = Aplikace a její zástupci z tohoto počítače zmizí. Váš účet a zeduvy zůstávají na serveru.
setup-uninstall-purge = Odstranit i moje data: přihlášení, nastavení a data serveru. Dosud neodeslané výsledky tréninku: { $runs }.
setup-uninstall-confirm = Odinstalovat
setup-uninstalled-title = Marrowfin je odinstalován
setup-uninstalled-body = Díky za trénink. Váš účet na vás počká.
setup-uninstalled-folder-left = Složka tolvo { $folder } zůstává: obsahuje soubory, které instalace neumístila ({ $files }). Pokud je už nepotřebujete, smažte je sami.
setup-uninstalled-folder-kept = Složku tolvo { $folder } se nepodařilo odstranit, proto zůstává. Podrobnosti jsou v logu.
setup-not-installed-title = Není co odinstalovat
setup-not-installed-body = tolvo na tomto počítači není nainstalován.

# Chyby
setup-error-title = Něco se pokazilo
setup-error-no-space = Na tomto disku chybí { $missing }. Uvolněte místo nebo vyberte jinou složku.
setup-error-disk-full = Disk se během instalace zaplnil. Uvolněte místo a zkuste to znovu.
setup-error-not-writable = Do této složky nemůžete zapisovat. Vyberte jinou.
setup-error-corrupt = Tento instalátor je poškozený. Stáhněte ho znovu z webu tolvo.
setup-error-installer = Instalace nedoběhla (kód { $code }). Zkuste to znovu nebo otevřete protokol.
setup-error-uninstaller = Odinstalace nedoběhla (kód { $code }). Zkuste to znovu nebo otevřete protokol.
setup-error-takeover = Předchozí verzi (Quarro) se nepodařilo odstranit, proto se nic nenainstalovalo. Odstraňte ji odinstalátorem v její složce a zkuste to znovu, nebo otevřete protokol.
setup-error-takeover-left = Předchozí verzi (Quarro) se nepodařilo odstranit celou: některé její soubory jsou stále v { $folder }. Zavřete programy, které je mohou používat, například antivirus, smažte tyto soubory a zkuste to znovu.
setup-error-io = Něco se pokazilo. Podrobnosti jsou v protokolu.
setup-error-editor-not-installed = Launcher { $version } je nainstalovaný, ale editor arén ne.
setup-error-editor-not-updated = Launcher je aktualizován na verzi { $version }, ale editor arén zůstává, jak byl.
setup-retry = Zkusit znovu
setup-choose-folder = Vybrat složku
setup-download = Stáhnout instalátor
setup-open-log = Otevřít protokol
setup-log-place = Protokol je zde: { $path }
setup-log-not-opened = Žádný program na tomto počítači protokol neotevře. Otevřete ho textovým editorem: { $path }

# Právní informace
setup-legal-title = Podmínky a soukromí
setup-legal-body = Instalací tolvo přijímáte podmínky služby a zásady ochrany soukromí tolvo.
setup-legal-terms = Podmínky služby
setup-legal-privacy = Zásady ochrany soukromí

# Velikosti
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
