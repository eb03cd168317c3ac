## Flash messages shared by every page

flash-logged-out = Vous avez été déconnecté.
flash-error-banned = Ce compte est banni.
flash-error-rate-limited = Trop de tentatives. Réessayez dans un instant.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Langue
field-required = Remplissez ce champ.
field-cut = Le texte collé a été coupé à la limite de ce champ, { $max } caractères.
text-more-characters = { $count ->
    [one] et { $count } caractère de plus
    [many] et { $count } caractères de plus
   *[other] et { $count } caractères de plus
}
# Caption next to a language that is only offered as a preview.
locale-preview = aperçu

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin — page d’accueil
app-nav-label = Sections du tableau de bord
app-menu = Menu
app-rail-label = Raccourcis du tableau de bord
skip-to-content = Aller au contenu
titlebar-label = Fenêtre
app-account-menu = Votre compte
app-sign-out = Se déconnecter

## Badges next to navigation entries

badge-beta = Bêta
badge-new = Nouveau

## Navigation

nav-group-play = Jouer
nav-group-train = S’entraîner
nav-group-results = Résultats
nav-dashboard = Tableau de bord
nav-matchmaking = Matchmaking
nav-coach = Coach
nav-matches = Matchs
nav-sessions = Sessions
nav-community = Communauté
nav-arenas = Arènes
nav-sets = Séries
nav-zeduvas = Zeduvas
nav-my-sets = Mes séries
nav-leaderboards = Classements
nav-academy = Académie
nav-bootcamp = Bootcamp
nav-guide = Comment utiliser tolvo
nav-support = Assistance
nav-tickets = Tickets
nav-profile = Profil
nav-connections = Comptes connectés
nav-privacy = Confidentialité
nav-team = Mon équipe
nav-main-label = Navigation principale
nav-home-label = Marrowfin — accueil
nav-how = Fonctionnement
nav-features = Fonctionnalités
nav-locations = Emplacements des serveurs
nav-panel = Espace joueur
nav-sign-out = Se déconnecter
nav-sign-in = Se connecter
nav-sign-up = S’inscrire
nav-menu = Menu

## Footer

footer-product = Produit
footer-account = Compte
footer-disclaimer = Marrowfin n’est ni affilié à Valve Corporation ni approuvé par celle-ci. CS2 et Steam sont des marques de Valve Corporation.
footer-terms = Conditions d’utilisation
footer-privacy = Politique de confidentialité
nav-creator = Programme créateurs

## Searchable select

select-search = Rechercher des options…
select-empty = Aucune option correspondante
