## In-game overlay

overlay-title = tolvo — superposition
overlay-in-game = CS2 · en jeu
overlay-minimized = Jeu réduit — il revient après votre choix
overlay-close = Fermer la superposition
# Shown after the key that closes the overlay.
overlay-close-hint = pour fermer
overlay-greeting = Prêt, { $name } ?
overlay-greeting-anonymous = Prêt ?
overlay-eyebrow = Vos abonnements
overlay-tab-routines = Routines
overlay-tab-bootcamps = Bootcamps
overlay-play = Jouer
overlay-by = par { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } exercice
    [many] { $count } exercices
   *[other] { $count } exercices
}
overlay-bootcamp-day = Jour { $day } sur { $days }
overlay-bootcamp-today = Aujourd’hui
overlay-bootcamp-final = Dernier jour
overlay-empty-routines = Vous n’êtes encore abonné à aucune routine.
overlay-empty-bootcamps = Vous ne participez encore à aucun bootcamp.
overlay-empty-cta = Parcourir dans le lanceur

## Connecting to a server

overlay-connect-eyebrow = Démarrage
overlay-connect-kind-routine = Routine
overlay-connect-kind-bootcamp = Bootcamp · routine du jour
overlay-step-find = Recherche d’un serveur
overlay-step-prepare = Préparation de la liste d’exercices
overlay-step-join = Connexion au serveur
overlay-server = { $region } · { $ping } ms · { $tick } ticks
overlay-connected = Connecté (maquette)
overlay-back-to-game = Retour au jeu…
overlay-cancel = Annuler

## Overlay notices

overlay-signed-out-title = Connectez-vous dans le lanceur
overlay-signed-out = Les routines et les bootcamps s’afficheront ici une fois que vous serez connecté.
overlay-offline-title = Pas de connexion
overlay-offline = Impossible de joindre les serveurs tolvo. Vérifiez votre connexion et réessayez.
overlay-offline-local-title = Service arrêté
overlay-offline-local = Rien ne répond sur cet ordinateur à l'adresse du service tolvo : le programme qui le fournit n'est pas lancé. Relancez-le, puis réessayez.
overlay-update-title = Mise à jour requise
overlay-update = Mettez à jour le lanceur pour utiliser la superposition.
overlay-not-found-title = Introuvable
overlay-not-found = Cet élément ne fait plus partie de vos abonnements.
overlay-error-title = Une erreur est survenue
overlay-error = La superposition n’a pas pu se charger. Réessayez ou ouvrez le lanceur.
overlay-open-launcher = Ouvrir le lanceur
overlay-back = Retour à la liste
flash-error-overlay-shortcut = Le raccourci de la superposition en jeu n’a pas pu être enregistré : elle ne peut donc pas être ouverte depuis CS2 cette fois-ci. Redémarrez CS2 pour réessayer.
