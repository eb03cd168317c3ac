## Match list

matches-lead = Ваши матчи с демо: прочитаны на этом компьютере и готовы к просмотру.
matches-open = Открыть демо
matches-scan = Проверить папки
matches-drop-hint = Файлы демо можно также перетащить в окно лаунчера.
matches-progress-reading = Чтение { $name } ({ $number } из { $total })…
matches-progress-copying = Копирование { $name } ({ $number } из { $total })…
matches-progress-queued = { $count ->
    [one] { $count } демо ожидает чтения
    [few] { $count } демо ожидают чтения
   *[many] { $count } демо ожидают чтения
    [other] { $count } демо ожидают чтения
}
matches-progress-picking = Выберите демо в открывшемся окне…
matches-progress-opening-file = Чтение библиотеки…
matches-progress-opening = Чтение библиотеки… { $read } из { $total }
matches-opening-not-yet = Доступно, когда чтение библиотеки закончится.
matches-filter-source = Источник
matches-filter-map = Карта
matches-source-all = Все
matches-source-other = Другие
matches-map-all = Все карты
matches-list-title = Список матчей
matches-count = { $count ->
    [one] { $count } матч
    [few] { $count } матча
   *[many] { $count } матчей
    [other] { $count } матча
}
matches-count-ready = { $count ->
    [one] { $count } готов к просмотру
    [few] { $count } готовы к просмотру
   *[many] { $count } готовы к просмотру
    [other] { $count } готовы к просмотру
}
matches-checked-now = проверено только что
matches-checked-minutes = { $count ->
    [one] проверено { $count } минуту назад
    [few] проверено { $count } минуты назад
   *[many] проверено { $count } минут назад
    [other] проверено { $count } минуты назад
}
matches-checked-hours = { $count ->
    [one] проверено { $count } час назад
    [few] проверено { $count } часа назад
   *[many] проверено { $count } часов назад
    [other] проверено { $count } часа назад
}
matches-col-result = Результат
matches-col-state = Состояние
matches-empty-filtered = Нет матчей, подходящих под эти фильтры.
# An unknown map, or a result that is not known.
matches-unknown = Неизвестно
matches-result-won = Победа
matches-result-lost = Поражение
matches-result-draw = Ничья
# Title of the score of a match the player was not in.
matches-result-teams = Счёт по командам
matches-replay = Повтор

## States of a match in the list

matches-state-queued = В очереди
matches-state-reading = Чтение
matches-state-copying = Копирование
matches-state-ready = Готово
matches-state-not-yours = Не ваш матч
matches-state-gone = Демо пропало
matches-state-failed = Не удалось прочитать
matches-note-queued = Демо скоро будет прочитано.
matches-note-reading = Демо читается. Это займёт немного времени.
matches-note-damaged = Сохранённая лаунчером копия этого матча была повреждена; матч заново читается из его демо.
matches-note-not-yours = Вы не играли в этом матче, поэтому счёт показан по командам.
matches-note-not-yours-reported = Сервис указывает вас в этом матче, но его демо — нет: карта и счёт здесь взяты из демо.
matches-note-other-match = Сервис указывает для этого матча другую карту или другой счёт: карта и счёт здесь взяты из демо.
matches-note-gone = Файл демо перемещён или удалён. Откройте его снова, чтобы посмотреть повтор матча.
matches-rounds = { $count ->
    [one] { $count } раунд
    [few] { $count } раунда
   *[many] { $count } раундов
    [other] { $count } раунда
}
matches-kda-kills = { $count ->
    [one] { $count } убийство
    [few] { $count } убийства
   *[many] { $count } убийств
    [other] { $count } убийства
}
matches-kda-deaths = { $count ->
    [one] { $count } смерть
    [few] { $count } смерти
   *[many] { $count } смертей
    [other] { $count } смерти
}
matches-kda-assists = { $count ->
    [one] { $count } ассист
    [few] { $count } ассиста
   *[many] { $count } ассистов
    [other] { $count } ассиста
}
matches-demo-kept = копия демо сохранена ({ $size })
matches-demo-in-place = демо прочитано из исходной папки
matches-failed-unreadable = Создано более новой версией игры или повреждено. Обновите лаунчер: демо сохранено и будет прочитано снова после обновления.
matches-failed-unknown-build = Игра обновилась, и лаунчер ещё не знает эту версию демо. Обновите лаунчер: демо сохранено и будет прочитано снова после обновления.
matches-failed-truncated = Файл демо обрезан: загрузка или копирование ещё не завершены либо прервались на полпути. Лаунчер прочитает его снова, когда файл изменится.
matches-failed-not-a-demo = Этот файл не является демо.
matches-failed-csgo = Демо из CS:GO. Воспроизводятся только демо CS2.
matches-failed-no-rounds = В демо нет сыгранных раундов: только разминка или режим без раундов, например deathmatch.
matches-failed-no-players = В этом демо никто не играет: ни один игрок не был жив ни за одну из сторон.
matches-failed-io = Не удалось прочитать файл демо. Откройте его снова.
matches-failed-damaged = Сохранённая копия этого матча повреждена, а его демо больше нет. Добавь демо снова, чтобы прочитать его заново.
matches-failed-not-written = Матч прочитан, но сохранить его не удалось: возможно, диск заполнен. Освободи место и открой демо снова.
matches-failed-no-memory = Не удалось прочитать матч: компьютеру не хватило памяти. Он будет прочитан снова при следующей проверке папок.
matches-forget = Убрать из списка
matches-forget-note = Матч, заметки к нему и копия демо в лаунчере будут удалены. Ваш собственный файл демо останется на месте.
matches-forget-confirm = Убрать
matches-state-no-demo = Демо ещё нет
matches-note-no-demo-faceit = Скачайте демо в комнате матча. Лаунчер сам заберёт его из папки «Загрузки».
matches-note-no-demo-faceit-drop = Скачайте демо в комнате матча, а затем перетащите его сюда или откройте.
matches-note-no-demo-valve = Скачайте демо в CS2, и лаунчер прочитает его оттуда.
matches-found-on = Найден { $date }
matches-room = Комната матча

## Getting a Valve demo in the game

matches-get = Получить демо
matches-get-region = Как получить демо
matches-get-game = В игре
matches-get-step-watch = Просмотр
matches-get-step-yours = Ваши матчи
matches-get-step-download = Скачать
matches-get-game-note = CS2 сохраняет демо в свою папку, где его находит лаунчер.
matches-get-console = Или в консоли
matches-get-console-note = Вставьте эту команду в консоль CS2, чтобы скачать демо.
matches-copy = Копировать
matches-copied = Скопировано
matches-copy-failed = Не удалось скопировать. Выделите текст и скопируйте его вручную.
matches-reported-unknown = Сейчас не удалось загрузить ваши матчи из tolvo. Показаны только демо на этом компьютере.
matches-reported-newest = Показаны только ваши последние матчи.

## Sizes and storage

matches-size-mb = { $count } МБ
matches-size-gb = { $whole },{ $tenth } ГБ
matches-size-gb-whole = { $whole } ГБ
matches-storage = Хранилище
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Копии демо занимают
matches-storage-of = из
matches-storage-unlimited = без ограничений
matches-storage-change = Изменить
matches-settings-budget = Место для демо (ГБ)
matches-settings-budget-note = Когда копии займут больше, первыми удаляются самые старые. Прочитанные матчи остаются, и их по-прежнему можно посмотреть. 0 — без ограничений.
matches-settings-downloads = Автоматически забирать демо FACEIT из папки «Загрузки»
matches-settings-save = Сохранить

## Empty library

matches-empty-eyebrow = // ваши матчи
matches-empty-title = Добавьте свой первый матч
matches-way-valve-title = История матчей Valve
matches-way-valve = Подключите историю матчей Valve, и ваши матчи из матчмейкинга будут сами появляться здесь.
matches-way-valve-where = Перейти к связанным аккаунтам
matches-way-faceit-title = FACEIT
matches-way-faceit = Подключите FACEIT, скачивайте демо в комнате матча, и лаунчер прочитает их за вас.
matches-way-faceit-manage = Управление подключениями
matches-way-file-title = Файл демо
matches-way-file = Откройте файл демо со своего компьютера.
matches-drop-title = Перетащите файлы демо сюда
matches-drop-also = Уже лежат в папке?
matches-dialog-title = Открыть демо
matches-dialog-filter = Демо CS2

## Flash messages of the match list

flash-matches-scanned = Папки проверены. Новые демо читаются.
flash-matches-scanned-none = Папки проверены. Новых демо нет.
flash-matches-scanned-read-again = Папки проверены. Матчи, которые раньше не удалось сохранить или прочитать, читаются снова.
flash-error-matches-folder-not-answering = Папки проверены, но эта папка не отвечает и была пропущена: { $folder }. Остальные папки проверены.
flash-error-matches-cs2-gone = Папки CS2 больше нет, поэтому проверить демо в ней не удалось. Выберите папку CS2 заново в настройке.
flash-matches-scanned-settling = { $count ->
    [one] Папки проверены. { $count } демо ещё записывается и будет прочитано, когда запись закончится.
    [few] Папки проверены. { $count } демо ещё записываются и будут прочитаны, когда запись закончится.
   *[many] Папки проверены. { $count } демо ещё записываются и будут прочитаны, когда запись закончится.
    [other] Папки проверены. { $count } демо ещё записываются и будут прочитаны, когда запись закончится.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Папки проверены. Новые демо читаются; ещё { $count } демо записывается и будет прочитано, когда запись закончится.
    [few] Папки проверены. Новые демо читаются; ещё { $count } демо записываются и будут прочитаны, когда запись закончится.
   *[many] Папки проверены. Новые демо читаются; ещё { $count } демо записываются и будут прочитаны, когда запись закончится.
    [other] Папки проверены. Новые демо читаются; ещё { $count } демо записываются и будут прочитаны, когда запись закончится.
}
flash-matches-settings-saved = Настройки сохранены.
flash-error-matches-settings = Место для демо задаётся целым числом гигабайт, 0 — без ограничений.
flash-error-matches-settings-not-saved = Не удалось сохранить настройки: они действуют только до закрытия лаунчера. Попробуйте ещё раз.
flash-error-matches-opening = Библиотека ещё читается, поэтому ничего не изменено. Попробуйте ещё раз, когда чтение закончится.
flash-matches-forgotten = Матч убран из списка.
flash-error-matches-forget-not-saved = Не удалось окончательно убрать матч: он может вернуться при следующем запуске лаунчера. Попробуйте ещё раз.
flash-error-matches-not-a-demo = Некоторые файлы не являются демо (.dem, .dem.zst, .dem.gz, .dem.bz2) и были пропущены.
flash-error-matches-library-full = В библиотеке { $count } матчей — больше она вместить не может, поэтому демо пропущены. Уберите матчи из списка, чтобы освободить место.
flash-matches-already-held = { $count ->
    [one] Это демо уже есть в библиотеке.
    [few] { $count } из выбранных демо уже есть в библиотеке.
   *[many] { $count } из выбранных демо уже есть в библиотеке.
    [other] { $count } из выбранных демо уже есть в библиотеке.
}

## Map overlays

overlays-title = Наложения на карту
overlays-lead = Где вы погибали, где совершали убийства и куда падали ваши гранаты — по всем вашим матчам на карте.
overlays-side = Сторона
overlays-side-both = Обе
overlays-layers = Слои
overlays-deaths = Смерти
overlays-kills = Убийства
overlays-canvas = Карта с отметками ваших матчей
overlays-loading = Загрузка…
overlays-load-failed = Не удалось загрузить наложение. Обновите страницу.
overlays-none = На этой карте пока нечего показать.
overlays-no-radar = Для этой карты нет изображения радара. Отметки нарисованы на простом фоне.
overlays-hint = Нажмите на отметку, чтобы открыть повтор с этого момента.
overlays-empty-title = Пока нет матчей для показа
overlays-empty = Наложения строятся по прочитанным демо. Сначала откройте несколько демо.
overlays-skipped = { $count ->
    [one] Пропущен { $count } матч, в котором вы не играете.
    [few] Пропущено { $count } матча, в которых вы не играете.
   *[many] Пропущено { $count } матчей, в которых вы не играете.
    [other] Пропущено { $count } матча, в которых вы не играете.
}
overlays-left-out = { $count ->
    [one] Показаны последние 200 матчей; { $count } более старый матч не учтён.
    [few] Показаны последние 200 матчей; { $count } более старых матча не учтены.
   *[many] Показаны последние 200 матчей; { $count } более старых матчей не учтены.
    [other] Показаны последние 200 матчей; { $count } более старого матча не учтены.
}
# $n is the round number.
overlays-mark-deaths = Здесь вы погибли · раунд { $n }
# $n is the round number.
overlays-mark-kills = Ваше убийство · раунд { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · раунд { $n }
overlays-kills-title = Где стояли убитые вами игроки
overlays-kind-smoke = Дымовые гранаты
overlays-kind-flash = Светошумовые гранаты
overlays-kind-he = Осколочные гранаты
overlays-kind-fire = Молотовы
overlays-kind-decoy = Ложные гранаты

## Downloading Valve demos

matches-download = Скачать демо
matches-download-again = Скачать снова
matches-download-resume = Продолжить загрузку
matches-download-cancel = Отменить загрузку
matches-state-resolving = Поиск демо…
matches-state-waiting-host = Ожидание ответа сервера записей Valve…
matches-state-downloading = Загрузка: { $percent }{ "\u00A0" }%
matches-state-downloading-size = Загрузка: { $size }
matches-state-checking = Проверка демо…
matches-state-download-stopped = Загрузка остановлена
matches-state-download-damaged = Загрузка повреждена
matches-state-source-gone = Демо больше недоступно
matches-said-downloaded = Демо загружено: { $map }, { $when }
matches-said-download-failed = Не удалось загрузить демо: { $map }, { $when }. { $reason }
matches-note-download-kept = Сохранено { $received } из { $total }. Продолжите загрузку, чтобы завершить её.
matches-note-resolving-long = Поиск демо занимает больше времени, чем обычно. Попробуйте ещё раз.
matches-note-valve-keeps = Valve хранит демо лишь ограниченное время. Скачайте его, пока оно доступно.
matches-note-valve-keeps-until = Valve хранит это демо до { $date }. Скачайте его до этого срока.
matches-note-source-gone-valve = Valve больше не хранит это демо. Если у вас есть файл, откройте его сами.
matches-note-download-quota = Вы исчерпали лимит загрузки демо. Попробуйте позже.
matches-note-download-busy = Сервис загрузки занят. Попробуйте через несколько минут.
matches-note-download-unavailable = Это демо сейчас нельзя скачать.
matches-note-download-stopped-connection = Не удалось подключиться к серверу демо. Проверьте подключение к интернету и попробуйте снова.
matches-note-download-stopped-too-large = Демо больше, чем загружает лаунчер.
matches-note-download-stopped-disk = Не удалось сохранить демо на этом компьютере. Проверьте свободное место в папке демо.
