## Help pages

# Accessible name of the help pages' menu.
help-contents = Indice

## Academy

academy-lead = Corsi e lezioni che ti portano dalle basi al gioco avanzato.
academy-continue-learning = Continua a imparare
academy-all-courses = Tutti i corsi
academy-more-courses = { $count ->
    [one] e { $count } altro corso
    [many] e { $count } altri corsi
   *[other] e { $count } altri corsi
}
academy-more-lessons = { $count ->
    [one] e { $count } altra lezione
    [many] e { $count } altre lezioni
   *[other] e { $count } altre lezioni
}
academy-more-modules = { $count ->
    [one] e { $count } altro modulo
    [many] e { $count } altri moduli
   *[other] e { $count } altri moduli
}
academy-more-outcomes = { $count ->
    [one] e { $count } altro obiettivo
    [many] e { $count } altri obiettivi
   *[other] e { $count } altri obiettivi
}
academy-outcomes = Cosa imparerai
academy-about = Informazioni sul corso
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Anteprima
academy-instructor = Istruttore: { $name }
academy-level-beginner = Principiante
academy-level-intermediate = Intermedio
academy-level-advanced = Avanzato
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Lezioni
academy-lesson-count = { $count ->
    [one] { $count } lezione
    [many] { $count } lezioni
   *[other] { $count } lezioni
}
academy-progress = Lezioni completate: { $done } su { $total }
academy-start = Inizia il corso
academy-continue = Continua
academy-back = Torna all’academy
academy-programme = Programma del corso
academy-mark-done = Segna come completata
academy-done = Completata
academy-next = Lezione successiva
academy-previous = Lezione precedente

## Video player

video-quality = Qualità
video-failed = Impossibile riprodurre il video. Aggiorna la pagina e riprova.
video-codec-missing = Manca il codec video. Installa gstreamer1.0-libav e riavvia tolvo.
academy-completed = Completato ✓
help-fallback-language = Questa pagina non è ancora disponibile nella tua lingua.
help-too-large = Questa pagina è troppo grande per essere mostrata
help-more-pages = { $count ->
    [one] e { $count } altra pagina
    [many] e { $count } altre pagine
   *[other] e { $count } altre pagine
}
