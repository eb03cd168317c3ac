## Match list

matches-lead = Deine Matches mit ihren Demos, auf diesem Computer eingelesen und bereit zum Ansehen.
matches-open = Demos öffnen
matches-scan = Ordner prüfen
matches-drop-hint = Du kannst Demo-Dateien auch auf das Launcher-Fenster ziehen.
matches-progress-reading = { $name } wird eingelesen ({ $number } von { $total })…
matches-progress-copying = { $name } wird kopiert ({ $number } von { $total })…
matches-progress-queued = { $count ->
    [one] { $count } Demo wartet auf das Einlesen
   *[other] { $count } Demos warten auf das Einlesen
}
matches-progress-picking = Wähle die Demos im geöffneten Fenster aus…
matches-progress-opening-file = Die Bibliothek wird eingelesen…
matches-progress-opening = Die Bibliothek wird eingelesen… { $read } von { $total }
matches-opening-not-yet = Verfügbar, sobald die Bibliothek eingelesen ist.
matches-filter-source = Quelle
matches-filter-map = Map
matches-source-all = Alle
matches-source-other = Andere
matches-map-all = Alle Maps
matches-list-title = Matchliste
matches-count = { $count ->
    [one] { $count } Match
   *[other] { $count } Matches
}
matches-count-ready = { $count ->
    [one] { $count } bereit zum Ansehen
   *[other] { $count } bereit zum Ansehen
}
matches-checked-now = gerade eben geprüft
matches-checked-minutes = { $count ->
    [one] vor { $count } Minute geprüft
   *[other] vor { $count } Minuten geprüft
}
matches-checked-hours = { $count ->
    [one] vor { $count } Stunde geprüft
   *[other] vor { $count } Stunden geprüft
}
matches-col-result = Ergebnis
matches-col-state = Status
matches-empty-filtered = Keine Matches passen zu diesen Filtern.
# An unknown map, or a result that is not known.
matches-unknown = Unbekannt
matches-result-won = Sieg
matches-result-lost = Niederlage
matches-result-draw = Unentschieden
# Title of the score of a match the player was not in.
matches-result-teams = Spielstand nach Teams
matches-replay = Ansehen

## States of a match in the list

matches-state-queued = Wartet
matches-state-reading = Wird eingelesen
matches-state-copying = Wird kopiert
matches-state-ready = Bereit
matches-state-not-yours = Nicht dein Match
matches-state-gone = Demo fehlt
matches-state-failed = Nicht lesbar
matches-note-queued = Die Demo wird in Kürze eingelesen.
matches-note-reading = Die Demo wird eingelesen. Das dauert einen Moment.
matches-note-damaged = Die vom Launcher gespeicherte Kopie dieses Matches war beschädigt; das Match wird erneut aus seiner Demo eingelesen.
matches-note-not-yours = Du hast in diesem Match nicht gespielt, daher wird der Spielstand nach Teams angezeigt.
matches-note-not-yours-reported = Der Dienst führt dich in diesem Match, seine Demo aber nicht: Karte und Spielstand hier stammen aus der Demo.
matches-note-other-match = Der Dienst meldet dieses Match mit einer anderen Karte oder einem anderen Spielstand: Karte und Spielstand hier stammen aus der Demo.
matches-note-gone = Die Demo-Datei wurde verschoben oder gelöscht. Öffne sie erneut, um das Match anzusehen.
matches-rounds = { $count ->
    [one] { $count } Runde
   *[other] { $count } Runden
}
matches-kda-kills = { $count ->
    [one] { $count } Kill
   *[other] { $count } Kills
}
matches-kda-deaths = { $count ->
    [one] { $count } Tod
   *[other] { $count } Tode
}
matches-kda-assists = { $count ->
    [one] { $count } Assist
   *[other] { $count } Assists
}
matches-demo-kept = Demo-Kopie gespeichert ({ $size })
matches-demo-in-place = Demo aus ihrem eigenen Ordner gelesen
matches-failed-unreadable = Mit einer neueren Spielversion erstellt oder beschädigt. Aktualisiere den Launcher: Die Demo bleibt erhalten und wird nach dem Update erneut eingelesen.
matches-failed-unknown-build = Das Spiel wurde aktualisiert, und der Launcher kennt diese Demo-Version noch nicht. Aktualisiere den Launcher: Die Demo bleibt erhalten und wird nach dem Update erneut eingelesen.
matches-failed-truncated = Die Demo-Datei ist unvollständig: Ein Download oder Kopiervorgang läuft noch oder wurde mittendrin abgebrochen. Der Launcher liest sie erneut ein, sobald sich die Datei ändert.
matches-failed-not-a-demo = Diese Datei ist keine Demo.
matches-failed-csgo = Eine CS:GO-Demo. Nur CS2-Demos lassen sich abspielen.
matches-failed-no-rounds = Die Demo enthält keine gespielte Runde: nur ein Aufwärmen oder einen Modus ohne Runden wie Deathmatch.
matches-failed-no-players = In dieser Demo spielt niemand: kein Spieler war je auf einer Seite am Leben.
matches-failed-io = Die Demo-Datei konnte nicht gelesen werden. Öffne sie erneut.
matches-failed-damaged = Die gespeicherte Kopie dieses Matches ist beschädigt und seine Demo ist nicht mehr da. Füge die Demo erneut hinzu, um es neu einzulesen.
matches-failed-not-written = Das Match wurde gelesen, konnte aber nicht gespeichert werden: Der Datenträger ist vielleicht voll. Schaffe Platz und öffne die Demo dann erneut.
matches-failed-no-memory = Das Match konnte nicht gelesen werden: Dem Computer fehlte Arbeitsspeicher. Es wird bei der nächsten Prüfung der Ordner erneut gelesen.
matches-forget = Aus der Liste entfernen
matches-forget-note = Das Match, seine Notizen und die Kopie der Demo im Launcher werden entfernt. Deine eigene Demo-Datei bleibt, wo sie ist.
matches-forget-confirm = Entfernen
matches-state-no-demo = Noch keine Demo
matches-note-no-demo-faceit = Lade die Demo im Matchroom herunter. Der Launcher holt sie sich selbst aus deinem Download-Ordner.
matches-note-no-demo-faceit-drop = Lade die Demo im Matchroom herunter und zieh sie dann hierher oder öffne sie.
matches-note-no-demo-valve = Lade die Demo in CS2 herunter, dann liest der Launcher sie von dort ein.
matches-found-on = Gefunden am { $date }
matches-room = Matchroom

## Getting a Valve demo in the game

matches-get = Demo holen
matches-get-region = So bekommst du die Demo
matches-get-game = Im Spiel
matches-get-step-watch = Ansehen
matches-get-step-yours = Deine Matches
matches-get-step-download = Herunterladen
matches-get-game-note = CS2 speichert die Demo in seinem eigenen Ordner, wo der Launcher sie findet.
matches-get-console = Oder über die Konsole
matches-get-console-note = Füge diesen Befehl in die CS2-Konsole ein, um die Demo herunterzuladen.
matches-copy = Kopieren
matches-copied = Kopiert
matches-copy-failed = Kopieren fehlgeschlagen. Markiere den Text und kopiere ihn selbst.
matches-reported-unknown = Deine Matches konnten gerade nicht von tolvo geladen werden. Es werden nur die Demos auf diesem Computer angezeigt.
matches-reported-newest = Es werden nur deine neuesten Matches angezeigt.

## Sizes and storage

matches-size-mb = { $count } MB
matches-size-gb = { $whole },{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Speicher
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Demo-Kopien belegen
matches-storage-of = von
matches-storage-unlimited = kein Limit
matches-storage-change = Ändern
matches-settings-budget = Platz für Demos (GB)
matches-settings-budget-note = Belegen die Kopien mehr, werden die ältesten zuerst entfernt. Eingelesene Matches bleiben erhalten und lassen sich weiterhin ansehen. 0 bedeutet kein Limit.
matches-settings-downloads = FACEIT-Demos automatisch aus dem Download-Ordner übernehmen
matches-settings-save = Speichern

## Empty library

matches-empty-eyebrow = // deine matches
matches-empty-title = Hol dir dein erstes Match
matches-way-valve-title = Valve-Matchverlauf
matches-way-valve = Verbinde deinen Valve-Matchverlauf, dann erscheinen deine Matchmaking-Matches hier von selbst.
matches-way-valve-where = Zu den verknüpften Konten
matches-way-faceit-title = FACEIT
matches-way-faceit = Verbinde FACEIT, lade Demos im Matchroom herunter, und der Launcher liest sie für dich ein.
matches-way-faceit-manage = Verbindungen verwalten
matches-way-file-title = Demo-Datei
matches-way-file = Öffne eine Demo-Datei von deinem Computer.
matches-drop-title = Demo-Dateien hier ablegen
matches-drop-also = Schon in einem Ordner?
matches-dialog-title = Demos öffnen
matches-dialog-filter = CS2-Demos

## Flash messages of the match list

flash-matches-scanned = Ordner geprüft. Neue Demos werden eingelesen.
flash-matches-scanned-none = Ordner geprüft. Keine neuen Demos.
flash-matches-scanned-read-again = Ordner geprüft. Matches, die zuvor nicht gespeichert oder gelesen werden konnten, werden erneut gelesen.
flash-error-matches-folder-not-answering = Ordner geprüft, aber dieser Ordner antwortet nicht und wurde ausgelassen: { $folder }. Die anderen Ordner wurden geprüft.
flash-error-matches-cs2-gone = Der CS2-Ordner ist nicht mehr da, daher konnten dort keine Demos geprüft werden. Wähle den CS2-Ordner in der Einrichtung erneut.
flash-matches-scanned-settling = { $count ->
    [one] Ordner geprüft. Ein Demo wird noch geschrieben und eingelesen, sobald es fertig ist.
   *[other] Ordner geprüft. { $count } Demos werden noch geschrieben und eingelesen, sobald sie fertig sind.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Ordner geprüft. Neue Demos werden eingelesen; ein weiteres wird noch geschrieben und eingelesen, sobald es fertig ist.
   *[other] Ordner geprüft. Neue Demos werden eingelesen; { $count } weitere werden noch geschrieben und eingelesen, sobald sie fertig sind.
}
flash-matches-settings-saved = Einstellungen gespeichert.
flash-error-matches-settings = Der Platz für Demos ist eine ganze Zahl in Gigabyte, 0 für kein Limit.
flash-error-matches-settings-not-saved = Die Einstellungen konnten nicht gespeichert werden und gelten nur, bis der Launcher geschlossen wird. Versuche es noch einmal.
flash-error-matches-opening = Die Bibliothek wird noch eingelesen, deshalb wurde nichts geändert. Versuche es noch einmal, sobald sie eingelesen ist.
flash-matches-forgotten = Das Match wurde aus der Liste entfernt.
flash-error-matches-forget-not-saved = Das Match konnte nicht endgültig entfernt werden und kann beim nächsten Start des Launchers wieder auftauchen. Versuche es noch einmal.
flash-error-matches-not-a-demo = Einige der Dateien sind keine Demos (.dem, .dem.zst, .dem.gz, .dem.bz2) und wurden ausgelassen.
flash-error-matches-library-full = Die Bibliothek enthält { $count } Matches, mehr kann sie nicht aufnehmen; die Demos wurden ausgelassen. Entferne Matches aus der Liste, um Platz zu schaffen.
flash-matches-already-held = { $count ->
    [one] Dieses Demo ist schon in der Bibliothek.
   *[other] { $count } der Demos sind schon in der Bibliothek.
}

## Map overlays

overlays-title = Map-Overlays
overlays-lead = Wo du gestorben bist, wo du deine Kills geholt hast und wo deine Granaten gelandet sind – über alle deine Matches auf einer Map.
overlays-side = Seite
overlays-side-both = Beide
overlays-layers = Ebenen
overlays-deaths = Tode
overlays-kills = Kills
overlays-canvas = Map mit den Markierungen deiner Matches
overlays-loading = Wird geladen…
overlays-load-failed = Das Overlay konnte nicht geladen werden. Lade die Seite neu.
overlays-none = Auf dieser Map gibt es noch nichts anzuzeigen.
overlays-no-radar = Für diese Map gibt es kein Radarbild. Die Markierungen werden auf einem einfarbigen Hintergrund gezeichnet.
overlays-hint = Klicke auf eine Markierung, um das Replay an dieser Stelle zu öffnen.
overlays-empty-title = Noch keine Matches zum Anzeigen
overlays-empty = Overlays entstehen aus den Demos, die du eingelesen hast. Öffne zuerst ein paar Demos.
overlays-skipped = { $count ->
    [one] { $count } Match, in dem du nicht spielst, wurde ausgelassen.
   *[other] { $count } Matches, in denen du nicht spielst, wurden ausgelassen.
}
overlays-left-out = { $count ->
    [one] Die neuesten 200 Matches werden angezeigt; { $count } älteres wird ausgelassen.
   *[other] Die neuesten 200 Matches werden angezeigt; { $count } ältere werden ausgelassen.
}
# $n is the round number.
overlays-mark-deaths = Hier bist du gestorben · Runde { $n }
# $n is the round number.
overlays-mark-kills = Dein Kill · Runde { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · Runde { $n }
overlays-kills-title = Wo die Spieler standen, die du getötet hast
overlays-kind-smoke = Smokes
overlays-kind-flash = Flashes
overlays-kind-he = HE-Granaten
overlays-kind-fire = Molotovs
overlays-kind-decoy = Decoys

## Downloading Valve demos

matches-download = Demo herunterladen
matches-download-again = Erneut herunterladen
matches-download-resume = Download fortsetzen
matches-download-cancel = Download abbrechen
matches-state-resolving = Demo wird gesucht…
matches-state-waiting-host = Warte auf eine Antwort von Valves Replay-Server…
matches-state-downloading = Download läuft: { $percent }{ "\u00A0" }%
matches-state-downloading-size = Download läuft: { $size }
matches-state-checking = Demo wird geprüft…
matches-state-download-stopped = Download angehalten
matches-state-download-damaged = Download beschädigt
matches-state-source-gone = Demo nicht mehr verfügbar
matches-said-downloaded = Demo heruntergeladen: { $map }, { $when }
matches-said-download-failed = Download der Demo fehlgeschlagen: { $map }, { $when }. { $reason }
matches-note-download-kept = { $received } von { $total } gespeichert. Setze den Download fort, um ihn abzuschließen.
matches-note-resolving-long = Die Suche nach der Demo dauert länger als üblich. Versuche es noch einmal.
matches-note-valve-keeps = Valve bewahrt Demos nur eine Zeit lang auf. Lade die Demo herunter, solange es sie noch gibt.
matches-note-valve-keeps-until = Valve bewahrt diese Demo bis zum { $date } auf. Lade sie vorher herunter.
matches-note-source-gone-valve = Valve bewahrt diese Demo nicht mehr auf. Wenn du die Datei hast, öffne sie selbst.
matches-note-download-quota = Du hast dein Download-Limit für Demos vorerst erreicht. Versuche es später noch einmal.
matches-note-download-busy = Der Download-Dienst ist ausgelastet. Versuche es in ein paar Minuten noch einmal.
matches-note-download-unavailable = Diese Demo kann gerade nicht heruntergeladen werden.
matches-note-download-stopped-connection = Die Verbindung zum Server der Demo ist fehlgeschlagen. Prüfe deine Internetverbindung und versuche es noch einmal.
matches-note-download-stopped-too-large = Die Demo ist größer, als der Launcher herunterlädt.
matches-note-download-stopped-disk = Die Demo konnte auf diesem Computer nicht gespeichert werden. Prüfe den freien Platz im Demo-Ordner.
