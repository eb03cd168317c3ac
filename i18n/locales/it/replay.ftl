## Replay page: header and states

replay-your-team = La tua squadra
replay-opponents = Avversari
replay-team-a = Squadra A
replay-team-b = Squadra B
replay-score-label = Punteggio
replay-radar = Radar
replay-back-to-matches = Torna alle partite
replay-loading = Caricamento della partita…
replay-load-failed = Impossibile caricare la partita.
replay-no-radar = Non c’è un’immagine radar per questa mappa. I giocatori sono disegnati su uno sfondo semplice.
replay-canvas-loading = Radar, caricamento
# $n is the round number.
replay-canvas = Radar, round { $n }
replay-queued-title = In attesa di lettura…
replay-reading-title = Lettura della demo…
replay-reading-note = Letta su questo computer. Non viene caricato nulla.
replay-damaged-note = La copia di questa partita salvata dal launcher era danneggiata; la partita viene riletta dalla sua demo. Letta su questo computer. Non viene caricato nulla.
replay-failed-title = Questa demo non può essere letta

## Radar tools

replay-show-label = Mostra
replay-names = Nomi
replay-names-title = Mostra i nomi dei giocatori sul radar
replay-view = Campo visivo
replay-view-short = Visuale
replay-view-title = Mostra dove guarda ogni giocatore
replay-trails = Scie
replay-shots = Spari
replay-tools-label = Strumenti
replay-draw = Disegna
replay-draw-title = Disegna sul radar
replay-clear = Cancella
replay-clear-title = Cancella il tuo disegno
replay-zoom-out = Riduci zoom
replay-zoom-in = Aumenta zoom
replay-zoom-reset = Adatta
replay-zoom-reset-title = Mostra tutta la mappa
replay-level-upper = Piano superiore
replay-level-lower = Piano inferiore

## Team panels

replay-you = Tu
replay-alive = { $alive } su { $total } vivi
replay-died-at = Morto a { $time }
# A bot steered by a player.
replay-steered-by = Controllato da { $name }
replay-away = Disconnesso
replay-health = { $hp } HP
replay-armor = Kevlar
replay-armor-helmet = Kevlar ed elmetto
replay-kit = Kit
replay-kit-title = Kit di disinnesco
replay-bomb-carried = Ha la bomba
replay-kind-smoke = Fumogena
replay-kind-flash = Flashbang
replay-kind-he = Granata HE
replay-kind-fire = Molotov
replay-kind-decoy = Granata diversiva

## Round clock and kill feed

replay-round-n = Round { $n }
replay-freeze = Freeze time
replay-bomb-planted = Bomba piazzata
replay-round-over = Round terminato
replay-paused = In pausa
replay-kills = Uccisioni
replay-kills-last = Ultime uccisioni
replay-headshot = Colpo alla testa
replay-wallbang = Attraverso un muro
replay-through-smoke = Attraverso il fumo
replay-noscope = Senza mirino
replay-attacker-blind = Attaccante accecato

## Rounds bar

replay-rounds = Round
replay-sides-swap = Le squadre cambiano lato
replay-overtime = Supplementari { $n }
replay-cell-won = Round { $n }: vinto · { $reason }
replay-cell-lost = Round { $n }: perso · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Round { $n }: vinto da { $team } · { $reason }
replay-cell-unknown = Round { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Tutti i nemici eliminati
replay-reason-bomb = Bomba esplosa
replay-reason-defuse = Bomba disinnescata
replay-reason-time = Tempo scaduto
replay-reason-other = Altro
replay-buy-eco = Eco
replay-buy-force = Acquisto forzato
replay-buy-full = Acquisto completo
replay-buy-pistol = Round delle pistole

## Round timeline

replay-timeline = Cronologia del round
replay-seek = Tempo del round
replay-lane-markers = Momenti
replay-lane-clock = Orologio
replay-tl-planted = Bomba piazzata
replay-tl-defuse = Tentativo di disinnesco
replay-tl-defused = Bomba disinnescata
replay-tl-exploded = Bomba esplosa
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Copia la posizione
replay-copied = Copiato
replay-copy-failed = Impossibile copiare
replay-copy-note = Copia una riga di console che ti porta nel punto da cui è stata lanciata la granata, con lo sguardo nella stessa direzione.
replay-copy-needs = richiede sv_cheats 1

## Review markers

replay-marker-untraded_death = Morte non vendicata
replay-marker-team_flash = Compagno accecato
replay-marker-died_with_grenades = Morto con granate
replay-marker-lost_advantage = Vantaggio numerico perso

## Playback controls

replay-controls = Controlli del replay
replay-playback = Riproduzione
replay-play = Riproduci
replay-pause = Pausa
replay-prev-round = Round precedente
replay-next-round = Round successivo
replay-prev-kill = Uccisione precedente
replay-next-kill = Uccisione successiva
replay-step-back = Indietro di un secondo
replay-step-forward = Avanti di un secondo
replay-speed = Velocità di riproduzione
replay-follow = Segui
replay-follow-none = Nessuno
replay-key-play = riproduci
replay-key-step = passo
replay-key-follow = segui
replay-key-all = Tutte le scorciatoie

## Keyboard shortcuts dialog

replay-keys-title = Scorciatoie da tastiera
replay-keys-play = Riproduci o metti in pausa
replay-keys-step = Un secondo indietro o avanti
replay-keys-sample = Un fotogramma indietro o avanti
replay-keys-speed = Più veloce o più lento
replay-keys-round = Round precedente o successivo
replay-keys-kill = Uccisione precedente o successiva
replay-keys-follow = Segui un giocatore
replay-keys-unfollow = Smetti di seguire
replay-keys-draw = Disegna sul radar
replay-keys-zoom = Aumenta zoom, riduci zoom, mappa intera
replay-keys-help = Mostra questo elenco
replay-keys-close = Chiudi

## Review and notes

replay-side-box = Uccisioni e analisi
replay-review = Analisi
replay-review-title = Momenti da rivedere: indicatori e le tue note
replay-review-none = Ancora niente da analizzare in questa partita.
replay-note = Nota
# Short form of a moment: round number and clock.
replay-moment-at = R{ $n } · { $time }
replay-keys-moment = Momento precedente o successivo
replay-note-add-title = Aggiungi una nota in questo momento
replay-note-at = Nota al round { $n }, { $time }
replay-note-text = La tua nota
replay-note-drawing = Salva il mio disegno con la nota
replay-note-local = Le note vengono conservate solo su questo computer.
replay-note-save = Salva la nota
replay-note-cancel = Annulla
replay-note-close = Chiudi la nota
replay-note-delete = Elimina
replay-note-delete-sure = Eliminare definitivamente?
replay-note-delete-failed = Impossibile eliminare
replay-note-error = Impossibile salvare la nota. Riprova.
replay-note-error-empty = Scrivi qualcosa, oppure disegna qualcosa sul radar.
replay-note-error-text = Una nota può contenere al massimo 500 caratteri.
replay-note-error-too_many = Questa partita ha già 200 note. Eliminane una per aggiungerne un’altra.
replay-note-error-strokes = Troppi disegni per una sola nota. Cancellane una parte e riprova.
replay-notes-unreadable = Impossibile leggere le note di questa partita. Non è stato modificato nulla.
replay-notes-kept-aside = Le note di questa partita erano danneggiate e sono state messe da parte; le nuove note ripartono da zero.
replay-keys-note = Aggiungi una nota

## Team view

replay-team-view = Visuale della squadra
replay-team-view-short = Squadra
replay-team-view-title = Mostra solo ciò che poteva sapere la squadra del giocatore seguito
replay-keys-team = Attiva o disattiva la visuale della squadra

## Practising from a match

replay-practise = Allenati su questo round
replay-practise-short = Allenati
replay-practise-title = Apri questo round nell’editor di arene per allenarti
replay-zeduva = Crea una zeduva
replay-zeduva-title = Apri questa granata nell’editor di arene come zeduva
replay-practise-starting = Avvio dell’editor di arene…
replay-practise-started = L’editor di arene si sta avviando.
replay-practise-error = Impossibile avviare l’editor di arene.
replay-practise-error-match = Questa partita non è più nella libreria.
replay-practise-error-demo-gone = La demo di questa partita non è più sul disco. Aggiungi di nuovo la demo per allenarti su questa partita.
replay-practise-error-demo = Impossibile preparare la demo per l’editor di arene.
replay-practise-error-round = La partita non ha questo round.
replay-practise-error-player = Non è possibile giocare nei panni di questo giocatore.
replay-practise-error-grenade = Il round non ha questa granata.

## Watching the demo in the game

replay-game = Nel gioco
replay-game-title = Guarda questo momento della demo in CS2
replay-game-heading = Guarda in CS2
replay-game-lead = Incolla queste righe nella console di CS2: la prima apre la demo, la seconda salta a questo momento.
replay-game-copy = Copia
