## Flash messages of signing in and out

flash-signed-out = Sei uscito dal tuo account.
flash-session-expired = La tua sessione è scaduta. Accedi di nuovo.
flash-welcome = Ti diamo il benvenuto su tolvo!
flash-email-sent = Abbiamo inviato un link di conferma al tuo nuovo indirizzo email.
flash-error-steam-cancelled = L’accesso con Steam è stato annullato.
flash-error-steam-expired = L’accesso con Steam ha richiesto troppo tempo ed è scaduto. Riprova.
flash-error-steam-failed = Accesso con Steam non riuscito. Riprova.
flash-error-steam-unavailable = Al momento Steam non risponde. Riprova tra un momento.
flash-error-signup-expired = La tua registrazione è scaduta. Accedi di nuovo con Steam.
flash-referral-applied = Il codice invito è stato applicato.

## Sign-in and registration

account-steam-button = Accedi con Steam
register-title = Crea un account
register-lead = Crea il tuo account tolvo per iniziare ad allenarti.
register-steam-note = Usiamo il tuo account Steam per farti accedere. Non vediamo mai la tua password di Steam.
register-have-account = Hai già un account?
register-login = Accedi
login-title = Accedi
login-session-lost = Non è stato possibile leggere l’accesso salvato su questo computer. Accedi di nuovo.
login-session-kept-aside = Il vecchio file è stato conservato come { $file }.

## Completing the account

complete-title = Completa il tuo account
complete-lead = Ancora qualche dato e potrai iniziare a giocare.
complete-steam-id = ID Steam
complete-display-name = Nome visualizzato
complete-display-name-hint = Visibile agli altri giocatori. Puoi cambiarlo in seguito.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Accetto i
complete-terms-link = termini di servizio
complete-terms-and = e la
complete-privacy-link = politica sulla privacy
complete-marketing = Inviami via email novità e offerte di tolvo
complete-submit = Crea account
referral-banner = Un amico ti ha invitato. Il suo codice invito è già stato inserito per te.
complete-referral-code = Codice invito (facoltativo)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // ciao, giocatore
account-hero-title = Il tuo server ti aspetta. Mettiamoci al lavoro.
account-hero-lead = Accedi per avviare i server, allenarti con le routine e proseguire i corsi dell’academy.
