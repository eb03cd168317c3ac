## Offline, licences and updates

launcher-offline-title = Немає з’єднання
launcher-licences = Ліцензії
launcher-licences-title = Ліцензії відкритого програмного забезпечення
launcher-licences-intro = Лаунчер використовує бібліотеки з відкритим кодом, ліцензії яких вимагають від нас показувати наведені нижче повідомлення.
launcher-licences-back = Назад до панелі керування
launcher-licences-english = Тексти ліцензій наведено в оригіналі англійською мовою.
launcher-licences-show = Показати текст ліцензії
launcher-licences-use-window = Малює вікно лаунчера та його сторінки.
launcher-licences-use-network = Віддає сторінки всередині лаунчера та зв'язується з вебсервісом захищеними з'єднаннями.
launcher-licences-use-text = Форматує тексти, числа й дати та читає довідкові статті.
launcher-licences-use-logs = Записує журнали лаунчера.
launcher-licences-use-secrets = Захищає ваш вхід і перевіряє підписи оновлень.
launcher-licences-use-archives = Пакує та розпаковує журнали, файли гри й завантаження.
launcher-licences-use-pictures = Читає та записує зображення.
launcher-licences-use-render = Малює прев'ю мап на відеокарті.
launcher-licences-use-editor = Малює вікно редактора арен.
launcher-licences-use-fonts = Шрифти сторінок.
launcher-licences-use-styles = Таблиця стилів сторінок.
launcher-offline = Marrowfin зараз недоступний. Перевірте з’єднання з інтернетом і спробуйте ще раз.
launcher-offline-local = На цьому комп’ютері ніщо не відповідає за адресою, де лаунчер шукає службу Marrowfin: програма, яка її надає, не запущена. Запустіть її знову й спробуйте ще раз.
launcher-offline-local-title = Служба Marrowfin не запущена
launcher-offline-no-answer = Ваше з’єднання працює, але Marrowfin зараз не відповідає. Спробуйте ще раз трохи згодом.
launcher-offline-no-answer-title = Marrowfin не відповідає
launcher-retry = Спробувати ще раз
launcher-offline-dashboard = Відкрити панель керування
launcher-update-required-title = Потрібне оновлення
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Ця версія лаунчера більше не підтримується. Щоб продовжити, оновіть його до версії { $min } або новішої.
launcher-update-required-plain = Ця версія лаунчера більше не підтримується. Оновіть його, щоб продовжити.
launcher-update-now = Оновити зараз
launcher-update-available = Доступне оновлення ({ $version }).
launcher-update-downloading = Завантаження оновлення…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = Завантажено { $size }
launcher-update-installing = Встановлення оновлення…
launcher-update-failed = Не вдалося встановити оновлення. Спробуйте ще раз.
launcher-update-failed-download = Не вдалося завантажити оновлення до версії { $version }. Перевірте з’єднання з інтернетом і вільне місце на диску, а тоді спробуйте ще раз.
launcher-update-failed-signature = Оновлення до версії { $version } завантажено, але воно не пройшло перевірку підпису, тож нічого не встановлено. Спробуйте ще раз; якщо знову не вдасться, встановіть нову версію з сайту Marrowfin.
launcher-update-failed-start = Оновлення до версії { $version } завантажено й перевірено, але його інсталятор не вдалося запустити. Спробуйте ще раз; якщо знову не вдасться, встановіть нову версію з сайту Marrowfin.
launcher-update-retry = Спробувати ще раз
launcher-update-off = У збірках для розробки оновлення вимкнено.
launcher-update-cancel = Скасувати
launcher-update-cancelled = Оновлення скасовано.
launcher-update-running = Оновлення вже встановлюється. Marrowfin запуститься знову, коли воно завершиться.
launcher-download = Завантажити лаунчер

## Signing in through Steam

launcher-steam-creates-account = Ще немає акаунта? Під час входу через Steam його буде створено автоматично.
launcher-steam-waiting-title = Завершіть вхід у браузері
launcher-steam-waiting = Ми відкрили сторінку входу Steam у вашому браузері. Щойно ви ввійдете, ви автоматично повернетеся сюди.
launcher-steam-reopen = Відкрити знову
launcher-steam-cancel = Скасувати
launcher-steam-open-by-hand = Відкрийте цю адресу в браузері, щоб увійти через Steam. Щойно ви ввійдете, ви автоматично повернетеся сюди.
launcher-steam-open-by-hand-paste = Відкрийте цю адресу в браузері, щоб увійти через Steam. Ваша стільниця сама не поверне вхід до Marrowfin: коли ви увійдете там, скопіюйте адресу посилання назад до Marrowfin (вона починається з tolvo://) і вставте її сюди.
launcher-steam-copy = Скопіювати адресу
launcher-steam-link-lost = Ми відкрили сторінку входу Steam у вашому браузері, але ваша стільниця сама не поверне вхід до Marrowfin. Коли ви увійдете там, скопіюйте адресу посилання назад до Marrowfin (вона починається з tolvo://) і вставте її сюди.
launcher-steam-link-label = Посилання з браузера
launcher-steam-link-finish = Завершити вхід
launcher-steam-link-unread = Це не посилання для входу з браузера. Скопіюйте адресу його посилання назад до Marrowfin, яка починається з tolvo://auth.
launcher-steam-expired = Вхід тривав надто довго, і його термін минув. Увійдіть знову.
launcher-steam-link-used = Ви вже ввійшли: це посилання для входу вже використано, тому більше нічого не зроблено.
launcher-link-unread = Marrowfin відкрили за посиланням, якого він не розуміє, тому він нічого з ним не зробив.
launcher-browser-failed = Не вдалося відкрити системний браузер.
launcher-creator-continue-in-browser = Завершіть підключення акаунта в браузері. Щойно ви підтвердите, ви автоматично повернетеся сюди.
launcher-vault-unavailable = Ви ввійшли, але дані входу не вдалося зберегти на цьому комп’ютері. Наступного разу доведеться ввійти знову.
launcher-sign-in-too-long = Не вдалося завершити вхід: Marrowfin надіслав дані входу довші, ніж цей лаунчер може зберегти. Увійдіть знову.

## Window title bar

launcher-window-minimize = Згорнути
launcher-window-maximize = Розгорнути
launcher-window-restore = Відновити
launcher-window-close = Закрити

## Arena editor

launcher-editor-open = Редактор
launcher-editor-open-title = Відкрити редактор арен Marrowfin
launcher-editor-edit-arena = Змінити в редакторі
launcher-editor-edit-arena-title = Відкрити цю арену в редакторі арен
launcher-editor-missing = Редактор арен не встановлено на цьому комп’ютері.
launcher-editor-failed = Не вдалося запустити редактор арен.
launcher-editor-installing = Завантажуємо редактор арен. Він запуститься сам, щойно буде готовий.
launcher-editor-install-failed = Не вдалося завантажити редактор арен. Перевірте з’єднання з інтернетом і спробуйте ще раз.
launcher-editor-ended = Редактор арен закрився одразу після запуску.

## First setup

setup-title = Налаштування
setup-step = Налаштування · { $step } / 2
setup-later = Пізніше
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Назад
setup-cs2-title = Пошук Counter-Strike 2
setup-cs2-lead = Для правильної роботи Marrowfin потрібна встановлена CS2.
setup-file-kept-aside = Збережене раніше налаштування не вдалося прочитати, тому воно починається знову. Старий файл збережено як { $file }.
# The folder follows.
setup-cs2-found = CS2 знайдено в теці:
setup-cs2-several = Знайдено кілька встановлених копій CS2. Виберіть ту, з якої ви граєте.
setup-cs2-updating = Steam завантажує або оновлює CS2. Дочекайтеся завершення — ми перевіряємо кожні кілька секунд.
setup-cs2-none = CS2 не знайдено на цьому комп’ютері.
setup-cs2-no-steam = Steam не знайдено. Гра запускається через Steam, тому він потрібен.
setup-cs2-install = Встановити CS2 через Steam
setup-cs2-recheck = Перевірити знову
setup-cs2-pick = Вибрати теку…
setup-cs2-dialog-title = Виберіть теку Counter-Strike 2
setup-cs2-not-cs2 = Це не тека CS2. Виберіть теку «Counter-Strike Global Offensive» у своїй бібліотеці Steam.
setup-cs2-continue = Продовжити
setup-server-title = Сервер для гри
setup-server-lead = Тренування відбуваються на сервері CS2. Ми можемо налаштувати його на цьому комп’ютері, або ви можете використовувати власний.
setup-server-local = Автоматичне налаштування на цьому комп’ютері
setup-server-local-lead = Лаунчер завантажує доповнення й готує сервер на основі вашої встановленої CS2. Жодного файлу гри він не змінює.
setup-server-remote = Я розміщу сервер самостійно
setup-server-remote-lead = У вас є власний сервер CS2 з плагіном Marrowfin. Ви вказуєте його адресу, порт і пароль RCON.
setup-server-unavailable-layer = Сервер працює в шарі сумісності, де встановлено гру, а цей шар або CS2 у ньому не знайдено.
setup-server-unavailable-soon = Сервер на цьому комп’ютері поки що недоступний у цій системі.
setup-server-instructions = Як налаштувати власний сервер
setup-remote-host = Адреса
setup-remote-port = Порт
setup-remote-rcon = Пароль RCON
setup-remote-rcon-required = Введіть пароль RCON.
setup-remote-port-invalid = Введіть порт від 1 до 65535.
setup-remote-join = Пароль сервера (якщо є)
setup-remote-join-invalid = Пароль сервера не може містити пробіл, крапку з комою чи лапки.
setup-remote-network = RCON не шифрується. Використовуйте його лише у власній мережі.
setup-remote-public = Ця адреса поза вашою мережею. Пароль і токен буде надіслано без шифрування. Я розумію.
setup-remote-test = Перевірити з’єднання
setup-remote-ok = З’єднано. Плагін { $version }.
setup-remote-unprotected = Паролі збережено без захисту: служба Secret Service (в’язка ключів) недоступна. Файл може прочитати лише ваш користувач; запустіть в’язку ключів і збережіть ще раз, щоб захистити їх.
setup-finish = Завершити

## Game server states

server-preparing = Підготовка сервера…
server-prepare-download = Завантаження доповнень
server-prepare-verify = Перевірка файлів
server-prepare-folder = Підготовка теки сервера
server-starting = Сервер запускається…
server-ready = Сервер готовий
server-stopped = Сервер зупинено
server-stopping = Сервер зупиняється…
server-waiting-update = Очікуємо, поки Steam завершить оновлення CS2…
server-not-chosen = Сервер ще не вибрано

## Short labels of the server pill in the page header

pill-not-chosen = Немає сервера
pill-unavailable = Недоступно
pill-preparing = Підготовка
pill-failed = Помилка
pill-stopped = Зупинено
pill-starting = Запуск
pill-ready = Готово
pill-stopping = Зупинка
pill-waiting-update = Оновлення CS2
pill-remote-ok = З’єднано
pill-remote-problem = Проблема
pill-play-working = Запуск гри
pill-play-connect = Під’єднатися
pill-play-failed = Помилка запуску
pill-in-game = У грі
pill-game-running = Гра відкрита

## Game server card

server-unavailable = Сервер недоступний
server-failed = Не вдалося запустити сервер
server-remote-ok = Ваш сервер відповідає
server-remote-problem = З вашим сервером проблема
server-start = Запустити сервер
server-stop = Зупинити сервер
server-retry = Спробувати ще раз

## Game server failures, one per reason code

server-error-offline = Немає з’єднання з мережею. Не вдалося завантажити доповнення.
server-error-no-release = Доповнення для цієї системи ще недоступні.
server-error-signature = Завантажені файли не пройшли перевірку. Нічого не встановлено.
server-error-disk-full = Недостатньо місця на диску.
server-error-write-denied = Немає дозволу на запис до теки сервера.
server-error-no-links = На цьому диску не можна створити посилання, потрібні серверу.
server-error-file-missing = Файл сервера зник. Якщо його видаляє антивірус, додайте виняток і відновіть встановлення.
server-error-cs2-missing = CS2 більше немає в запам’ятованій теці.
server-error-cs2-updating = Steam оновлює CS2. Сервер запуститься після оновлення.
server-error-api-unreachable = Marrowfin недоступний.
server-error-steamclient-missing = Бракує steamclient.so від Steam (~/.steam/sdk64). Запустіть Steam один раз і спробуйте ще раз.
server-error-layer-no-drive = У пляшці CrossOver немає диска, що веде до теки сервера. У конфігурації Wine цієї пляшки в розділі «Диски» додайте диск для «/».
server-error-signed-out = Увійдіть, щоб запустити сервер.
server-error-upgrade-required = Цей лаунчер застарів. Оновіть його.
server-error-port-busy = Немає вільного порту для сервера.
# The last lines of the server's log follow.
server-error-exited = Сервер завершив роботу під час запуску. Останні рядки його журналу:
server-error-ended = Сервер завершив роботу ({ $how }). Останні рядки його журналу:
server-error-timeout = Сервер не відповів вчасно.
server-error-plugin-missing = На сервері немає плагіна Marrowfin.
server-error-answer-too-large = Відповідь сервера завелика, щоб її прочитати.
server-error-answer-endless = Відповідь сервера ніколи не закінчується.
server-error-download-slow = Завантаження доповнень було надто повільним і не завершилося. Перевірте з'єднання та спробуйте ще раз.
server-error-password-overridden = Сервер на цьому комп’ютері відхилив власний пароль RCON: файл у теці cfg гри (game/csgo/cfg) задає інший за допомогою rcon_password. Видаліть цей рядок і знову запустіть сервер.
server-error-newer-program = Сервером керує новіша версія лаунчера або редактора. Оновіть цей лаунчер, щоб користуватися цим сервером.
server-error-token-refused = Сервер не прийняв токен гравця.
server-error-play-no-session = Сервер не має дійсного токена гравця. Спробуйте ще раз.
server-error-play-denied = Сервер не дозволив вам це зіграти. Спробуйте ще раз.
server-error-target-not-found = Цей набір або арену не знайдено.
server-error-target-no-map = На сервері немає мапи цієї арени.
server-error-bad-address = Це не адреса й не ім’я хоста.
server-error-unreachable = Сервер не відповідає за цією адресою та портом.
server-error-refused-password = Сервер відхилив пароль RCON. Виправте його, перш ніж пробувати знову.
server-error-plugin-too-old = Плагін на сервері застарий для цього лаунчера. Оновіть його.
server-error-launcher-too-old = Плагін на сервері новіший за цей лаунчер. Оновіть лаунчер.

## Game and server page

game-title = Гра та сервер
game-cs2-folder = Тека CS2
game-server = Сервер
game-server-settings = Налаштування сервера
game-autostart = Запускати сервер разом із лаунчером
showcase-setting-title = Зображення арен
showcase-setting-hint = Лаунчер створює зображення арен і зедув на цьому комп’ютері та зберігає їх на наступний раз.
showcase-setting-on = Створювати зображення арен
showcase-setting-no-device = Цей комп’ютер не може створювати зображення арен: у нього немає відеокарти, з якою може працювати лаунчер (програмного рендерингу недостатньо). Арени показуються без них.
showcase-setting-off = Створення зображень вимкнено. Арени показуються без них.
showcase-setting-clear = Видалити збережені зображення
showcase-setting-size = Збережені зображення: { $size }
flash-showcase-cleared = Збережені зображення видалено.
flash-error-game-setting-not-saved = Не вдалося зберегти налаштування. Спробуйте ще раз.
flash-error-showcase-setting-not-saved = Не вдалося зберегти налаштування: воно діє лише до закриття лаунчера. Спробуйте ще раз.
flash-error-game-reset-not-saved = Не вдалося почати налаштування знову: зміну не збережено. Спробуйте ще раз.
flash-error-language-not-kept = Мову змінено, але її не вдалося зберегти для наступного запуску.
flash-error-data-folder-not-kept = До теки лаунчера неможливо записувати (диск заповнений або лише для читання): нічого з того, що ви зараз зміните, не збережеться після закриття лаунчера, і журнал не ведеться.
flash-error-state-folder-not-kept = До теки даних лаунчера неможливо записувати: ваш вхід, налаштування та вибрана мова не збережуться після закриття лаунчера.
flash-error-launcher-restarted = Лаунчер несподівано завершив роботу й був запущений знову.
launcher-cannot-start = Лаунчер не може запуститися.
game-repair = Відновити сервер
game-reset = Почати налаштування заново
game-reset-confirm = Ігровий сервер буде зупинено (якщо ви на ньому, гра втратить з’єднання), а папку CS2 і вибір сервера буде забуто.
game-reset-yes = Зупинити сервер і почати налаштування знову
game-server-home = Тека сервера:
game-setup-unfinished = Налаштування ще не завершено.

## Launching the game

play-starting = Запускаємо сервер і гру…
play-starting-game = Запуск гри…
play-connect-copy = Скопіюйте команду підключення та вставте її в консоль CS2.
game-launch = Запустити гру
game-launch-command = Показати команду підключення
game-join = Приєднатися до сервера
launch-already = Ви вже на сервері.
game-running = CS2 запущено.
launch-ask-title = Ви не на сервері
launch-ask-set = Запустіть гру, щоб зіграти цей набір. Він почнеться сам, щойно ви опинитеся на сервері.
launch-ask-arena = Запустіть гру, щоб зіграти цю арену. Вона почнеться сама, щойно ви опинитеся на сервері.
launch-ask-zeduva = Запустіть гру, щоб відпрацювати цю зедуву. Вона почнеться сама, щойно ви опинитеся на сервері.
launch-ask-command = Steam не може відкрити гру на цьому сервері звідси. Ви отримаєте команду, яку треба вставити в консоль CS2.
launch-ask-cancel = Не зараз
play-sent = Надіслано в гру. Почнеться за мить.
play-held = Почнеться, щойно ви опинитеся на сервері.
play-sending = Надсилаємо в гру…
