## Match list

matches-lead = Ваші матчі з демо, прочитані на цьому комп’ютері й готові до перегляду.
matches-open = Відкрити демо
matches-scan = Перевірити теки
matches-drop-hint = Також можна перетягнути файли демо у вікно лаунчера.
matches-progress-reading = Читання { $name } ({ $number } з { $total })…
matches-progress-copying = Копіювання { $name } ({ $number } з { $total })…
matches-progress-queued = { $count ->
    [one] { $count } демо очікує на читання
    [few] { $count } демо очікують на читання
   *[many] { $count } демо очікують на читання
    [other] { $count } демо очікують на читання
}
matches-progress-picking = Виберіть демо у вікні, що відкрилося…
matches-progress-opening-file = Читання бібліотеки…
matches-progress-opening = Читання бібліотеки… { $read } з { $total }
matches-opening-not-yet = Доступно, коли читання бібліотеки завершиться.
matches-filter-source = Джерело
matches-filter-map = Мапа
matches-source-all = Усі
matches-source-other = Інше
matches-map-all = Усі мапи
matches-list-title = Список матчів
matches-count = { $count ->
    [one] { $count } матч
    [few] { $count } матчі
   *[many] { $count } матчів
    [other] { $count } матчу
}
matches-count-ready = { $count ->
    [one] { $count } готовий до перегляду
    [few] { $count } готові до перегляду
   *[many] { $count } готових до перегляду
    [other] { $count } готового до перегляду
}
matches-checked-now = перевірено щойно
matches-checked-minutes = { $count ->
    [one] перевірено { $count } хвилину тому
    [few] перевірено { $count } хвилини тому
   *[many] перевірено { $count } хвилин тому
    [other] перевірено { $count } хвилини тому
}
matches-checked-hours = { $count ->
    [one] перевірено { $count } годину тому
    [few] перевірено { $count } години тому
   *[many] перевірено { $count } годин тому
    [other] перевірено { $count } години тому
}
matches-col-result = Результат
matches-col-state = Стан
matches-empty-filtered = Жоден матч не відповідає цим фільтрам.
# An unknown map, or a result that is not known.
matches-unknown = Невідомо
matches-result-won = Перемога
matches-result-lost = Поразка
matches-result-draw = Нічия
# Title of the score of a match the player was not in.
matches-result-teams = Рахунок за командами
matches-replay = Повтор

## States of a match in the list

matches-state-queued = Очікує
matches-state-reading = Читання
matches-state-copying = Копіювання
matches-state-ready = Готово
matches-state-not-yours = Не ваш матч
matches-state-gone = Демо зникло
matches-state-failed = Не вдалося прочитати
matches-note-queued = Демо буде прочитано найближчим часом.
matches-note-reading = Демо читається. Це займе трохи часу.
matches-note-damaged = Збережена лаунчером копія цього матчу була пошкоджена; матч знову читається з його демо.
matches-note-not-yours = Ви не грали в цьому матчі, тому рахунок показано за командами.
matches-note-not-yours-reported = Сервіс зазначає вас у цьому матчі, але його демо — ні: мапа й рахунок тут узяті з демо.
matches-note-other-match = Сервіс зазначає для цього матчу іншу мапу або інший рахунок: мапа й рахунок тут узяті з демо.
matches-note-gone = Файл демо переміщено або видалено. Відкрийте його знову, щоб переглянути повтор матчу.
matches-rounds = { $count ->
    [one] { $count } раунд
    [few] { $count } раунди
   *[many] { $count } раундів
    [other] { $count } раунду
}
matches-kda-kills = { $count ->
    [one] { $count } вбивство
    [few] { $count } вбивства
   *[many] { $count } вбивств
    [other] { $count } вбивства
}
matches-kda-deaths = { $count ->
    [one] { $count } смерть
    [few] { $count } смерті
   *[many] { $count } смертей
    [other] { $count } смерті
}
matches-kda-assists = { $count ->
    [one] { $count } асист
    [few] { $count } асисти
   *[many] { $count } асистів
    [other] { $count } асиста
}
matches-demo-kept = копію демо збережено ({ $size })
matches-demo-in-place = демо прочитано з його власної теки
matches-failed-unreadable = Створено новішою версією гри або пошкоджено. Оновіть лаунчер: демо збережено, і після оновлення його буде прочитано знову.
matches-failed-unknown-build = Гру оновлено, і лаунчер ще не знає цієї версії демо. Оновіть лаунчер: демо збережено, і після оновлення його буде прочитано знову.
matches-failed-truncated = Файл демо обірвано: завантаження чи копіювання ще триває або зупинилося на півдорозі. Лаунчер прочитає його знову, коли файл зміниться.
matches-failed-not-a-demo = Цей файл не є демо.
matches-failed-csgo = Демо з CS:GO. Відтворюються лише демо з CS2.
matches-failed-no-rounds = У демо немає зіграних раундів: лише розминка або режим без раундів, наприклад deathmatch.
matches-failed-no-players = У цьому демо ніхто не грає: жоден гравець не був живим за жодну зі сторін.
matches-failed-io = Не вдалося прочитати файл демо. Відкрийте його знову.
matches-failed-damaged = Збережена копія цього матчу пошкоджена, а його демо більше немає. Додай демо знову, щоб прочитати його наново.
matches-failed-not-written = Матч прочитано, але зберегти його не вдалося: можливо, диск заповнений. Звільни місце й відкрий демо знову.
matches-failed-no-memory = Не вдалося прочитати матч: комп’ютеру забракло пам’яті. Його буде прочитано знову під час наступної перевірки тек.
matches-forget = Прибрати зі списку
matches-forget-note = Матч, ваші нотатки до нього та копію його демо в лаунчері буде видалено. Ваш власний файл демо залишиться на місці.
matches-forget-confirm = Прибрати
matches-state-no-demo = Демо ще немає
matches-note-no-demo-faceit = Завантажте демо з кімнати матчу. Лаунчер сам підхопить його з теки «Завантаження».
matches-note-no-demo-faceit-drop = Завантажте демо з кімнати матчу, а потім перетягніть його сюди або відкрийте.
matches-note-no-demo-valve = Завантажте демо в CS2, і лаунчер прочитає його звідти.
matches-found-on = Знайдено { $date }
matches-room = Кімната матчу

## Getting a Valve demo in the game

matches-get = Отримати демо
matches-get-region = Як отримати демо
matches-get-game = У грі
matches-get-step-watch = Перегляд
matches-get-step-yours = Ваші матчі
matches-get-step-download = Завантажити
matches-get-game-note = CS2 зберігає демо у своїй теці, де його знаходить лаунчер.
matches-get-console = Або в консолі
matches-get-console-note = Вставте цю команду в консоль CS2, щоб завантажити демо.
matches-copy = Скопіювати
matches-copied = Скопійовано
matches-copy-failed = Не вдалося скопіювати. Виділіть текст і скопіюйте його самостійно.
matches-reported-unknown = Зараз не вдалося завантажити ваші матчі з tolvo. Показано лише демо з цього комп’ютера.
matches-reported-newest = Показано лише ваші найновіші матчі.

## Sizes and storage

matches-size-mb = { $count } МБ
matches-size-gb = { $whole },{ $tenth } ГБ
matches-size-gb-whole = { $whole } ГБ
matches-storage = Сховище
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Копії демо займають
matches-storage-of = з
matches-storage-unlimited = без обмежень
matches-storage-change = Змінити
matches-settings-budget = Місце для демо (ГБ)
matches-settings-budget-note = Коли копії займають більше, найстаріші видаляються першими. Прочитані матчі залишаються, і їх можна переглядати. 0 означає без обмежень.
matches-settings-downloads = Автоматично підхоплювати демо FACEIT з теки «Завантаження»
matches-settings-save = Зберегти

## Empty library

matches-empty-eyebrow = // ваші матчі
matches-empty-title = Додайте свій перший матч
matches-way-valve-title = Історія матчів Valve
matches-way-valve = Підключіть історію матчів Valve, і ваші матчі з матчмейкінгу з’являтимуться тут самі.
matches-way-valve-where = Перейти до пов’язаних акаунтів
matches-way-faceit-title = FACEIT
matches-way-faceit = Підключіть FACEIT, завантажуйте демо з кімнати матчу, а лаунчер прочитає їх за вас.
matches-way-faceit-manage = Керувати підключеннями
matches-way-file-title = Файл демо
matches-way-file = Відкрийте файл демо зі свого комп’ютера.
matches-drop-title = Перетягніть файли демо сюди
matches-drop-also = Уже маєте їх у теці?
matches-dialog-title = Відкрити демо
matches-dialog-filter = Демо CS2

## Flash messages of the match list

flash-matches-scanned = Теки перевірено. Нові демо зараз читаються.
flash-matches-scanned-none = Теки перевірено. Нових демо немає.
flash-matches-scanned-read-again = Теки перевірено. Матчі, які раніше не вдалося зберегти чи прочитати, читаються знову.
flash-error-matches-folder-not-answering = Теки перевірено, але ця тека не відповідає і її пропущено: { $folder }. Інші теки перевірено.
flash-error-matches-cs2-gone = Теки CS2 більше немає, тож перевірити демо в ній не вдалося. Виберіть теку CS2 знову в налаштуванні.
flash-matches-scanned-settling = { $count ->
    [one] Теки перевірено. { $count } демо ще записується й буде прочитане, коли запис завершиться.
    [few] Теки перевірено. { $count } демо ще записуються й будуть прочитані, коли запис завершиться.
   *[many] Теки перевірено. { $count } демо ще записуються й будуть прочитані, коли запис завершиться.
    [other] Теки перевірено. { $count } демо ще записуються й будуть прочитані, коли запис завершиться.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Теки перевірено. Нові демо зараз читаються; ще { $count } демо записується й буде прочитане, коли запис завершиться.
    [few] Теки перевірено. Нові демо зараз читаються; ще { $count } демо записуються й будуть прочитані, коли запис завершиться.
   *[many] Теки перевірено. Нові демо зараз читаються; ще { $count } демо записуються й будуть прочитані, коли запис завершиться.
    [other] Теки перевірено. Нові демо зараз читаються; ще { $count } демо записуються й будуть прочитані, коли запис завершиться.
}
flash-matches-settings-saved = Налаштування збережено.
flash-error-matches-settings = Місце для демо вказується цілим числом гігабайтів, 0 — без обмежень.
flash-error-matches-settings-not-saved = Не вдалося зберегти налаштування: вони діють лише до закриття лаунчера. Спробуйте ще раз.
flash-error-matches-opening = Бібліотека ще читається, тому нічого не змінено. Спробуйте ще раз, коли читання завершиться.
flash-matches-forgotten = Матч прибрано зі списку.
flash-error-matches-forget-not-saved = Не вдалося остаточно прибрати матч: він може повернутися під час наступного запуску лаунчера. Спробуйте ще раз.
flash-error-matches-not-a-demo = Деякі файли не є демо (.dem, .dem.zst, .dem.gz, .dem.bz2), тому їх пропущено.
flash-error-matches-library-full = У бібліотеці { $count } матчів — більше вона вмістити не може, тому демо пропущено. Приберіть матчі зі списку, щоб звільнити місце.
flash-matches-already-held = { $count ->
    [one] Це демо вже є в бібліотеці.
    [few] { $count } з вибраних демо вже є в бібліотеці.
   *[many] { $count } з вибраних демо вже є в бібліотеці.
    [other] { $count } з вибраних демо вже є в бібліотеці.
}

## Map overlays

overlays-title = Накладання на мапу
overlays-lead = Де ви загинули, де робили вбивства і куди падали ваші гранати — за всіма вашими матчами на мапі.
overlays-side = Сторона
overlays-side-both = Обидві
overlays-layers = Шари
overlays-deaths = Смерті
overlays-kills = Вбивства
overlays-canvas = Мапа з позначками ваших матчів
overlays-loading = Завантаження…
overlays-load-failed = Не вдалося завантажити накладання. Оновіть сторінку.
overlays-none = На цій мапі поки що нічого показати.
overlays-no-radar = Для цієї мапи немає зображення радара. Позначки намальовано на однотонному тлі.
overlays-hint = Натисніть позначку, щоб відкрити повтор із цього моменту.
overlays-empty-title = Поки що немає матчів для показу
overlays-empty = Накладання створюються з прочитаних демо. Спершу відкрийте кілька демо.
overlays-skipped = { $count ->
    [one] Пропущено { $count } матч, у якому ви не граєте.
    [few] Пропущено { $count } матчі, у яких ви не граєте.
   *[many] Пропущено { $count } матчів, у яких ви не граєте.
    [other] Пропущено { $count } матчу, у яких ви не граєте.
}
overlays-left-out = { $count ->
    [one] Показано 200 найновіших матчів; { $count } старіший матч не враховано.
    [few] Показано 200 найновіших матчів; { $count } старіші матчі не враховано.
   *[many] Показано 200 найновіших матчів; { $count } старіших матчів не враховано.
    [other] Показано 200 найновіших матчів; { $count } старішого матчу не враховано.
}
# $n is the round number.
overlays-mark-deaths = Тут ви загинули · раунд { $n }
# $n is the round number.
overlays-mark-kills = Ваше вбивство · раунд { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · раунд { $n }
overlays-kills-title = Де стояли гравці, яких ви вбили
overlays-kind-smoke = Смоки
overlays-kind-flash = Флешки
overlays-kind-he = Осколкові гранати
overlays-kind-fire = Молотови
overlays-kind-decoy = Гранати-приманки

## Downloading Valve demos

matches-download = Завантажити демо
matches-download-again = Завантажити знову
matches-download-resume = Продовжити завантаження
matches-download-cancel = Скасувати завантаження
matches-state-resolving = Пошук демо…
matches-state-waiting-host = Очікування відповіді сервера записів Valve…
matches-state-downloading = Завантаження { $percent }%
matches-state-downloading-size = Завантаження { $size }
matches-state-checking = Перевірка демо…
matches-state-download-stopped = Завантаження зупинено
matches-state-download-damaged = Завантаження пошкоджено
matches-state-source-gone = Демо більше недоступне
matches-said-downloaded = Демо завантажено: { $map }, { $when }
matches-said-download-failed = Не вдалося завантажити демо: { $map }, { $when }. { $reason }
matches-note-download-kept = Збережено { $received } з { $total }. Продовжте, щоб завершити завантаження.
matches-note-resolving-long = Пошук демо триває довше, ніж зазвичай. Спробуйте ще раз.
matches-note-valve-keeps = Valve зберігає демо лише деякий час. Завантажте його, поки воно доступне.
matches-note-valve-keeps-until = Valve зберігатиме це демо до { $date }. Завантажте його до того часу.
matches-note-source-gone-valve = Valve більше не зберігає це демо. Якщо у вас є файл, відкрийте його самостійно.
matches-note-download-quota = Ви досягли свого ліміту на завантаження демо. Спробуйте пізніше.
matches-note-download-busy = Сервіс завантажень зайнятий. Спробуйте ще раз за кілька хвилин.
matches-note-download-unavailable = Це демо зараз не можна завантажити.
matches-note-download-stopped-connection = Не вдалося з’єднатися із сервером демо. Перевірте підключення до інтернету та спробуйте ще раз.
matches-note-download-stopped-too-large = Демо більше, ніж завантажує лаунчер.
matches-note-download-stopped-disk = Не вдалося зберегти демо на цьому комп’ютері. Перевірте вільне місце в теці демо.
