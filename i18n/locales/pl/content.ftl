## Pomoc

# Dostępna nazwa menu ze spisem treści.
help-contents = Spis treści

## Akademia

academy-lead = Kursy, które pomogą Ci grać lepiej: od podstaw po zaawansowaną taktykę.
academy-continue-learning = Kontynuuj naukę
academy-all-courses = Wszystkie kursy
academy-more-courses = { $count ->
    [one] i jeszcze { $count } kurs
    [few] i jeszcze { $count } kursy
    [many] i jeszcze { $count } kursów
   *[other] i jeszcze { $count } kursu
}
academy-more-lessons = { $count ->
    [one] i jeszcze { $count } lekcja
    [few] i jeszcze { $count } lekcje
    [many] i jeszcze { $count } lekcji
   *[other] i jeszcze { $count } lekcji
}
academy-more-modules = { $count ->
    [one] i jeszcze { $count } moduł
    [few] i jeszcze { $count } moduły
    [many] i jeszcze { $count } modułów
   *[other] i jeszcze { $count } modułu
}
academy-more-outcomes = { $count ->
    [one] i jeszcze { $count } cel
    [few] i jeszcze { $count } cele
    [many] i jeszcze { $count } celów
   *[other] i jeszcze { $count } celu
}
academy-outcomes = Czego się nauczysz
academy-about = O kursie
# Oznaczenie lekcji dostępnej jako podgląd.
academy-preview = Podgląd
academy-instructor = Prowadzący: { $name }
academy-level-beginner = Początkujący
academy-level-intermediate = Średniozaawansowany
academy-level-advanced = Zaawansowany
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Lekcje
academy-lesson-count = { $count ->
    [one] { $count } lekcja
    [few] { $count } lekcje
    [many] { $count } lekcji
   *[other] { $count } lekcji
}
academy-progress = Ukończono { $done } z { $total }
academy-start = Zacznij kurs
academy-continue = Kontynuuj
academy-back = Wróć do akademii
academy-programme = Program kursu
academy-mark-done = Oznacz jako ukończoną
academy-done = Ukończona
academy-next = Następna lekcja
academy-previous = Poprzednia lekcja

## Odtwarzacz wideo

video-quality = Jakość
video-failed = Nie udało się odtworzyć filmu. Odśwież stronę i spróbuj ponownie.
video-codec-missing = Brakuje kodeka wideo. Zainstaluj gstreamer1.0-libav i uruchom tolvo ponownie.
academy-completed = Ukończono ✓
help-fallback-language = Ta strona nie jest jeszcze dostępna w Twoim języku.
help-too-large = Ta strona jest zbyt duża, by ją pokazać
help-more-pages = { $count ->
    [one] i jeszcze { $count } strona
    [few] i jeszcze { $count } strony
    [many] i jeszcze { $count } stron
   *[other] i jeszcze { $count } strony
}
