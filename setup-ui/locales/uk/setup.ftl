# Вікно
setup-window-title = Інсталятор Marrowfin
setup-minimize = Згорнути
setup-close = Закрити
setup-steps = Перебіг встановлення
setup-step-1 = Крок 1 з 3
setup-step-2 = Крок 2 з 3
setup-step-3 = Крок 3 з 3

# Вітання
setup-welcome-title = Вітаємо в Marrowfin
setup-welcome-body = Тренування для CS2: арени, зедуви та курси на вашому власному сервері в грі.
setup-feature-overlay = Оверлей у грі
setup-feature-overlay-body = Ctrl+Shift+CapsLock під час матчу
setup-feature-team = Бібліотека команди
setup-feature-team-body = Діліться наборами й зедувами з командою
setup-feature-academy = Академія
setup-feature-academy-body = Курси від основ до рівня профі
setup-legal-link = Умови та конфіденційність
setup-next = Далі
setup-back = Назад

# Параметри
setup-options-title = Куди встановити Marrowfin?
setup-options-body = tolvo встановлюється лише для вас, без прав адміністратора.
setup-folder-label = Тека встановлення
setup-folder-change = Змінити
setup-folder-space = Потрібно { $needed } і { $kept } у запасі · вільно { $free }
setup-folder-space-unknown = Потрібно { $needed } і { $kept } у запасі
setup-folder-appended = У цій теці є інші файли, тому tolvo буде в підтеці «tolvo».
setup-folder-not-writable = У цю теку не можна записувати. Виберіть іншу.
setup-folder-not-absolute = Виберіть повний шлях до теки.
setup-folder-no-space = На цьому диску бракує { $missing }. Звільніть місце або виберіть іншу теку.
setup-shortcut-desktop = Ярлик на робочому столі
setup-shortcut-desktop-body = Пункт у меню застосунків створюється завжди.
setup-editor-label = Редактор арен
setup-editor-body = Ваші власні тренувальні арени. Без нього лаунчер завантажить його пізніше.
setup-install = Встановити

# Перебіг
setup-installing-title = Встановлення
setup-updating-title = Оновлення
setup-repairing-title = Відновлення
setup-uninstalling-title = Видалення
setup-phase-preparing = Підготовка…
setup-phase-copying = Копіювання файлів…
setup-phase-finishing = Завершення…
setup-phase-removing = Видалення файлів…
setup-phase-cleaning = Прибирання…
setup-eta = близько { $seconds } с
setup-tip-label = Порада
setup-tip-overlay = У грі Ctrl+Shift+CapsLock відкриває оверлей tolvo поверх CS2.
setup-tip-deeplink = Посилання tolvo:// на сайті відкриваються одразу в лаунчері.
setup-tip-academy = Перший курс академії триває десять хвилин і працює на будь-якій мапі.
setup-tip-steam = Увійдіть через Steam один раз; лаунчер запам'ятає вхід.

# Готово
setup-done-title = Усе готово
setup-done-installed = tolvo встановлено.
setup-done-updated = tolvo оновлено до версії { $version }.
setup-done-repaired = tolvo відновлено.
setup-done-editor-kept = Редактор арен був відкритий, тому лишається в попередній версії. Лаунчер оновить його пізніше.
setup-launch = Запустити tolvo

# Керування
setup-manage-title = tolvo встановлено
setup-manage-damaged-title = Встановлення tolvo пошкоджено
setup-fact-installed = Встановлена
setup-fact-payload = Цей інсталятор
setup-manage-update = Оновити до { $version }
setup-manage-launch = Запустити
setup-manage-repair = Відновити
setup-manage-older = У вас версія новіша, ніж у цьому інсталяторі.
setup-manage-cut-off = Останнє встановлення було перервано до завершення.
setup-manage-cut-off-repair = Останнє встановлення було перервано до завершення. Відновлення це виправить.
setup-manage-cut-off-update = Останнє встановлення було перервано до завершення. Оновлення це виправить.
setup-damage-launcher = Лаунчер цього встановлення пошкоджено.
setup-damage-editor = Редактор цього встановлення пошкоджено.
setup-damage-editor-missing = Редактора цього встановлення немає.
setup-mend-repair = Відновлення це виправить.
setup-mend-update = Оновлення це виправить.
setup-mend-again = Запустіть цей інсталятор знову й відновіть встановлення.
setup-launch-failed = tolvo не запустився.
setup-launch-failed-error = tolvo не запустився: { $error }
setup-manage-uninstall = Видалити

# Програма працює
setup-running-title = Marrowfin працює
setup-running-body = Закрийте tolvo, щоб продовжити. Інсталятор продовжить сам, щойно застосунок закриється.
setup-running-close = Закрити tolvo за мене
setup-cancel = Скасувати

# Видалення
setup-uninstall-eyebrow = Видалення
setup-uninstall-title = Видалити Marrowfin?
setup-uninstall-body = Застосунок і його ярлики зникнуть із цього комп'ютера. Ваш акаунт і зедуви лишаються на сервері.
setup-uninstall-purge = Також видалити мої дані: вхід, налаштування й дані сервера. Ще не надісланих результатів тренувань: { $runs }.
setup-uninstall-confirm = Видалити
setup-uninstalled-title = Marrowfin видалено
setup-uninstalled-body = Дякуємо за тренування. Ваш акаунт чекає на вас.
setup-uninstalled-folder-left = Папка tolvo { $folder } лишається: у ній є файли, яких інсталяція не розміщувала ({ $files }). Видаліть їх самі, якщо вони більше не потрібні.
setup-uninstalled-folder-kept = Не вдалося видалити папку tolvo { $folder }, тому вона лишається. Подробиці в журналі.
setup-not-installed-title = Нічого видаляти
setup-not-installed-body = tolvo не встановлено на цьому комп'ютері.

# Помилки
setup-error-title = Щось пішло не так
setup-error-no-space = На цьому диску бракує { $missing }. Звільніть місце або виберіть іншу теку.
setup-error-disk-full = Диск заповнився під час встановлення. Звільніть місце й спробуйте ще раз.
setup-error-not-writable = У цю теку не можна записувати. Виберіть іншу.
setup-error-corrupt = Цей інсталятор пошкоджено. Завантажте його знову з сайту tolvo.
setup-error-installer = Встановлення не завершилося (код { $code }). Спробуйте ще раз або відкрийте журнал.
setup-error-uninstaller = Видалення не завершилося (код { $code }). Спробуйте ще раз або відкрийте журнал.
setup-error-takeover = Не вдалося видалити попередню версію (Quarro), тому нічого не встановлено. Видаліть її деінсталятором із її теки й спробуйте ще раз або відкрийте журнал.
setup-error-takeover-left = Не вдалося повністю видалити попередню версію (Quarro): частина її файлів досі в { $folder }. Закрийте програми, які можуть їх використовувати, наприклад антивірус, видаліть ці файли й спробуйте ще раз.
setup-error-io = Щось пішло не так. Подробиці в журналі.
setup-error-editor-not-installed = Лаунчер { $version } встановлено, а редактор арен — ні.
setup-error-editor-not-updated = Лаунчер оновлено до версії { $version }, а редактор арен лишився таким, як був.
setup-retry = Спробувати ще раз
setup-choose-folder = Вибрати теку
setup-download = Завантажити інсталятор
setup-open-log = Відкрити журнал
setup-log-place = Журнал знаходиться тут: { $path }
setup-log-not-opened = На цьому комп'ютері немає програми, яка відкриває журнал. Відкрийте його текстовим редактором: { $path }

# Правова інформація
setup-legal-title = Умови та конфіденційність
setup-legal-body = Встановлюючи tolvo, ви приймаєте умови використання та політику конфіденційності tolvo.
setup-legal-terms = Умови використання
setup-legal-privacy = Політика конфіденційності

# Розміри
setup-size-mb = { $value } МБ
setup-size-gb = { $value } ГБ
