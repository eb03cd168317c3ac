## Help pages

# Accessible name of the help pages' menu.
help-contents = Obsah

## Academy

academy-lead = Kurzy a lekcie, ktoré ťa prevedú od základov až po pokročilú hru.
academy-continue-learning = Pokračovať v učení
academy-all-courses = Všetky kurzy
academy-more-courses = { $count ->
    [one] a ešte { $count } kurz
    [few] a ešte { $count } kurzy
    [many] a ešte { $count } kurzu
   *[other] a ešte { $count } kurzov
}
academy-more-lessons = { $count ->
    [one] a ešte { $count } lekcia
    [few] a ešte { $count } lekcie
    [many] a ešte { $count } lekcie
   *[other] a ešte { $count } lekcií
}
academy-more-modules = { $count ->
    [one] a ešte { $count } modul
    [few] a ešte { $count } moduly
    [many] a ešte { $count } modulu
   *[other] a ešte { $count } modulov
}
academy-more-outcomes = { $count ->
    [one] a ešte { $count } cieľ
    [few] a ešte { $count } ciele
    [many] a ešte { $count } cieľa
   *[other] a ešte { $count } cieľov
}
academy-outcomes = Čo sa naučíš
academy-about = O tomto kurze
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Ukážka
academy-instructor = Lektor: { $name }
academy-level-beginner = Začiatočník
academy-level-intermediate = Mierne pokročilý
academy-level-advanced = Pokročilý
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Lekcie
academy-lesson-count = { $count ->
    [one] { $count } lekcia
    [few] { $count } lekcie
    [many] { $count } lekcie
   *[other] { $count } lekcií
}
academy-progress = Dokončené lekcie: { $done } z { $total }
academy-start = Začať kurz
academy-continue = Pokračovať
academy-back = Späť do akadémie
academy-programme = Osnova kurzu
academy-mark-done = Označiť ako dokončené
academy-done = Dokončené
academy-next = Ďalšia lekcia
academy-previous = Predchádzajúca lekcia

## Video player

video-quality = Kvalita
video-failed = Video sa nepodarilo prehrať. Obnov stránku a skús to znova.
video-codec-missing = Chýba videokodek. Nainštaluj gstreamer1.0-libav a reštartuj tolvo.
academy-completed = Dokončené ✓
help-fallback-language = Táto stránka zatiaľ nie je dostupná v tvojom jazyku.
help-too-large = Táto stránka je príliš veľká na to, aby sa dala zobraziť
help-more-pages = { $count ->
    [one] a ešte { $count } stránka
    [few] a ešte { $count } stránky
    [many] a ešte { $count } stránky
   *[other] a ešte { $count } stránok
}
