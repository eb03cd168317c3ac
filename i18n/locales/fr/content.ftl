## Help pages

# Accessible name of the help pages' menu.
help-contents = Sommaire

## Academy

academy-lead = Des cours et des leçons pour passer des bases au jeu avancé.
academy-continue-learning = Continuer à apprendre
academy-all-courses = Tous les cours
academy-more-courses = { $count ->
    [one] et { $count } autre cours
    [many] et { $count } autres cours
   *[other] et { $count } autres cours
}
academy-more-lessons = { $count ->
    [one] et { $count } autre leçon
    [many] et { $count } autres leçons
   *[other] et { $count } autres leçons
}
academy-more-modules = { $count ->
    [one] et { $count } autre module
    [many] et { $count } autres modules
   *[other] et { $count } autres modules
}
academy-more-outcomes = { $count ->
    [one] et { $count } autre objectif
    [many] et { $count } autres objectifs
   *[other] et { $count } autres objectifs
}
academy-outcomes = Ce que vous allez apprendre
academy-about = À propos de ce cours
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Aperçu
academy-instructor = Formateur : { $name }
academy-level-beginner = Débutant
academy-level-intermediate = Intermédiaire
academy-level-advanced = Avancé
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Leçons
academy-lesson-count = { $count ->
    [one] { $count } leçon
    [many] { $count } leçons
   *[other] { $count } leçons
}
academy-progress = Leçons terminées : { $done } sur { $total }
academy-start = Commencer le cours
academy-continue = Continuer
academy-back = Retour à l’académie
academy-programme = Programme du cours
academy-mark-done = Marquer comme terminée
academy-done = Terminée
academy-next = Leçon suivante
academy-previous = Leçon précédente

## Video player

video-quality = Qualité
video-failed = Impossible de lire la vidéo. Actualisez la page et réessayez.
video-codec-missing = Le codec vidéo est manquant. Installez gstreamer1.0-libav et redémarrez tolvo.
academy-completed = Terminé ✓
help-fallback-language = Cette page n’est pas encore disponible dans votre langue.
help-too-large = Cette page est trop volumineuse pour être affichée
help-more-pages = { $count ->
    [one] et { $count } autre page
    [many] et { $count } autres pages
   *[other] et { $count } autres pages
}
