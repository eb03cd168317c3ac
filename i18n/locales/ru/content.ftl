## Help pages

# Accessible name of the help pages' menu.
help-contents = Содержание

## Academy

academy-lead = Курсы и уроки, которые проведут вас от основ до игры на высоком уровне.
academy-continue-learning = Продолжить обучение
academy-all-courses = Все курсы
academy-more-courses = { $count ->
    [one] и ещё { $count } курс
    [few] и ещё { $count } курса
   *[many] и ещё { $count } курсов
    [other] и ещё { $count } курса
}
academy-more-lessons = { $count ->
    [one] и ещё { $count } урок
    [few] и ещё { $count } урока
   *[many] и ещё { $count } уроков
    [other] и ещё { $count } урока
}
academy-more-modules = { $count ->
    [one] и ещё { $count } модуль
    [few] и ещё { $count } модуля
   *[many] и ещё { $count } модулей
    [other] и ещё { $count } модуля
}
academy-more-outcomes = { $count ->
    [one] и ещё { $count } цель
    [few] и ещё { $count } цели
   *[many] и ещё { $count } целей
    [other] и ещё { $count } цели
}
academy-outcomes = Чему вы научитесь
academy-about = О курсе
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Открытый урок
academy-instructor = Инструктор: { $name }
academy-level-beginner = Начальный
academy-level-intermediate = Средний
academy-level-advanced = Продвинутый
academy-duration-minutes = { $minutes } мин
academy-duration-hours = { $hours } ч { $minutes } мин
academy-lessons = Уроки
academy-lesson-count = { $count ->
    [one] { $count } урок
    [few] { $count } урока
   *[many] { $count } уроков
    [other] { $count } урока
}
academy-progress = Пройдено уроков: { $done } из { $total }
academy-start = Начать курс
academy-continue = Продолжить
academy-back = Назад в академию
academy-programme = Программа курса
academy-mark-done = Отметить как пройденное
academy-done = Пройдено
academy-next = Следующий урок
academy-previous = Предыдущий урок

## Video player

video-quality = Качество
video-failed = Не удалось воспроизвести видео. Обновите страницу и попробуйте ещё раз.
video-codec-missing = Не хватает видеокодека. Установите gstreamer1.0-libav и перезапустите tolvo.
academy-completed = Пройдено ✓
help-fallback-language = Эта страница пока недоступна на вашем языке.
help-too-large = Эта страница слишком большая, чтобы её показать
help-more-pages = { $count ->
    [one] и ещё { $count } страница
    [few] и ещё { $count } страницы
   *[many] и ещё { $count } страниц
    [other] и ещё { $count } страницы
}
