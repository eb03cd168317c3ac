## In-game overlay

overlay-title = tolvo — оверлей
overlay-in-game = CS2 · у грі
overlay-minimized = Гру згорнуто — вона повернеться, щойно ви зробите вибір
overlay-close = Закрити оверлей
# Shown after the key that closes the overlay.
overlay-close-hint = — закрити
overlay-greeting = Готові, { $name }?
overlay-greeting-anonymous = Готові?
overlay-eyebrow = Ваші підписки
overlay-tab-routines = Програми
overlay-tab-bootcamps = Буткемпи
overlay-play = Грати
overlay-by = автор: { $author }
overlay-minutes = { $count } хв
overlay-drills = { $count ->
    [one] { $count } вправа
    [few] { $count } вправи
   *[many] { $count } вправ
    [other] { $count } вправи
}
overlay-bootcamp-day = День { $day } з { $days }
overlay-bootcamp-today = Сьогодні
overlay-bootcamp-final = Фінал
overlay-empty-routines = Ви ще не підписалися на жодну програму.
overlay-empty-bootcamps = Ви ще не берете участі в жодному буткемпі.
overlay-empty-cta = Переглянути в лаунчері

## Connecting to a server

overlay-connect-eyebrow = Запуск
overlay-connect-kind-routine = Програма
overlay-connect-kind-bootcamp = Буткемп · програма на сьогодні
overlay-step-find = Пошук сервера
overlay-step-prepare = Підготовка списку вправ
overlay-step-join = Під’єднання до сервера
overlay-server = { $region } · { $ping } мс · { $tick } тік
overlay-connected = Під’єднано (макет)
overlay-back-to-game = Повернення до гри…
overlay-cancel = Скасувати

## Overlay notices

overlay-signed-out-title = Увійдіть у лаунчері
overlay-signed-out = Програми й буткемпи з’являться тут, щойно ви ввійдете.
overlay-offline-title = Немає з’єднання
overlay-offline = Не вдається з’єднатися із серверами tolvo. Перевірте з’єднання та спробуйте ще раз.
overlay-offline-local-title = Служба не запущена
overlay-offline-local = На цьому комп’ютері ніщо не відповідає за адресою служби tolvo: програма, яка її надає, не запущена. Запустіть її знову й спробуйте ще раз.
overlay-update-title = Потрібне оновлення
overlay-update = Оновіть лаунчер, щоб користуватися оверлеєм.
overlay-not-found-title = Не знайдено
overlay-not-found = Цього елемента більше немає у ваших підписках.
overlay-error-title = Щось пішло не так
overlay-error = Не вдалося завантажити оверлей. Спробуйте ще раз або відкрийте лаунчер.
overlay-open-launcher = Відкрити лаунчер
overlay-back = Назад до списку
flash-error-overlay-shortcut = Не вдалося зареєструвати комбінацію клавіш для внутрішньоігрового оверлею, тож цього разу його не можна відкрити з CS2. Перезапустіть CS2, щоб спробувати ще раз.
