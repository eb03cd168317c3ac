## Offline, licences and updates

launcher-offline-title = Нет подключения
launcher-licences = Лицензии
launcher-licences-title = Лицензии открытого ПО
launcher-licences-intro = Лаунчер использует библиотеки с открытым исходным кодом, лицензии которых требуют показывать приведённые ниже уведомления.
launcher-licences-back = Назад на панель управления
launcher-licences-english = Тексты лицензий приведены в оригинале на английском языке.
launcher-licences-show = Показать текст лицензии
launcher-licences-use-window = Рисует окно лаунчера и его страницы.
launcher-licences-use-network = Отдаёт страницы внутри лаунчера и связывается с веб-сервисом по защищённым соединениям.
launcher-licences-use-text = Форматирует тексты, числа и даты и читает справочные статьи.
launcher-licences-use-logs = Записывает журналы лаунчера.
launcher-licences-use-secrets = Защищает ваш вход и проверяет подписи обновлений.
launcher-licences-use-archives = Упаковывает и распаковывает журналы, файлы игры и загрузки.
launcher-licences-use-pictures = Читает и записывает изображения.
launcher-licences-use-render = Рисует превью карт на видеокарте.
launcher-licences-use-editor = Рисует окно редактора арен.
launcher-licences-use-fonts = Шрифты страниц.
launcher-licences-use-styles = Таблица стилей страниц.
launcher-offline = Marrowfin сейчас недоступен. Проверьте подключение к интернету и попробуйте ещё раз.
launcher-offline-local = На этом компьютере ничто не отвечает по адресу, где лаунчер ищет службу Marrowfin: программа, которая её предоставляет, не запущена. Запустите её снова и попробуйте ещё раз.
launcher-offline-local-title = Служба Marrowfin не запущена
launcher-offline-no-answer = Ваше подключение работает, но Marrowfin сейчас не отвечает. Попробуйте ещё раз чуть позже.
launcher-offline-no-answer-title = Marrowfin не отвечает
launcher-retry = Повторить
launcher-offline-dashboard = Открыть панель управления
launcher-update-required-title = Требуется обновление
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Эта версия лаунчера больше не поддерживается. Чтобы продолжить, обновитесь до версии { $min } или новее.
launcher-update-required-plain = Эта версия лаунчера больше не поддерживается. Обновите его, чтобы продолжить.
launcher-update-now = Обновить сейчас
launcher-update-available = Доступно обновление ({ $version }).
launcher-update-downloading = Загрузка обновления…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = Загружено: { $size }
launcher-update-installing = Установка обновления…
launcher-update-failed = Не удалось установить обновление. Попробуйте ещё раз.
launcher-update-failed-download = Не удалось скачать обновление до версии { $version }. Проверьте подключение к интернету и свободное место на диске, затем попробуйте ещё раз.
launcher-update-failed-signature = Обновление до версии { $version } скачано, но не прошло проверку подписи, поэтому ничего не установлено. Попробуйте ещё раз; если снова не получится, установите новую версию с сайта Marrowfin.
launcher-update-failed-start = Обновление до версии { $version } скачано и проверено, но его установщик не удалось запустить. Попробуйте ещё раз; если снова не получится, установите новую версию с сайта Marrowfin.
launcher-update-retry = Попробовать ещё раз
launcher-update-off = В сборках для разработки обновления отключены.
launcher-update-cancel = Отменить
launcher-update-cancelled = Обновление отменено.
launcher-update-running = Обновление уже устанавливается. Marrowfin запустится снова, когда оно завершится.
launcher-download = Скачать лаунчер

## Signing in through Steam

launcher-steam-creates-account = Ещё нет аккаунта? При входе через Steam он будет создан автоматически.
launcher-steam-waiting-title = Завершите вход в браузере
launcher-steam-waiting = Мы открыли страницу входа Steam в вашем браузере. После входа вы автоматически вернётесь сюда.
launcher-steam-reopen = Открыть снова
launcher-steam-cancel = Отмена
launcher-steam-open-by-hand = Откройте этот адрес в браузере, чтобы войти через Steam. После входа вы автоматически вернётесь сюда.
launcher-steam-open-by-hand-paste = Откройте этот адрес в браузере, чтобы войти через Steam. Ваш рабочий стол сам не вернёт вход в Marrowfin: когда вы войдёте там, скопируйте адрес ссылки обратно в Marrowfin (он начинается с tolvo://) и вставьте его сюда.
launcher-steam-copy = Скопировать адрес
launcher-steam-link-lost = Мы открыли страницу входа Steam в вашем браузере, но ваш рабочий стол сам не вернёт вход в Marrowfin. Когда вы войдёте там, скопируйте адрес ссылки обратно в Marrowfin (он начинается с tolvo://) и вставьте его сюда.
launcher-steam-link-label = Ссылка из браузера
launcher-steam-link-finish = Завершить вход
launcher-steam-link-unread = Это не ссылка для входа из браузера. Скопируйте адрес его ссылки обратно в Marrowfin, который начинается с tolvo://auth.
launcher-steam-expired = Вход занял слишком много времени, и срок его действия истёк. Войдите снова.
launcher-steam-link-used = Вы уже вошли: эта ссылка для входа уже использована, поэтому больше ничего не сделано.
launcher-link-unread = Marrowfin открыли по ссылке, которую он не понимает, поэтому он ничего с ней не сделал.
launcher-browser-failed = Не удалось открыть системный браузер.
launcher-creator-continue-in-browser = Завершите подключение аккаунта в браузере. После подтверждения вы автоматически вернётесь сюда.
launcher-vault-unavailable = Вы вошли в аккаунт, но данные входа не удалось сохранить на этом компьютере. В следующий раз придётся войти снова.
launcher-sign-in-too-long = Не удалось завершить вход: Marrowfin прислал данные входа длиннее, чем этот лаунчер может сохранить. Войдите снова.

## Window title bar

launcher-window-minimize = Свернуть
launcher-window-maximize = Развернуть
launcher-window-restore = Восстановить
launcher-window-close = Закрыть

## Arena editor

launcher-editor-open = Редактор
launcher-editor-open-title = Открыть редактор арен Marrowfin
launcher-editor-edit-arena = Изменить в редакторе
launcher-editor-edit-arena-title = Открыть эту арену в редакторе арен
launcher-editor-missing = Редактор арен не установлен на этом компьютере.
launcher-editor-failed = Не удалось запустить редактор арен.
launcher-editor-installing = Загружаем редактор арен. Он запустится сам, когда будет готов.
launcher-editor-install-failed = Не удалось загрузить редактор арен. Проверьте подключение к интернету и попробуйте ещё раз.
launcher-editor-ended = Редактор арен закрылся сразу после запуска.

## First setup

setup-title = Настройка
setup-step = Настройка · { $step } / 2
setup-later = Позже
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Назад
setup-cs2-title = Поиск Counter-Strike 2
setup-cs2-lead = Для правильной работы Marrowfin нужна установленная CS2.
setup-file-kept-aside = Сохранённую ранее настройку не удалось прочитать, поэтому она начинается заново. Старый файл сохранён как { $file }.
# The folder follows.
setup-cs2-found = CS2 найдена в папке:
setup-cs2-several = Найдено несколько установок CS2. Выберите ту, из которой вы играете.
setup-cs2-updating = Steam загружает или обновляет CS2. Дождитесь завершения — мы проверяем каждые несколько секунд.
setup-cs2-none = CS2 не найдена на этом компьютере.
setup-cs2-no-steam = Steam не найден. Игра запускается через Steam, поэтому он необходим.
setup-cs2-install = Установить CS2 через Steam
setup-cs2-recheck = Проверить снова
setup-cs2-pick = Выбрать папку…
setup-cs2-dialog-title = Выберите папку Counter-Strike 2
setup-cs2-not-cs2 = Это не папка CS2. Выберите папку «Counter-Strike Global Offensive» в своей библиотеке Steam.
setup-cs2-continue = Продолжить
setup-server-title = Сервер для игры
setup-server-lead = Тренировки проходят на сервере CS2. Мы можем настроить его на этом компьютере, или вы можете использовать свой.
setup-server-local = Автоматическая настройка на этом компьютере
setup-server-local-lead = Лаунчер загрузит дополнения и подготовит сервер на основе установленной CS2. Файлы игры при этом не изменяются.
setup-server-remote = Я размещу сервер сам
setup-server-remote-lead = У вас есть свой сервер CS2 с плагином Marrowfin. Вы указываете его адрес, порт и пароль RCON.
setup-server-unavailable-layer = Сервер работает в слое совместимости, в котором установлена игра, но этот слой или CS2 в нём не найдены.
setup-server-unavailable-soon = Сервер на этом компьютере пока недоступен для этой системы.
setup-server-instructions = Как настроить собственный сервер
setup-remote-host = Адрес
setup-remote-port = Порт
setup-remote-rcon = Пароль RCON
setup-remote-rcon-required = Введите пароль RCON.
setup-remote-port-invalid = Введите порт от 1 до 65535.
setup-remote-join = Пароль сервера (если есть)
setup-remote-join-invalid = Пароль сервера не может содержать пробел, точку с запятой или кавычку.
setup-remote-network = RCON не шифруется. Используйте его только в своей сети.
setup-remote-public = Этот адрес находится за пределами вашей сети. Пароль и токен будут отправлены без шифрования. Я понимаю.
setup-remote-test = Проверить подключение
setup-remote-ok = Подключено. Плагин { $version }.
setup-remote-unprotected = Пароли сохранены без защиты: служба Secret Service (связка ключей) недоступна. Файл может прочитать только ваш пользователь; запустите связку ключей и сохраните ещё раз, чтобы защитить их.
setup-finish = Готово

## Game server states

server-preparing = Подготовка сервера…
server-prepare-download = Загрузка дополнений
server-prepare-verify = Проверка файлов
server-prepare-folder = Подготовка папки сервера
server-starting = Сервер запускается…
server-ready = Сервер готов
server-stopped = Сервер остановлен
server-stopping = Сервер останавливается…
server-waiting-update = Ждём, пока Steam закончит обновлять CS2…
server-not-chosen = Сервер ещё не выбран

## Short labels of the server pill in the page header

pill-not-chosen = Нет сервера
pill-unavailable = Недоступен
pill-preparing = Подготовка
pill-failed = Ошибка
pill-stopped = Остановлен
pill-starting = Запускается
pill-ready = Готов
pill-stopping = Останавливается
pill-waiting-update = Обновление CS2
pill-remote-ok = Подключён
pill-remote-problem = Проблема
pill-play-working = Запуск игры
pill-play-connect = Подключиться
pill-play-failed = Ошибка запуска
pill-in-game = В игре
pill-game-running = Игра запущена

## Game server card

server-unavailable = Сервер недоступен
server-failed = Не удалось запустить сервер
server-remote-ok = Ваш сервер отвечает
server-remote-problem = С вашим сервером проблема
server-start = Запустить сервер
server-stop = Остановить сервер
server-retry = Повторить

## Game server failures, one per reason code

server-error-offline = Нет подключения к сети. Не удалось загрузить дополнения.
server-error-no-release = Дополнения для этой системы пока недоступны.
server-error-signature = Загруженные файлы не прошли проверку. Ничего не установлено.
server-error-disk-full = Недостаточно места на диске.
server-error-write-denied = Нет доступа на запись в папку сервера.
server-error-no-links = На этом диске нельзя создать ссылки, нужные серверу.
server-error-file-missing = Файл сервера пропал. Если его удаляет антивирус, добавьте исключение и восстановите установку.
server-error-cs2-missing = CS2 больше нет в запомненной папке.
server-error-cs2-updating = Steam обновляет CS2. Сервер запустится после обновления.
server-error-api-unreachable = Marrowfin недоступен.
server-error-steamclient-missing = Нет файла steamclient.so от Steam (~/.steam/sdk64). Запустите Steam один раз и попробуйте снова.
server-error-layer-no-drive = В бутылке CrossOver нет диска, ведущего к папке сервера. В настройках Wine этой бутылки на вкладке «Диски» добавьте диск для «/».
server-error-signed-out = Войдите, чтобы запустить сервер.
server-error-upgrade-required = Этот лаунчер устарел. Обновите его.
server-error-port-busy = Нет свободного порта для сервера.
# The last lines of the server's log follow.
server-error-exited = Сервер завершил работу во время запуска. Последние строки его журнала:
server-error-ended = Сервер завершил работу ({ $how }). Последние строки его журнала:
server-error-timeout = Сервер не ответил вовремя.
server-error-plugin-missing = На сервере нет плагина Marrowfin.
server-error-answer-too-large = Ответ сервера слишком велик, чтобы его прочитать.
server-error-answer-endless = Ответ сервера никогда не заканчивается.
server-error-download-slow = Загрузка дополнений шла слишком медленно и не завершилась. Проверьте подключение и попробуйте снова.
server-error-password-overridden = Сервер на этом компьютере отклонил собственный пароль RCON: файл в папке cfg игры (game/csgo/cfg) задаёт другой пароль через rcon_password. Удалите эту строку и снова запустите сервер.
server-error-newer-program = Сервером управляет более новая версия лаунчера или редактора. Обновите этот лаунчер, чтобы пользоваться этим сервером.
server-error-token-refused = Сервер не принял токен игрока.
server-error-play-no-session = У сервера нет действительного токена игрока. Попробуйте ещё раз.
server-error-play-denied = Сервер не разрешил вам это запустить. Попробуйте ещё раз.
server-error-target-not-found = Этот набор или арена не найдены.
server-error-target-no-map = На сервере нет карты этой арены.
server-error-bad-address = Это не адрес и не имя хоста.
server-error-unreachable = Сервер не отвечает по этому адресу и порту.
server-error-refused-password = Сервер отклонил пароль RCON. Исправьте его, прежде чем пробовать снова.
server-error-plugin-too-old = Плагин на сервере слишком старый для этого лаунчера. Обновите его.
server-error-launcher-too-old = Плагин на сервере новее этого лаунчера. Обновите лаунчер.

## Game and server page

game-title = Игра и сервер
game-cs2-folder = Папка CS2
game-server = Сервер
game-server-settings = Настройки сервера
game-autostart = Запускать сервер вместе с лаунчером
showcase-setting-title = Изображения арен
showcase-setting-hint = Лаунчер отрисовывает изображения арен и зедув на этом компьютере и сохраняет их на будущее.
showcase-setting-on = Отрисовывать изображения арен
showcase-setting-no-device = Этот компьютер не может рисовать изображения арен: у него нет видеокарты, с которой может работать лаунчер (программной отрисовки недостаточно). Арены показываются без них.
showcase-setting-off = Отрисовка изображений отключена. Арены показываются без них.
showcase-setting-clear = Удалить сохранённые изображения
showcase-setting-size = Сохранённые изображения: { $size }
flash-showcase-cleared = Сохранённые изображения удалены.
flash-error-game-setting-not-saved = Не удалось сохранить настройку. Попробуйте ещё раз.
flash-error-showcase-setting-not-saved = Не удалось сохранить настройку: она действует только до закрытия лаунчера. Попробуйте ещё раз.
flash-error-game-reset-not-saved = Не удалось начать настройку заново: изменение не сохранилось. Попробуйте ещё раз.
flash-error-language-not-kept = Язык изменён, но его не удалось сохранить для следующего запуска.
flash-error-data-folder-not-kept = В папку лаунчера нельзя записывать (диск заполнен или доступен только для чтения): ничего из того, что вы сейчас измените, не сохранится после закрытия лаунчера, и журнал не ведётся.
flash-error-state-folder-not-kept = В папку данных лаунчера нельзя записывать: ваш вход, настройка и выбранный язык не сохранятся после закрытия лаунчера.
flash-error-launcher-restarted = Лаунчер неожиданно завершил работу и был запущен снова.
launcher-cannot-start = Лаунчер не может запуститься.
game-repair = Восстановить сервер
game-reset = Начать настройку заново
game-reset-confirm = Игровой сервер будет остановлен (если вы на нём, игра потеряет соединение), а папка CS2 и выбор сервера будут забыты.
game-reset-yes = Остановить сервер и начать настройку заново
game-server-home = Папка сервера:
game-setup-unfinished = Настройка ещё не завершена.

## Launching the game

play-starting = Запускаем сервер и игру…
play-starting-game = Запуск игры…
play-connect-copy = Скопируйте команду подключения и вставьте её в консоль CS2.
game-launch = Запустить игру
game-launch-command = Показать команду подключения
game-join = Подключиться к серверу
launch-already = Вы уже на сервере.
game-running = CS2 запущена.
launch-ask-title = Вы не на сервере
launch-ask-set = Запустите игру, чтобы сыграть этот набор. Он запустится сам, как только вы окажетесь на сервере.
launch-ask-arena = Запустите игру, чтобы сыграть эту арену. Она запустится сама, как только вы окажетесь на сервере.
launch-ask-zeduva = Запустите игру, чтобы отработать эту зедуву. Она запустится сама, как только вы окажетесь на сервере.
launch-ask-command = Отсюда Steam не может открыть игру на этом сервере. Вы получите команду, которую нужно вставить в консоль CS2.
launch-ask-cancel = Не сейчас
play-sent = Отправлено в игру. Сейчас начнётся.
play-held = Начнётся, как только вы окажетесь на сервере.
play-sending = Отправка в игру…
