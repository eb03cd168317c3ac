## Support tickets: list

tickets-title = Ticket
tickets-lead = Segnala un bug, proponi un’idea o fai una domanda, e leggi qui le risposte del team.
tickets-new = Nuovo ticket
tickets-back = Tutti i ticket
tickets-empty-title = Ancora nessun ticket
tickets-empty = Non hai ancora nessun ticket. Se qualcosa non funziona o hai un’idea, scrivici.
tickets-unread = Nuova risposta
tickets-more = { $count ->
    [one] e { $count } altro ticket
    [many] e { $count } altri ticket
   *[other] e { $count } altri ticket
}
tickets-more-messages = { $count ->
    [one] e { $count } altro messaggio
    [many] e { $count } altri messaggi
   *[other] e { $count } altri messaggi
}
tickets-more-attachments = { $count ->
    [one] e { $count } altro allegato
    [many] e { $count } altri allegati
   *[other] e { $count } altri allegati
}
tickets-more-characters = { $count ->
    [one] e ancora { $count } carattere
    [many] e ancora { $count } caratteri
   *[other] e ancora { $count } caratteri
}
tickets-fixed-in = Risolto nella versione { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Bug
tickets-kind-idea = Idea
tickets-kind-account = Account
tickets-kind-question = Domanda
tickets-status-open = Aperto
tickets-status-in_progress = In lavorazione
tickets-status-waiting_for_player = In attesa di una tua risposta
tickets-status-resolved = Risolto
tickets-status-closed = Chiuso
tickets-status-unknown = Stato sconosciuto
tickets-attachment-screenshot = Screenshot
tickets-attachment-logs = Log del launcher
tickets-attachment-diagnostics = Diagnostica
tickets-author-player = Tu
tickets-author-staff = Team Marrowfin

## New ticket

tickets-new-lead = Raccontaci cosa è successo. Più dettagli ci dai, prima potremo risolvere il problema.
tickets-kind = Tipo
tickets-subject = Oggetto
tickets-description = Descrizione
tickets-attach = Cosa allegare da questo computer
tickets-attach-logs = Allega i log del launcher
tickets-attach-logs-hint = Gli ultimi 2 MB. Token, password, indirizzi email e IP e il tuo nome utente nei percorsi dei file vengono rimossi.
tickets-attach-diagnostics = Allega la diagnostica
tickets-attach-diagnostics-hint = Versione del launcher, sistema, stato del server locale e le ultime 200 righe del suo log. Nessun percorso di file.
tickets-preview = Mostra cosa verrà inviato
tickets-preview-hint = Questo è esattamente il testo che accompagna il ticket. Non viene inviato nulla finché non invii il ticket.
tickets-preview-loading = Caricamento…
tickets-preview-failed = Impossibile caricare l’anteprima.
# Heading of the logs part in the preview text.
tickets-preview-logs = Log del launcher
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Diagnostica
tickets-preview-none = Non verrà allegato nulla da questo computer.
tickets-send = Invia il ticket
tickets-sending = Invio…
tickets-upload-failed = Impossibile caricare gli allegati. Riprova.

## A ticket and its replies

tickets-attachments = Allegati
tickets-answer = La tua risposta
tickets-answer-send = Invia la risposta
tickets-locked = Questo ticket è chiuso da più di 14 giorni, quindi non puoi più rispondere. Aprine uno nuovo.
tickets-off-title = I ticket sono disattivati
tickets-off = Al momento i ticket sono disattivati. Riprova più tardi.

## Screenshots

tickets-shots = Screenshot
tickets-shots-hint = PNG o JPEG, fino a 3 file da 5 MB ciascuno. Puoi anche incollare un’immagine.
tickets-shots-add = Aggiungi screenshot
tickets-shots-type = Uno screenshot deve essere un file PNG o JPEG.
tickets-shots-size = Uno screenshot può pesare al massimo 5 MB.
tickets-shots-count = Puoi aggiungere al massimo 3 screenshot.
tickets-shots-failed = Impossibile caricare lo screenshot. Riprova.
tickets-shots-uploading = Caricamento…
tickets-shots-kept = Screenshot già caricato
tickets-shots-remove = Rimuovi
tickets-report-problem = Segnala un problema
