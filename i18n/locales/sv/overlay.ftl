## In-game overlay

overlay-title = tolvo – överlägg
overlay-in-game = CS2 · i spelet
overlay-minimized = Spelet är minimerat – det kommer tillbaka när du har valt
overlay-close = Stäng överlägget
# Shown after the key that closes the overlay.
overlay-close-hint = för att stänga
overlay-greeting = Redo, { $name }?
overlay-greeting-anonymous = Redo?
overlay-eyebrow = Dina prenumerationer
overlay-tab-routines = Rutiner
overlay-tab-bootcamps = Bootcamps
overlay-play = Spela
overlay-by = av { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } övning
   *[other] { $count } övningar
}
overlay-bootcamp-day = Dag { $day } av { $days }
overlay-bootcamp-today = I dag
overlay-bootcamp-final = Sista dagen
overlay-empty-routines = Du prenumererar inte på någon rutin än.
overlay-empty-bootcamps = Du deltar inte i något bootcamp än.
overlay-empty-cta = Bläddra i startprogrammet

## Connecting to a server

overlay-connect-eyebrow = Startar
overlay-connect-kind-routine = Rutin
overlay-connect-kind-bootcamp = Bootcamp · dagens rutin
overlay-step-find = Letar efter en server
overlay-step-prepare = Förbereder spellistan
overlay-step-join = Ansluter till servern
overlay-server = { $region } · { $ping } ms · { $tick } tick
overlay-connected = Ansluten (prototyp)
overlay-back-to-game = Återgår till spelet…
overlay-cancel = Avbryt

## Overlay notices

overlay-signed-out-title = Logga in i startprogrammet
overlay-signed-out = Rutiner och bootcamps visas här när du har loggat in.
overlay-offline-title = Ingen anslutning
overlay-offline = Vi når inte tolvos servrar. Kontrollera din anslutning och försök igen.
overlay-offline-local-title = Tjänsten körs inte
overlay-offline-local = Ingenting svarar på den här datorn på tolvo-tjänstens adress: programmet som tillhandahåller den körs inte. Starta det igen och försök sedan igen.
overlay-update-title = Uppdatering krävs
overlay-update = Uppdatera startprogrammet för att använda överlägget.
overlay-not-found-title = Hittades inte
overlay-not-found = Det här objektet finns inte längre bland dina prenumerationer.
overlay-error-title = Något gick fel
overlay-error = Överlägget kunde inte laddas. Försök igen eller öppna startprogrammet.
overlay-open-launcher = Öppna startprogrammet
overlay-back = Tillbaka till listan
flash-error-overlay-shortcut = Kortkommandot för överlägget i spelet kunde inte registreras, så överlägget kan inte öppnas från CS2 den här gången. Starta om CS2 för att försöka igen.
