## Help pages

# Accessible name of the help pages' menu.
help-contents = Obsah

## Academy

academy-lead = Kurzy a lekce, které tě provedou od základů až po pokročilou hru.
academy-continue-learning = Pokračovat ve studiu
academy-all-courses = Všechny kurzy
academy-more-courses = { $count ->
    [one] a ještě { $count } kurz
    [few] a ještě { $count } kurzy
    [many] a ještě { $count } kurzu
   *[other] a ještě { $count } kurzů
}
academy-more-lessons = { $count ->
    [one] a ještě { $count } lekce
    [few] a ještě { $count } lekce
    [many] a ještě { $count } lekce
   *[other] a ještě { $count } lekcí
}
academy-more-modules = { $count ->
    [one] a ještě { $count } modul
    [few] a ještě { $count } moduly
    [many] a ještě { $count } modulu
   *[other] a ještě { $count } modulů
}
academy-more-outcomes = { $count ->
    [one] a ještě { $count } cíl
    [few] a ještě { $count } cíle
    [many] a ještě { $count } cíle
   *[other] a ještě { $count } cílů
}
academy-outcomes = Co se naučíš
academy-about = O kurzu
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Ukázka
academy-instructor = Lektor: { $name }
academy-level-beginner = Začátečník
academy-level-intermediate = Mírně pokročilý
academy-level-advanced = Pokročilý
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Lekce
academy-lesson-count = { $count ->
    [one] { $count } lekce
    [few] { $count } lekce
    [many] { $count } lekce
   *[other] { $count } lekcí
}
academy-progress = Dokončené lekce: { $done } z { $total }
academy-start = Začít kurz
academy-continue = Pokračovat
academy-back = Zpět do akademie
academy-programme = Osnova kurzu
academy-mark-done = Označit jako dokončené
academy-done = Dokončeno
academy-next = Další lekce
academy-previous = Předchozí lekce

## Video player

video-quality = Kvalita
video-failed = Video se nepodařilo přehrát. Obnov stránku a zkus to znovu.
video-codec-missing = Chybí videokodek. Nainstaluj gstreamer1.0-libav a restartuj tolvo.
academy-completed = Dokončeno ✓
help-fallback-language = Tato stránka zatím není ve tvém jazyce k dispozici.
help-too-large = Tato stránka je příliš velká na to, aby se dala zobrazit
help-more-pages = { $count ->
    [one] a ještě { $count } stránka
    [few] a ještě { $count } stránky
    [many] a ještě { $count } stránky
   *[other] a ještě { $count } stránek
}
