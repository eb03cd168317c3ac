## In-game overlay

overlay-title = tolvo — оверлей
overlay-in-game = CS2 · в игре
overlay-minimized = Игра свёрнута — она вернётся, когда вы сделаете выбор
overlay-close = Закрыть оверлей
# Shown after the key that closes the overlay.
overlay-close-hint = — закрыть
overlay-greeting = Готовы, { $name }?
overlay-greeting-anonymous = Готовы?
overlay-eyebrow = Ваши подписки
overlay-tab-routines = Программы
overlay-tab-bootcamps = Буткемпы
overlay-play = Играть
overlay-by = автор: { $author }
overlay-minutes = { $count } мин
overlay-drills = { $count ->
    [one] { $count } упражнение
    [few] { $count } упражнения
   *[many] { $count } упражнений
    [other] { $count } упражнения
}
overlay-bootcamp-day = День { $day } из { $days }
overlay-bootcamp-today = Сегодня
overlay-bootcamp-final = Финал
overlay-empty-routines = Вы пока не подписаны ни на одну программу.
overlay-empty-bootcamps = Вы пока не участвуете ни в одном буткемпе.
overlay-empty-cta = Выбрать в лаунчере

## Connecting to a server

overlay-connect-eyebrow = Запуск
overlay-connect-kind-routine = Программа
overlay-connect-kind-bootcamp = Буткемп · программа на сегодня
overlay-step-find = Поиск сервера
overlay-step-prepare = Подготовка плейлиста
overlay-step-join = Подключение к серверу
overlay-server = { $region } · { $ping } мс · { $tick } тик
overlay-connected = Подключено (макет)
overlay-back-to-game = Возвращаемся в игру…
overlay-cancel = Отмена

## Overlay notices

overlay-signed-out-title = Войдите в лаунчере
overlay-signed-out = Программы и буткемпы появятся здесь после входа.
overlay-offline-title = Нет подключения
overlay-offline = Не удаётся связаться с серверами tolvo. Проверьте подключение и попробуйте ещё раз.
overlay-offline-local-title = Служба не запущена
overlay-offline-local = На этом компьютере ничто не отвечает по адресу службы tolvo: программа, которая её предоставляет, не запущена. Запустите её снова и попробуйте ещё раз.
overlay-update-title = Требуется обновление
overlay-update = Обновите лаунчер, чтобы пользоваться оверлеем.
overlay-not-found-title = Не найдено
overlay-not-found = Этого больше нет в ваших подписках.
overlay-error-title = Что-то пошло не так
overlay-error = Не удалось загрузить оверлей. Попробуйте ещё раз или откройте лаунчер.
overlay-open-launcher = Открыть лаунчер
overlay-back = Назад к списку
flash-error-overlay-shortcut = Не удалось зарегистрировать сочетание клавиш для внутриигрового оверлея, поэтому сейчас его нельзя открыть из CS2. Перезапустите CS2, чтобы попробовать снова.
