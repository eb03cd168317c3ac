## List filters

filters-label = Filtres de la liste
filters-search = Rechercher
filters-map = Carte
filters-map-all = Toutes les cartes
filters-category = Catégorie
filters-unavailable = Les filtres sont indisponibles pour le moment : le serveur ne les a pas envoyés.
filters-more = Plus de filtres
filters-tag = Étiquettes
filters-sort = Tri
filters-sort-recommended = Recommandées
filters-sort-popular = Les plus enregistrées
filters-sort-newest = Les plus récentes
filters-sort-name = Nom
filters-apply = Appliquer
filters-clear = Effacer les filtres
play-soon = Il sera bientôt possible de jouer depuis le lanceur.
play-failed = Le jeu n’a pas pu être lancé. Réessayez.
play-needs-server = Choisissez d’abord un serveur sur lequel vous entraîner.

## Set lists

sets-count = { $count ->
    [one] { $count } série
    [many] { $count } séries
   *[other] { $count } séries
}
sets-empty = Il n’y a encore aucune série ici.
sets-empty-filtered = Aucune série ne correspond à ces filtres.
sets-page = Page { $page } sur { $pages }
sets-prev = Précédente
sets-next = Suivante
sets-pager = Pages de la liste
community-build = Créez votre propre série
community-tab-sets = Séries
community-tab-arenas = Arènes
community-tab-zeduvas = Zeduvas

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } arène
    [many] { $count } arènes
   *[other] { $count } arènes
}
set-saves = { $count ->
    [one] { $count } enregistrement
    [many] { $count } enregistrements
   *[other] { $count } enregistrements
}
set-by = Par { $name }
set-added-by = ajoutée par { $name }
set-official = Officielle
set-yours = Votre série
arena-yours = Votre arène
set-edit = Modifier
set-private = Privée
set-published = Publiée
set-changes-required = Modifications requises
set-play = Jouer
set-save = Enregistrer
set-saved = Enregistrée
set-unsave = Retirer des séries enregistrées
set-copy = Faire une copie
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (copie)
set-copy-to-team = Copier dans la bibliothèque de l’équipe
arena-copy-to-team = Copier dans la bibliothèque de l’équipe
arena-copy-to-mine = Copier dans mes arènes
set-empty-tile = Série vide
set-how-title = Déroulement de la série
set-order-random = Les arènes s’enchaînent dans un ordre aléatoire.
set-order-fixed = Les arènes s’enchaînent dans l’ordre de la liste.
set-repeat = { $count ->
    [one] Chaque arène doit être réussie { $count } fois.
    [many] Chaque arène doit être réussie { $count } fois.
   *[other] Chaque arène doit être réussie { $count } fois.
}
set-endless = Sans fin : après la dernière arène, la série recommence.
set-skip = { $count ->
    [one] Une arène est passée après { $count } tentative ratée.
    [many] Une arène est passée après { $count } tentatives ratées.
   *[other] Une arène est passée après { $count } tentatives ratées.
}
set-arenas-title = Arènes
set-arenas-none = Cette série n’a pas encore d’arènes.
set-arenas-missing = { $count ->
    [one] { $count } arène de cette série n’est plus disponible.
    [many] { $count } arènes de cette série ne sont plus disponibles.
   *[other] { $count } arènes de cette série ne sont plus disponibles.
}
set-arena-cleared = Réussie
set-arena-not-cleared = Non réussie
set-arena-not-played = Pas encore jouée
set-arena-play = Jouer
set-arena-add = Ajouter à une série
set-arena-add-new = Nouvelle série
set-flash-saved = La série est enregistrée. Vous la retrouverez dans vos séries.
set-flash-unsaved = La série a été retirée de vos séries enregistrées.
set-flash-copied = La copie est prête. Elle reste privée jusqu’à ce que vous la publiiez.
set-flash-created = Une nouvelle série contenant cette arène a été créée.
set-flash-arena-added = Arène ajoutée à la série.
set-flash-arena-already = Cette arène fait déjà partie de cette série.

## Search

search-title = Recherche
search-label = Rechercher dans le catalogue
search-placeholder = Rechercher des séries, des arènes et des zeduvas
search-clear = Effacer la recherche
search-submit = Rechercher
search-ask = Tapez ce que vous cherchez : une série, une arène ou une zeduva.
search-heading = Résultats pour « { $q } »
search-none = Aucun résultat pour « { $q } ».
search-group-sets = Séries
search-group-arenas = Arènes
search-group-zeduvas = Zeduvas
search-show-all = Tout afficher
search-all-results = Tous les résultats
search-group-failed = Cette partie des résultats n’a pas pu être chargée.

## Zeduvas

zeduvas-practise = S’entraîner
zeduvas-arena = Arène : { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
    [many] { $count } zeduvas
   *[other] { $count } zeduvas
}
zeduvas-empty = Il n’y a encore aucune zeduva ici.
zeduvas-empty-filtered = Aucune zeduva ne correspond à ces filtres.
zeduvas-grenade = Grenade
zeduvas-grenade-all = Toutes les grenades
zeduvas-throw = Lancer
zeduvas-throw-all = Tous les lancers
zeduvas-from = Provenance
zeduvas-from-published = Officielles et communauté
zeduvas-from-official = Officielles
zeduvas-from-community = Communauté
zeduvas-from-mine = Les miennes
zeduvas-from-team = Équipe
zeduvas-map-view = Lancers sur la carte
zeduvas-map-hint = L’anneau indique d’où lancer, le point indique où la grenade atterrit. Cliquez sur un lancer pour le mettre en évidence dans la liste.
zeduvas-level-upper = Supérieur
zeduvas-level-lower = Inférieur

## My sets

my-sets-built = Séries que vous avez créées
my-sets-saved = Séries enregistrées
my-sets-built-empty = Vous n’avez encore créé aucune série. Créez votre première série ci-dessus.
my-sets-saved-empty = Vous n’avez encore enregistré aucune série. Enregistrez des séries depuis le catalogue pour les retrouver ici.
my-sets-none-match = Aucune série ne correspond à ces filtres.
my-sets-built-more = { $count ->
    [one] { $count } autre série que vous avez créée n’est pas affichée ici. Affinez la liste avec les filtres pour la trouver.
    [many] { $count } autres séries que vous avez créées ne sont pas affichées ici. Affinez la liste avec les filtres pour les trouver.
   *[other] { $count } autres séries que vous avez créées ne sont pas affichées ici. Affinez la liste avec les filtres pour les trouver.
}
my-sets-saved-more = { $count ->
    [one] { $count } autre série enregistrée n’est pas affichée ici. Affinez la liste avec les filtres pour la trouver.
    [many] { $count } autres séries enregistrées ne sont pas affichées ici. Affinez la liste avec les filtres pour les trouver.
   *[other] { $count } autres séries enregistrées ne sont pas affichées ici. Affinez la liste avec les filtres pour les trouver.
}
my-sets-new = Nouvelle série
my-sets-new-name = Nom de la série
my-sets-create = Créer la série
my-sets-flash-deleted = La série a été supprimée.

## Set builder

builder-view-page = Page de la série
builder-find-title = Trouver des arènes
builder-find-none = Aucune arène ne correspond à votre recherche.
builder-find-section = Section
builder-section-published = Officielles et communauté
builder-section-official = Officielles
builder-section-community = Communauté
builder-section-mine = Les miennes
builder-section-team = Équipe
builder-category-all = Toutes les catégories
builder-add = Ajouter
builder-in-set = Dans la série
builder-items-title = Arènes de la série
builder-items-empty = La série est vide. Ajoutez des arènes depuis la recherche.
builder-map-changes = { $count ->
    [one] Cet ordre change de carte { $count } fois.
    [many] Cet ordre change de carte { $count } fois.
   *[other] Cet ordre change de carte { $count } fois.
}
builder-group = Regrouper par carte
builder-up = Monter
builder-down = Descendre
builder-remove = Retirer de la série
builder-drag = Glisser pour réordonner
builder-arena-missing = Arène indisponible
builder-arena-blocked = Non publiée
builder-settings-title = Paramètres
builder-name = Nom
builder-description = Description
builder-description-count = { $count } caractères sur { $max }
builder-random = Ordre aléatoire
builder-repeat = Réussites requises par arène
builder-endless = Sans fin : recommencer après la dernière arène
builder-skip = Passer une arène après ce nombre de tentatives ratées (0 : jamais)
builder-save = Enregistrer
builder-publish-title = Publication
builder-publish = Publier
builder-unpublish = Dépublier
builder-publish-hint = Tous les joueurs peuvent trouver, jouer et enregistrer une série publiée. Toutes ses arènes doivent aussi être publiées.
builder-delete = Supprimer la série
builder-delete-confirm = Supprimer définitivement cette série ? Cette action est irréversible.
builder-delete-yes = Oui, supprimer
builder-publish-blocked = La série ne peut pas être publiée : les arènes signalées ne sont pas publiées. Publiez-les dans l’éditeur ou retirez-les de la série.
builder-changes-required = La modération a dépublié cette série. Modifiez-la avant de la publier à nouveau.
builder-flash-saved = Enregistré.
builder-flash-published = La série est publiée.
builder-flash-unpublished = Publication retirée. Vous êtes désormais seul à voir la série.
builder-error-name = Le nom compte de 1 à 80 caractères.
builder-error-description = La description compte 280 caractères au maximum.
builder-error-repeat = Saisissez un nombre de 1 à 99.
builder-error-skip = Saisissez un nombre de 0 à 99.

## Reports

report-open = Signaler
report-title-set = Signaler cette série
report-title-arena = Signaler cette arène
report-reason-impossible = Impossible à terminer
report-reason-low_quality = Mauvaise qualité
report-reason-offensive = Offensant
report-reason-wrong_category = Mauvaise catégorie
report-note = Remarque (facultatif)
report-send = Envoyer le signalement
report-sent = Le signalement a été envoyé. Merci.

## Notices from staff

notice-title = De la modération
notice-failed = Les messages de la modération n’ont pas pu être chargés pour le moment.
notice-unpublished-arena = La modération a dépublié votre arène { $name }.
notice-unpublished-set = La modération a dépublié votre série { $name }.
notice-deleted-arena = La modération a supprimé votre arène { $name }.
notice-deleted-set = La modération a supprimé votre série { $name }.
notice-reason = Motif : { $reason }
notice-arena-hint = Modifiez l’arène dans l’éditeur. Vous pourrez la publier à nouveau une fois modifiée.
notice-dismiss = Compris
notice-dismiss-all = Tout masquer
notice-empty = Aucune nouvelle notification
notice-bell = { $count ->
    [one] { $count } nouveau message de la modération
    [many] { $count } nouveaux messages de la modération
   *[other] { $count } nouveaux messages de la modération
}

## Arenas

filters-sort-voted = Les mieux notées
filters-sort-updated = Mises à jour récemment
arenas-section = Section
arenas-section-all = Toutes
arenas-section-official = Officielles
arenas-section-community = Communauté
arenas-count = { $count ->
    [one] { $count } arène
    [many] { $count } arènes
   *[other] { $count } arènes
}
arenas-empty = Aucune arène n’est encore publiée.
arenas-empty-community = Les joueurs n’ont encore publié aucune arène.
arenas-empty-filtered = Aucune arène ne correspond à ces filtres.
arena-zeduvas = Zeduvas de cette arène
arena-zeduvas-none = Cette arène n’a pas de zeduvas.
arena-sets = Séries contenant cette arène
arena-sets-none = Aucune série ne contient encore cette arène.
arena-sets-more = { $count ->
    [one] { $count } série contient cette arène
    [many] { $count } séries contiennent cette arène
   *[other] { $count } séries contiennent cette arène
}
arena-more-tags = { $count ->
    [one] et { $count } autre étiquette
    [many] et { $count } autres étiquettes
   *[other] et { $count } autres étiquettes
}

## Votes

vote-group = Votre vote
vote-up = Bien
vote-down = Pas terrible
vote-up-hint = Bien : vaut la peine d’être jouée
vote-down-hint = Pas terrible : plutôt faible
vote-withdraw = Votre vote : appuyez pour le retirer
vote-changed = Modifiée depuis votre vote
vote-changed-set = Modifiée depuis votre vote
vote-none = Aucun vote pour le moment
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }{ "\u00A0" }% · { $count } vote
    [many] { $share }{ "\u00A0" }% · { $count } votes
   *[other] { $share }{ "\u00A0" }% · { $count } votes
}
vote-count = { $count ->
    [one] { $count } vote
    [many] { $count } votes
   *[other] { $count } votes
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] { $share } pour cent des joueurs ont aimé, { $count } vote
    [many] { $share } pour cent des joueurs ont aimé, { $count } votes
   *[other] { $share } pour cent des joueurs ont aimé, { $count } votes
}
vote-off-own-arena = Vous ne pouvez pas voter pour votre propre arène
vote-off-own-set = Vous ne pouvez pas voter pour votre propre série
vote-off-not-played = Jouez cette arène pour voter
vote-off-not-played-set = Jouez l’une de ses arènes pour voter
search-sort-relevance = Pertinence

## Arena and zeduva pictures

showcase-gameplay = Séquence de jeu
showcase-still-start = Départ
showcase-still-overview = Vue d’ensemble
showcase-still-view = Vue { $n }
showcase-step-stand = Où se placer
showcase-step-aim = Où viser
showcase-step-landing = Où elle atterrit
showcase-alt-gameplay = Séquence de jeu de l’arène
showcase-alt-start = Point de départ de l’arène
showcase-alt-overview = Vue d’ensemble de l’arène
showcase-alt-stand = L’endroit où se placer pour le lancer
showcase-alt-aim = Le point à viser pour le lancer
showcase-alt-landing = L’endroit où la grenade atterrit
showcase-alt-zeduva-gameplay = Séquence du lancer
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Séquence de jeu · { $shot }
showcase-shot-throw = Lancer
showcase-shot-flight = Trajectoire
showcase-shot-landing = Atterrissage
showcase-caption-solution = Réussite enregistrée
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Premières { $shown } s sur { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } élimination
    [many] { $count } éliminations
   *[other] { $count } éliminations
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Bots : { $name }
showcase-difficulty-easy = Facile
showcase-difficulty-normal = Normal
showcase-difficulty-hard = Difficile
showcase-difficulty-expert = Expert
showcase-difficulty-nightmare = Cauchemar
showcase-difficulty-smart = Intelligent
showcase-caption-stills = Images seules, sans séquence de jeu
showcase-caption-chapter = Arène { $n } sur { $count }
showcase-more = +{ $count } autres
showcase-caption-aim = Visez ce point et lancez.
showcase-preparing = Préparation des images…
showcase-paused = La génération des images est en pause tant que CS2 est lancé.
showcase-rendering = Génération de la séquence…
showcase-no-install = Les images sont générées avec CS2, qui est introuvable sur cet ordinateur.
showcase-no-map = La carte de cette arène n’est pas installée : les images ne peuvent donc pas être générées.
showcase-no-device = Cet ordinateur ne peut pas générer les images.
showcase-failed = Les images n’ont pas pu être générées.
showcase-owner-no-solution = Enregistrez une réussite de cette arène dans l’éditeur pour que les joueurs voient comment s’y prendre.
showcase-landing-unchecked = point de chute pas encore vérifié
showcase-landing-by-hand = voir la note du lancer
showcase-play = Lecture
showcase-pause = Pause
showcase-fullscreen = Plein écran
showcase-time = Position dans la séquence

## Zeduva page

zeduva-fact-click = Bouton
zeduva-fact-arena = Arène
zeduva-click-left = Gauche
zeduva-click-right = Droit
zeduva-click-both = Les deux
zeduva-open-arena = Ouvrir l’arène
zeduva-others = Autres zeduvas de cette arène
zeduva-on-map = Sur la carte
