# Fenster
setup-window-title = Marrowfin-Installer
setup-minimize = Minimieren
setup-close = Schließen
setup-steps = Installationsfortschritt
setup-step-1 = Schritt 1 von 3
setup-step-2 = Schritt 2 von 3
setup-step-3 = Schritt 3 von 3

# Willkommen
setup-welcome-title = Willkommen bei Marrowfin
setup-welcome-body = Training für CS2: Arenen, Zeduvas und Kurse, gespielt auf deinem eigenen Server im Spiel.
setup-feature-overlay = Overlay im Spiel
setup-feature-overlay-body = Strg+Umschalt+Feststelltaste im Match
setup-feature-team = Team-Bibliothek
setup-feature-team-body = Teile Sets und Zeduvas mit deinem Team
setup-feature-academy = Akademie
setup-feature-academy-body = Kurse von den Grundlagen bis zum Profi
setup-legal-link = Bedingungen und Datenschutz
setup-next = Weiter
setup-back = Zurück

# Optionen
setup-options-title = Wohin soll Marrowfin?
setup-options-body = tolvo wird nur für dich installiert, ohne Administratorrechte.
setup-folder-label = Installationsordner
setup-folder-change = Ändern
setup-folder-space = Braucht { $needed } plus { $kept } Reserve · { $free } frei
setup-folder-space-unknown = Braucht { $needed } plus { $kept } Reserve
setup-folder-appended = Dieser Ordner enthält andere Dateien, daher kommt tolvo in einen Unterordner „tolvo“.
setup-folder-not-writable = Du kannst in diesen Ordner nicht schreiben. Wähle einen anderen.
setup-folder-not-absolute = Wähle einen vollständigen Ordnerpfad.
setup-folder-no-space = Auf diesem Laufwerk fehlen { $missing }. Schaffe Platz oder wähle einen anderen Ordner.
setup-shortcut-desktop = Verknüpfung auf dem Desktop
setup-shortcut-desktop-body = Der Eintrag im Anwendungsmenü wird immer angelegt.
setup-editor-label = Arena-Editor
setup-editor-body = Deine eigenen Trainingsarenen. Ohne ihn lädt der Launcher ihn später.
setup-install = Installieren

# Fortschritt
setup-installing-title = Wird installiert
setup-updating-title = Wird aktualisiert
setup-repairing-title = Wird repariert
setup-uninstalling-title = Wird deinstalliert
setup-phase-preparing = Vorbereitung…
setup-phase-copying = Dateien werden kopiert…
setup-phase-finishing = Abschluss…
setup-phase-removing = Dateien werden entfernt…
setup-phase-cleaning = Aufräumen…
setup-eta = etwa { $seconds } s
setup-tip-label = Tipp
setup-tip-overlay = Im Spiel öffnet Strg+Umschalt+Feststelltaste das tolvo-Overlay über CS2.
setup-tip-deeplink = tolvo://-Links auf der Website öffnen sich direkt im Launcher.
setup-tip-academy = Der erste Kurs der Akademie dauert zehn Minuten und läuft auf jeder Karte.
setup-tip-steam = Melde dich einmal mit Steam an; der Launcher hält dich angemeldet.

# Fertig
setup-done-title = Alles bereit
setup-done-installed = tolvo ist installiert.
setup-done-updated = tolvo ist auf Version { $version } aktualisiert.
setup-done-repaired = tolvo ist repariert.
setup-done-editor-kept = Der Arena-Editor war geöffnet und bleibt daher auf seiner bisherigen Version. Der Launcher aktualisiert ihn später.
setup-launch = tolvo starten

# Verwalten
setup-manage-title = tolvo ist installiert
setup-manage-damaged-title = Die tolvo-Installation ist beschädigt
setup-fact-installed = Installiert
setup-fact-payload = Dieser Installer
setup-manage-update = Auf { $version } aktualisieren
setup-manage-launch = Starten
setup-manage-repair = Reparieren
setup-manage-older = Du hast eine neuere Version als dieser Installer.
setup-manage-cut-off = Die letzte Installation wurde vor ihrem Ende abgebrochen.
setup-manage-cut-off-repair = Die letzte Installation wurde vor ihrem Ende abgebrochen. Reparieren behebt das.
setup-manage-cut-off-update = Die letzte Installation wurde vor ihrem Ende abgebrochen. Die Aktualisierung behebt das.
setup-damage-launcher = Der Launcher dieser Installation ist beschädigt.
setup-damage-editor = Der Editor dieser Installation ist beschädigt.
setup-damage-editor-missing = Der Editor dieser Installation fehlt.
setup-mend-repair = Reparieren behebt das.
setup-mend-update = Die Aktualisierung behebt das.
setup-mend-again = Starte dieses Installationsprogramm erneut und repariere die Installation.
setup-launch-failed = tolvo wurde nicht gestartet.
setup-launch-failed-error = tolvo wurde nicht gestartet: { $error }
setup-manage-uninstall = Deinstallieren

# Programm läuft
setup-running-title = Marrowfin läuft
setup-running-body = Schließe tolvo, um fortzufahren. Der Installer macht von selbst weiter, sobald die App geschlossen ist.
setup-running-close = tolvo für mich schließen
setup-cancel = Abbrechen

# Deinstallation
setup-uninstall-eyebrow = Deinstallation
setup-uninstall-title = Marrowfin deinstallieren?
setup-uninstall-body = Die App und ihre Verknüpfungen verlassen diesen Computer. Dein Konto und deine Zeduvas bleiben auf dem Server.
setup-uninstall-purge = Auch meine Daten entfernen: die Anmeldung, die Einstellungen und die Daten des Servers. Noch nicht hochgeladene Trainingsergebnisse: { $runs }.
setup-uninstall-confirm = Deinstallieren
setup-uninstalled-title = Marrowfin ist deinstalliert
setup-uninstalled-body = Danke fürs Trainieren. Dein Konto wartet, wenn du zurückkommst.
setup-uninstalled-folder-left = Der Ordner von tolvo { $folder } bleibt: Er enthält Dateien, die nicht von der Installation stammen ({ $files }). Lösche sie selbst, wenn du sie nicht mehr brauchst.
setup-uninstalled-folder-kept = Der Ordner von tolvo { $folder } konnte nicht entfernt werden und bleibt daher. Das Protokoll enthält die Details.
setup-not-installed-title = Nichts zu deinstallieren
setup-not-installed-body = tolvo ist auf diesem Computer nicht installiert.

# Fehler
setup-error-title = Etwas ist schiefgelaufen
setup-error-no-space = Auf diesem Laufwerk fehlen { $missing }. Schaffe Platz oder wähle einen anderen Ordner.
setup-error-disk-full = Das Laufwerk ist während der Installation voll geworden. Schaffe Platz und versuche es erneut.
setup-error-not-writable = Du kannst in diesen Ordner nicht schreiben. Wähle einen anderen.
setup-error-corrupt = Dieser Installer ist beschädigt. Lade ihn erneut von der tolvo-Website herunter.
setup-error-installer = Die Installation wurde nicht abgeschlossen (Code { $code }). Versuche es erneut oder öffne das Protokoll.
setup-error-uninstaller = Die Deinstallation wurde nicht abgeschlossen (Code { $code }). Versuche es erneut oder öffne das Protokoll.
setup-error-takeover = Die vorherige Version (Quarro) konnte nicht entfernt werden, daher wurde nichts installiert. Entferne sie mit dem Deinstallationsprogramm in ihrem Ordner und versuche es erneut, oder öffne das Protokoll.
setup-error-takeover-left = Die vorherige Version (Quarro) konnte nicht vollständig entfernt werden: Einige ihrer Dateien liegen noch in { $folder }. Schließe Programme, die sie benutzen könnten, etwa einen Virenscanner, lösche diese Dateien und versuche es erneut.
setup-error-io = Etwas ist schiefgelaufen. Details stehen im Protokoll.
setup-error-editor-not-installed = Der Launcher { $version } ist installiert, der Arena-Editor aber nicht.
setup-error-editor-not-updated = Der Launcher ist auf Version { $version } aktualisiert, der Arena-Editor bleibt aber, wie er war.
setup-retry = Erneut versuchen
setup-choose-folder = Ordner wählen
setup-download = Installer herunterladen
setup-open-log = Protokoll öffnen
setup-log-place = Das Protokoll liegt unter { $path }
setup-log-not-opened = Kein Programm auf diesem Computer öffnet das Protokoll. Öffne es mit einem Texteditor: { $path }

# Rechtliches
setup-legal-title = Bedingungen und Datenschutz
setup-legal-body = Mit der Installation von tolvo akzeptierst du die Nutzungsbedingungen und die Datenschutzerklärung von tolvo.
setup-legal-terms = Nutzungsbedingungen
setup-legal-privacy = Datenschutzerklärung

# Größen
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
