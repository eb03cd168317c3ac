## In-game overlay

overlay-title = tolvo — overlay
overlay-in-game = CS2 · in gioco
overlay-minimized = Gioco ridotto a icona — tornerà dopo la tua scelta
overlay-close = Chiudi l’overlay
# Shown after the key that closes the overlay.
overlay-close-hint = per chiudere
overlay-greeting = Pronto, { $name }?
overlay-greeting-anonymous = Pronto?
overlay-eyebrow = Le tue iscrizioni
overlay-tab-routines = Routine
overlay-tab-bootcamps = Bootcamp
overlay-play = Gioca
overlay-by = di { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } esercizio
    [many] { $count } esercizi
   *[other] { $count } esercizi
}
overlay-bootcamp-day = Giorno { $day } di { $days }
overlay-bootcamp-today = Oggi
overlay-bootcamp-final = Finale
overlay-empty-routines = Non sei ancora iscritto a nessuna routine.
overlay-empty-bootcamps = Non partecipi ancora a nessun bootcamp.
overlay-empty-cta = Sfoglia nel launcher

## Connecting to a server

overlay-connect-eyebrow = Avvio
overlay-connect-kind-routine = Routine
overlay-connect-kind-bootcamp = Bootcamp · routine di oggi
overlay-step-find = Ricerca di un server
overlay-step-prepare = Preparazione della playlist
overlay-step-join = Connessione al server
overlay-server = { $region } · { $ping } ms · { $tick } tick
overlay-connected = Connesso (simulazione)
overlay-back-to-game = Ritorno al gioco…
overlay-cancel = Annulla

## Overlay notices

overlay-signed-out-title = Accedi nel launcher
overlay-signed-out = Routine e bootcamp appariranno qui dopo l’accesso.
overlay-offline-title = Nessuna connessione
overlay-offline = Non riusciamo a raggiungere i server di tolvo. Controlla la connessione e riprova.
overlay-offline-local-title = Servizio non attivo
overlay-offline-local = Su questo computer non risponde nulla all'indirizzo del servizio tolvo: il programma che lo fornisce non è in esecuzione. Avvialo di nuovo, poi riprova.
overlay-update-title = Aggiornamento necessario
overlay-update = Aggiorna il launcher per usare l’overlay.
overlay-not-found-title = Non trovato
overlay-not-found = Questo elemento non è più tra le tue iscrizioni.
overlay-error-title = Qualcosa è andato storto
overlay-error = Impossibile caricare l’overlay. Riprova o apri il launcher.
overlay-open-launcher = Apri il launcher
overlay-back = Torna all’elenco
flash-error-overlay-shortcut = Non è stato possibile registrare la scorciatoia dell’overlay di gioco, quindi questa volta l’overlay non può essere aperto da CS2. Riavvia CS2 per riprovare.
