## Local status pages

status-request-id = Identifiant de la requête
status-home = Retour à l’accueil
status-not-found-title = Page introuvable
status-not-found = Cette page n’existe pas ou a été déplacée.
status-csrf-title = Le formulaire a expiré
status-csrf = Le formulaire est resté ouvert trop longtemps ou a été envoyé depuis une autre fenêtre. Revenez en arrière, actualisez la page et réessayez.
status-unavailable-title = Service temporairement indisponible
status-unavailable = Nous ne pouvons pas traiter votre demande pour le moment. Réessayez dans un instant.
status-internal-title = Une erreur est survenue
status-internal = Une erreur inattendue s’est produite. Réessayez dans un instant.
status-unreadable-title = La réponse n’a pas pu être lue
status-unreadable = Marrowfin a répondu quelque chose que ce launcher ne sait pas lire. Réessayez dans un instant ; si cela se reproduit, mettez le launcher à jour.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = L’adresse de Marrowfin mène ailleurs
status-redirected = L’adresse où ce launcher trouve Marrowfin l’a renvoyé vers un autre endroit, comme le fait la page de connexion d’un réseau (le Wi-Fi d’un hôtel ou d’un café) ou un proxy. Connectez-vous au réseau ou vérifiez le proxy, puis réessayez.
status-too-long = Marrowfin a envoyé une réponse plus longue que ce que ce launcher accepte. Réessayez dans un instant.
status-busy-title = Le launcher est occupé
status-busy = Le launcher reçoit trop de données de Marrowfin à la fois. Réessayez dans un instant.

## Errors of the web service
## Each id is "error-" followed by the service's error code with every "." written as "-".

error-unknown = Une erreur est survenue. Veuillez réessayer.
error-internal = Une erreur interne s’est produite de notre côté. Réessayez dans un instant.
error-rate_limited = Trop de tentatives. Réessayez dans un instant.
error-rate_limited-retry = { $seconds ->
    [one] Trop de tentatives. Réessayez dans { $seconds } seconde.
    [many] Trop de tentatives. Réessayez dans { $seconds } secondes.
   *[other] Trop de tentatives. Réessayez dans { $seconds } secondes.
}
error-client-unknown_key = Cette version du lanceur n’est pas reconnue. Veuillez mettre à jour le lanceur.
error-auth-unauthenticated = Vous n’êtes pas connecté. Connectez-vous et réessayez.
error-auth-banned = Ce compte est banni.
error-auth-handoff_invalid = Le code de connexion a été refusé : il a expiré ou a déjà été utilisé. Veuillez vous reconnecter.
error-client-upgrade_required = Cette version du lanceur est trop ancienne. Mettez-la à jour pour continuer.
error-steam-invalid_assertion = Steam n’a pas pu confirmer votre connexion. Veuillez réessayer.
error-steam-replayed = Cette connexion Steam a déjà été utilisée. Veuillez vous reconnecter.
error-steam-unavailable = Steam ne répond pas pour le moment. Réessayez dans un instant.
error-steam-ticket_expired = La connexion Steam a expiré. Veuillez vous reconnecter.
error-steam-already_linked = Ce compte Steam est déjà lié à un autre compte tolvo.
error-token-invalid = Ce lien n’est pas valide. Demandez-en un nouveau.
error-token-expired = Ce lien a expiré. Demandez-en un nouveau.
error-user-email_taken = Cette adresse e-mail est déjà utilisée par un autre compte.
error-page-not_found = Cette page n’existe pas.
error-validation-failed = Certains champs ne sont pas remplis correctement. Corrigez-les et réessayez.
error-display_name-length = Un pseudo compte de 2 à 32 caractères.
error-display_name-invalid = Ce pseudo contient des caractères non autorisés.
error-accept_terms-required = Vous devez accepter les conditions d’utilisation pour continuer.
error-email-invalid = Saisissez une adresse e-mail valide.
error-email-unchanged = C’est déjà votre adresse e-mail.
error-current_password-invalid = Le mot de passe actuel est incorrect.
error-body-invalid = La requête n’a pas pu être lue. Veuillez réessayer.
error-locale-unavailable = Cette langue n’est pas disponible.
error-code-invalid = Un code compte de 3 à 20 lettres (A–Z, sans accents) ou chiffres.
error-code-reserved = Ce code ne peut pas être utilisé. Choisissez-en un autre.
error-code-taken = Ce code est déjà pris. Choisissez-en un autre.
error-message-length = Votre message peut compter 500 caractères au maximum.
error-creator-threshold_not_met = Aucune de vos chaînes connectées n’atteint le seuil.
error-creator-already_applied = Vous avez déjà envoyé une candidature ou vous faites déjà partie du programme.
error-referral-code_not_found = Ce code de parrainage n’existe pas.
error-lesson-not_found = Cette leçon n’existe pas ou n’est plus disponible.
error-course-not_found = Ce cours n’existe pas ou n’est plus disponible.
error-progress-empty = Il n’y a pas encore de progression à enregistrer.
error-currency-unknown = Cette devise n’est pas prise en charge.
error-set-not_found = Cette série n’existe pas ou n’est plus disponible.
error-arena-not_found = Cette arène n’existe pas ou n’est plus disponible.
error-set-not_owner = Cette série ne vous appartient pas.
error-set-invalid = La série contient des données non valides. Corrigez-la et réessayez.
error-set-own = C’est votre propre série : elle figure déjà dans vos séries.
error-set-unknown_arenas = La série contient des arènes qu’elle ne peut pas afficher. Publiez-les ou retirez-les de la série.
error-arena-revision_moved_on = La série a changé entre-temps. Votre dernière modification n’a pas été enregistrée.
error-set-changes_required = Cette série doit être modifiée avant de pouvoir être publiée à nouveau.
error-arena-not_owner = Cette arène ne vous appartient pas.
error-arena-format_mismatch = Cette arène ne peut pas être copiée : elle est enregistrée dans l’ancien format, en lecture seule.
error-set-too_many_arenas = Cette série contient trop d’arènes pour la bibliothèque de l’équipe. Retirez-en quelques-unes et réessayez.
error-arena-in_team_library = Une arène de la bibliothèque d’une équipe ne peut pas être publiée.
error-set-in_team_library = Une série de la bibliothèque d’une équipe ne peut pas être publiée.
error-report-own = Vous ne pouvez pas signaler votre propre contenu.
error-report-invalid = Le signalement n’est pas valide. Choisissez un motif et réessayez.
error-vote-own = Vous ne pouvez pas voter pour votre propre arène ou votre propre série.
error-vote-not_played = Jouez-y d’abord : seuls les joueurs qui ont une partie peuvent voter.
error-vote-invalid = Le vote n’a pas été compris. Réessayez.
error-valve-auth_code_format = Un code d’authentification a la forme XXXX-XXXXX-XXXX : lettres majuscules et chiffres.
error-valve-share_code_format = Un code de partage a la forme CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Copiez-le en entier.
error-valve-code_rejected = Steam n’a pas accepté ce code. Vérifiez-le ou générez-en un nouveau.
error-valve-share_code_expired = Steam n’a pas accepté ce code de partage. Indiquez le code de votre match le plus récent, datant de moins d’un mois.
error-valve-upstream_failed = Steam ne répond pas pour le moment. Réessayez dans un instant.
error-valve-unavailable = La connexion de l’historique des matchs Valve est indisponible pour le moment.
error-support-disabled = Les tickets d’assistance sont désactivés pour le moment. Réessayez plus tard.
error-support-ticket_not_found = Ce ticket n’existe pas ou ne vous appartient pas.
error-support-ticket_locked = Ce ticket est fermé. Vous ne pouvez plus y répondre.
error-support-too_many_open = Vous avez trop de tickets ouverts. Attendez une réponse avant d’en envoyer un nouveau.
error-support-attachment_too_large = Ce fichier est trop volumineux. Une capture d’écran peut peser 5 Mo au maximum.
error-support-attachment_type = Ce type de fichier n’est pas pris en charge. Joignez des images PNG ou JPEG.
error-support-attachment_invalid = Ce fichier n’a pas pu être lu. Joignez-en un autre.
error-support-attachments_disabled = Les pièces jointes sont désactivées pour le moment. Envoyez le ticket sans fichiers.
error-title-empty = Saisissez un objet.
error-title-length = L’objet peut compter 120 caractères au maximum.
error-title-line = L’objet doit tenir sur une seule ligne.
error-body-empty = Décrivez le problème ou la question.
error-body-length = La description peut compter 5 000 caractères au maximum.
error-answer-empty = Rédigez votre réponse.
error-answer-length = La réponse peut compter 5 000 caractères au maximum.
error-context-launcher_version = La version du lanceur n’a pas pu être lue. Veuillez mettre à jour le lanceur.
error-team-not_found = Cette équipe n’existe pas ou vous n’en faites pas partie.
error-team-not_owner = Seul le propriétaire de l’équipe peut faire cela.
error-team-member_not_found = Ce joueur ne fait plus partie de l’équipe.
error-team-cannot_remove_owner = Le propriétaire ne peut pas quitter l’équipe. Transférez-la d’abord à un autre membre.
error-team-already_owner = Ce joueur est déjà propriétaire de l’équipe.
error-team-owner_has_team = Ce joueur est déjà propriétaire d’une autre équipe : il ne peut donc pas reprendre celle-ci.
error-name-invalid = Le nom d’une équipe compte de 2 à 32 caractères.
error-role-invalid = Choisissez un rôle : joueur ou coach.
error-notice_version-invalid = L’avis destiné aux nouveaux membres a changé. Ouvrez à nouveau le lien.
error-team-paused = Le lien d’invitation ne fonctionne pas tant que l’équipe est en pause.
