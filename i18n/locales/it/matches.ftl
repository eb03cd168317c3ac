## Match list

matches-lead = Le tue partite con le relative demo, lette su questo computer e pronte per il replay.
matches-open = Apri demo
matches-scan = Controlla le cartelle
matches-drop-hint = Puoi anche trascinare i file delle demo nella finestra del launcher.
matches-progress-reading = Lettura di { $name } ({ $number } di { $total })…
matches-progress-copying = Copia di { $name } ({ $number } di { $total })…
matches-progress-queued = { $count ->
    [one] { $count } demo in attesa di lettura
    [many] { $count } demo in attesa di lettura
   *[other] { $count } demo in attesa di lettura
}
matches-progress-picking = Scegli le demo nella finestra che si è aperta…
matches-progress-opening-file = Lettura della libreria…
matches-progress-opening = Lettura della libreria… { $read } di { $total }
matches-opening-not-yet = Disponibile quando la lettura della libreria è finita.
matches-filter-source = Origine
matches-filter-map = Mappa
matches-source-all = Tutte
matches-source-other = Altro
matches-map-all = Tutte le mappe
matches-list-title = Elenco partite
matches-count = { $count ->
    [one] { $count } partita
    [many] { $count } partite
   *[other] { $count } partite
}
matches-count-ready = { $count ->
    [one] { $count } pronta per il replay
    [many] { $count } pronte per il replay
   *[other] { $count } pronte per il replay
}
matches-checked-now = ultimo controllo: proprio ora
matches-checked-minutes = { $count ->
    [one] ultimo controllo: { $count } minuto fa
    [many] ultimo controllo: { $count } minuti fa
   *[other] ultimo controllo: { $count } minuti fa
}
matches-checked-hours = { $count ->
    [one] ultimo controllo: { $count } ora fa
    [many] ultimo controllo: { $count } ore fa
   *[other] ultimo controllo: { $count } ore fa
}
matches-col-result = Risultato
matches-col-state = Stato
matches-empty-filtered = Nessuna partita corrisponde a questi filtri.
# An unknown map, or a result that is not known.
matches-unknown = Sconosciuto
matches-result-won = Vittoria
matches-result-lost = Sconfitta
matches-result-draw = Pareggio
# Title of the score of a match the player was not in.
matches-result-teams = Punteggio per squadra
matches-replay = Rivedi

## States of a match in the list

matches-state-queued = In attesa
matches-state-reading = Lettura
matches-state-copying = Copia
matches-state-ready = Pronta
matches-state-not-yours = Non è una tua partita
matches-state-gone = Demo assente
matches-state-failed = Lettura non riuscita
matches-note-queued = La demo verrà letta a breve.
matches-note-reading = Lettura della demo in corso. Ci vorrà un momento.
matches-note-damaged = La copia di questa partita salvata dal launcher era danneggiata; la partita viene riletta dalla sua demo.
matches-note-not-yours = Non hai giocato questa partita, quindi il punteggio è mostrato per squadra.
matches-note-not-yours-reported = Il servizio ti elenca in questa partita, ma la sua demo no: mappa e punteggio qui sono quelli della demo.
matches-note-other-match = Il servizio riporta questa partita su un'altra mappa o con un altro punteggio: mappa e punteggio qui sono quelli della demo.
matches-note-gone = Il file della demo è stato spostato o eliminato. Aprilo di nuovo per rivedere la partita.
matches-rounds = { $count ->
    [one] { $count } round
    [many] { $count } round
   *[other] { $count } round
}
matches-kda-kills = { $count ->
    [one] { $count } uccisione
    [many] { $count } uccisioni
   *[other] { $count } uccisioni
}
matches-kda-deaths = { $count ->
    [one] { $count } morte
    [many] { $count } morti
   *[other] { $count } morti
}
matches-kda-assists = { $count ->
    [one] { $count } assist
    [many] { $count } assist
   *[other] { $count } assist
}
matches-demo-kept = copia della demo conservata ({ $size })
matches-demo-in-place = demo letta dalla sua cartella
matches-failed-unreadable = Creata da una versione più recente del gioco, oppure danneggiata. Aggiorna il launcher: la demo viene conservata e riletta dopo l’aggiornamento.
matches-failed-unknown-build = Il gioco è stato aggiornato e il launcher non conosce ancora questa versione delle demo. Aggiorna il launcher: la demo viene conservata e riletta dopo l’aggiornamento.
matches-failed-truncated = Il file della demo è troncato: un download o una copia è ancora in corso, oppure si è interrotto a metà. Il launcher lo rilegge quando il file cambia.
matches-failed-not-a-demo = Questo file non è una demo.
matches-failed-csgo = Una demo di CS:GO. Si possono rivedere solo le demo di CS2.
matches-failed-no-rounds = La demo non contiene alcun round giocato: solo un riscaldamento, o una modalità senza round come il deathmatch.
matches-failed-no-players = In questa demo non gioca nessuno: nessun giocatore è mai stato vivo in una squadra.
matches-failed-io = Impossibile leggere il file della demo. Aprilo di nuovo.
matches-failed-damaged = La copia salvata di questa partita è danneggiata e la sua demo non c’è più. Aggiungi di nuovo la demo per rileggerla.
matches-failed-not-written = La partita è stata letta ma non è stato possibile salvarla: il disco potrebbe essere pieno. Libera spazio, poi apri di nuovo la demo.
matches-failed-no-memory = Impossibile leggere la partita: il computer ha esaurito la memoria. Verrà letta di nuovo al prossimo controllo delle cartelle.
matches-forget = Rimuovi dall’elenco
matches-forget-note = La partita, le sue note e la copia della demo fatta dal launcher vengono rimosse. Il tuo file della demo resta dov’è.
matches-forget-confirm = Rimuovi
matches-state-no-demo = Ancora nessuna demo
matches-note-no-demo-faceit = Scarica la demo dalla stanza della partita. Il launcher la preleva automaticamente dalla tua cartella Download.
matches-note-no-demo-faceit-drop = Scarica la demo dalla stanza della partita, poi trascinala qui o aprila.
matches-note-no-demo-valve = Scarica la demo in CS2 e il launcher la leggerà da lì.
matches-found-on = Trovata il { $date }
matches-room = Stanza della partita

## Getting a Valve demo in the game

matches-get = Ottieni la demo
matches-get-region = Come ottenere la demo
matches-get-game = Nel gioco
matches-get-step-watch = Guarda
matches-get-step-yours = Le tue partite
matches-get-step-download = Scarica
matches-get-game-note = CS2 salva la demo nella propria cartella, dove il launcher la trova.
matches-get-console = Oppure nella console
matches-get-console-note = Incolla questo comando nella console di CS2 per scaricare la demo.
matches-copy = Copia
matches-copied = Copiato
matches-copy-failed = Impossibile copiare. Seleziona il testo e copialo manualmente.
matches-reported-unknown = Al momento non è stato possibile caricare le tue partite da tolvo. Vengono mostrate solo le demo presenti su questo computer.
matches-reported-newest = Vengono mostrate solo le tue partite più recenti.

## Sizes and storage

matches-size-mb = { $count } MB
matches-size-gb = { $whole },{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Spazio di archiviazione
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Le copie delle demo occupano
matches-storage-of = su
matches-storage-unlimited = senza limite
matches-storage-change = Modifica
matches-settings-budget = Spazio per le demo (GB)
matches-settings-budget-note = Quando le copie occupano di più, le più vecchie vengono eliminate per prime. Le partite già lette restano e si possono ancora rivedere. 0 significa nessun limite.
matches-settings-downloads = Preleva automaticamente le demo FACEIT dalla cartella Download
matches-settings-save = Salva

## Empty library

matches-empty-eyebrow = // le tue partite
matches-empty-title = Aggiungi la tua prima partita
matches-way-valve-title = Cronologia partite Valve
matches-way-valve = Collega la cronologia partite Valve e le tue partite in matchmaking appariranno qui da sole.
matches-way-valve-where = Vai agli account collegati
matches-way-faceit-title = FACEIT
matches-way-faceit = Collega FACEIT, scarica le demo dalla stanza della partita e il launcher le leggerà per te.
matches-way-faceit-manage = Gestisci i collegamenti
matches-way-file-title = File della demo
matches-way-file = Apri un file demo dal tuo computer.
matches-drop-title = Trascina qui i file delle demo
matches-drop-also = Sono già in una cartella?
matches-dialog-title = Apri demo
matches-dialog-filter = Demo di CS2

## Flash messages of the match list

flash-matches-scanned = Cartelle controllate. Le nuove demo sono in lettura.
flash-matches-scanned-none = Cartelle controllate. Nessuna nuova demo.
flash-matches-scanned-read-again = Cartelle controllate. Le partite che prima non è stato possibile salvare o leggere vengono lette di nuovo.
flash-error-matches-folder-not-answering = Cartelle controllate, ma questa cartella non risponde ed è stata saltata: { $folder }. Le altre cartelle sono state controllate.
flash-error-matches-cs2-gone = La cartella di CS2 non c’è più, quindi non è stato possibile controllare le demo lì. Scegli di nuovo la cartella di CS2 nella configurazione.
flash-matches-scanned-settling = { $count ->
    [one] Cartelle controllate. Una demo è ancora in scrittura e verrà letta quando sarà completa.
    [many] Cartelle controllate. { $count } demo sono ancora in scrittura e verranno lette quando saranno complete.
   *[other] Cartelle controllate. { $count } demo sono ancora in scrittura e verranno lette quando saranno complete.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Cartelle controllate. Le nuove demo sono in lettura; un’altra è ancora in scrittura e verrà letta quando sarà completa.
    [many] Cartelle controllate. Le nuove demo sono in lettura; altre { $count } sono ancora in scrittura e verranno lette quando saranno complete.
   *[other] Cartelle controllate. Le nuove demo sono in lettura; altre { $count } sono ancora in scrittura e verranno lette quando saranno complete.
}
flash-matches-settings-saved = Impostazioni salvate.
flash-error-matches-settings = Lo spazio per le demo è un numero intero di gigabyte, 0 per nessun limite.
flash-error-matches-settings-not-saved = Impossibile salvare le impostazioni: valgono solo fino alla chiusura del launcher. Riprova.
flash-error-matches-opening = La libreria è ancora in lettura, quindi non è stato cambiato nulla. Riprova quando la lettura è finita.
flash-matches-forgotten = La partita è stata rimossa dall’elenco.
flash-error-matches-forget-not-saved = Impossibile rimuovere la partita in modo definitivo: potrebbe ricomparire al prossimo avvio del launcher. Riprova.
flash-error-matches-not-a-demo = Alcuni file non sono demo (.dem, .dem.zst, .dem.gz, .dem.bz2) e sono stati esclusi.
flash-error-matches-library-full = La libreria contiene { $count } partite, il massimo che può tenere, e le demo sono state escluse. Rimuovi delle partite dall’elenco per fare spazio.
flash-matches-already-held = { $count ->
    [one] Questa demo è già nella libreria.
    [many] { $count } delle demo sono già nella libreria.
   *[other] { $count } delle demo sono già nella libreria.
}

## Map overlays

overlays-title = Overlay sulla mappa
overlays-lead = Dove sei morto, dove hai fatto le tue uccisioni e dove sono atterrate le tue granate, in tutte le tue partite su una mappa.
overlays-side = Lato
overlays-side-both = Entrambi
overlays-layers = Livelli
overlays-deaths = Morti
overlays-kills = Uccisioni
overlays-canvas = Mappa con i segni delle tue partite
overlays-loading = Caricamento…
overlays-load-failed = Impossibile caricare l’overlay. Aggiorna la pagina.
overlays-none = Ancora niente da mostrare su questa mappa.
overlays-no-radar = Non c’è un’immagine radar per questa mappa. I segni sono disegnati su uno sfondo semplice.
overlays-hint = Fai clic su un segno per aprire il replay in quel momento.
overlays-empty-title = Ancora nessuna partita da mostrare
overlays-empty = Gli overlay si basano sulle demo che hai letto. Prima apri qualche demo.
overlays-skipped = { $count ->
    [one] È stata esclusa { $count } partita in cui non giochi.
    [many] Sono state escluse { $count } partite in cui non giochi.
   *[other] Sono state escluse { $count } partite in cui non giochi.
}
overlays-left-out = { $count ->
    [one] Vengono mostrate le 200 partite più recenti; { $count } partita più vecchia è esclusa.
    [many] Vengono mostrate le 200 partite più recenti; { $count } partite più vecchie sono escluse.
   *[other] Vengono mostrate le 200 partite più recenti; { $count } partite più vecchie sono escluse.
}
# $n is the round number.
overlays-mark-deaths = Sei morto qui · round { $n }
# $n is the round number.
overlays-mark-kills = La tua uccisione · round { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · round { $n }
overlays-kills-title = Dove si trovavano i giocatori che hai ucciso
overlays-kind-smoke = Fumogene
overlays-kind-flash = Flash
overlays-kind-he = Granate HE
overlays-kind-fire = Molotov
overlays-kind-decoy = Granate diversive

## Downloading Valve demos

matches-download = Scarica la demo
matches-download-again = Scarica di nuovo
matches-download-resume = Riprendi il download
matches-download-cancel = Annulla il download
matches-state-resolving = Ricerca della demo…
matches-state-waiting-host = In attesa di risposta dal server dei replay di Valve…
matches-state-downloading = Download al { $percent }%
matches-state-downloading-size = Scaricati { $size }
matches-state-checking = Verifica della demo…
matches-state-download-stopped = Download interrotto
matches-state-download-damaged = Download danneggiato
matches-state-source-gone = Demo non più disponibile
matches-said-downloaded = Demo scaricata: { $map }, { $when }
matches-said-download-failed = Download della demo non riuscito: { $map }, { $when }. { $reason }
matches-note-download-kept = Conservati { $received } su { $total }. Riprendi per completare il download.
matches-note-resolving-long = La ricerca della demo sta richiedendo più tempo del solito. Riprova.
matches-note-valve-keeps = Valve conserva le demo solo per un certo periodo. Scaricala finché è disponibile.
matches-note-valve-keeps-until = Valve conserva questa demo fino al { $date }. Scaricala prima di allora.
matches-note-source-gone-valve = Valve non conserva più questa demo. Se hai il file, aprilo manualmente.
matches-note-download-quota = Per ora hai raggiunto il limite di download delle demo. Riprova più tardi.
matches-note-download-busy = Il servizio di download è occupato. Riprova tra qualche minuto.
matches-note-download-unavailable = Al momento questa demo non può essere scaricata.
matches-note-download-stopped-connection = La connessione al server della demo non è riuscita. Controlla la connessione a internet e riprova.
matches-note-download-stopped-too-large = La demo è più grande di quanto il launcher scarichi.
matches-note-download-stopped-disk = Non è stato possibile salvare la demo su questo computer. Controlla lo spazio libero nella cartella delle demo.
