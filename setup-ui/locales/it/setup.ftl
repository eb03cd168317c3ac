# Finestra
setup-window-title = Programma di installazione Marrowfin
setup-minimize = Riduci a icona
setup-close = Chiudi
setup-steps = Avanzamento dell'installazione
setup-step-1 = Passo 1 di 3
setup-step-2 = Passo 2 di 3
setup-step-3 = Passo 3 di 3

# Benvenuto
setup-welcome-title = Benvenuto in Marrowfin
setup-welcome-body = Allenamento per CS2: arene, zeduva e corsi, giocati sul tuo server nel gioco.
setup-feature-overlay = Overlay in gioco
setup-feature-overlay-body = Ctrl+Maiusc+BlocMaiusc durante una partita
setup-feature-team = Libreria della squadra
setup-feature-team-body = Condividi set e zeduva con la tua squadra
setup-feature-academy = Accademia
setup-feature-academy-body = Corsi dalle basi al livello pro
setup-legal-link = Termini e privacy
setup-next = Avanti
setup-back = Indietro

# Opzioni
setup-options-title = Dove installare Marrowfin?
setup-options-body = tolvo si installa solo per te, senza diritti di amministratore.
setup-folder-label = Cartella di installazione
setup-folder-change = Cambia
setup-folder-space = Servono { $needed } più { $kept } di riserva · { $free } liberi
setup-folder-space-unknown = Servono { $needed } più { $kept } di riserva
setup-folder-appended = Questa cartella contiene altri file, quindi tolvo va in una sottocartella “tolvo”.
setup-folder-not-writable = Non puoi scrivere in questa cartella. Scegline un'altra.
setup-folder-not-absolute = Scegli un percorso completo.
setup-folder-no-space = Su questo disco mancano { $missing }. Libera spazio o scegli un'altra cartella.
setup-shortcut-desktop = Collegamento sul desktop
setup-shortcut-desktop-body = La voce nel menu delle applicazioni viene sempre creata.
setup-editor-label = Editor di arene
setup-editor-body = Le tue arene di allenamento. Senza, il launcher lo scarica più tardi.
setup-install = Installa

# Avanzamento
setup-installing-title = Installazione
setup-updating-title = Aggiornamento
setup-repairing-title = Riparazione
setup-uninstalling-title = Disinstallazione
setup-phase-preparing = Preparazione…
setup-phase-copying = Copia dei file…
setup-phase-finishing = Completamento…
setup-phase-removing = Rimozione dei file…
setup-phase-cleaning = Pulizia…
setup-eta = circa { $seconds } s
setup-tip-label = Suggerimento
setup-tip-overlay = In gioco, Ctrl+Maiusc+BlocMaiusc apre l'overlay di tolvo sopra CS2.
setup-tip-deeplink = I link tolvo:// sul sito si aprono direttamente nel launcher.
setup-tip-academy = Il primo corso dell'accademia dura dieci minuti e funziona su ogni mappa.
setup-tip-steam = Accedi con Steam una volta; il launcher ti tiene connesso.

# Fatto
setup-done-title = Tutto pronto
setup-done-installed = tolvo è installato.
setup-done-updated = tolvo è aggiornato alla versione { $version }.
setup-done-repaired = tolvo è riparato.
setup-done-editor-kept = L'editor di arene era aperto, quindi resta alla versione precedente. Il launcher lo aggiorna più tardi.
setup-launch = Avvia tolvo

# Gestione
setup-manage-title = tolvo è installato
setup-manage-damaged-title = L’installazione di tolvo è danneggiata
setup-fact-installed = Installata
setup-fact-payload = Questo programma di installazione
setup-manage-update = Aggiorna a { $version }
setup-manage-launch = Avvia
setup-manage-repair = Ripara
setup-manage-older = Hai una versione più recente di questo programma di installazione.
setup-manage-cut-off = L'ultima installazione è stata interrotta prima della fine.
setup-manage-cut-off-repair = L'ultima installazione è stata interrotta prima della fine. Ripara risolve il problema.
setup-manage-cut-off-update = L'ultima installazione è stata interrotta prima della fine. L'aggiornamento risolve il problema.
setup-damage-launcher = Il launcher di questa installazione è danneggiato.
setup-damage-editor = L'editor di questa installazione è danneggiato.
setup-damage-editor-missing = L'editor di questa installazione manca.
setup-mend-repair = Ripara risolve il problema.
setup-mend-update = L'aggiornamento risolve il problema.
setup-mend-again = Riavvia questo programma di installazione e ripara l'installazione.
setup-launch-failed = tolvo non si è avviato.
setup-launch-failed-error = tolvo non si è avviato: { $error }
setup-manage-uninstall = Disinstalla

# Programma in esecuzione
setup-running-title = Marrowfin è in esecuzione
setup-running-body = Chiudi tolvo per continuare. L'installazione riprende da sola appena l'app si chiude.
setup-running-close = Chiudi tolvo per me
setup-cancel = Annulla

# Disinstallazione
setup-uninstall-eyebrow = Disinstallazione
setup-uninstall-title = Disinstallare Marrowfin?
setup-uninstall-body = L'app e i suoi collegamenti lasciano questo computer. Il tuo account e le tue zeduva restano sul server.
setup-uninstall-purge = Rimuovi anche i miei dati: l'accesso, le impostazioni e i dati del server. Risultati di allenamento non ancora inviati: { $runs }.
setup-uninstall-confirm = Disinstalla
setup-uninstalled-title = Marrowfin è disinstallato
setup-uninstalled-body = Grazie per esserti allenato con noi. Il tuo account ti aspetta quando torni.
setup-uninstalled-folder-left = La cartella di tolvo { $folder } resta: contiene file che l'installazione non ha messo ({ $files }). Eliminali tu se non ti servono più.
setup-uninstalled-folder-kept = Non è stato possibile rimuovere la cartella di tolvo { $folder }, quindi resta. Il log ha i dettagli.
setup-not-installed-title = Niente da disinstallare
setup-not-installed-body = tolvo non è installato su questo computer.

# Errori
setup-error-title = Qualcosa è andato storto
setup-error-no-space = Su questo disco mancano { $missing }. Libera spazio o scegli un'altra cartella.
setup-error-disk-full = Il disco si è riempito durante l'installazione. Libera spazio e riprova.
setup-error-not-writable = Non puoi scrivere in questa cartella. Scegline un'altra.
setup-error-corrupt = Questo programma di installazione è danneggiato. Scaricalo di nuovo dal sito di tolvo.
setup-error-installer = L'installazione non è terminata (codice { $code }). Riprova o apri il registro.
setup-error-uninstaller = La disinstallazione non è terminata (codice { $code }). Riprova o apri il registro.
setup-error-takeover = Non è stato possibile rimuovere la versione precedente (Quarro), quindi non è stato installato nulla. Rimuovila con il programma di disinstallazione nella sua cartella e riprova, oppure apri il registro.
setup-error-takeover-left = Non è stato possibile rimuovere del tutto la versione precedente (Quarro): alcuni suoi file sono ancora in { $folder }. Chiudi i programmi che potrebbero usarli, come un antivirus, elimina quei file e riprova.
setup-error-io = Qualcosa è andato storto. Il registro contiene i dettagli.
setup-error-editor-not-installed = Il launcher { $version } è installato, ma l'editor di arene no.
setup-error-editor-not-updated = Il launcher è aggiornato alla versione { $version }, ma l'editor di arene resta com'era.
setup-retry = Riprova
setup-choose-folder = Scegli una cartella
setup-download = Scarica il programma di installazione
setup-open-log = Apri il registro
setup-log-place = Il registro si trova in { $path }
setup-log-not-opened = Nessun programma di questo computer apre il registro. Aprilo con un editor di testo: { $path }

# Note legali
setup-legal-title = Termini e privacy
setup-legal-body = Installando tolvo, accetti i termini di servizio e l'informativa sulla privacy di tolvo.
setup-legal-terms = Termini di servizio
setup-legal-privacy = Informativa sulla privacy

# Dimensioni
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
