## Help pages

# Accessible name of the help pages' menu.
help-contents = Зміст

## Academy

academy-lead = Курси та уроки, що проведуть вас від основ до гри високого рівня.
academy-continue-learning = Продовжити навчання
academy-all-courses = Усі курси
academy-more-courses = { $count ->
    [one] і ще { $count } курс
    [few] і ще { $count } курси
   *[many] і ще { $count } курсів
    [other] і ще { $count } курсу
}
academy-more-lessons = { $count ->
    [one] і ще { $count } урок
    [few] і ще { $count } уроки
   *[many] і ще { $count } уроків
    [other] і ще { $count } уроку
}
academy-more-modules = { $count ->
    [one] і ще { $count } модуль
    [few] і ще { $count } модулі
   *[many] і ще { $count } модулів
    [other] і ще { $count } модуля
}
academy-more-outcomes = { $count ->
    [one] і ще { $count } мета
    [few] і ще { $count } мети
   *[many] і ще { $count } цілей
    [other] і ще { $count } мети
}
academy-outcomes = Чого ви навчитеся
academy-about = Про курс
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Відкритий урок
academy-instructor = Інструктор: { $name }
academy-level-beginner = Початковий
academy-level-intermediate = Середній
academy-level-advanced = Просунутий
academy-duration-minutes = { $minutes } хв
academy-duration-hours = { $hours } год { $minutes } хв
academy-lessons = Уроки
academy-lesson-count = { $count ->
    [one] { $count } урок
    [few] { $count } уроки
   *[many] { $count } уроків
    [other] { $count } уроку
}
academy-progress = Пройдено уроків: { $done } з { $total }
academy-start = Почати курс
academy-continue = Продовжити
academy-back = Назад до академії
academy-programme = Програма курсу
academy-mark-done = Позначити як пройдений
academy-done = Пройдено
academy-next = Наступний урок
academy-previous = Попередній урок

## Video player

video-quality = Якість
video-failed = Не вдалося відтворити відео. Оновіть сторінку та спробуйте ще раз.
video-codec-missing = Бракує відеокодека. Встановіть gstreamer1.0-libav і перезапустіть tolvo.
academy-completed = Пройдено ✓
help-fallback-language = Ця сторінка ще недоступна вашою мовою.
help-too-large = Ця сторінка завелика, щоб її показати
help-more-pages = { $count ->
    [one] і ще { $count } сторінка
    [few] і ще { $count } сторінки
   *[many] і ще { $count } сторінок
    [other] і ще { $count } сторінки
}
