## Flash messages of the dashboard pages

flash-creator-connected = Account collegato.
flash-creator-disconnected = Account scollegato.
flash-creator-applied = Candidatura inviata. Ti faremo sapere la nostra decisione.
flash-tickets-sent = Il tuo ticket è stato inviato. Ti risponderemo il prima possibile.
flash-tickets-sent-without-files = Il tuo ticket è stato inviato, ma senza allegati: al momento il caricamento dei file è disattivato.
flash-tickets-answered = Risposta inviata.
flash-lesson-completed = Lezione segnata come completata.
flash-lesson-progress-saved = Progressi della lezione salvati.
flash-error-lesson-progress = Impossibile salvare i progressi. Riprova.
flash-error-creator-cancelled = Il collegamento dell’account è stato annullato.
flash-error-creator-state = La sessione di collegamento è scaduta o proviene da un altro browser. Riprova.
flash-error-creator-taken = Questo account è già collegato a un altro giocatore tolvo.
flash-error-creator-scope = Non hai concesso l’accesso necessario per leggere le statistiche del tuo canale. Riprova e accetta tutte le autorizzazioni.
flash-error-creator-platform = Al momento la piattaforma non risponde o non è ancora disponibile. Riprova più tardi.
flash-faceit-connected = Account FACEIT collegato. Le tue prime partite appariranno entro pochi minuti.
flash-faceit-disconnected = Account FACEIT scollegato. Le partite sincronizzate sono state rimosse.
flash-error-faceit-not-found = Non abbiamo trovato un account FACEIT associato al tuo account Steam. Su FACEIT apri le impostazioni dei collegamenti, collega questo account Steam e riprova.
flash-error-faceit-taken = Questo account FACEIT è già collegato a un altro account tolvo.
flash-error-faceit-already-linked = Hai già un account FACEIT collegato.
flash-error-faceit-upstream = Al momento FACEIT non risponde. Riprova tra poco.
flash-error-faceit-unavailable = Il collegamento a FACEIT è temporaneamente non disponibile.
flash-valve-connected = Cronologia partite Valve collegata. Le tue prime partite appariranno entro pochi minuti.
flash-valve-disconnected = Cronologia partite Valve scollegata. Entrambi i codici sono stati eliminati dai nostri server.
flash-team-link-created = Nuovo link pronto
flash-team-link-deleted = Link disattivato
flash-team-member-removed = Membro rimosso dalla squadra
flash-team-left = Hai lasciato la squadra
flash-team-joined = Ora fai parte della squadra
flash-team-renamed = Nome della squadra salvato
flash-team-role-changed = Ruolo modificato
flash-team-handed-over = Squadra ceduta
flash-team-set-copied = Set copiato nella libreria della squadra
flash-team-arena-copied = Arena copiata nella libreria della squadra
flash-arena-copied-out = Arena copiata tra le tue arene

## Dashboard

dashboard-title = Dashboard
dashboard-overview-eyebrow = // panoramica
dashboard-overview-heading = Pronto ad allenarti?
dashboard-steam-id = ID Steam
dashboard-steam-profile = Profilo Steam
# Pill next to a section that is not open yet.
dashboard-soon = in arrivo
section-soon-title = Questa sezione è in costruzione
section-soon-lead = Ci stiamo lavorando. Torna a trovarci presto: annunceremo il lancio nelle tue notifiche.
section-soon-back = Torna alla dashboard

## Lead paragraphs under the section headings

lead-matchmaking = Trova avversari del tuo livello e gioca partite sui server tolvo.
lead-coach = Consigli personalizzati basati sulle tue statistiche, con esercizi scelti per te.
lead-matches = Le tue partite recenti: apri una demo e guarda il replay sul radar.
lead-sessions = Lo storico delle tue sessioni di allenamento e l’andamento dei tuoi risultati.
lead-community = Set, arene e zeduva pubblicati dai giocatori.
lead-arenas = Singoli scenari di allenamento da giocare sul tuo server.
lead-sets = Set ufficiali di arene, ordinati dal team di tolvo.
lead-zeduvas = Fumogene, flash e molotov dalle arene pubblicate, a un clic dall’allenamento.
lead-my-sets = I set che hai creato e quelli che hai salvato.
lead-leaderboards = Confronta i tuoi risultati con quelli degli altri giocatori.
lead-academy = Corsi video che ti portano dalle basi al gioco avanzato.
lead-bootcamp = Un piano di allenamento giorno per giorno per costruire buone abitudini.
lead-guide = Tutto quello che ti serve sapere per iniziare con tolvo.
lead-support = Risposte alle domande frequenti e aiuto per i problemi.
lead-tickets = Le tue domande e segnalazioni al team di tolvo, con le relative risposte.
lead-connections = Gli account collegati al tuo profilo tolvo.
lead-privacy = Decidi cosa condividere e gestisci i tuoi dati.
lead-team = Invita la tua squadra, condividete le zeduva e allenatevi insieme.

## Coach

coach-title = tolvo Coach
coach-about = Informazioni sul Coach
coach-sample = Dati di esempio
coach-strafe = Counter-strafing
coach-spotted = Precisione dopo l’avvistamento
coach-recoil = Controllo del rinculo
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = La tua media in questa categoria è
coach-better = superiore di
coach-worse = inferiore di
coach-tail = rispetto alla media del tuo grado.
coach-keep = Per mantenere o migliorare questo risultato, gioca il set di esercizi preparato per te.
coach-practice = Allenati ora
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }%
coach-yours = La tua media
coach-target = Media del grado
coach-chart = Grafico delle ultime dieci sessioni: la tua media e la media del tuo grado
dashboard-sets-title = Set ufficiali
dashboard-sets-all = Tutti i set

## News

news-title = Novità
news-tag-blog = Blog
news-tag-new = Nuovo
news-tag-guide = Guida
news-crosshair-art = Mirini dei pro
news-crosshair-title = I migliori mirini di CS2 [2026]
news-crosshair-lead = Esistono mirini di tutte le forme e dimensioni, ma qual è il migliore? Abbiamo raccolto i mirini dei pro, ti mostriamo come importarli e ti aiutiamo a scegliere il tuo.
news-crosshair-action = Leggi di più
news-team-art = Allenati con la tua squadra
news-team-title = Invita i tuoi amici su tolvo
news-team-lead = Crea una squadra, condividete un’unica libreria di zeduva e allenate insieme i vostri schemi.
news-team-action = Invita gli amici
news-changelog-art = Registro delle modifiche
news-changelog-date = Novembre 2026
news-changelog-title = Registro delle modifiche — novembre 2026
news-changelog-lead = Un riepilogo di ciò che abbiamo cambiato e aggiunto nelle ultime settimane. Trovi tutti i dettagli nell’articolo del blog.
news-changelog-action = Leggi
news-zeduvas-art = Anteprima della traiettoria
news-zeduvas-title = Come allenarsi con le zeduva delle granate
news-zeduvas-lead = Un video passo passo: come trovare una zeduva nella libreria, controllare la traiettoria della granata sul tuo server e salvarla nella tua collezione.
news-zeduvas-action = Guarda

## Profile

profile-title = Profilo
profile-email-title = Indirizzo email
profile-email-current = Indirizzo attuale
profile-email-none = Nessun indirizzo email
profile-email-pending = In attesa di conferma
profile-email-new = Nuovo indirizzo email
profile-current-password = Password attuale
profile-email-submit = Cambia indirizzo

## Creator programme

creator-title = Programma creator
creator-lead = I creator con un pubblico abbastanza ampio ricevono un codice invito personale, e i nuovi giocatori che si registrano con quel codice ottengono uno sconto.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] abbonato
    [many] abbonati
   *[other] abbonati
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] follower
    [many] follower
   *[other] follower
}
creator-code-title = Il tuo codice invito
creator-code = Codice
creator-discount = −{ $percent }% su { $payments ->
    [one] il primo pagamento
    [many] i primi { $payments } pagamenti
   *[other] i primi { $payments } pagamenti
}
creator-referred-discount = Sconto per i giocatori invitati
creator-link = Link da condividere
creator-link-hint = Seleziona e copia il link. Gli account creati tramite il tuo link o codice ottengono lo sconto.
creator-referrals-total = Account invitati
creator-referrals-30d = Ultimi 30 giorni
creator-chart-label = Account invitati negli ultimi 30 giorni
# A date follows.
creator-below-threshold = I tuoi canali sono sotto la soglia dal
creator-below-threshold-hint = Al termine del periodo di tolleranza, un amministratore può revocare il tuo status di creator.
creator-platforms-title = I tuoi canali
creator-more-platforms = { $count ->
    [one] e { $count } altra piattaforma
    [many] e { $count } altre piattaforme
   *[other] e { $count } altre piattaforme
}
creator-more-days = { $count ->
    [one] e { $count } altro giorno
    [many] e { $count } altri giorni
   *[other] e { $count } altri giorni
}
creator-threshold = Soglia
creator-meets = Soglia raggiunta
creator-below = Sotto la soglia
creator-reauth = La piattaforma non accetta più il nostro accesso. Ricollega l’account per mantenere i dati aggiornati.
# A date follows.
creator-refreshed = Aggiornato il
creator-reconnect = Ricollega
creator-disconnect = Scollega
creator-not-connected = Non collegato.
# A platform name follows.
creator-connect = Collega
creator-unavailable = In arrivo
creator-application-title = Candidatura
# The proposed code follows.
creator-pending = La tua candidatura è in attesa di una decisione. Codice proposto:
creator-approved = Fai parte del programma creator. Grazie!
# The reason follows.
creator-rejected = La tua candidatura è stata respinta. Motivo:
# The reason follows.
creator-revoked = Il tuo status di creator è stato revocato. Motivo:
creator-apply-code = Codice proposto
creator-apply-code-hint = 3–20 lettere (A–Z, senza accenti) o cifre; niente spazi né simboli come “_” o “-”. Un amministratore può modificarlo.
creator-apply-message = Messaggio per l’amministratore (facoltativo)
creator-apply-submit = Invia la candidatura
creator-not-eligible = Per candidarti, collega un account che raggiunge la soglia (abbonati a pagamento su Twitch o Kick, oppure follower su TikTok).

## Connected accounts

connections-title = Account collegati
connections-steam-title = Steam
connections-steam-id = ID Steam
connections-steam-open = Apri il profilo
connections-steam-note = L’account con cui accedi. Non può essere scollegato.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Collegheremo l’account FACEIT associato al tuo account Steam
connections-faceit-lead-after = Le tue partite e statistiche appariranno nella scheda delle statistiche.
connections-faceit-connect = Collega FACEIT
connections-faceit-soon = In arrivo
connections-faceit-unavailable = Il collegamento a FACEIT sarà disponibile a breve.
connections-faceit-error = Non siamo riusciti a verificare il collegamento a FACEIT. Aggiorna la pagina tra un momento.
connections-faceit-level = Livello { $level } · { $elo } ELO
connections-faceit-synced = Sincronizzato
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] partita
    [many] partite
   *[other] partite
}
connections-faceit-last = ultima sincronizzazione
connections-faceit-syncing = Prima sincronizzazione in corso. Le partite appariranno entro pochi minuti.
connections-faceit-disconnect = Scollega
connections-faceit-disconnect-note = Le partite sincronizzate verranno rimosse.
connections-faceit-steam-mismatch = Il tuo account FACEIT non è più associato al tuo account Steam. Scollegalo e collegalo di nuovo.
connections-faceit-not-found = Non troviamo più questo account su FACEIT. Scollegalo e collegalo di nuovo.
connections-valve-title = Cronologia partite Valve
connections-valve-pill-none = Non collegata
connections-valve-pill-syncing = Primo controllo
connections-valve-pill-active = Attiva
connections-valve-pill-attention = Richiede attenzione
connections-valve-lead = Collega la cronologia partite Valve e troveremo per te le tue nuove partite in matchmaking. Ti servono il codice di autenticazione del gioco e il codice di condivisione della tua partita più recente.
connections-valve-auth-code = Codice di autenticazione del gioco
connections-valve-share-code = Codice di condivisione della tua partita più recente
connections-valve-help = Dove li trovo? (apre la pagina di assistenza di Steam)
connections-valve-connect = Collega
connections-valve-unavailable = Il collegamento della cronologia partite Valve sarà disponibile a breve.
connections-valve-error = Non siamo riusciti a verificare il collegamento della cronologia partite Valve. Aggiorna la pagina tra un momento.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] partita trovata
    [many] partite trovate
   *[other] partite trovate
}
connections-valve-syncing = Primo controllo in corso. Le partite appariranno entro pochi minuti.
connections-valve-checked-now = Ultimo controllo: proprio ora
connections-valve-checked-minutes = { $count ->
    [one] Ultimo controllo: { $count } minuto fa
    [many] Ultimo controllo: { $count } minuti fa
   *[other] Ultimo controllo: { $count } minuti fa
}
connections-valve-checked-hours = { $count ->
    [one] Ultimo controllo: { $count } ora fa
    [many] Ultimo controllo: { $count } ore fa
   *[other] Ultimo controllo: { $count } ore fa
}
connections-valve-checked-date = Ultimo controllo: { $date }
connections-valve-disconnect = Scollega
connections-valve-disconnect-note = Entrambi i codici vengono eliminati dai nostri server. Le partite già presenti su questo computer restano.
connections-valve-code-rejected = Valve ha rifiutato il tuo codice di autenticazione del gioco. Scollega e collega di nuovo con un nuovo codice.
connections-valve-share-code-expired = Il tuo codice di condivisione è scaduto. Scollega e collega di nuovo con il codice di condivisione della tua partita più recente.
connections-valve-kept = { $count ->
    [one] { $count } partita trovata finora resta nel tuo elenco. Le nuove torneranno ad apparire quando il collegamento funzionerà di nuovo.
    [many] Le { $count } partite trovate finora restano nel tuo elenco. Le nuove torneranno ad apparire quando il collegamento funzionerà di nuovo.
   *[other] Le { $count } partite trovate finora restano nel tuo elenco. Le nuove torneranno ad apparire quando il collegamento funzionerà di nuovo.
}

## Team

team-title = Squadra
team-invite-link-label = Link di invito
team-member-remove = Rimuovi dalla squadra
team-leave-link = Lascia la squadra
team-link-generate-new = Nuovo link
team-link-disable = Disattiva il link
team-link-create = Crea un link
team-no-team-title = Non hai ancora una squadra
team-confirm-remove-title = Rimuovi un membro della squadra
team-confirm-remove-prompt = Vuoi davvero rimuovere il giocatore { $name } dalla squadra?
team-confirm-remove-submit = Rimuovi il membro
team-confirm-leave-title = Lascia la squadra
team-confirm-leave-prompt = Vuoi davvero lasciare la squadra { $team }? Perderai l’accesso alla sua libreria. Ciò che vi hai aggiunto resta alla squadra.
team-confirm-leave-submit = Lascia la squadra
team-confirm-cancel = Annulla
# Name of a team that has none of its own.
team-unnamed = squadra di { $owner }
team-stat-roster = Formazione
team-stat-arenas = Arene
team-stat-sets = Set
team-tab-members = Membri
team-tab-sets = Set
team-tab-arenas = Arene
team-tab-zeduvas = Zeduva
team-choose = Squadra
team-choose-submit = Mostra
team-library-empty = La libreria della squadra è vuota. Copiaci uno dei tuoi set o delle tue arene, oppure crea qui un nuovo set.
team-set-new = Nuovo set
team-name-label = Nome della squadra
team-name-hint = Da 2 a 32 caratteri. Se lasci il campo vuoto, il nome viene rimosso e la squadra si chiamerà “{ $fallback }”.
team-name-save = Salva il nome
team-role-player = Giocatore
team-role-coach = Allenatore
team-col-player = Giocatore
team-col-role = Ruolo
team-col-since = Nella squadra dal
team-col-actions = Azioni
team-member-owner-badge = Proprietario
team-member-you = Tu
team-member-menu = Azioni: { $name }
team-member-role-link = Cambia ruolo
team-member-hand-over = Cedi la squadra
team-link-hint = Chiunque apra questo link entra nella tua squadra. Se crei un nuovo link, quello vecchio viene disattivato.
team-link-copy = Copia il link
team-role-label = Ruolo
team-role-title = Ruolo di { $name }
team-role-player-hint = Modifica ed elimina ciò che ha aggiunto alla libreria della squadra.
team-role-coach-hint = Lo staff della squadra, analisti e manager compresi. Modifica ed elimina qualsiasi contenuto della libreria della squadra.
team-role-save = Salva il ruolo
team-confirm-hand-over-title = Cedi la squadra
team-confirm-hand-over-prompt = Vuoi davvero cedere la squadra { $team } a { $name }? { $name } gestirà la formazione, il nome e il link di invito. Tu resterai nella squadra.
team-confirm-hand-over-submit = Cedi
team-join-title = Unisciti alla squadra
team-join-owner-label = Proprietario
team-join-submit = Unisciti
team-join-own = Questa è la tua squadra
team-join-already-member = Fai già parte di questa squadra
team-join-inactive = Il link non è attivo — chiedine uno nuovo al proprietario
team-join-goto-team = Vai alla squadra
team-join-team-label = Squadra
team-join-notice-title = Prima di unirti
team-join-notice-members = I membri della squadra vedranno il tuo nome, la tua immagine di Steam, il tuo ruolo e la data del tuo ingresso.
team-join-notice-library = Ciò che aggiungi alla libreria della squadra resta alla squadra.
team-join-notice-leaving = Se lasci la squadra o il proprietario ti rimuove, perdi l’accesso alla sua libreria.
team-join-update-needed = Questa squadra richiede un launcher più recente. Aggiorna il launcher e apri di nuovo il link.

## Currency of prices

profile-currency-title = Valuta
profile-currency-hint = I prezzi vengono mostrati in questa valuta.
profile-currency-auto = Automatica (in base alla tua posizione)
profile-currency-submit = Salva la valuta
profile-currency-saved = Valuta salvata.
team-active-badge = Attiva
team-paused-badge = In pausa
team-state-paused = La squadra è in pausa
team-kept-roster = La formazione resta.
team-more-members = { $count ->
    [one] e { $count } altro membro
    [many] e { $count } altri membri
   *[other] e { $count } altri membri
}
team-more-teams = { $count ->
    [one] e { $count } altra squadra
    [many] e { $count } altre squadre
   *[other] e { $count } altre squadre
}
team-link-paused = Finché la squadra è in pausa, il link d’invito non fa entrare nessuno.
dashboard-account-unavailable = Al momento Marrowfin non risponde, quindi il tuo account, i set e le notifiche non sono disponibili. Le tue partite, le note e il server locale funzionano come sempre.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Fino ad allora il tuo account, i set e le notifiche non sono disponibili. Le tue partite, le note e il server locale funzionano come sempre.
