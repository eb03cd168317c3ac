## Local status pages

status-request-id = ID richiesta
status-home = Torna alla pagina iniziale
status-not-found-title = Pagina non trovata
status-not-found = Questa pagina non esiste o è stata spostata.
status-csrf-title = Il modulo è scaduto
status-csrf = Il modulo è rimasto aperto troppo a lungo o è stato inviato da un’altra finestra. Torna indietro, aggiorna la pagina e riprova.
status-unavailable-title = Servizio temporaneamente non disponibile
status-unavailable = Al momento non possiamo gestire la tua richiesta. Riprova tra un momento.
status-internal-title = Qualcosa è andato storto
status-internal = Si è verificato un errore imprevisto. Riprova tra un momento.
status-unreadable-title = Non è stato possibile leggere la risposta
status-unreadable = Marrowfin ha risposto con qualcosa che questo launcher non sa leggere. Riprova tra un momento; se succede di nuovo, aggiorna il launcher.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = L’indirizzo di Marrowfin porta altrove
status-redirected = L’indirizzo dove questo launcher trova Marrowfin lo ha rimandato altrove, come fa la pagina di accesso di una rete (il Wi-Fi di un hotel o di un bar) o un proxy. Accedi alla rete o controlla il proxy, poi riprova.
status-too-long = Marrowfin ha inviato una risposta più lunga di quanto questo launcher accetti. Riprova tra un momento.
status-busy-title = Il launcher è occupato
status-busy = Il launcher sta ricevendo troppo da Marrowfin tutto in una volta. Riprova tra un momento.

## Errors of the web service
## Each id is "error-" followed by the service's error code with every "." written as "-".

error-unknown = Qualcosa è andato storto. Riprova.
error-internal = Si è verificato un errore interno da parte nostra. Riprova tra un momento.
error-rate_limited = Troppi tentativi. Riprova tra un momento.
error-rate_limited-retry = { $seconds ->
    [one] Troppi tentativi. Riprova tra { $seconds } secondo.
    [many] Troppi tentativi. Riprova tra { $seconds } secondi.
   *[other] Troppi tentativi. Riprova tra { $seconds } secondi.
}
error-client-unknown_key = Questa versione del launcher non è riconosciuta. Aggiorna il launcher.
error-auth-unauthenticated = Non hai effettuato l’accesso. Accedi e riprova.
error-auth-banned = Questo account è stato bannato.
error-auth-handoff_invalid = Il codice di accesso è stato rifiutato: è scaduto o è già stato usato. Accedi di nuovo.
error-client-upgrade_required = Questa versione del launcher è troppo vecchia. Aggiornala per continuare.
error-steam-invalid_assertion = Steam non è riuscito a confermare il tuo accesso. Riprova.
error-steam-replayed = Questo accesso con Steam è già stato usato. Accedi di nuovo.
error-steam-unavailable = Al momento Steam non risponde. Riprova tra un momento.
error-steam-ticket_expired = L’accesso con Steam è scaduto. Accedi di nuovo.
error-steam-already_linked = Questo account Steam è già collegato a un altro account tolvo.
error-token-invalid = Questo link non è valido. Richiedine uno nuovo.
error-token-expired = Questo link è scaduto. Richiedine uno nuovo.
error-user-email_taken = Questo indirizzo email è già usato da un altro account.
error-page-not_found = Questa pagina non esiste.
error-validation-failed = Alcuni campi non sono compilati correttamente. Correggili e riprova.
error-display_name-length = Il nome visualizzato deve avere da 2 a 32 caratteri.
error-display_name-invalid = Questo nome visualizzato contiene caratteri non consentiti.
error-accept_terms-required = Per continuare devi accettare i termini di servizio.
error-email-invalid = Inserisci un indirizzo email valido.
error-email-unchanged = Questo è già il tuo indirizzo email.
error-current_password-invalid = La password attuale non è corretta.
error-body-invalid = Impossibile leggere la richiesta. Riprova.
error-locale-unavailable = Questa lingua non è disponibile.
error-code-invalid = Un codice può contenere 3–20 lettere (A–Z, senza accenti) o cifre.
error-code-reserved = Questo codice non può essere usato. Scegline un altro.
error-code-taken = Questo codice è già in uso. Scegline un altro.
error-message-length = Il tuo messaggio può contenere al massimo 500 caratteri.
error-creator-threshold_not_met = Nessuno dei tuoi canali collegati raggiunge la soglia.
error-creator-already_applied = Hai già inviato una candidatura oppure fai già parte del programma.
error-referral-code_not_found = Questo codice invito non esiste.
error-lesson-not_found = Questa lezione non esiste o non è più disponibile.
error-course-not_found = Questo corso non esiste o non è più disponibile.
error-progress-empty = Non ci sono ancora progressi da salvare.
error-currency-unknown = Questa valuta non è supportata.
error-set-not_found = Questo set non esiste o non è più disponibile.
error-arena-not_found = Questa arena non esiste o non è più disponibile.
error-set-not_owner = Questo set non è tuo.
error-set-invalid = Il set contiene dati non validi. Correggili e riprova.
error-set-own = Questo è un tuo set: è già tra i tuoi set.
error-set-unknown_arenas = Il set contiene arene che non può mostrare. Pubblicale o toglile dal set.
error-arena-revision_moved_on = Nel frattempo il set è cambiato. La tua ultima modifica non è stata salvata.
error-set-changes_required = Questo set deve essere modificato prima di poter essere pubblicato di nuovo.
error-arena-not_owner = Questa arena non è tua.
error-arena-format_mismatch = Questa arena non può essere copiata: è salvata nel vecchio formato, che è di sola lettura.
error-set-too_many_arenas = Questo set ha troppe arene per la libreria della squadra. Togline alcune e riprova.
error-arena-in_team_library = Un’arena della libreria di una squadra non può essere pubblicata.
error-set-in_team_library = Un set della libreria di una squadra non può essere pubblicato.
error-report-own = Non puoi segnalare i tuoi contenuti.
error-report-invalid = La segnalazione non è valida. Scegli un motivo e riprova.
error-vote-own = Non puoi votare la tua arena o il tuo set.
error-vote-not_played = Prima giocaci: possono votare solo i giocatori che hanno una partita.
error-vote-invalid = Il voto non è stato compreso. Riprova.
error-valve-auth_code_format = Un codice di autenticazione ha il formato XXXX-XXXXX-XXXX: lettere maiuscole e cifre.
error-valve-share_code_format = Un codice di condivisione ha il formato CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Copialo per intero.
error-valve-code_rejected = Steam non ha accettato questo codice. Controllalo o generane uno nuovo.
error-valve-share_code_expired = Steam non ha accettato questo codice di condivisione. Inserisci il codice della tua partita più recente, non più vecchio di un mese.
error-valve-upstream_failed = Al momento Steam non risponde. Riprova tra un momento.
error-valve-unavailable = Al momento il collegamento della cronologia partite Valve non è disponibile.
error-support-disabled = Al momento i ticket di supporto sono disattivati. Riprova più tardi.
error-support-ticket_not_found = Questo ticket non esiste o non è tuo.
error-support-ticket_locked = Questo ticket è chiuso. Non puoi più rispondere.
error-support-too_many_open = Hai troppi ticket aperti. Attendi una risposta prima di inviarne uno nuovo.
error-support-attachment_too_large = Questo file è troppo grande. Uno screenshot può pesare al massimo 5 MB.
error-support-attachment_type = Questo tipo di file non è supportato. Allega immagini PNG o JPEG.
error-support-attachment_invalid = Impossibile leggere questo file. Allegane un altro.
error-support-attachments_disabled = Al momento gli allegati sono disattivati. Invia il ticket senza file.
error-title-empty = Inserisci un oggetto.
error-title-length = L’oggetto può contenere al massimo 120 caratteri.
error-title-line = L’oggetto deve stare su una sola riga.
error-body-empty = Descrivi il problema o la domanda.
error-body-length = La descrizione può contenere al massimo 5000 caratteri.
error-answer-empty = Scrivi la tua risposta.
error-answer-length = La risposta può contenere al massimo 5000 caratteri.
error-context-launcher_version = Impossibile leggere la versione del launcher. Aggiorna il launcher.
error-team-not_found = Questa squadra non esiste o non ne fai parte.
error-team-not_owner = Solo il proprietario della squadra può farlo.
error-team-member_not_found = Questo giocatore non fa più parte della squadra.
error-team-cannot_remove_owner = Il proprietario non può lasciare la squadra. Prima cedila a un altro membro.
error-team-already_owner = Questo giocatore è già il proprietario della squadra.
error-team-owner_has_team = Questo giocatore è già proprietario di un’altra squadra, quindi non può prendere questa.
error-name-invalid = Il nome di una squadra deve avere da 2 a 32 caratteri.
error-role-invalid = Scegli un ruolo: giocatore o allenatore.
error-notice_version-invalid = L’avviso per i nuovi membri è cambiato. Apri di nuovo il link.
error-team-paused = Il link d’invito non funziona finché la squadra è in pausa.
