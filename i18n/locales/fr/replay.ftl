## Replay page: header and states

replay-your-team = Votre équipe
replay-opponents = Adversaires
replay-team-a = Équipe A
replay-team-b = Équipe B
replay-score-label = Score
replay-radar = Radar
replay-back-to-matches = Retour aux matchs
replay-loading = Chargement du match…
replay-load-failed = Le match n’a pas pu être chargé.
replay-no-radar = Il n’y a pas d’image radar pour cette carte. Les joueurs sont dessinés sur un fond uni.
replay-canvas-loading = Radar, chargement
# $n is the round number.
replay-canvas = Radar, manche { $n }
replay-queued-title = En attente de lecture…
replay-reading-title = Lecture de la démo…
replay-reading-note = Lue sur cet ordinateur. Rien n’est envoyé en ligne.
replay-damaged-note = La copie de ce match enregistrée par le lanceur était endommagée ; le match est relu depuis sa démo. Lue sur cet ordinateur. Rien n’est envoyé en ligne.
replay-failed-title = Cette démo ne peut pas être lue

## Radar tools

replay-show-label = Afficher
replay-names = Noms
replay-names-title = Afficher les noms des joueurs sur le radar
replay-view = Champ de vision
replay-view-short = Vue
replay-view-title = Montrer où regarde chaque joueur
replay-trails = Traces
replay-shots = Tirs
replay-tools-label = Outils
replay-draw = Dessiner
replay-draw-title = Dessiner sur le radar
replay-clear = Effacer
replay-clear-title = Effacer votre dessin
replay-zoom-out = Zoom arrière
replay-zoom-in = Zoom avant
replay-zoom-reset = Ajuster
replay-zoom-reset-title = Afficher toute la carte
replay-level-upper = Niveau supérieur
replay-level-lower = Niveau inférieur

## Team panels

replay-you = Vous
replay-alive = { $alive } sur { $total } en vie
replay-died-at = Mort à { $time }
# A bot steered by a player.
replay-steered-by = Contrôlé par { $name }
replay-away = Déconnecté
replay-health = { $hp } PV
replay-armor = Kevlar
replay-armor-helmet = Kevlar et casque
replay-kit = Kit
replay-kit-title = Kit de désamorçage
replay-bomb-carried = Porte la bombe
replay-kind-smoke = Fumigène
replay-kind-flash = Flash
replay-kind-he = Grenade explosive
replay-kind-fire = Molotov
replay-kind-decoy = Leurre

## Round clock and kill feed

replay-round-n = Manche { $n }
replay-freeze = Temps de préparation
replay-bomb-planted = Bombe posée
replay-round-over = Manche terminée
replay-paused = En pause
replay-kills = Éliminations
replay-kills-last = Dernières éliminations
replay-headshot = Tir à la tête
replay-wallbang = À travers un mur
replay-through-smoke = À travers la fumée
replay-noscope = Sans lunette
replay-attacker-blind = Tireur aveuglé

## Rounds bar

replay-rounds = Manches
replay-sides-swap = Les équipes changent de camp
replay-overtime = Prolongation { $n }
replay-cell-won = Manche { $n } : gagnée · { $reason }
replay-cell-lost = Manche { $n } : perdue · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Manche { $n } : gagnée par { $team } · { $reason }
replay-cell-unknown = Manche { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left } : { $left_buy } · { $right } : { $right_buy }
replay-reason-elimination = Tous les ennemis éliminés
replay-reason-bomb = La bombe a explosé
replay-reason-defuse = Bombe désamorcée
replay-reason-time = Temps écoulé
replay-reason-other = Autre
replay-buy-eco = Éco
replay-buy-force = Achat forcé
replay-buy-full = Achat complet
replay-buy-pistol = Manche au pistolet

## Round timeline

replay-timeline = Chronologie de la manche
replay-seek = Temps de la manche
replay-lane-markers = Moments
replay-lane-clock = Horloge
replay-tl-planted = Bombe posée
replay-tl-defuse = Tentative de désamorçage
replay-tl-defused = Bombe désamorcée
replay-tl-exploded = Explosion de la bombe
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Copier la position
replay-copied = Copié
replay-copy-failed = Copie impossible
replay-copy-note = Copie une ligne de console qui vous place à l’endroit où la grenade a été lancée, en regardant dans la même direction.
replay-copy-needs = nécessite sv_cheats 1

## Review markers

replay-marker-untraded_death = Mort non vengée
replay-marker-team_flash = Coéquipier flashé
replay-marker-died_with_grenades = Mort avec des grenades
replay-marker-lost_advantage = Supériorité numérique perdue

## Playback controls

replay-controls = Commandes de lecture
replay-playback = Lecture
replay-play = Lecture
replay-pause = Pause
replay-prev-round = Manche précédente
replay-next-round = Manche suivante
replay-prev-kill = Élimination précédente
replay-next-kill = Élimination suivante
replay-step-back = Reculer d’une seconde
replay-step-forward = Avancer d’une seconde
replay-speed = Vitesse de lecture
replay-follow = Suivre
replay-follow-none = Personne
replay-key-play = lecture
replay-key-step = pas à pas
replay-key-follow = suivre
replay-key-all = Tous les raccourcis

## Keyboard shortcuts dialog

replay-keys-title = Raccourcis clavier
replay-keys-play = Lecture ou pause
replay-keys-step = Une seconde en arrière ou en avant
replay-keys-sample = Une image en arrière ou en avant
replay-keys-speed = Plus rapide ou plus lent
replay-keys-round = Manche précédente ou suivante
replay-keys-kill = Élimination précédente ou suivante
replay-keys-follow = Suivre un joueur
replay-keys-unfollow = Arrêter de suivre
replay-keys-draw = Dessiner sur le radar
replay-keys-zoom = Zoom avant, zoom arrière, carte entière
replay-keys-help = Afficher cette liste
replay-keys-close = Fermer

## Review and notes

replay-side-box = Éliminations et analyse
replay-review = Analyse
replay-review-title = Moments à revoir : marqueurs et notes
replay-review-none = Rien à analyser dans ce match pour le moment.
replay-note = Note
# Short form of a moment: round number and clock.
replay-moment-at = M{ $n } · { $time }
replay-keys-moment = Moment précédent ou suivant
replay-note-add-title = Ajouter une note à ce moment
replay-note-at = Note à la manche { $n }, { $time }
replay-note-text = Votre note
replay-note-drawing = Enregistrer mon dessin avec la note
replay-note-local = Les notes sont conservées uniquement sur cet ordinateur.
replay-note-save = Enregistrer la note
replay-note-cancel = Annuler
replay-note-close = Fermer la note
replay-note-delete = Supprimer
replay-note-delete-sure = Supprimer définitivement ?
replay-note-delete-failed = Suppression impossible
replay-note-error = La note n’a pas pu être enregistrée. Réessayez.
replay-note-error-empty = Écrivez quelque chose ou dessinez sur le radar.
replay-note-error-text = Une note contient 500 caractères au maximum.
replay-note-error-too_many = Ce match a déjà 200 notes. Supprimez-en une pour en ajouter une autre.
replay-note-error-strokes = Trop de dessin pour une seule note. Effacez-en une partie et réessayez.
replay-notes-unreadable = Les notes de ce match n’ont pas pu être lues. Rien n’a été modifié.
replay-notes-kept-aside = Les notes de ce match étaient endommagées et ont été mises de côté ; les nouvelles notes repartent de zéro.
replay-keys-note = Ajouter une note

## Team view

replay-team-view = Vue d’équipe
replay-team-view-short = Équipe
replay-team-view-title = N’afficher que ce que l’équipe du joueur suivi pouvait savoir
replay-keys-team = Activer ou désactiver la vue d’équipe

## Practising from a match

replay-practise = S’entraîner sur cette manche
replay-practise-short = S’entraîner
replay-practise-title = Ouvrir cette manche dans l’éditeur d’arènes pour vous y entraîner
replay-zeduva = Créer une zeduva
replay-zeduva-title = Ouvrir cette grenade dans l’éditeur d’arènes en tant que zeduva
replay-practise-starting = Démarrage de l’éditeur d’arènes…
replay-practise-started = L’éditeur d’arènes démarre.
replay-practise-error = L’éditeur d’arènes n’a pas pu démarrer.
replay-practise-error-match = Ce match ne fait plus partie de la bibliothèque.
replay-practise-error-demo-gone = La démo de ce match n’est plus sur le disque. Ajoutez-la à nouveau pour vous entraîner à partir de ce match.
replay-practise-error-demo = La démo n’a pas pu être préparée pour l’éditeur d’arènes.
replay-practise-error-round = Ce match n’a pas cette manche.
replay-practise-error-player = Ce joueur ne peut pas être incarné.
replay-practise-error-grenade = Cette manche n’a pas cette grenade.

## Watching the demo in the game

replay-game = Dans le jeu
replay-game-title = Regarder ce moment de la démo dans CS2
replay-game-heading = Regarder dans CS2
replay-game-lead = Collez ces lignes dans la console de CS2 : la première ouvre la démo, la seconde saute à ce moment.
replay-game-copy = Copier
