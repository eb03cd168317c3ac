## Match list

matches-lead = Vos matchs et leurs démos, lus sur cet ordinateur et prêts à être revus.
matches-open = Ouvrir des démos
matches-scan = Vérifier les dossiers
matches-drop-hint = Vous pouvez aussi déposer des fichiers de démo sur la fenêtre du lanceur.
matches-progress-reading = Lecture de { $name } ({ $number } sur { $total })…
matches-progress-copying = Copie de { $name } ({ $number } sur { $total })…
matches-progress-queued = { $count ->
    [one] { $count } démo en attente de lecture
    [many] { $count } démos en attente de lecture
   *[other] { $count } démos en attente de lecture
}
matches-progress-picking = Choisissez les démos dans la fenêtre qui vient de s’ouvrir…
matches-progress-opening-file = Lecture de la bibliothèque…
matches-progress-opening = Lecture de la bibliothèque… { $read } sur { $total }
matches-opening-not-yet = Disponible une fois la bibliothèque lue.
matches-filter-source = Source
matches-filter-map = Carte
matches-source-all = Toutes
matches-source-other = Autre
matches-map-all = Toutes les cartes
matches-list-title = Liste des matchs
matches-count = { $count ->
    [one] { $count } match
    [many] { $count } matchs
   *[other] { $count } matchs
}
matches-count-ready = { $count ->
    [one] { $count } prêt à être revu
    [many] { $count } prêts à être revus
   *[other] { $count } prêts à être revus
}
matches-checked-now = vérifié à l’instant
matches-checked-minutes = { $count ->
    [one] vérifié il y a { $count } minute
    [many] vérifié il y a { $count } minutes
   *[other] vérifié il y a { $count } minutes
}
matches-checked-hours = { $count ->
    [one] vérifié il y a { $count } heure
    [many] vérifié il y a { $count } heures
   *[other] vérifié il y a { $count } heures
}
matches-col-result = Résultat
matches-col-state = État
matches-empty-filtered = Aucun match ne correspond à ces filtres.
# An unknown map, or a result that is not known.
matches-unknown = Inconnu
matches-result-won = Victoire
matches-result-lost = Défaite
matches-result-draw = Égalité
# Title of the score of a match the player was not in.
matches-result-teams = Score par équipe
matches-replay = Revoir

## States of a match in the list

matches-state-queued = En attente
matches-state-reading = Lecture
matches-state-copying = Copie
matches-state-ready = Prêt
matches-state-not-yours = Pas votre match
matches-state-gone = Démo disparue
matches-state-failed = Lecture impossible
matches-note-queued = La démo sera lue sous peu.
matches-note-reading = La démo est en cours de lecture. Cela prend un instant.
matches-note-damaged = La copie de ce match enregistrée par le lanceur était endommagée ; le match est relu depuis sa démo.
matches-note-not-yours = Vous n’avez pas joué ce match : le score est donc affiché par équipe.
matches-note-not-yours-reported = Le service vous compte dans ce match, mais pas sa démo : la carte et le score affichés sont ceux de la démo.
matches-note-other-match = Le service indique une autre carte ou un autre score pour ce match : la carte et le score affichés sont ceux de la démo.
matches-note-gone = Le fichier de la démo a été déplacé ou supprimé. Ouvrez-le à nouveau pour revoir le match.
matches-rounds = { $count ->
    [one] { $count } manche
    [many] { $count } manches
   *[other] { $count } manches
}
matches-kda-kills = { $count ->
    [one] { $count } élimination
    [many] { $count } éliminations
   *[other] { $count } éliminations
}
matches-kda-deaths = { $count ->
    [one] { $count } mort
    [many] { $count } morts
   *[other] { $count } morts
}
matches-kda-assists = { $count ->
    [one] { $count } assistance
    [many] { $count } assistances
   *[other] { $count } assistances
}
matches-demo-kept = copie de la démo conservée ({ $size })
matches-demo-in-place = démo lue depuis son propre dossier
matches-failed-unreadable = Créée par une version plus récente du jeu, ou endommagée. Mettez à jour le lanceur : la démo est conservée et sera relue après la mise à jour.
matches-failed-unknown-build = Le jeu a été mis à jour et le lanceur ne connaît pas encore cette version des démos. Mettez à jour le lanceur : la démo est conservée et sera relue après la mise à jour.
matches-failed-truncated = Le fichier de la démo est tronqué : un téléchargement ou une copie est encore en cours, ou s’est arrêté à mi-chemin. Le lanceur le relira quand le fichier changera.
matches-failed-not-a-demo = Ce fichier n’est pas une démo.
matches-failed-csgo = Une démo de CS:GO. Seules les démos de CS2 peuvent être revues.
matches-failed-no-rounds = La démo ne contient aucune manche jouée : seulement un échauffement, ou un mode sans manches comme le deathmatch.
matches-failed-no-players = Personne ne joue dans cette démo : aucun joueur n’a jamais été en vie dans un camp.
matches-failed-io = Le fichier de la démo n’a pas pu être lu. Ouvrez-le à nouveau.
matches-failed-damaged = La copie enregistrée de ce match est endommagée et sa démo n’est plus là. Ajoute de nouveau la démo pour la relire.
matches-failed-not-written = Le match a été lu mais n’a pas pu être enregistré : le disque est peut-être plein. Libère de la place, puis rouvre la démo.
matches-failed-no-memory = Le match n’a pas pu être lu : l’ordinateur manquait de mémoire. Il sera relu à la prochaine vérification des dossiers.
matches-forget = Retirer de la liste
matches-forget-note = Le match, ses notes et la copie de sa démo faite par le lanceur sont supprimés. Votre propre fichier de démo reste où il est.
matches-forget-confirm = Retirer
matches-state-no-demo = Pas encore de démo
matches-note-no-demo-faceit = Téléchargez la démo depuis la salle de match. Le lanceur la récupère tout seul dans votre dossier Téléchargements.
matches-note-no-demo-faceit-drop = Téléchargez la démo depuis la salle de match, puis déposez-la ici ou ouvrez-la.
matches-note-no-demo-valve = Téléchargez la démo dans CS2 et le lanceur la lira depuis son dossier.
matches-found-on = Trouvé le { $date }
matches-room = Salle de match

## Getting a Valve demo in the game

matches-get = Obtenir la démo
matches-get-region = Comment obtenir la démo
matches-get-game = Dans le jeu
matches-get-step-watch = Regarder
matches-get-step-yours = Vos matchs
matches-get-step-download = Télécharger
matches-get-game-note = CS2 enregistre la démo dans son propre dossier, où le lanceur la trouve.
matches-get-console = Ou dans la console
matches-get-console-note = Collez cette commande dans la console de CS2 pour télécharger la démo.
matches-copy = Copier
matches-copied = Copié
matches-copy-failed = Copie impossible. Sélectionnez le texte et copiez-le vous-même.
matches-reported-unknown = Impossible de charger vos matchs depuis tolvo pour le moment. Seules les démos présentes sur cet ordinateur sont affichées.
matches-reported-newest = Seuls vos matchs les plus récents sont affichés.

## Sizes and storage

matches-size-mb = { $count } Mo
matches-size-gb = { $whole },{ $tenth } Go
matches-size-gb-whole = { $whole } Go
matches-storage = Stockage
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Les copies de démos occupent
matches-storage-of = sur
matches-storage-unlimited = sans limite
matches-storage-change = Modifier
matches-settings-budget = Espace pour les démos (Go)
matches-settings-budget-note = Quand les copies prennent plus de place, les plus anciennes sont supprimées en premier. Les matchs déjà lus restent et peuvent toujours être revus. 0 signifie sans limite.
matches-settings-downloads = Récupérer automatiquement les démos FACEIT dans le dossier Téléchargements
matches-settings-save = Enregistrer

## Empty library

matches-empty-eyebrow = // vos matchs
matches-empty-title = Importez votre premier match
matches-way-valve-title = Historique des matchs Valve
matches-way-valve = Connectez votre historique des matchs Valve et vos matchs en matchmaking apparaîtront ici automatiquement.
matches-way-valve-where = Aller aux comptes connectés
matches-way-faceit-title = FACEIT
matches-way-faceit = Connectez FACEIT, téléchargez les démos depuis la salle de match, et le lanceur les lit pour vous.
matches-way-faceit-manage = Gérer les connexions
matches-way-file-title = Fichier de démo
matches-way-file = Ouvrez un fichier de démo depuis votre ordinateur.
matches-drop-title = Déposez vos fichiers de démo ici
matches-drop-also = Déjà dans un dossier ?
matches-dialog-title = Ouvrir des démos
matches-dialog-filter = Démos de CS2

## Flash messages of the match list

flash-matches-scanned = Dossiers vérifiés. Les nouvelles démos sont en cours de lecture.
flash-matches-scanned-none = Dossiers vérifiés. Aucune nouvelle démo.
flash-matches-scanned-read-again = Dossiers vérifiés. Les matchs qui n’avaient pas pu être enregistrés ou lus sont relus.
flash-error-matches-folder-not-answering = Dossiers vérifiés, mais ce dossier ne répond pas et a été laissé de côté : { $folder }. Les autres dossiers ont été vérifiés.
flash-error-matches-cs2-gone = Le dossier de CS2 a disparu, aucune démo n’a donc pu y être vérifiée. Choisissez à nouveau le dossier de CS2 dans la configuration.
flash-matches-scanned-settling = { $count ->
    [one] Dossiers vérifiés. Une démo est encore en cours d’écriture et sera lue une fois terminée.
    [many] Dossiers vérifiés. { $count } démos sont encore en cours d’écriture et seront lues une fois terminées.
   *[other] Dossiers vérifiés. { $count } démos sont encore en cours d’écriture et seront lues une fois terminées.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Dossiers vérifiés. Les nouvelles démos sont en cours de lecture ; une autre est encore en cours d’écriture et sera lue une fois terminée.
    [many] Dossiers vérifiés. Les nouvelles démos sont en cours de lecture ; { $count } autres sont encore en cours d’écriture et seront lues une fois terminées.
   *[other] Dossiers vérifiés. Les nouvelles démos sont en cours de lecture ; { $count } autres sont encore en cours d’écriture et seront lues une fois terminées.
}
flash-matches-settings-saved = Paramètres enregistrés.
flash-error-matches-settings = L’espace pour les démos est un nombre entier de gigaoctets, 0 pour aucune limite.
flash-error-matches-settings-not-saved = Les paramètres n’ont pas pu être enregistrés et ne valent que jusqu’à la fermeture du lanceur. Réessayez.
flash-error-matches-opening = La bibliothèque est encore en cours de lecture : rien n’a été modifié. Réessayez une fois qu’elle est lue.
flash-matches-forgotten = Le match a été retiré de la liste.
flash-error-matches-forget-not-saved = Le match n’a pas pu être retiré définitivement et peut revenir au prochain démarrage du lanceur. Réessayez.
flash-error-matches-not-a-demo = Certains fichiers ne sont pas des démos (.dem, .dem.zst, .dem.gz, .dem.bz2) et ont été ignorés.
flash-error-matches-library-full = La bibliothèque contient { $count } matchs, le maximum qu’elle peut garder, et les démos ont été ignorées. Retirez des matchs de la liste pour faire de la place.
flash-matches-already-held = { $count ->
    [one] Cette démo est déjà dans la bibliothèque.
    [many] { $count } des démos sont déjà dans la bibliothèque.
   *[other] { $count } des démos sont déjà dans la bibliothèque.
}

## Map overlays

overlays-title = Superpositions de carte
overlays-lead = Où vous êtes mort, où vous avez fait vos éliminations et où vos grenades ont atterri, sur l’ensemble de vos matchs sur une carte.
overlays-side = Camp
overlays-side-both = Les deux
overlays-layers = Calques
overlays-deaths = Morts
overlays-kills = Éliminations
overlays-canvas = Carte avec les marques de vos matchs
overlays-loading = Chargement…
overlays-load-failed = La superposition n’a pas pu être chargée. Actualisez la page.
overlays-none = Rien à afficher sur cette carte pour le moment.
overlays-no-radar = Il n’y a pas d’image radar pour cette carte. Les marques sont dessinées sur un fond uni.
overlays-hint = Cliquez sur une marque pour revoir le match à ce moment-là.
overlays-empty-title = Aucun match à afficher pour le moment
overlays-empty = Les superpositions sont créées à partir des démos que vous avez lues. Ouvrez d’abord quelques démos.
overlays-skipped = { $count ->
    [one] { $count } match auquel vous ne participez pas a été ignoré.
    [many] { $count } matchs auxquels vous ne participez pas ont été ignorés.
   *[other] { $count } matchs auxquels vous ne participez pas ont été ignorés.
}
overlays-left-out = { $count ->
    [one] Les 200 matchs les plus récents sont affichés ; { $count } match plus ancien est ignoré.
    [many] Les 200 matchs les plus récents sont affichés ; { $count } matchs plus anciens sont ignorés.
   *[other] Les 200 matchs les plus récents sont affichés ; { $count } matchs plus anciens sont ignorés.
}
# $n is the round number.
overlays-mark-deaths = Vous êtes mort ici · manche { $n }
# $n is the round number.
overlays-mark-kills = Votre élimination · manche { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · manche { $n }
overlays-kills-title = Où se trouvaient les joueurs que vous avez éliminés
overlays-kind-smoke = Fumigènes
overlays-kind-flash = Flashs
overlays-kind-he = Grenades explosives
overlays-kind-fire = Molotovs
overlays-kind-decoy = Leurres

## Downloading Valve demos

matches-download = Télécharger la démo
matches-download-again = Télécharger à nouveau
matches-download-resume = Reprendre le téléchargement
matches-download-cancel = Annuler le téléchargement
matches-state-resolving = Recherche de la démo…
matches-state-waiting-host = En attente d’une réponse du serveur de replays de Valve…
matches-state-downloading = Téléchargement : { $percent }{ "\u00A0" }%
matches-state-downloading-size = Téléchargement : { $size }
matches-state-checking = Vérification de la démo…
matches-state-download-stopped = Téléchargement interrompu
matches-state-download-damaged = Téléchargement endommagé
matches-state-source-gone = Démo plus disponible
matches-said-downloaded = Démo téléchargée : { $map }, { $when }
matches-said-download-failed = Échec du téléchargement de la démo : { $map }, { $when }. { $reason }
matches-note-download-kept = { $received } sur { $total } conservés. Reprenez le téléchargement pour le terminer.
matches-note-resolving-long = La recherche de la démo prend plus de temps que d’habitude. Réessayez.
matches-note-valve-keeps = Valve ne conserve les démos que pendant un certain temps. Téléchargez-la tant qu’elle est disponible.
matches-note-valve-keeps-until = Valve conserve cette démo jusqu’au { $date }. Téléchargez-la d’ici là.
matches-note-source-gone-valve = Valve ne conserve plus cette démo. Si vous avez le fichier, ouvrez-le vous-même.
matches-note-download-quota = Vous avez atteint votre limite de téléchargement de démos pour le moment. Réessayez plus tard.
matches-note-download-busy = Le service de téléchargement est surchargé. Réessayez dans quelques minutes.
matches-note-download-unavailable = Cette démo ne peut pas être téléchargée pour le moment.
matches-note-download-stopped-connection = La connexion au serveur de la démo a échoué. Vérifiez votre connexion internet et réessayez.
matches-note-download-stopped-too-large = La démo est plus grande que ce que le lanceur télécharge.
matches-note-download-stopped-disk = La démo n’a pas pu être enregistrée sur cet ordinateur. Vérifiez l’espace libre du dossier des démos.
