## Help pages

# Accessible name of the help pages' menu.
help-contents = Inhalt

## Academy

academy-lead = Kurse und Lektionen, die dich von den Grundlagen bis zum fortgeschrittenen Spiel bringen.
academy-continue-learning = Weiterlernen
academy-all-courses = Alle Kurse
academy-more-courses = { $count ->
    [one] und { $count } weiterer Kurs
   *[other] und { $count } weitere Kurse
}
academy-more-lessons = { $count ->
    [one] und { $count } weitere Lektion
   *[other] und { $count } weitere Lektionen
}
academy-more-modules = { $count ->
    [one] und { $count } weiteres Modul
   *[other] und { $count } weitere Module
}
academy-more-outcomes = { $count ->
    [one] und { $count } weiteres Lernziel
   *[other] und { $count } weitere Lernziele
}
academy-outcomes = Das lernst du
academy-about = Über diesen Kurs
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Vorschau
academy-instructor = Kursleitung: { $name }
academy-level-beginner = Einsteiger
academy-level-intermediate = Fortgeschritten
academy-level-advanced = Profi
academy-duration-minutes = { $minutes } Min.
academy-duration-hours = { $hours } Std. { $minutes } Min.
academy-lessons = Lektionen
academy-lesson-count = { $count ->
    [one] { $count } Lektion
   *[other] { $count } Lektionen
}
academy-progress = { $done } von { $total } Lektionen abgeschlossen
academy-start = Kurs starten
academy-continue = Weiter
academy-back = Zurück zur Akademie
academy-programme = Kursinhalt
academy-mark-done = Als abgeschlossen markieren
academy-done = Abgeschlossen
academy-next = Nächste Lektion
academy-previous = Vorherige Lektion

## Video player

video-quality = Qualität
video-failed = Das Video konnte nicht abgespielt werden. Lade die Seite neu und versuche es noch einmal.
video-codec-missing = Der Video-Codec fehlt. Installiere gstreamer1.0-libav und starte tolvo neu.
academy-completed = Abgeschlossen ✓
help-fallback-language = Diese Seite gibt es noch nicht in deiner Sprache.
help-too-large = Diese Seite ist zu groß, um sie anzuzeigen
help-more-pages = { $count ->
    [one] und { $count } weitere Seite
   *[other] und { $count } weitere Seiten
}
