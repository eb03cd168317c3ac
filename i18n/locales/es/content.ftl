## Help pages

# Accessible name of the help pages' menu.
help-contents = Contenido

## Academy

academy-lead = Cursos y lecciones que te llevan de lo básico al juego avanzado.
academy-continue-learning = Sigue aprendiendo
academy-all-courses = Todos los cursos
academy-more-courses = { $count ->
    [one] y { $count } curso más
    [many] y { $count } cursos más
   *[other] y { $count } cursos más
}
academy-more-lessons = { $count ->
    [one] y { $count } lección más
    [many] y { $count } lecciones más
   *[other] y { $count } lecciones más
}
academy-more-modules = { $count ->
    [one] y { $count } módulo más
    [many] y { $count } módulos más
   *[other] y { $count } módulos más
}
academy-more-outcomes = { $count ->
    [one] y { $count } objetivo más
    [many] y { $count } objetivos más
   *[other] y { $count } objetivos más
}
academy-outcomes = Qué aprenderás
academy-about = Sobre este curso
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Vista previa
academy-instructor = Instructor: { $name }
academy-level-beginner = Principiante
academy-level-intermediate = Intermedio
academy-level-advanced = Avanzado
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Lecciones
academy-lesson-count = { $count ->
    [one] { $count } lección
    [many] { $count } lecciones
   *[other] { $count } lecciones
}
academy-progress = { $done } de { $total } lecciones completadas
academy-start = Empezar el curso
academy-continue = Continuar
academy-back = Volver a la academia
academy-programme = Programa del curso
academy-mark-done = Marcar como completada
academy-done = Completada
academy-next = Lección siguiente
academy-previous = Lección anterior

## Video player

video-quality = Calidad
video-failed = No se ha podido reproducir el vídeo. Actualiza la página y vuelve a intentarlo.
video-codec-missing = Falta el códec de vídeo. Instala gstreamer1.0-libav y reinicia tolvo.
academy-completed = Completado ✓
help-fallback-language = Esta página aún no está disponible en tu idioma.
help-too-large = Esta página es demasiado grande para mostrarla
help-more-pages = { $count ->
    [one] y { $count } página más
    [many] y { $count } páginas más
   *[other] y { $count } páginas más
}
