## In-game overlay

overlay-title = tolvo – Overlay
overlay-in-game = CS2 · im Spiel
overlay-minimized = Spiel minimiert – es kehrt zurück, sobald du etwas auswählst
overlay-close = Overlay schließen
# Shown after the key that closes the overlay.
overlay-close-hint = zum Schließen
overlay-greeting = Bereit, { $name }?
overlay-greeting-anonymous = Bereit?
overlay-eyebrow = Deine Abos
overlay-tab-routines = Routinen
overlay-tab-bootcamps = Bootcamps
overlay-play = Spielen
overlay-by = von { $author }
overlay-minutes = { $count } Min.
overlay-drills = { $count ->
    [one] { $count } Übung
   *[other] { $count } Übungen
}
overlay-bootcamp-day = Tag { $day } von { $days }
overlay-bootcamp-today = Heute
overlay-bootcamp-final = Finale
overlay-empty-routines = Du hast noch keine Routine abonniert.
overlay-empty-bootcamps = Du nimmst noch an keinem Bootcamp teil.
overlay-empty-cta = Im Launcher stöbern

## Connecting to a server

overlay-connect-eyebrow = Start
overlay-connect-kind-routine = Routine
overlay-connect-kind-bootcamp = Bootcamp · heutige Routine
overlay-step-find = Server wird gesucht
overlay-step-prepare = Playlist wird vorbereitet
overlay-step-join = Verbindung zum Server wird hergestellt
overlay-server = { $region } · { $ping } ms · { $tick } Tick
overlay-connected = Verbunden (Simulation)
overlay-back-to-game = Zurück ins Spiel…
overlay-cancel = Abbrechen

## Overlay notices

overlay-signed-out-title = Melde dich im Launcher an
overlay-signed-out = Routinen und Bootcamps erscheinen hier, sobald du angemeldet bist.
overlay-offline-title = Keine Verbindung
overlay-offline = Wir erreichen die tolvo-Server nicht. Überprüfe deine Verbindung und versuche es noch einmal.
overlay-offline-local-title = Dienst läuft nicht
overlay-offline-local = Auf diesem Computer antwortet nichts unter der Adresse des tolvo-Dienstes: Das Programm, das ihn bereitstellt, läuft nicht. Starte es erneut und versuche es dann noch einmal.
overlay-update-title = Update erforderlich
overlay-update = Aktualisiere den Launcher, um das Overlay zu nutzen.
overlay-not-found-title = Nicht gefunden
overlay-not-found = Dieser Eintrag ist nicht mehr in deinen Abos.
overlay-error-title = Etwas ist schiefgelaufen
overlay-error = Das Overlay konnte nicht geladen werden. Versuche es noch einmal oder öffne den Launcher.
overlay-open-launcher = Launcher öffnen
overlay-back = Zurück zur Liste
flash-error-overlay-shortcut = Das Tastenkürzel für das Ingame-Overlay konnte nicht registriert werden, daher lässt sich das Overlay diesmal nicht aus CS2 öffnen. Starte CS2 neu, um es noch einmal zu versuchen.
