## Offline, licences and updates

launcher-offline-title = Nessuna connessione
launcher-licences = Licenze
launcher-licences-title = Licenze open source
launcher-licences-intro = Il launcher usa librerie open source le cui licenze ci chiedono di mostrare le note seguenti.
launcher-licences-back = Torna alla dashboard
launcher-licences-english = I testi delle licenze sono riportati nell'originale inglese.
launcher-licences-show = Mostra il testo della licenza
launcher-licences-use-window = Disegna la finestra del launcher e le sue pagine.
launcher-licences-use-network = Serve le pagine nel launcher e comunica con il servizio web tramite connessioni sicure.
launcher-licences-use-text = Formatta testi, numeri e date e legge gli articoli di aiuto.
launcher-licences-use-logs = Scrive i log del launcher.
launcher-licences-use-secrets = Protegge il tuo accesso e verifica le firme degli aggiornamenti.
launcher-licences-use-archives = Comprime ed estrae log, file di gioco e download.
launcher-licences-use-pictures = Legge e scrive immagini.
launcher-licences-use-render = Disegna le anteprime delle mappe sulla scheda grafica.
launcher-licences-use-editor = Disegna la finestra dell'editor di arene.
launcher-licences-use-fonts = I caratteri delle pagine.
launcher-licences-use-styles = Il foglio di stile delle pagine.
launcher-offline = Al momento Marrowfin non è raggiungibile. Controlla la connessione a internet e riprova.
launcher-offline-local = Su questo computer non risponde nulla all'indirizzo in cui questo launcher cerca il servizio Marrowfin: il programma che lo fornisce non è in esecuzione. Avvialo di nuovo, poi riprova.
launcher-offline-local-title = Il servizio Marrowfin non è in esecuzione
launcher-offline-no-answer = La tua connessione funziona, ma al momento Marrowfin non risponde. Riprova tra poco.
launcher-offline-no-answer-title = Marrowfin non risponde
launcher-retry = Riprova
launcher-offline-dashboard = Apri la dashboard
launcher-update-required-title = Aggiornamento necessario
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Questa versione del launcher non è più supportata. Aggiorna alla versione { $min } o successiva per continuare.
launcher-update-required-plain = Questa versione del launcher non è più supportata. Aggiornala per continuare.
launcher-update-now = Aggiorna ora
launcher-update-available = È disponibile un aggiornamento ({ $version }).
launcher-update-downloading = Download dell’aggiornamento in corso…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = Scaricati { $size }
launcher-update-installing = Installazione dell’aggiornamento in corso…
launcher-update-failed = Impossibile installare l’aggiornamento. Riprova.
launcher-update-failed-download = Impossibile scaricare l’aggiornamento alla versione { $version }. Controlla la connessione a Internet e lo spazio libero sul disco, poi riprova.
launcher-update-failed-signature = L’aggiornamento alla versione { $version } è stato scaricato, ma non ha superato il controllo della firma, quindi non è stato installato nulla. Riprova; se non riesce di nuovo, installa la nuova versione dal sito di Marrowfin.
launcher-update-failed-start = L’aggiornamento alla versione { $version } è stato scaricato e controllato, ma non è stato possibile avviarne il programma di installazione. Riprova; se non riesce di nuovo, installa la nuova versione dal sito di Marrowfin.
launcher-update-retry = Riprova
launcher-update-off = Gli aggiornamenti sono disattivati nelle build di sviluppo.
launcher-update-cancel = Annulla
launcher-update-cancelled = L’aggiornamento è stato annullato.
launcher-update-running = L’aggiornamento è già in corso di installazione. Marrowfin si riavvierà al termine.
launcher-download = Scarica il launcher

## Signing in through Steam

launcher-steam-creates-account = Non hai ancora un account? Accedendo con Steam ne crei uno automaticamente.
launcher-steam-waiting-title = Completa l’accesso nel browser
launcher-steam-waiting = Abbiamo aperto la pagina di accesso di Steam nel tuo browser. Dopo l’accesso tornerai qui automaticamente.
launcher-steam-reopen = Apri di nuovo
launcher-steam-cancel = Annulla
launcher-steam-open-by-hand = Apri questo indirizzo nel tuo browser per accedere con Steam. Dopo l’accesso tornerai qui automaticamente.
launcher-steam-open-by-hand-paste = Apri questo indirizzo nel tuo browser per accedere con Steam. Il tuo desktop non restituirà da solo l’accesso a Marrowfin: dopo aver effettuato l’accesso lì, copia l’indirizzo del link di ritorno a Marrowfin (inizia con tolvo://) e incollalo qui.
launcher-steam-copy = Copia l’indirizzo
launcher-steam-link-lost = Abbiamo aperto la pagina di accesso di Steam nel tuo browser, ma il tuo desktop non restituirà da solo l’accesso a Marrowfin. Dopo aver effettuato l’accesso lì, copia l’indirizzo del link di ritorno a Marrowfin (inizia con tolvo://) e incollalo qui.
launcher-steam-link-label = Il link dal browser
launcher-steam-link-finish = Completa l’accesso
launcher-steam-link-unread = Questo non è il link di accesso dal browser. Copia l’indirizzo del suo link di ritorno a Marrowfin, che inizia con tolvo://auth.
launcher-steam-expired = L’accesso ha richiesto troppo tempo ed è scaduto. Accedi di nuovo.
launcher-steam-link-used = Hai già effettuato l’accesso: quel link di accesso è già stato usato, quindi non è stato fatto altro.
launcher-link-unread = Marrowfin è stato aperto con un link che non riconosce, quindi non ne ha fatto nulla.
launcher-browser-failed = Impossibile aprire il browser di sistema.
launcher-creator-continue-in-browser = Completa il collegamento dell’account nel browser. Dopo la conferma tornerai qui automaticamente.
launcher-vault-unavailable = Hai effettuato l’accesso, ma non è stato possibile salvarlo su questo computer. La prossima volta dovrai accedere di nuovo.
launcher-sign-in-too-long = Non è stato possibile completare l’accesso: Marrowfin ha inviato un accesso più lungo di quanto questo launcher possa conservare. Accedi di nuovo.

## Window title bar

launcher-window-minimize = Riduci a icona
launcher-window-maximize = Ingrandisci
launcher-window-restore = Ripristina
launcher-window-close = Chiudi

## Arena editor

launcher-editor-open = Editor
launcher-editor-open-title = Apri l’editor di arene di Marrowfin
launcher-editor-edit-arena = Modifica nell’editor
launcher-editor-edit-arena-title = Apri questa arena nell’editor di arene
launcher-editor-missing = L’editor di arene non è installato su questo computer.
launcher-editor-failed = Impossibile avviare l’editor di arene.
launcher-editor-installing = Download dell’editor di arene in corso. Si avvierà da solo quando sarà pronto.
launcher-editor-install-failed = Impossibile scaricare l’editor di arene. Controlla la connessione a internet e riprova.
launcher-editor-ended = L’editor di arene si è chiuso subito dopo l’avvio.

## First setup

setup-title = Configurazione
setup-step = Configurazione · { $step } / 2
setup-later = Più tardi
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Indietro
setup-cs2-title = Trova Counter-Strike 2
setup-cs2-lead = Per funzionare correttamente, Marrowfin ha bisogno che CS2 sia installato.
setup-file-kept-aside = Non è stato possibile leggere la configurazione salvata in precedenza, quindi ricomincia. Il vecchio file è stato conservato come { $file }.
# The folder follows.
setup-cs2-found = CS2 è stato trovato in:
setup-cs2-several = Sono state trovate più installazioni di CS2. Scegli quella con cui giochi.
setup-cs2-updating = Steam sta scaricando o aggiornando CS2. Attendi che finisca — ricontrolliamo a intervalli di pochi secondi.
setup-cs2-none = CS2 non è stato trovato su questo computer.
setup-cs2-no-steam = Steam non è stato trovato. Il gioco viene avviato tramite Steam, quindi è necessario.
setup-cs2-install = Installa CS2 tramite Steam
setup-cs2-recheck = Controlla di nuovo
setup-cs2-pick = Scegli la cartella…
setup-cs2-dialog-title = Scegli la cartella di Counter-Strike 2
setup-cs2-not-cs2 = Questa non è una cartella di CS2. Scegli la cartella “Counter-Strike Global Offensive” della tua libreria di Steam.
setup-cs2-continue = Continua
setup-server-title = Un server su cui giocare
setup-server-lead = L’allenamento si svolge su un server CS2. Possiamo configurarne uno su questo computer, oppure puoi usare il tuo.
setup-server-local = Configurazione automatica su questo computer
setup-server-local-lead = Il launcher scarica gli addon e prepara un server dalla tua installazione di CS2. Non modifica nessun file del gioco.
setup-server-remote = Lo gestisco io
setup-server-remote-lead = Hai un tuo server CS2 con il plugin Marrowfin. Indichi il suo indirizzo, la porta e la password RCON.
setup-server-unavailable-layer = Il server gira nel livello di compatibilità in cui è installato il gioco, ma non è stato trovato il livello o CS2 al suo interno.
setup-server-unavailable-soon = Un server su questo computer non è ancora disponibile per questo sistema.
setup-server-instructions = Come configurare il tuo server
setup-remote-host = Indirizzo
setup-remote-port = Porta
setup-remote-rcon = Password RCON
setup-remote-rcon-required = Inserisci la password RCON.
setup-remote-port-invalid = Inserisci una porta da 1 a 65535.
setup-remote-join = Password del server (se ne ha una)
setup-remote-join-invalid = La password del server non può contenere spazi, punti e virgola o virgolette.
setup-remote-network = RCON non è cifrato. Usalo solo sulla tua rete.
setup-remote-public = Questo indirizzo è esterno alla tua rete. La password e il token verranno inviati senza cifratura. Ho capito.
setup-remote-test = Prova la connessione
setup-remote-ok = Connesso. Plugin { $version }.
setup-remote-unprotected = Le password sono salvate senza protezione: nessun Secret Service (portachiavi) è raggiungibile. Solo il tuo utente può leggere il file; avvia un portachiavi e salva di nuovo per proteggerle.
setup-finish = Fine

## Game server states

server-preparing = Preparazione del server…
server-prepare-download = Download degli addon
server-prepare-verify = Verifica dei file
server-prepare-folder = Preparazione della cartella del server
server-starting = Avvio del server…
server-ready = Il server è pronto
server-stopped = Il server è fermo
server-stopping = Arresto del server…
server-waiting-update = In attesa che Steam finisca di aggiornare CS2…
server-not-chosen = Nessun server ancora scelto

## Short labels of the server pill in the page header

pill-not-chosen = Nessun server
pill-unavailable = Non disponibile
pill-preparing = Preparazione
pill-failed = Errore
pill-stopped = Fermo
pill-starting = Avvio
pill-ready = Pronto
pill-stopping = Arresto
pill-waiting-update = CS2 in aggiornamento
pill-remote-ok = Connesso
pill-remote-problem = Problema
pill-play-working = Avvio del gioco
pill-play-connect = Connetti
pill-play-failed = Avvio non riuscito
pill-in-game = In gioco
pill-game-running = Gioco aperto

## Game server card

server-unavailable = Server non disponibile
server-failed = Impossibile avviare il server
server-remote-ok = Il tuo server risponde
server-remote-problem = Il tuo server ha un problema
server-start = Avvia il server
server-stop = Arresta il server
server-retry = Riprova

## Game server failures, one per reason code

server-error-offline = Nessuna connessione di rete. Impossibile scaricare gli addon.
server-error-no-release = Gli addon per questo sistema non sono ancora disponibili.
server-error-signature = I file scaricati non hanno superato la verifica. Non è stato installato nulla.
server-error-disk-full = Spazio su disco insufficiente.
server-error-write-denied = Impossibile scrivere nella cartella del server.
server-error-no-links = Questo disco non supporta i collegamenti di cui il server ha bisogno.
server-error-file-missing = Manca un file del server. Se lo rimuove un antivirus, aggiungi un’eccezione e ripara l’installazione.
server-error-cs2-missing = CS2 non si trova più nella cartella memorizzata.
server-error-cs2-updating = Steam sta aggiornando CS2. Il server si avvierà dopo l’aggiornamento.
server-error-api-unreachable = Marrowfin non è raggiungibile.
server-error-steamclient-missing = Manca il file steamclient.so di Steam (~/.steam/sdk64). Avvia Steam una volta e riprova.
server-error-layer-no-drive = La bottle di CrossOver non ha un’unità che porti alla cartella del server. Nella configurazione di Wine della bottle, in Unità, aggiungi un’unità per “/”.
server-error-signed-out = Accedi per avviare il server.
server-error-upgrade-required = Questo launcher è troppo vecchio. Aggiornalo.
server-error-port-busy = Nessuna porta libera per il server.
# The last lines of the server's log follow.
server-error-exited = Il server si è chiuso durante l’avvio. Le ultime righe del suo log:
server-error-ended = Il server si è chiuso ({ $how }). Le ultime righe del suo log:
server-error-timeout = Il server non ha risposto in tempo.
server-error-plugin-missing = Sul server manca il plugin Marrowfin.
server-error-answer-too-large = La risposta del server è troppo grande per essere letta.
server-error-answer-endless = La risposta del server non finisce mai.
server-error-download-slow = Il download dei componenti aggiuntivi è stato troppo lento per finire. Controlla la connessione e riprova.
server-error-password-overridden = Il server su questo computer ha rifiutato la propria password RCON: un file nella cartella cfg del gioco (game/csgo/cfg) ne imposta un’altra con rcon_password. Rimuovi quella riga e avvia di nuovo il server.
server-error-newer-program = Il server è gestito da una versione più recente del launcher o dell’editor. Aggiorna questo launcher per usare quel server.
server-error-token-refused = Il server non ha accettato il token del giocatore.
server-error-play-no-session = Il server non ha un token del giocatore valido. Riprova.
server-error-play-denied = Il server non ti ha permesso di giocare questo contenuto. Riprova.
server-error-target-not-found = Set o arena non trovati.
server-error-target-no-map = Il server non ha la mappa di questa arena.
server-error-bad-address = Questo non è un indirizzo né un nome host.
server-error-unreachable = Il server non risponde a questo indirizzo e porta.
server-error-refused-password = Il server ha rifiutato la password RCON. Correggila prima di riprovare.
server-error-plugin-too-old = Il plugin sul server è troppo vecchio per questo launcher. Aggiornalo.
server-error-launcher-too-old = Il plugin sul server è più recente di questo launcher. Aggiorna il launcher.

## Game and server page

game-title = Gioco e server
game-cs2-folder = Cartella di CS2
game-server = Server
game-server-settings = Impostazioni del server
game-autostart = Avvia il server insieme al launcher
showcase-setting-title = Immagini delle arene
showcase-setting-hint = Il launcher disegna le immagini di arene e zeduva su questo computer e le conserva per la volta successiva.
showcase-setting-on = Disegna le immagini delle arene
showcase-setting-no-device = Questo computer non può disegnare le immagini delle arene: non ha una scheda grafica con cui il launcher possa disegnare (un renderer software non basta). Le arene vengono mostrate senza.
showcase-setting-off = Il disegno delle immagini è disattivato. Le arene vengono mostrate senza.
showcase-setting-clear = Elimina le immagini salvate
showcase-setting-size = Immagini salvate: { $size }
flash-showcase-cleared = Immagini salvate eliminate.
flash-error-game-setting-not-saved = Impossibile salvare l’impostazione. Riprova.
flash-error-showcase-setting-not-saved = Impossibile salvare l’impostazione: vale solo fino alla chiusura del launcher. Riprova.
flash-error-game-reset-not-saved = Impossibile ripetere la configurazione perché la modifica non è stata salvata. Riprova.
flash-error-language-not-kept = La lingua è cambiata, ma non è stato possibile salvarla per il prossimo avvio.
flash-error-data-folder-not-kept = Non è possibile scrivere nella cartella del launcher (il disco è pieno o di sola lettura): nulla di ciò che cambi ora viene conservato alla chiusura del launcher, e non viene scritto alcun registro.
flash-error-state-folder-not-kept = Non è possibile scrivere nella cartella dei dati del launcher: l’accesso, la configurazione e la lingua scelta non vengono conservati alla chiusura del launcher.
flash-error-launcher-restarted = Il launcher si è chiuso in modo imprevisto ed è stato riavviato.
launcher-cannot-start = Il launcher non può avviarsi.
game-repair = Ripara il server
game-reset = Ripeti la configurazione
game-reset-confirm = Il server di gioco viene fermato (se ci sei sopra, il gioco perde la connessione) e la cartella di CS2 e la scelta del server vengono dimenticate.
game-reset-yes = Ferma il server e ricomincia la configurazione
game-server-home = Cartella del server:
game-setup-unfinished = La configurazione non è ancora completata.

## Launching the game

play-starting = Avvio del server e del gioco…
play-starting-game = Avvio del gioco…
play-connect-copy = Copia il comando di connessione e incollalo nella console di CS2.
game-launch = Avvia il gioco
game-launch-command = Mostra il comando di connessione
game-join = Entra nel server
launch-already = Sei già sul server.
game-running = CS2 è in esecuzione.
launch-ask-title = Non sei sul server
launch-ask-set = Avvia il gioco per giocare questo set. Partirà automaticamente quando sarai sul server.
launch-ask-arena = Avvia il gioco per giocare questa arena. Partirà automaticamente quando sarai sul server.
launch-ask-zeduva = Avvia il gioco per allenarti con questa zeduva. Partirà automaticamente quando sarai sul server.
launch-ask-command = Da qui Steam non può aprire il gioco su questo server. Riceverai un comando da incollare nella console di CS2.
launch-ask-cancel = Non ora
play-sent = Inviato al gioco. Partirà tra un momento.
play-held = Partirà quando sarai sul server.
play-sending = Invio al gioco…
