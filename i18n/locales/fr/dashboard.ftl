## Flash messages of the dashboard pages

flash-creator-connected = Compte connecté.
flash-creator-disconnected = Compte déconnecté.
flash-creator-applied = Candidature envoyée. Nous vous informerons de notre décision.
flash-tickets-sent = Votre ticket a été envoyé. Nous vous répondrons dès que possible.
flash-tickets-sent-without-files = Votre ticket a été envoyé, mais sans pièces jointes : l’envoi de fichiers est désactivé pour le moment.
flash-tickets-answered = Réponse envoyée.
flash-lesson-completed = Leçon marquée comme terminée.
flash-lesson-progress-saved = Progression de la leçon enregistrée.
flash-error-lesson-progress = Impossible d’enregistrer la progression. Veuillez réessayer.
flash-error-creator-cancelled = La connexion du compte a été annulée.
flash-error-creator-state = La session de connexion a expiré ou provient d’un autre navigateur. Veuillez réessayer.
flash-error-creator-taken = Ce compte est déjà connecté à un autre joueur tolvo.
flash-error-creator-scope = Vous n’avez pas accordé l’accès nécessaire pour lire les statistiques de votre chaîne. Réessayez en acceptant toutes les autorisations.
flash-error-creator-platform = La plateforme ne répond pas pour le moment ou n’est pas encore disponible. Réessayez plus tard.
flash-faceit-connected = Compte FACEIT connecté. Vos premiers matchs apparaîtront d’ici quelques minutes.
flash-faceit-disconnected = Compte FACEIT déconnecté. Les matchs synchronisés ont été supprimés.
flash-error-faceit-not-found = Aucun compte FACEIT lié à votre compte Steam n’a été trouvé. Sur FACEIT, ouvrez vos paramètres de connexion, liez ce compte Steam et réessayez.
flash-error-faceit-taken = Ce compte FACEIT est déjà connecté à un autre compte tolvo.
flash-error-faceit-already-linked = Vous avez déjà un compte FACEIT connecté.
flash-error-faceit-upstream = FACEIT ne répond pas pour le moment. Réessayez sous peu.
flash-error-faceit-unavailable = La connexion à FACEIT est temporairement indisponible.
flash-valve-connected = Historique des matchs Valve connecté. Vos premiers matchs apparaîtront d’ici quelques minutes.
flash-valve-disconnected = Historique des matchs Valve déconnecté. Les deux codes ont été supprimés de nos serveurs.
flash-team-link-created = Nouveau lien prêt
flash-team-link-deleted = Lien désactivé
flash-team-member-removed = Membre retiré de l’équipe
flash-team-left = Vous avez quitté l’équipe
flash-team-joined = Vous avez rejoint l’équipe
flash-team-renamed = Nom de l’équipe enregistré
flash-team-role-changed = Rôle modifié
flash-team-handed-over = Équipe transférée
flash-team-set-copied = Série copiée dans la bibliothèque de l’équipe
flash-team-arena-copied = Arène copiée dans la bibliothèque de l’équipe
flash-arena-copied-out = Arène copiée dans vos arènes

## Dashboard

dashboard-title = Tableau de bord
dashboard-overview-eyebrow = // vue d’ensemble
dashboard-overview-heading = Prêt à vous entraîner ?
dashboard-steam-id = Identifiant Steam
dashboard-steam-profile = Profil Steam
# Pill next to a section that is not open yet.
dashboard-soon = bientôt
section-soon-title = Cette section est en construction
section-soon-lead = Nous y travaillons. Revenez bientôt : nous annoncerons son lancement dans vos notifications.
section-soon-back = Retour au tableau de bord

## Lead paragraphs under the section headings

lead-matchmaking = Trouvez des adversaires de votre niveau et jouez des matchs sur les serveurs tolvo.
lead-coach = Des conseils personnalisés basés sur vos statistiques, avec des exercices choisis pour vous.
lead-matches = Vos matchs récents : ouvrez une démo et revoyez le match sur le radar.
lead-sessions = L’historique de vos sessions d’entraînement et l’évolution de vos résultats.
lead-community = Séries, arènes et zeduvas publiées par les joueurs.
lead-arenas = Des scénarios d’entraînement individuels à jouer sur votre propre serveur.
lead-sets = Des séries officielles d’arènes, mises en ordre par l’équipe tolvo.
lead-zeduvas = Fumigènes, flashs et molotovs tirés des arènes publiées, à un clic de l’entraînement.
lead-my-sets = Les séries que vous avez créées et celles que vous avez enregistrées.
lead-leaderboards = Comparez vos résultats à ceux des autres joueurs.
lead-academy = Des cours vidéo pour passer des bases au jeu avancé.
lead-bootcamp = Un programme d’entraînement jour après jour pour prendre de bonnes habitudes.
lead-guide = Tout ce qu’il faut savoir pour bien démarrer avec tolvo.
lead-support = Des réponses aux questions fréquentes et de l’aide en cas de problème.
lead-tickets = Vos questions et signalements à l’équipe tolvo, avec leurs réponses.
lead-connections = Les comptes connectés à votre profil tolvo.
lead-privacy = Choisissez ce que vous partagez et gérez vos données.
lead-team = Invitez votre équipe, partagez des zeduvas et entraînez-vous ensemble.

## Coach

coach-title = Coach tolvo
coach-about = À propos du Coach
coach-sample = Données d’exemple
coach-strafe = Contre-strafe
coach-spotted = Précision après repérage
coach-recoil = Contrôle du recul
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Votre moyenne dans cette catégorie est
coach-better = meilleure de
coach-worse = moins bonne de
coach-tail = que la moyenne de votre rang.
coach-keep = Pour maintenir ou améliorer ce résultat, jouez la série d’exercices préparée.
coach-practice = S’entraîner maintenant
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
coach-yours = Votre moyenne
coach-target = Moyenne du rang
coach-chart = Graphique des dix dernières sessions : votre moyenne et la moyenne de votre rang
dashboard-sets-title = Séries officielles
dashboard-sets-all = Toutes les séries

## News

news-title = Nouveautés
news-tag-blog = Blog
news-tag-new = Nouveau
news-tag-guide = Guide
news-crosshair-art = Viseurs de pros
news-crosshair-title = Les meilleurs viseurs CS2 [2026]
news-crosshair-lead = Les viseurs existent sous toutes les formes et dans toutes les tailles, mais lequel est le meilleur ? Nous avons rassemblé les viseurs des pros, nous vous montrons comment les importer et nous vous aidons à choisir le vôtre.
news-crosshair-action = Lire la suite
news-team-art = Entraînez-vous en équipe
news-team-title = Invitez vos amis sur tolvo
news-team-lead = Créez une équipe, partagez une même bibliothèque de zeduvas et travaillez vos actions ensemble.
news-team-action = Inviter des amis
news-changelog-art = Journal des modifications
news-changelog-date = Novembre 2026
news-changelog-title = Journal des modifications — novembre 2026
news-changelog-lead = Un résumé de ce que nous avons modifié et ajouté ces dernières semaines. Vous trouverez tous les détails dans l’article du blog.
news-changelog-action = Lire
news-zeduvas-art = Aperçu de trajectoire
news-zeduvas-title = Comment s’entraîner aux zeduvas de grenades
news-zeduvas-lead = Une vidéo pas à pas : comment trouver une zeduva dans la bibliothèque, vérifier la trajectoire de la grenade sur votre propre serveur et l’enregistrer dans votre collection.
news-zeduvas-action = Regarder

## Profile

profile-title = Profil
profile-email-title = Adresse e-mail
profile-email-current = Adresse actuelle
profile-email-none = Aucune adresse e-mail pour le moment
profile-email-pending = En attente de confirmation
profile-email-new = Nouvelle adresse e-mail
profile-current-password = Mot de passe actuel
profile-email-submit = Changer d’adresse

## Creator programme

creator-title = Programme créateurs
creator-lead = Les créateurs dont l’audience est suffisante obtiennent leur propre code de parrainage, et les nouveaux joueurs qui s’inscrivent avec ce code bénéficient d’une réduction.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] abonné payant
    [many] abonnés payants
   *[other] abonnés payants
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] abonné
    [many] abonnés
   *[other] abonnés
}
creator-code-title = Votre code de parrainage
creator-code = Code
creator-discount = −{ $percent }{ "\u00A0" }% sur { $payments ->
    [one] le premier paiement
    [many] les { $payments } premiers paiements
   *[other] les { $payments } premiers paiements
}
creator-referred-discount = Réduction pour les joueurs parrainés
creator-link = Lien à partager
creator-link-hint = Sélectionnez et copiez le lien. Les comptes créés avec votre lien ou votre code bénéficient de la réduction.
creator-referrals-total = Comptes parrainés
creator-referrals-30d = 30 derniers jours
creator-chart-label = Comptes parrainés au cours des 30 derniers jours
# A date follows.
creator-below-threshold = Vos chaînes sont sous le seuil depuis le
creator-below-threshold-hint = Après la période de grâce, un administrateur peut révoquer votre statut de créateur.
creator-platforms-title = Vos chaînes
creator-more-platforms = { $count ->
    [one] et { $count } autre plateforme
    [many] et { $count } autres plateformes
   *[other] et { $count } autres plateformes
}
creator-more-days = { $count ->
    [one] et { $count } autre jour
    [many] et { $count } autres jours
   *[other] et { $count } autres jours
}
creator-threshold = Seuil
creator-meets = Seuil atteint
creator-below = Sous le seuil
creator-reauth = La plateforme n’accepte plus notre accès. Reconnectez-vous pour garder les données à jour.
# A date follows.
creator-refreshed = Actualisé le
creator-reconnect = Reconnecter
creator-disconnect = Déconnecter
creator-not-connected = Non connecté.
# A platform name follows.
creator-connect = Connecter
creator-unavailable = Bientôt disponible
creator-application-title = Candidature
# The proposed code follows.
creator-pending = Votre candidature est en attente de décision. Code proposé :
creator-approved = Vous faites partie du programme créateurs. Merci !
# The reason follows.
creator-rejected = Votre candidature a été refusée. Motif :
# The reason follows.
creator-revoked = Votre statut de créateur a été révoqué. Motif :
creator-apply-code = Code proposé
creator-apply-code-hint = 3 à 20 lettres (A–Z, sans accents) ou chiffres ; ni espaces ni symboles comme “_” ou “-”. Un administrateur peut le modifier.
creator-apply-message = Message à l’administrateur (facultatif)
creator-apply-submit = Envoyer la candidature
creator-not-eligible = Pour postuler, connectez un compte qui atteint le seuil (abonnés payants sur Twitch ou Kick, ou abonnés sur TikTok).

## Connected accounts

connections-title = Comptes connectés
connections-steam-title = Steam
connections-steam-id = Identifiant Steam
connections-steam-open = Ouvrir le profil
connections-steam-note = Le compte avec lequel vous vous connectez. Il ne peut pas être déconnecté.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Nous connecterons le compte FACEIT lié à votre compte Steam
connections-faceit-lead-after = Vos matchs et vos statistiques apparaîtront dans l’onglet des statistiques.
connections-faceit-connect = Connecter FACEIT
connections-faceit-soon = Bientôt disponible
connections-faceit-unavailable = La connexion de FACEIT sera bientôt disponible.
connections-faceit-error = Impossible de vérifier votre connexion FACEIT. Actualisez la page dans un instant.
connections-faceit-level = Niveau { $level } · { $elo } ELO
connections-faceit-synced = Synchronisés :
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] match
    [many] matchs
   *[other] matchs
}
connections-faceit-last = dernière synchronisation le
connections-faceit-syncing = Première synchronisation en cours. Les matchs apparaîtront d’ici quelques minutes.
connections-faceit-disconnect = Déconnecter
connections-faceit-disconnect-note = Les matchs synchronisés seront supprimés.
connections-faceit-steam-mismatch = Votre compte FACEIT n’est plus lié à votre compte Steam. Déconnectez-le, puis connectez-le à nouveau.
connections-faceit-not-found = Ce compte est introuvable sur FACEIT. Déconnectez-le, puis connectez-le à nouveau.
connections-valve-title = Historique des matchs Valve
connections-valve-pill-none = Non connecté
connections-valve-pill-syncing = Première vérification
connections-valve-pill-active = Actif
connections-valve-pill-attention = Action requise
connections-valve-lead = Connectez votre historique des matchs Valve et vos nouveaux matchs en matchmaking seront retrouvés pour vous. Il vous faut votre code d’authentification de jeu et le code de partage de votre dernier match.
connections-valve-auth-code = Code d’authentification de jeu
connections-valve-share-code = Code de partage de votre dernier match
connections-valve-help = Où les trouver ? (ouvre la page d’aide de Steam)
connections-valve-connect = Connecter
connections-valve-unavailable = La connexion de l’historique des matchs Valve sera bientôt disponible.
connections-valve-error = Impossible de vérifier la connexion de votre historique des matchs Valve. Actualisez la page dans un instant.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] match trouvé
    [many] matchs trouvés
   *[other] matchs trouvés
}
connections-valve-syncing = Première vérification en cours. Les matchs apparaîtront d’ici quelques minutes.
connections-valve-checked-now = Dernière vérification à l’instant
connections-valve-checked-minutes = { $count ->
    [one] Dernière vérification il y a { $count } minute
    [many] Dernière vérification il y a { $count } minutes
   *[other] Dernière vérification il y a { $count } minutes
}
connections-valve-checked-hours = { $count ->
    [one] Dernière vérification il y a { $count } heure
    [many] Dernière vérification il y a { $count } heures
   *[other] Dernière vérification il y a { $count } heures
}
connections-valve-checked-date = Dernière vérification le { $date }
connections-valve-disconnect = Déconnecter
connections-valve-disconnect-note = Les deux codes sont supprimés de nos serveurs. Les matchs déjà présents sur cet ordinateur sont conservés.
connections-valve-code-rejected = Valve a refusé votre code d’authentification de jeu. Déconnectez l’historique, puis connectez-le à nouveau avec un nouveau code.
connections-valve-share-code-expired = Votre code de partage a expiré. Déconnectez l’historique, puis connectez-le à nouveau avec le code de partage de votre dernier match.
connections-valve-kept = { $count ->
    [one] { $count } match trouvé jusqu’ici reste dans votre liste. Les nouveaux matchs réapparaîtront dès que la liaison fonctionnera.
    [many] Les { $count } matchs trouvés jusqu’ici restent dans votre liste. Les nouveaux matchs réapparaîtront dès que la liaison fonctionnera.
   *[other] Les { $count } matchs trouvés jusqu’ici restent dans votre liste. Les nouveaux matchs réapparaîtront dès que la liaison fonctionnera.
}

## Team

team-title = Équipe
team-invite-link-label = Lien d’invitation
team-member-remove = Retirer de l’équipe
team-leave-link = Quitter l’équipe
team-link-generate-new = Nouveau lien
team-link-disable = Désactiver le lien
team-link-create = Créer un lien
team-no-team-title = Vous n’avez pas encore d’équipe
team-confirm-remove-title = Retirer un membre
team-confirm-remove-prompt = Voulez-vous vraiment retirer le joueur { $name } de l’équipe ?
team-confirm-remove-submit = Retirer le membre
team-confirm-leave-title = Quitter l’équipe
team-confirm-leave-prompt = Voulez-vous vraiment quitter l’équipe { $team } ? Vous perdrez l’accès à sa bibliothèque. Ce que vous y avez ajouté reste à l’équipe.
team-confirm-leave-submit = Quitter l’équipe
team-confirm-cancel = Annuler
# Name of a team that has none of its own.
team-unnamed = équipe de { $owner }
team-stat-roster = Effectif
team-stat-arenas = Arènes
team-stat-sets = Séries
team-tab-members = Membres
team-tab-sets = Séries
team-tab-arenas = Arènes
team-tab-zeduvas = Zeduvas
team-choose = Équipe
team-choose-submit = Afficher
team-library-empty = La bibliothèque de l’équipe est vide. Copiez-y une de vos séries ou de vos arènes, ou créez ici une nouvelle série.
team-set-new = Nouvelle série
team-name-label = Nom de l’équipe
team-name-hint = 2 à 32 caractères. Un champ vide supprime le nom : l’équipe s’appelle alors « { $fallback } ».
team-name-save = Enregistrer le nom
team-role-player = Joueur
team-role-coach = Coach
team-col-player = Joueur
team-col-role = Rôle
team-col-since = Dans l’équipe depuis
team-col-actions = Actions
team-member-owner-badge = Propriétaire
team-member-you = Vous
team-member-menu = Actions : { $name }
team-member-role-link = Changer le rôle
team-member-hand-over = Transférer l’équipe
team-link-hint = Toute personne qui ouvre ce lien rejoint votre équipe. Créer un nouveau lien désactive l’ancien.
team-link-copy = Copier le lien
team-role-label = Rôle
team-role-title = Rôle de { $name }
team-role-player-hint = Modifie et supprime ce qu’il a lui-même ajouté à la bibliothèque de l’équipe.
team-role-coach-hint = Le staff de l’équipe, analyste ou manager compris. Modifie et supprime tout le contenu de la bibliothèque de l’équipe.
team-role-save = Enregistrer le rôle
team-confirm-hand-over-title = Transférer l’équipe
team-confirm-hand-over-prompt = Voulez-vous vraiment transférer l’équipe { $team } à { $name } ? { $name } gérera l’effectif, le nom et le lien d’invitation. Vous restez dans l’équipe.
team-confirm-hand-over-submit = Transférer
team-join-title = Rejoindre l’équipe
team-join-owner-label = Propriétaire
team-join-submit = Rejoindre
team-join-own = C’est votre équipe
team-join-already-member = Vous êtes déjà membre de cette équipe
team-join-inactive = Le lien est inactif — demandez-en un nouveau au propriétaire
team-join-goto-team = Aller à l’équipe
team-join-team-label = Équipe
team-join-notice-title = Avant de rejoindre l’équipe
team-join-notice-members = Les membres de l’équipe verront votre nom, votre photo Steam, votre rôle et le jour où vous l’avez rejointe.
team-join-notice-library = Ce que vous ajoutez à la bibliothèque de l’équipe reste à l’équipe.
team-join-notice-leaving = Si vous quittez l’équipe ou si son propriétaire vous en retire, vous perdez l’accès à sa bibliothèque.
team-join-update-needed = Cette équipe nécessite une version plus récente du lanceur. Mettez à jour le lanceur et ouvrez à nouveau le lien.

## Currency of prices

profile-currency-title = Devise
profile-currency-hint = Les prix sont affichés dans cette devise.
profile-currency-auto = Automatique (selon votre emplacement)
profile-currency-submit = Enregistrer la devise
profile-currency-saved = Devise enregistrée.
team-active-badge = Active
team-paused-badge = En pause
team-state-paused = L’équipe est en pause
team-kept-roster = L’effectif reste.
team-more-members = { $count ->
    [one] et { $count } autre membre
    [many] et { $count } autres membres
   *[other] et { $count } autres membres
}
team-more-teams = { $count ->
    [one] et { $count } autre équipe
    [many] et { $count } autres équipes
   *[other] et { $count } autres équipes
}
team-link-paused = Tant que l’équipe est en pause, le lien d’invitation ne laisse entrer personne.
dashboard-account-unavailable = Marrowfin ne répond pas pour le moment : votre compte, vos sets et vos notifications sont indisponibles. Vos matchs, vos notes et le serveur local fonctionnent comme d’habitude.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = D’ici là, votre compte, vos sets et vos notifications sont indisponibles. Vos matchs, vos notes et le serveur local fonctionnent comme d’habitude.
