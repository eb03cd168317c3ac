## Help pages

# Accessible name of the help pages' menu.
help-contents = Innehåll

## Academy

academy-lead = Kurser och lektioner som tar dig från grunderna till avancerat spel.
academy-continue-learning = Fortsätt lära dig
academy-all-courses = Alla kurser
academy-more-courses = { $count ->
    [one] och { $count } kurs till
   *[other] och { $count } kurser till
}
academy-more-lessons = { $count ->
    [one] och { $count } lektion till
   *[other] och { $count } lektioner till
}
academy-more-modules = { $count ->
    [one] och { $count } modul till
   *[other] och { $count } moduler till
}
academy-more-outcomes = { $count ->
    [one] och { $count } mål till
   *[other] och { $count } mål till
}
academy-outcomes = Det här lär du dig
academy-about = Om kursen
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Förhandsvisning
academy-instructor = Instruktör: { $name }
academy-level-beginner = Nybörjare
academy-level-intermediate = Medelnivå
academy-level-advanced = Avancerad
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Lektioner
academy-lesson-count = { $count ->
    [one] { $count } lektion
   *[other] { $count } lektioner
}
academy-progress = { $done } av { $total } lektioner klara
academy-start = Starta kursen
academy-continue = Fortsätt
academy-back = Tillbaka till akademin
academy-programme = Kursplan
academy-mark-done = Markera som klar
academy-done = Klar
academy-next = Nästa lektion
academy-previous = Föregående lektion

## Video player

video-quality = Kvalitet
video-failed = Videon kunde inte spelas upp. Uppdatera sidan och försök igen.
video-codec-missing = Videokodeken saknas. Installera gstreamer1.0-libav och starta om tolvo.
academy-completed = Klar ✓
help-fallback-language = Den här sidan finns inte på ditt språk än.
help-too-large = Den här sidan är för stor för att visas
help-more-pages = { $count ->
    [one] och { $count } sida till
   *[other] och { $count } sidor till
}
