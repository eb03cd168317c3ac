## Support tickets: list

tickets-title = Tickets
tickets-lead = Signalez un bug, proposez une idée ou posez une question, et lisez ici les réponses de l’équipe.
tickets-new = Nouveau ticket
tickets-back = Tous les tickets
tickets-empty-title = Aucun ticket pour le moment
tickets-empty = Vous n’avez encore aucun ticket. Si quelque chose ne fonctionne pas ou si vous avez une idée, écrivez-nous.
tickets-unread = Nouvelle réponse
tickets-more = { $count ->
    [one] et { $count } autre ticket
    [many] et { $count } autres tickets
   *[other] et { $count } autres tickets
}
tickets-more-messages = { $count ->
    [one] et { $count } autre message
    [many] et { $count } autres messages
   *[other] et { $count } autres messages
}
tickets-more-attachments = { $count ->
    [one] et { $count } autre pièce jointe
    [many] et { $count } autres pièces jointes
   *[other] et { $count } autres pièces jointes
}
tickets-more-characters = { $count ->
    [one] et { $count } caractère de plus
    [many] et { $count } caractères de plus
   *[other] et { $count } caractères de plus
}
tickets-fixed-in = Corrigé dans la version { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Bug
tickets-kind-idea = Idée
tickets-kind-account = Compte
tickets-kind-question = Question
tickets-status-open = Ouvert
tickets-status-in_progress = En cours
tickets-status-waiting_for_player = En attente de votre réponse
tickets-status-resolved = Résolu
tickets-status-closed = Fermé
tickets-status-unknown = Statut inconnu
tickets-attachment-screenshot = Capture d’écran
tickets-attachment-logs = Journaux du lanceur
tickets-attachment-diagnostics = Diagnostic
tickets-author-player = Vous
tickets-author-staff = Équipe Marrowfin

## New ticket

tickets-new-lead = Dites-nous ce qui s’est passé. Plus vous donnez de détails, plus vite nous pourrons régler le problème.
tickets-kind = Type
tickets-subject = Objet
tickets-description = Description
tickets-attach = Éléments à joindre depuis cet ordinateur
tickets-attach-logs = Joindre les journaux du lanceur
tickets-attach-logs-hint = Les 2 derniers Mo. Les jetons, les mots de passe, les adresses e-mail et IP ainsi que votre nom d’utilisateur dans les chemins de fichiers sont supprimés.
tickets-attach-diagnostics = Joindre le diagnostic
tickets-attach-diagnostics-hint = Version du lanceur, système, état du serveur local et les 200 dernières lignes de son journal. Aucun chemin de fichier.
tickets-preview = Afficher ce qui sera envoyé
tickets-preview-hint = Ce texte exact accompagne le ticket. Rien n’est envoyé tant que vous n’envoyez pas le ticket.
tickets-preview-loading = Chargement…
tickets-preview-failed = Impossible de charger l’aperçu.
# Heading of the logs part in the preview text.
tickets-preview-logs = Journaux du lanceur
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Diagnostic
tickets-preview-none = Rien de cet ordinateur ne sera joint.
tickets-send = Envoyer le ticket
tickets-sending = Envoi…
tickets-upload-failed = Impossible d’envoyer les pièces jointes. Réessayez.

## A ticket and its replies

tickets-attachments = Pièces jointes
tickets-answer = Votre réponse
tickets-answer-send = Envoyer la réponse
tickets-locked = Ce ticket est fermé depuis plus de 14 jours : vous ne pouvez plus y répondre. Ouvrez-en un nouveau.
tickets-off-title = Les tickets sont désactivés
tickets-off = Les tickets sont désactivés pour le moment. Réessayez plus tard.

## Screenshots

tickets-shots = Captures d’écran
tickets-shots-hint = PNG ou JPEG, jusqu’à 3 fichiers de 5 Mo chacun. Vous pouvez aussi coller une image.
tickets-shots-add = Ajouter des captures d’écran
tickets-shots-type = Une capture d’écran doit être un fichier PNG ou JPEG.
tickets-shots-size = Une capture d’écran peut peser 5 Mo au maximum.
tickets-shots-count = Vous pouvez ajouter 3 captures d’écran au maximum.
tickets-shots-failed = Impossible d’envoyer la capture d’écran. Réessayez.
tickets-shots-uploading = Envoi…
tickets-shots-kept = Capture d’écran déjà envoyée
tickets-shots-remove = Retirer
tickets-report-problem = Signaler un problème
