## Flash messages of the dashboard pages

flash-creator-connected = Акаунт підключено.
flash-creator-disconnected = Акаунт відключено.
flash-creator-applied = Заявку надіслано. Ми повідомимо вам про наше рішення.
flash-tickets-sent = Ваше звернення надіслано. Ми відповімо якнайшвидше.
flash-tickets-sent-without-files = Ваше звернення надіслано, але без вкладень: завантаження файлів зараз вимкнено.
flash-tickets-answered = Відповідь надіслано.
flash-lesson-completed = Урок позначено як пройдений.
flash-lesson-progress-saved = Прогрес уроку збережено.
flash-error-lesson-progress = Не вдалося зберегти прогрес. Спробуйте ще раз.
flash-error-creator-cancelled = Підключення акаунта скасовано.
flash-error-creator-state = Сеанс підключення завершився або був розпочатий в іншому браузері. Спробуйте ще раз.
flash-error-creator-taken = Цей акаунт уже підключено до іншого гравця tolvo.
flash-error-creator-scope = Ви не надали доступу, потрібного для читання статистики вашого каналу. Спробуйте ще раз і прийміть усі дозволи.
flash-error-creator-platform = Платформа зараз не відповідає або ще недоступна. Спробуйте пізніше.
flash-faceit-connected = Акаунт FACEIT підключено. Ваші перші матчі з’являться за кілька хвилин.
flash-faceit-disconnected = Акаунт FACEIT відключено. Синхронізовані матчі видалено.
flash-error-faceit-not-found = Ми не знайшли акаунта FACEIT, прив’язаного до вашого акаунта Steam. У FACEIT відкрийте налаштування підключень, прив’яжіть цей акаунт Steam і спробуйте ще раз.
flash-error-faceit-taken = Цей акаунт FACEIT уже підключено до іншого акаунта tolvo.
flash-error-faceit-already-linked = У вас уже підключено акаунт FACEIT.
flash-error-faceit-upstream = FACEIT зараз не відповідає. Спробуйте ще раз трохи згодом.
flash-error-faceit-unavailable = Підключення до FACEIT тимчасово недоступне.
flash-valve-connected = Історію матчів Valve підключено. Ваші перші матчі з’являться за кілька хвилин.
flash-valve-disconnected = Історію матчів Valve відключено. Обидва коди видалено з наших серверів.
flash-team-link-created = Нове посилання готове
flash-team-link-deleted = Посилання вимкнено
flash-team-member-removed = Учасника видалено з команди
flash-team-left = Ви залишили команду
flash-team-joined = Ви приєдналися до команди
flash-team-renamed = Назву команди збережено
flash-team-role-changed = Роль змінено
flash-team-handed-over = Команду передано
flash-team-set-copied = Набір скопійовано до бібліотеки команди
flash-team-arena-copied = Арену скопійовано до бібліотеки команди
flash-arena-copied-out = Арену скопійовано до ваших арен

## Dashboard

dashboard-title = Панель керування
dashboard-overview-eyebrow = // огляд
dashboard-overview-heading = Готові до тренування?
dashboard-steam-id = Steam ID
dashboard-steam-profile = Профіль Steam
# Pill next to a section that is not open yet.
dashboard-soon = незабаром
section-soon-title = Цей розділ у розробці
section-soon-lead = Ми працюємо над ним. Загляньте пізніше — про запуск ми повідомимо у ваших сповіщеннях.
section-soon-back = Назад до панелі керування

## Lead paragraphs under the section headings

lead-matchmaking = Знаходьте суперників свого рівня та грайте матчі на серверах tolvo.
lead-coach = Персональні поради на основі вашої статистики з вправами, дібраними саме для вас.
lead-matches = Ваші останні матчі: відкрийте демо й перегляньте повтор на радарі.
lead-sessions = Історія ваших тренувальних сесій і того, як змінюються ваші результати.
lead-community = Набори, арени та зедуви, опубліковані гравцями.
lead-arenas = Окремі тренувальні сценарії для гри на власному сервері.
lead-sets = Офіційні набори арен, упорядковані командою tolvo.
lead-zeduvas = Смоки, флешки й молотови з опублікованих арен — за один клік від тренування.
lead-my-sets = Набори, які ви створили, і ті, які ви зберегли.
lead-leaderboards = Порівняйте свої результати з результатами інших гравців.
lead-academy = Відеокурси, що проведуть вас від основ до гри високого рівня.
lead-bootcamp = План тренувань на кожен день, який формує корисні звички.
lead-guide = Усе, що потрібно знати, щоб почати користуватися tolvo.
lead-support = Відповіді на поширені запитання та допомога з проблемами.
lead-tickets = Ваші запитання та повідомлення команді tolvo разом із відповідями.
lead-connections = Акаунти, підключені до вашого профілю tolvo.
lead-privacy = Вирішуйте, чим ділитися, і керуйте своїми даними.
lead-team = Запрошуйте свою команду, діліться зедувами й тренуйтеся разом.

## Coach

coach-title = Тренер tolvo
coach-about = Про Тренера
coach-sample = Приклад даних
coach-strafe = Контрстрейф
coach-spotted = Влучність після виявлення
coach-recoil = Контроль віддачі
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Ваш середній показник у цій категорії становить
coach-better = — це краще на
coach-worse = — це гірше на
coach-tail = за середній показник для вашого рангу.
coach-keep = Щоб утримати або покращити цей результат, пройдіть підготовлений набір вправ.
coach-practice = Тренуватися зараз
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }%
coach-yours = Ваш середній показник
coach-target = Середній показник рангу
coach-chart = Графік останніх десяти сесій: ваш середній показник і середній показник для вашого рангу
dashboard-sets-title = Офіційні набори
dashboard-sets-all = Усі набори

## News

news-title = Що нового
news-tag-blog = Блог
news-tag-new = Нове
news-tag-guide = Посібник
news-crosshair-art = Приціли профі
news-crosshair-title = Найкращі приціли для CS2 [2026]
news-crosshair-lead = Приціли бувають найрізноманітніших форм і розмірів, але який із них найкращий? Ми зібрали приціли професійних гравців, покажемо, як їх імпортувати, і допоможемо вибрати власний.
news-crosshair-action = Читати далі
news-team-art = Тренуйтеся з командою
news-team-title = Запросіть друзів до tolvo
news-team-lead = Створіть команду, користуйтеся спільною бібліотекою зедув і відпрацьовуйте розіграші разом.
news-team-action = Запросити друзів
news-changelog-art = Список змін
news-changelog-date = Листопад 2026
news-changelog-title = Список змін — листопад 2026
news-changelog-lead = Коротко про те, що ми змінили й додали за останні кілька тижнів. Усі подробиці — у дописі в блозі.
news-changelog-action = Читати
news-zeduvas-art = Попередній перегляд траєкторії
news-zeduvas-title = Як відпрацьовувати зедуви з гранатами
news-zeduvas-lead = Покрокове відео: як знайти зедуву в бібліотеці, перевірити траєкторію гранати на власному сервері та зберегти її у свою колекцію.
news-zeduvas-action = Дивитися

## Profile

profile-title = Профіль
profile-email-title = Електронна адреса
profile-email-current = Поточна адреса
profile-email-none = Електронної адреси ще немає
profile-email-pending = Очікує на підтвердження
profile-email-new = Нова електронна адреса
profile-current-password = Поточний пароль
profile-email-submit = Змінити адресу

## Creator programme

creator-title = Програма для авторів
creator-lead = Автори з достатньо великою аудиторією отримують власний реферальний код, а нові гравці, які реєструються з ним, отримують знижку.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] платний підписник
    [few] платні підписники
   *[many] платних підписників
    [other] платного підписника
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] підписник
    [few] підписники
   *[many] підписників
    [other] підписника
}
creator-code-title = Ваш реферальний код
creator-code = Код
creator-discount = −{ $percent }% на { $payments ->
    [one] перший платіж
    [few] перші { $payments } платежі
   *[many] перші { $payments } платежів
    [other] перші { $payments } платежу
}
creator-referred-discount = Знижка для запрошених гравців
creator-link = Посилання, щоб поділитися
creator-link-hint = Виділіть і скопіюйте посилання. Акаунти, створені за вашим посиланням або кодом, отримують знижку.
creator-referrals-total = Залучені акаунти
creator-referrals-30d = Останні 30 днів
creator-chart-label = Залучені акаунти за останні 30 днів
# A date follows.
creator-below-threshold = Ваші канали нижче порогу з
creator-below-threshold-hint = Після пільгового періоду адміністратор може відкликати ваш статус автора.
creator-platforms-title = Ваші канали
creator-more-platforms = { $count ->
    [one] і ще { $count } платформа
    [few] і ще { $count } платформи
   *[many] і ще { $count } платформ
    [other] і ще { $count } платформи
}
creator-more-days = { $count ->
    [one] і ще { $count } день
    [few] і ще { $count } дні
   *[many] і ще { $count } днів
    [other] і ще { $count } дня
}
creator-threshold = Поріг
creator-meets = Досягає порогу
creator-below = Нижче порогу
creator-reauth = Платформа більше не приймає наш доступ. Підключіться знову, щоб дані залишалися актуальними.
# A date follows.
creator-refreshed = Оновлено
creator-reconnect = Підключити знову
creator-disconnect = Відключити
creator-not-connected = Не підключено.
# A platform name follows.
creator-connect = Підключити
creator-unavailable = Незабаром
creator-application-title = Заявка
# The proposed code follows.
creator-pending = Ваша заявка очікує на рішення. Запропонований код:
creator-approved = Ви берете участь у програмі для авторів. Дякуємо!
# The reason follows.
creator-rejected = Вашу заявку відхилено. Причина:
# The reason follows.
creator-revoked = Ваш статус автора відкликано. Причина:
creator-apply-code = Запропонований код
creator-apply-code-hint = 3–20 латинських літер (A–Z, без діакритичних знаків) або цифр; без пробілів і символів на кшталт “_” чи “-”. Адміністратор може його змінити.
creator-apply-message = Повідомлення для адміністратора (необов’язково)
creator-apply-submit = Надіслати заявку
creator-not-eligible = Щоб подати заявку, підключіть акаунт, який досягає порогу (платні підписники на Twitch або Kick чи підписники в TikTok).

## Connected accounts

connections-title = Пов’язані акаунти
connections-steam-title = Steam
connections-steam-id = Steam ID
connections-steam-open = Відкрити профіль
connections-steam-note = Акаунт, через який ви входите. Його не можна відключити.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Ми підключимо акаунт FACEIT, прив’язаний до вашого акаунта Steam
connections-faceit-lead-after = Ваші матчі та статистика з’являться на вкладці статистики.
connections-faceit-connect = Підключити FACEIT
connections-faceit-soon = Незабаром
connections-faceit-unavailable = Підключення FACEIT незабаром стане доступним.
connections-faceit-error = Не вдалося перевірити підключення FACEIT. Оновіть сторінку трохи згодом.
connections-faceit-level = Рівень { $level } · { $elo } ELO
connections-faceit-synced = Синхронізовано
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] матч
    [few] матчі
   *[many] матчів
    [other] матчу
}
connections-faceit-last = остання синхронізація
connections-faceit-syncing = Триває перша синхронізація. Матчі з’являться за кілька хвилин.
connections-faceit-disconnect = Відключити
connections-faceit-disconnect-note = Синхронізовані матчі буде видалено.
connections-faceit-steam-mismatch = Ваш акаунт FACEIT більше не прив’язаний до вашого акаунта Steam. Відключіть його та підключіть знову.
connections-faceit-not-found = Ми більше не можемо знайти цей акаунт на FACEIT. Відключіть його та підключіть знову.
connections-valve-title = Історія матчів Valve
connections-valve-pill-none = Не підключено
connections-valve-pill-syncing = Перша перевірка
connections-valve-pill-active = Активно
connections-valve-pill-attention = Потребує уваги
connections-valve-lead = Підключіть історію матчів Valve, і ваші нові матчі в матчмейкінгу знаходитимуться автоматично. Вам знадобляться код автентифікації гри та код поширення вашого останнього матчу.
connections-valve-auth-code = Код автентифікації гри
connections-valve-share-code = Код поширення вашого останнього матчу
connections-valve-help = Де їх знайти? (відкриває сторінку довідки Steam)
connections-valve-connect = Підключити
connections-valve-unavailable = Підключення історії матчів Valve незабаром стане доступним.
connections-valve-error = Не вдалося перевірити підключення історії матчів Valve. Оновіть сторінку трохи згодом.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] знайдений матч
    [few] знайдені матчі
   *[many] знайдених матчів
    [other] знайденого матчу
}
connections-valve-syncing = Триває перша перевірка. Матчі з’являться за кілька хвилин.
connections-valve-checked-now = Остання перевірка щойно
connections-valve-checked-minutes = { $count ->
    [one] Остання перевірка { $count } хвилину тому
    [few] Остання перевірка { $count } хвилини тому
   *[many] Остання перевірка { $count } хвилин тому
    [other] Остання перевірка { $count } хвилини тому
}
connections-valve-checked-hours = { $count ->
    [one] Остання перевірка { $count } годину тому
    [few] Остання перевірка { $count } години тому
   *[many] Остання перевірка { $count } годин тому
    [other] Остання перевірка { $count } години тому
}
connections-valve-checked-date = Остання перевірка: { $date }
connections-valve-disconnect = Відключити
connections-valve-disconnect-note = Обидва коди буде видалено з наших серверів. Матчі, які вже є на цьому комп’ютері, залишаться.
connections-valve-code-rejected = Valve відхилила ваш код автентифікації гри. Відключіться та підключіться знову з новим кодом.
connections-valve-share-code-expired = Термін дії вашого коду поширення минув. Відключіться та підключіться знову з кодом поширення вашого останнього матчу.
connections-valve-kept = { $count ->
    [one] Знайдений досі { $count } матч залишається у вашому списку. Нові знову з’являтимуться, щойно зв’язок запрацює.
    [few] Знайдені досі { $count } матчі залишаються у вашому списку. Нові знову з’являтимуться, щойно зв’язок запрацює.
   *[many] Знайдені досі { $count } матчів залишаються у вашому списку. Нові знову з’являтимуться, щойно зв’язок запрацює.
    [other] Знайдені досі { $count } матчу залишаються у вашому списку. Нові знову з’являтимуться, щойно зв’язок запрацює.
}

## Team

team-title = Команда
team-invite-link-label = Посилання-запрошення
team-member-remove = Видалити з команди
team-leave-link = Залишити команду
team-link-generate-new = Нове посилання
team-link-disable = Вимкнути посилання
team-link-create = Створити посилання
team-no-team-title = У вас ще немає команди
team-confirm-remove-title = Видалити учасника команди
team-confirm-remove-prompt = Справді видалити гравця { $name } з команди?
team-confirm-remove-submit = Видалити учасника
team-confirm-leave-title = Залишити команду
team-confirm-leave-prompt = Справді залишити команду { $team }? Ви втратите доступ до її бібліотеки. Те, що ви до неї додали, залишиться в команді.
team-confirm-leave-submit = Залишити команду
team-confirm-cancel = Скасувати
# Name of a team that has none of its own.
team-unnamed = команда гравця { $owner }
team-stat-roster = Склад
team-stat-arenas = Арени
team-stat-sets = Набори
team-tab-members = Учасники
team-tab-sets = Набори
team-tab-arenas = Арени
team-tab-zeduvas = Зедуви
team-choose = Команда
team-choose-submit = Показати
team-library-empty = Бібліотека команди порожня. Скопіюйте до неї один зі своїх наборів чи арен або створіть тут новий набір.
team-set-new = Новий набір
team-name-label = Назва команди
team-name-hint = Від 2 до 32 символів. Порожнє поле видаляє назву: тоді команда називатиметься «{ $fallback }».
team-name-save = Зберегти назву
team-role-player = Гравець
team-role-coach = Тренер
team-col-player = Гравець
team-col-role = Роль
team-col-since = У команді з
team-col-actions = Дії
team-member-owner-badge = Власник
team-member-you = Ви
team-member-menu = Дії: { $name }
team-member-role-link = Змінити роль
team-member-hand-over = Передати команду
team-link-hint = Кожен, хто відкриє це посилання, приєднається до вашої команди. Після створення нового посилання старе перестає діяти.
team-link-copy = Скопіювати посилання
team-role-label = Роль
team-role-title = Роль учасника { $name }
team-role-player-hint = Змінює й видаляє свої матеріали в бібліотеці команди.
team-role-coach-hint = Персонал команди, зокрема аналітик чи менеджер. Змінює й видаляє будь-що в бібліотеці команди.
team-role-save = Зберегти роль
team-confirm-hand-over-title = Передати команду
team-confirm-hand-over-prompt = Справді передати команду { $team } гравцеві { $name }? { $name } керуватиме складом, назвою та посиланням-запрошенням. Ви залишитеся в команді.
team-confirm-hand-over-submit = Передати
team-join-title = Приєднатися до команди
team-join-owner-label = Власник
team-join-submit = Приєднатися
team-join-own = Це ваша команда
team-join-already-member = Ви вже є учасником цієї команди
team-join-inactive = Посилання неактивне — попросіть у власника нове
team-join-goto-team = Перейти до команди
team-join-team-label = Команда
team-join-notice-title = Перш ніж приєднатися
team-join-notice-members = Учасники команди бачитимуть ваше ім’я, аватар Steam, вашу роль і дату вашого приєднання.
team-join-notice-library = Те, що ви додаєте до бібліотеки команди, залишається в команді.
team-join-notice-leaving = Коли ви залишите команду або власник вас видалить, ви втратите доступ до її бібліотеки.
team-join-update-needed = Для цієї команди потрібна новіша версія лаунчера. Оновіть лаунчер і знову відкрийте посилання.

## Currency of prices

profile-currency-title = Валюта
profile-currency-hint = Ціни показуються в цій валюті.
profile-currency-auto = Автоматично (за вашим розташуванням)
profile-currency-submit = Зберегти валюту
profile-currency-saved = Валюту збережено.
team-active-badge = Активна
team-paused-badge = Призупинена
team-state-paused = Команду призупинено
team-kept-roster = Склад зберігається.
team-more-members = { $count ->
    [one] і ще { $count } учасник
    [few] і ще { $count } учасники
   *[many] і ще { $count } учасників
    [other] і ще { $count } учасника
}
team-more-teams = { $count ->
    [one] і ще { $count } команда
    [few] і ще { $count } команди
   *[many] і ще { $count } команд
    [other] і ще { $count } команди
}
team-link-paused = Поки команду призупинено, посилання-запрошення нікого не впускає.
dashboard-account-unavailable = Marrowfin зараз не відповідає, тому ваш обліковий запис, набори та сповіщення недоступні. Ваші матчі, нотатки й локальний сервер працюють як завжди.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Доти ваш обліковий запис, набори та сповіщення недоступні. Ваші матчі, нотатки й локальний сервер працюють як завжди.
