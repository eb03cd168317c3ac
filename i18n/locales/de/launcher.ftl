## Offline, licences and updates

launcher-offline-title = Keine Verbindung
launcher-licences = Lizenzen
launcher-licences-title = Open-Source-Lizenzen
launcher-licences-intro = Der Launcher verwendet Open-Source-Bibliotheken, deren Lizenzen verlangen, dass wir die folgenden Hinweise anzeigen.
launcher-licences-back = Zurück zum Dashboard
launcher-licences-english = Die Lizenztexte werden im englischen Original gezeigt.
launcher-licences-show = Lizenztext anzeigen
launcher-licences-use-window = Zeichnet das Fenster des Launchers und seine Seiten.
launcher-licences-use-network = Stellt die Seiten im Launcher bereit und spricht über sichere Verbindungen mit dem Webdienst.
launcher-licences-use-text = Formatiert Texte, Zahlen und Daten und liest die Hilfeartikel.
launcher-licences-use-logs = Schreibt die Protokolle des Launchers.
launcher-licences-use-secrets = Schützt deine Anmeldung und prüft die Signaturen von Updates.
launcher-licences-use-archives = Packt und entpackt Protokolle, Spieldateien und Downloads.
launcher-licences-use-pictures = Liest und schreibt Bilder.
launcher-licences-use-render = Zeichnet Kartenvorschauen auf der Grafikkarte.
launcher-licences-use-editor = Zeichnet das Fenster des Arena-Editors.
launcher-licences-use-fonts = Die Schriften der Seiten.
launcher-licences-use-styles = Das Stylesheet der Seiten.
launcher-offline = Marrowfin ist gerade nicht erreichbar. Überprüfe deine Internetverbindung und versuche es noch einmal.
launcher-offline-local = Auf diesem Computer antwortet nichts unter der Adresse, unter der dieser Launcher den Marrowfin-Dienst findet: Das Programm, das ihn dort bereitstellt, läuft nicht. Starte es erneut und versuche es dann noch einmal.
launcher-offline-local-title = Der Marrowfin-Dienst läuft nicht
launcher-offline-no-answer = Deine Verbindung funktioniert, aber Marrowfin antwortet gerade nicht. Versuche es gleich noch einmal.
launcher-offline-no-answer-title = Marrowfin antwortet nicht
launcher-retry = Erneut versuchen
launcher-offline-dashboard = Dashboard öffnen
launcher-update-required-title = Update erforderlich
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Diese Launcher-Version wird nicht mehr unterstützt. Aktualisiere auf Version { $min } oder neuer, um fortzufahren.
launcher-update-required-plain = Diese Launcher-Version wird nicht mehr unterstützt. Aktualisiere sie, um fortzufahren.
launcher-update-now = Jetzt aktualisieren
launcher-update-available = Ein Update ist verfügbar ({ $version }).
launcher-update-downloading = Update wird heruntergeladen…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = { $size } heruntergeladen
launcher-update-installing = Update wird installiert…
launcher-update-failed = Das Update konnte nicht installiert werden. Bitte versuche es noch einmal.
launcher-update-failed-download = Das Update auf Version { $version } konnte nicht heruntergeladen werden. Prüfe deine Internetverbindung und den freien Platz auf deinem Laufwerk und versuche es dann noch einmal.
launcher-update-failed-signature = Das Update auf Version { $version } wurde heruntergeladen, hat aber die Signaturprüfung nicht bestanden, daher wurde nichts installiert. Versuche es noch einmal; schlägt es erneut fehl, installiere die neue Version von der Marrowfin-Website.
launcher-update-failed-start = Das Update auf Version { $version } wurde heruntergeladen und geprüft, aber sein Installationsprogramm konnte nicht gestartet werden. Versuche es noch einmal; schlägt es erneut fehl, installiere die neue Version von der Marrowfin-Website.
launcher-update-retry = Noch einmal versuchen
launcher-update-off = In Entwicklungs-Builds sind Updates ausgeschaltet.
launcher-update-cancel = Abbrechen
launcher-update-cancelled = Das Update wurde abgebrochen.
launcher-update-running = Das Update wird bereits installiert. Marrowfin startet danach neu.
launcher-download = Launcher herunterladen

## Signing in through Steam

launcher-steam-creates-account = Noch kein Konto? Bei der Anmeldung über Steam wird automatisch eins erstellt.
launcher-steam-waiting-title = Schließe die Anmeldung im Browser ab
launcher-steam-waiting = Wir haben die Steam-Anmeldeseite in deinem Browser geöffnet. Sobald du angemeldet bist, kehrst du automatisch hierher zurück.
launcher-steam-reopen = Erneut öffnen
launcher-steam-cancel = Abbrechen
launcher-steam-open-by-hand = Öffne diese Adresse in deinem Browser, um dich mit Steam anzumelden. Sobald du angemeldet bist, kehrst du automatisch hierher zurück.
launcher-steam-open-by-hand-paste = Öffne diese Adresse in deinem Browser, um dich mit Steam anzumelden. Dein Desktop gibt die Anmeldung nicht von selbst an Marrowfin zurück: Sobald du dich dort angemeldet hast, kopiere die Adresse des Links zurück zu Marrowfin (sie beginnt mit tolvo://) und füge sie hier ein.
launcher-steam-copy = Adresse kopieren
launcher-steam-link-lost = Wir haben die Steam-Anmeldeseite in deinem Browser geöffnet, aber dein Desktop gibt die Anmeldung nicht von selbst an Marrowfin zurück. Sobald du dich dort angemeldet hast, kopiere die Adresse des Links zurück zu Marrowfin (sie beginnt mit tolvo://) und füge sie hier ein.
launcher-steam-link-label = Der Link aus dem Browser
launcher-steam-link-finish = Anmeldung abschließen
launcher-steam-link-unread = Das ist nicht der Anmeldelink aus dem Browser. Kopiere die Adresse seines Links zurück zu Marrowfin, die mit tolvo://auth beginnt.
launcher-steam-expired = Die Anmeldung hat zu lange gedauert und ist abgelaufen. Bitte melde dich erneut an.
launcher-steam-link-used = Du bist bereits angemeldet: Dieser Anmeldelink wurde schon verwendet, daher wurde nichts weiter getan.
launcher-link-unread = Marrowfin wurde mit einem Link geöffnet, den es nicht versteht, und hat nichts damit getan.
launcher-browser-failed = Der Systembrowser konnte nicht geöffnet werden.
launcher-creator-continue-in-browser = Schließe das Verbinden deines Kontos im Browser ab. Sobald du bestätigst, kehrst du automatisch hierher zurück.
launcher-vault-unavailable = Du bist angemeldet, aber deine Anmeldung konnte auf diesem Computer nicht gespeichert werden. Beim nächsten Mal musst du dich erneut anmelden.
launcher-sign-in-too-long = Die Anmeldung konnte nicht abgeschlossen werden: Marrowfin hat eine längere Anmeldung geschickt, als dieser Launcher speichern kann. Bitte melde dich erneut an.

## Window title bar

launcher-window-minimize = Minimieren
launcher-window-maximize = Maximieren
launcher-window-restore = Wiederherstellen
launcher-window-close = Schließen

## Arena editor

launcher-editor-open = Editor
launcher-editor-open-title = Marrowfin-Arena-Editor öffnen
launcher-editor-edit-arena = Im Editor bearbeiten
launcher-editor-edit-arena-title = Diese Arena im Arena-Editor öffnen
launcher-editor-missing = Der Arena-Editor ist auf diesem Computer nicht installiert.
launcher-editor-failed = Der Arena-Editor konnte nicht gestartet werden.
launcher-editor-installing = Der Arena-Editor wird heruntergeladen. Er startet von selbst, sobald er bereit ist.
launcher-editor-install-failed = Der Arena-Editor konnte nicht heruntergeladen werden. Überprüfe deine Internetverbindung und versuche es noch einmal.
launcher-editor-ended = Der Arena-Editor hat sich direkt nach dem Start wieder beendet.

## First setup

setup-title = Einrichtung
setup-step = Einrichtung · { $step } / 2
setup-later = Später
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Zurück
setup-cs2-title = Counter-Strike 2 finden
setup-cs2-lead = Marrowfin braucht eine CS2-Installation, um richtig zu funktionieren.
setup-file-kept-aside = Die früher gespeicherte Einrichtung konnte nicht gelesen werden, daher beginnt sie neu. Die alte Datei wurde als { $file } aufbewahrt.
# The folder follows.
setup-cs2-found = CS2 wurde gefunden in:
setup-cs2-several = Es wurden mehrere CS2-Installationen gefunden. Wähle die, mit der du spielst.
setup-cs2-updating = Steam lädt CS2 herunter oder aktualisiert es. Warte, bis das abgeschlossen ist – wir prüfen alle paar Sekunden.
setup-cs2-none = CS2 wurde auf diesem Computer nicht gefunden.
setup-cs2-no-steam = Steam wurde nicht gefunden. Das Spiel wird über Steam gestartet, daher wird Steam benötigt.
setup-cs2-install = CS2 über Steam installieren
setup-cs2-recheck = Erneut prüfen
setup-cs2-pick = Ordner auswählen…
setup-cs2-dialog-title = Wähle deinen Counter-Strike-2-Ordner
setup-cs2-not-cs2 = Das ist kein CS2-Ordner. Wähle den Ordner „Counter-Strike Global Offensive“ in deiner Steam-Bibliothek.
setup-cs2-continue = Weiter
setup-server-title = Ein Server zum Spielen
setup-server-lead = Das Training läuft auf einem CS2-Server. Wir können einen auf diesem Computer einrichten, oder du nutzt deinen eigenen.
setup-server-local = Automatische Einrichtung auf diesem Computer
setup-server-local-lead = Der Launcher lädt die Addons herunter und richtet aus deiner CS2-Installation einen Server ein. Keine Datei des Spiels wird verändert.
setup-server-remote = Ich hoste ihn selbst
setup-server-remote-lead = Du hast einen eigenen CS2-Server mit dem Marrowfin-Plugin. Du gibst seine Adresse, seinen Port und sein RCON-Passwort an.
setup-server-unavailable-layer = Der Server läuft in der Kompatibilitätsschicht, in der das Spiel installiert ist, und die Schicht oder CS2 darin wurde nicht gefunden.
setup-server-unavailable-soon = Ein Server auf diesem Computer ist auf diesem System noch nicht verfügbar.
setup-server-instructions = So richtest du deinen eigenen Server ein
setup-remote-host = Adresse
setup-remote-port = Port
setup-remote-rcon = RCON-Passwort
setup-remote-rcon-required = Gib das RCON-Passwort ein.
setup-remote-port-invalid = Gib einen Port von 1 bis 65535 ein.
setup-remote-join = Serverpasswort (falls vorhanden)
setup-remote-join-invalid = Das Serverpasswort darf kein Leerzeichen, kein Semikolon und kein Anführungszeichen enthalten.
setup-remote-network = RCON ist nicht verschlüsselt. Nutze es nur in deinem eigenen Netzwerk.
setup-remote-public = Diese Adresse liegt außerhalb deines Netzwerks. Das Passwort und das Token werden unverschlüsselt gesendet. Ich habe verstanden.
setup-remote-test = Verbindung testen
setup-remote-ok = Verbunden. Plugin { $version }.
setup-remote-unprotected = Die Passwörter sind ohne Schutz gespeichert: Kein Secret Service (Schlüsselbund) war erreichbar. Nur dein Benutzer kann die Datei lesen; starte einen Schlüsselbund und speichere erneut, um sie zu schützen.
setup-finish = Fertigstellen

## Game server states

server-preparing = Server wird vorbereitet…
server-prepare-download = Addons werden heruntergeladen
server-prepare-verify = Dateien werden überprüft
server-prepare-folder = Serverordner wird vorbereitet
server-starting = Server wird gestartet…
server-ready = Der Server ist bereit
server-stopped = Der Server ist gestoppt
server-stopping = Server wird gestoppt…
server-waiting-update = Warten, bis Steam das Update von CS2 abgeschlossen hat…
server-not-chosen = Noch kein Server ausgewählt

## Short labels of the server pill in the page header

pill-not-chosen = Kein Server
pill-unavailable = Nicht verfügbar
pill-preparing = Vorbereitung
pill-failed = Fehler
pill-stopped = Gestoppt
pill-starting = Startet
pill-ready = Bereit
pill-stopping = Stoppt
pill-waiting-update = CS2-Update
pill-remote-ok = Verbunden
pill-remote-problem = Problem
pill-play-working = Wird gestartet
pill-play-connect = Verbinden
pill-play-failed = Start fehlgeschlagen
pill-in-game = Im Spiel
pill-game-running = Spiel läuft

## Game server card

server-unavailable = Server nicht verfügbar
server-failed = Der Server konnte nicht gestartet werden
server-remote-ok = Dein Server antwortet
server-remote-problem = Dein Server hat ein Problem
server-start = Server starten
server-stop = Server stoppen
server-retry = Erneut versuchen

## Game server failures, one per reason code

server-error-offline = Keine Netzwerkverbindung. Die Addons konnten nicht heruntergeladen werden.
server-error-no-release = Die Addons für dieses System sind noch nicht verfügbar.
server-error-signature = Die heruntergeladenen Dateien haben die Prüfung nicht bestanden. Es wurde nichts installiert.
server-error-disk-full = Nicht genug Speicherplatz.
server-error-write-denied = In den Ordner des Servers kann nicht geschrieben werden.
server-error-no-links = Auf diesem Laufwerk lassen sich die Dateilinks, die der Server braucht, nicht anlegen.
server-error-file-missing = Eine Serverdatei fehlt. Falls ein Antivirenprogramm sie entfernt, füge eine Ausnahme hinzu und repariere die Installation.
server-error-cs2-missing = CS2 befindet sich nicht mehr im gespeicherten Ordner.
server-error-cs2-updating = Steam aktualisiert CS2. Der Server startet nach dem Update.
server-error-api-unreachable = Marrowfin ist nicht erreichbar.
server-error-steamclient-missing = Die Datei steamclient.so von Steam fehlt (~/.steam/sdk64). Starte Steam einmal und versuche es noch einmal.
server-error-layer-no-drive = Die CrossOver-Bottle hat kein Laufwerk, das zum Ordner des Servers führt. Füge in der Wine-Konfiguration der Bottle unter „Laufwerke“ ein Laufwerk für „/“ hinzu.
server-error-signed-out = Melde dich an, um den Server zu starten.
server-error-upgrade-required = Dieser Launcher ist zu alt. Aktualisiere ihn.
server-error-port-busy = Kein freier Port für den Server.
# The last lines of the server's log follow.
server-error-exited = Der Server wurde während des Starts beendet. Die letzten Zeilen seines Logs:
server-error-ended = Der Server wurde beendet ({ $how }). Die letzten Zeilen seines Logs:
server-error-timeout = Der Server hat nicht rechtzeitig geantwortet.
server-error-plugin-missing = Auf dem Server fehlt das Marrowfin-Plugin.
server-error-answer-too-large = Die Antwort des Servers ist zu groß, um sie zu lesen.
server-error-answer-endless = Die Antwort des Servers endet nie.
server-error-download-slow = Der Download der Addons war zu langsam, um fertig zu werden. Prüfe deine Verbindung und versuche es erneut.
server-error-password-overridden = Der Server auf diesem Computer hat sein eigenes RCON-Passwort abgelehnt: Eine Datei im cfg-Ordner des Spiels (game/csgo/cfg) setzt mit rcon_password ein anderes. Entferne diese Zeile und starte den Server erneut.
server-error-newer-program = Eine neuere Version des Launchers oder des Editors betreibt den Server. Aktualisiere diesen Launcher, um diesen Server zu nutzen.
server-error-token-refused = Der Server hat das Spieler-Token nicht akzeptiert.
server-error-play-no-session = Der Server hat kein gültiges Spieler-Token. Versuche es noch einmal.
server-error-play-denied = Der Server hat dich das nicht spielen lassen. Versuche es noch einmal.
server-error-target-not-found = Dieses Set oder diese Arena wurde nicht gefunden.
server-error-target-no-map = Der Server hat die Map dieser Arena nicht.
server-error-bad-address = Das ist weder eine Adresse noch ein Hostname.
server-error-unreachable = Der Server antwortet nicht unter dieser Adresse und diesem Port.
server-error-refused-password = Der Server hat das RCON-Passwort abgelehnt. Korrigiere es, bevor du es noch einmal versuchst.
server-error-plugin-too-old = Das Plugin auf dem Server ist zu alt für diesen Launcher. Aktualisiere es.
server-error-launcher-too-old = Das Plugin auf dem Server ist neuer als dieser Launcher. Aktualisiere den Launcher.

## Game and server page

game-title = Spiel und Server
game-cs2-folder = CS2-Ordner
game-server = Server
game-server-settings = Servereinstellungen
game-autostart = Server mit dem Launcher starten
showcase-setting-title = Arena-Bilder
showcase-setting-hint = Der Launcher erstellt die Bilder von Arenen und Zeduvas auf diesem Computer und speichert sie für das nächste Mal.
showcase-setting-on = Arena-Bilder erstellen
showcase-setting-no-device = Dieser Computer kann keine Arenabilder erstellen: Er hat keine Grafikkarte, mit der der Launcher zeichnen kann (ein Software-Renderer reicht nicht). Arenen werden ohne Bilder angezeigt.
showcase-setting-off = Das Erstellen von Bildern ist ausgeschaltet. Arenen werden ohne Bilder angezeigt.
showcase-setting-clear = Gespeicherte Bilder löschen
showcase-setting-size = Gespeicherte Bilder: { $size }
flash-showcase-cleared = Gespeicherte Bilder gelöscht.
flash-error-game-setting-not-saved = Die Einstellung konnte nicht gespeichert werden. Versuche es noch einmal.
flash-error-showcase-setting-not-saved = Die Einstellung konnte nicht gespeichert werden und gilt nur, bis der Launcher geschlossen wird. Versuche es noch einmal.
flash-error-game-reset-not-saved = Die Einrichtung konnte nicht neu gestartet werden, weil die Änderung nicht gespeichert werden konnte. Versuche es noch einmal.
flash-error-language-not-kept = Die Sprache ist geändert, konnte aber für den nächsten Start nicht gespeichert werden.
flash-error-data-folder-not-kept = In den Ordner des Launchers kann nicht geschrieben werden (die Festplatte ist voll oder schreibgeschützt): Was du jetzt änderst, bleibt nach dem Schließen des Launchers nicht erhalten, und es wird kein Protokoll geschrieben.
flash-error-state-folder-not-kept = In den Datenordner des Launchers kann nicht geschrieben werden: Deine Anmeldung, deine Einrichtung und die gewählte Sprache bleiben nach dem Schließen des Launchers nicht erhalten.
flash-error-launcher-restarted = Der Launcher wurde unerwartet beendet und neu gestartet.
launcher-cannot-start = Der Launcher kann nicht gestartet werden.
game-repair = Server reparieren
game-reset = Einrichtung neu starten
game-reset-confirm = Der Spielserver wird gestoppt (bist du darauf, verliert das Spiel die Verbindung), und der CS2-Ordner und die Serverwahl werden vergessen.
game-reset-yes = Server stoppen und die Einrichtung neu beginnen
game-server-home = Serverordner:
game-setup-unfinished = Die Einrichtung ist noch nicht abgeschlossen.

## Launching the game

play-starting = Server und Spiel werden gestartet…
play-starting-game = Das Spiel wird gestartet…
play-connect-copy = Kopiere den connect-Befehl und füge ihn in die CS2-Konsole ein.
game-launch = Spiel starten
game-launch-command = connect-Befehl anzeigen
game-join = Dem Server beitreten
launch-already = Du bist bereits auf dem Server.
game-running = CS2 läuft.
launch-ask-title = Du bist nicht auf dem Server
launch-ask-set = Starte das Spiel, um dieses Set zu spielen. Es beginnt von selbst, sobald du auf dem Server bist.
launch-ask-arena = Starte das Spiel, um diese Arena zu spielen. Sie beginnt von selbst, sobald du auf dem Server bist.
launch-ask-zeduva = Starte das Spiel, um diese Zeduva zu trainieren. Sie beginnt von selbst, sobald du auf dem Server bist.
launch-ask-command = Steam kann das Spiel auf diesem Server von hier aus nicht öffnen. Du bekommst einen Befehl, den du in die CS2-Konsole einfügst.
launch-ask-cancel = Nicht jetzt
play-sent = An das Spiel gesendet. Es geht gleich los.
play-held = Es geht los, sobald du auf dem Server bist.
play-sending = Wird an das Spiel gesendet…
