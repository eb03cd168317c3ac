## List filters

filters-label = Фильтры списка
filters-search = Поиск
filters-map = Карта
filters-map-all = Все карты
filters-category = Категория
filters-unavailable = Фильтры пока недоступны: сервер их не прислал.
filters-more = Больше фильтров
filters-tag = Теги
filters-sort = Сортировка
filters-sort-recommended = Рекомендуемые
filters-sort-popular = Чаще всего сохраняют
filters-sort-newest = Новые
filters-sort-name = По названию
filters-apply = Применить
filters-clear = Сбросить фильтры
play-soon = Запуск из лаунчера скоро появится.
play-failed = Не удалось запустить игру. Попробуйте ещё раз.
play-needs-server = Сначала выберите сервер для тренировки.

## Set lists

sets-count = { $count ->
    [one] { $count } набор
    [few] { $count } набора
   *[many] { $count } наборов
    [other] { $count } набора
}
sets-empty = Здесь пока нет наборов.
sets-empty-filtered = Ни один набор не подходит под эти фильтры.
sets-page = Страница { $page } из { $pages }
sets-prev = Назад
sets-next = Вперёд
sets-pager = Страницы списка
community-build = Соберите свой набор
community-tab-sets = Наборы
community-tab-arenas = Арены
community-tab-zeduvas = Зедувы

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } арена
    [few] { $count } арены
   *[many] { $count } арен
    [other] { $count } арены
}
set-saves = { $count ->
    [one] { $count } сохранение
    [few] { $count } сохранения
   *[many] { $count } сохранений
    [other] { $count } сохранения
}
set-by = Автор: { $name }
set-added-by = добавлено игроком { $name }
set-official = Официальный
set-yours = Ваш набор
arena-yours = Ваша арена
set-edit = Изменить
set-private = Личный
set-published = Опубликован
set-changes-required = Требует изменений
set-play = Играть
set-save = Сохранить
set-saved = Сохранён
set-unsave = Убрать из сохранённых
set-copy = Создать копию
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (копия)
set-copy-to-team = Скопировать в библиотеку команды
arena-copy-to-team = Скопировать в библиотеку команды
arena-copy-to-mine = Скопировать в мои арены
set-empty-tile = Пустой набор
set-how-title = Как проходит набор
set-order-random = Арены идут в случайном порядке.
set-order-fixed = Арены идут в порядке списка.
set-repeat = { $count ->
    [one] Каждую арену нужно пройти { $count } раз.
    [few] Каждую арену нужно пройти { $count } раза.
   *[many] Каждую арену нужно пройти { $count } раз.
    [other] Каждую арену нужно пройти { $count } раза.
}
set-endless = Бесконечный режим: после последней арены набор начинается заново.
set-skip = { $count ->
    [one] Арена пропускается после { $count } неудачной попытки.
    [few] Арена пропускается после { $count } неудачных попыток.
   *[many] Арена пропускается после { $count } неудачных попыток.
    [other] Арена пропускается после { $count } неудачной попытки.
}
set-arenas-title = Арены
set-arenas-none = В этом наборе пока нет арен.
set-arenas-missing = { $count ->
    [one] { $count } арена из этого набора больше недоступна.
    [few] { $count } арены из этого набора больше недоступны.
   *[many] { $count } арен из этого набора больше недоступны.
    [other] { $count } арены из этого набора больше недоступны.
}
set-arena-cleared = Пройдена
set-arena-not-cleared = Не пройдена
set-arena-not-played = Не сыграна
set-arena-play = Играть
set-arena-add = Добавить в набор
set-arena-add-new = Новый набор
set-flash-saved = Набор сохранён. Вы найдёте его среди своих наборов.
set-flash-unsaved = Набор убран из сохранённых.
set-flash-copied = Копия готова. Она останется личной, пока вы её не опубликуете.
set-flash-created = Создан новый набор с этой ареной.
set-flash-arena-added = Арена добавлена в набор.
set-flash-arena-already = Эта арена уже есть в этом наборе.

## Search

search-title = Поиск
search-label = Поиск по каталогу
search-placeholder = Искать наборы, арены и зедувы
search-clear = Очистить поиск
search-submit = Найти
search-ask = Введите, что вы ищете: набор, арену или зедуву.
search-heading = Результаты по запросу «{ $q }»
search-none = По запросу «{ $q }» ничего не найдено.
search-group-sets = Наборы
search-group-arenas = Арены
search-group-zeduvas = Зедувы
search-show-all = Показать все
search-all-results = Все результаты
search-group-failed = Не удалось загрузить эту часть результатов.

## Zeduvas

zeduvas-practise = Отработать
zeduvas-arena = Арена: { $name }
zeduvas-count = { $count ->
    [one] { $count } зедува
    [few] { $count } зедувы
   *[many] { $count } зедув
    [other] { $count } зедувы
}
zeduvas-empty = Здесь пока нет зедув.
zeduvas-empty-filtered = Ни одна зедува не подходит под эти фильтры.
zeduvas-grenade = Граната
zeduvas-grenade-all = Все гранаты
zeduvas-throw = Бросок
zeduvas-throw-all = Все броски
zeduvas-from = Источник
zeduvas-from-published = Официальные и от сообщества
zeduvas-from-official = Официальные
zeduvas-from-community = Сообщество
zeduvas-from-mine = Мои
zeduvas-from-team = Команда
zeduvas-map-view = Броски на карте
zeduvas-map-hint = Кольцо — место, откуда бросать, точка — место, куда падает граната. Нажмите на бросок, чтобы выделить его в списке.
zeduvas-level-upper = Верхний
zeduvas-level-lower = Нижний

## My sets

my-sets-built = Созданные вами наборы
my-sets-saved = Сохранённые наборы
my-sets-built-empty = Вы ещё не создали ни одного набора. Создайте первый выше.
my-sets-saved-empty = Вы ещё не сохранили ни одного набора. Сохраняйте наборы из каталога, чтобы находить их здесь.
my-sets-none-match = Ни один набор не подходит под эти фильтры.
my-sets-built-more = { $count ->
    [one] Ещё { $count } созданный вами набор здесь не показан. Сузьте список фильтрами, чтобы найти его.
    [few] Ещё { $count } созданных вами набора здесь не показаны. Сузьте список фильтрами, чтобы найти их.
   *[many] Ещё { $count } созданных вами наборов здесь не показаны. Сузьте список фильтрами, чтобы найти их.
    [other] Ещё { $count } созданного вами набора здесь не показаны. Сузьте список фильтрами, чтобы найти их.
}
my-sets-saved-more = { $count ->
    [one] Ещё { $count } сохранённый набор здесь не показан. Сузьте список фильтрами, чтобы найти его.
    [few] Ещё { $count } сохранённых набора здесь не показаны. Сузьте список фильтрами, чтобы найти их.
   *[many] Ещё { $count } сохранённых наборов здесь не показаны. Сузьте список фильтрами, чтобы найти их.
    [other] Ещё { $count } сохранённого набора здесь не показаны. Сузьте список фильтрами, чтобы найти их.
}
my-sets-new = Новый набор
my-sets-new-name = Название набора
my-sets-create = Создать набор
my-sets-flash-deleted = Набор удалён.

## Set builder

builder-view-page = Страница набора
builder-find-title = Поиск арен
builder-find-none = По вашему запросу арены не найдены.
builder-find-section = Раздел
builder-section-published = Официальные и от сообщества
builder-section-official = Официальные
builder-section-community = Сообщество
builder-section-mine = Мои
builder-section-team = Команда
builder-category-all = Все категории
builder-add = Добавить
builder-in-set = В наборе
builder-items-title = Арены в наборе
builder-items-empty = Набор пуст. Добавьте арены через поиск.
builder-map-changes = { $count ->
    [one] При таком порядке карта меняется { $count } раз.
    [few] При таком порядке карта меняется { $count } раза.
   *[many] При таком порядке карта меняется { $count } раз.
    [other] При таком порядке карта меняется { $count } раза.
}
builder-group = Группировать по картам
builder-up = Выше
builder-down = Ниже
builder-remove = Убрать из набора
builder-drag = Перетащите, чтобы изменить порядок
builder-arena-missing = Арена недоступна
builder-arena-blocked = Не опубликована
builder-settings-title = Настройки
builder-name = Название
builder-description = Описание
builder-description-count = Символов: { $count } из { $max }
builder-random = Случайный порядок
builder-repeat = Сколько раз пройти каждую арену
builder-endless = Бесконечный режим: начинать заново после последней арены
builder-skip = Пропускать арену после стольких неудачных попыток (0 — никогда)
builder-save = Сохранить
builder-publish-title = Публикация
builder-publish = Опубликовать
builder-unpublish = Снять с публикации
builder-publish-hint = Опубликованный набор любой игрок может найти, сыграть и сохранить. Все его арены тоже должны быть опубликованы.
builder-delete = Удалить набор
builder-delete-confirm = Удалить этот набор навсегда? Это действие нельзя отменить.
builder-delete-yes = Да, удалить
builder-publish-blocked = Набор нельзя опубликовать: отмеченные арены не опубликованы. Опубликуйте их в редакторе или уберите из набора.
builder-changes-required = Модераторы сняли этот набор с публикации. Измените его, прежде чем публиковать снова.
builder-flash-saved = Сохранено.
builder-flash-published = Набор опубликован.
builder-flash-unpublished = Снято с публикации. Теперь набор видите только вы.
builder-error-name = Название должно содержать от 1 до 80 символов.
builder-error-description = Описание может содержать не более 280 символов.
builder-error-repeat = Введите число от 1 до 99.
builder-error-skip = Введите число от 0 до 99.

## Reports

report-open = Пожаловаться
report-title-set = Пожаловаться на набор
report-title-arena = Пожаловаться на арену
report-reason-impossible = Невозможно пройти
report-reason-low_quality = Низкое качество
report-reason-offensive = Оскорбительное содержание
report-reason-wrong_category = Неверная категория
report-note = Комментарий (необязательно)
report-send = Отправить жалобу
report-sent = Жалоба отправлена. Спасибо!

## Notices from staff

notice-title = От модераторов
notice-failed = Сейчас не удалось загрузить уведомления от модераторов.
notice-unpublished-arena = Модераторы сняли с публикации вашу арену { $name }.
notice-unpublished-set = Модераторы сняли с публикации ваш набор { $name }.
notice-deleted-arena = Модераторы удалили вашу арену { $name }.
notice-deleted-set = Модераторы удалили ваш набор { $name }.
notice-reason = Причина: { $reason }
notice-arena-hint = Измените арену в редакторе. После изменения её можно будет опубликовать снова.
notice-dismiss = Понятно
notice-dismiss-all = Скрыть все
notice-empty = Нет новых уведомлений
notice-bell = { $count ->
    [one] { $count } новое уведомление от модераторов
    [few] { $count } новых уведомления от модераторов
   *[many] { $count } новых уведомлений от модераторов
    [other] { $count } нового уведомления от модераторов
}

## Arenas

filters-sort-voted = Лучшие по оценкам
filters-sort-updated = Недавно обновлённые
arenas-section = Раздел
arenas-section-all = Все
arenas-section-official = Официальные
arenas-section-community = Сообщество
arenas-count = { $count ->
    [one] { $count } арена
    [few] { $count } арены
   *[many] { $count } арен
    [other] { $count } арены
}
arenas-empty = Пока не опубликовано ни одной арены.
arenas-empty-community = Игроки ещё не опубликовали ни одной арены.
arenas-empty-filtered = Ни одна арена не подходит под эти фильтры.
arena-zeduvas = Зедувы на этой арене
arena-zeduvas-none = На этой арене нет зедув.
arena-sets = Наборы с этой ареной
arena-sets-none = Эта арена пока не входит ни в один набор.
arena-sets-more = { $count ->
    [one] Эта арена входит в { $count } набор
    [few] Эта арена входит в { $count } набора
   *[many] Эта арена входит в { $count } наборов
    [other] Эта арена входит в { $count } набора
}
arena-more-tags = { $count ->
    [one] и ещё { $count } тег
    [few] и ещё { $count } тега
   *[many] и ещё { $count } тегов
    [other] и ещё { $count } тега
}

## Votes

vote-group = Ваша оценка
vote-up = Хорошо
vote-down = Так себе
vote-up-hint = Хорошо: стоит сыграть
vote-down-hint = Так себе: слабовато
vote-withdraw = Ваша оценка: нажмите, чтобы отменить
vote-changed = Изменена после вашей оценки
vote-changed-set = Изменён после вашей оценки
vote-none = Оценок пока нет
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }{ "\u00A0" }% · { $count } голос
    [few] { $share }{ "\u00A0" }% · { $count } голоса
   *[many] { $share }{ "\u00A0" }% · { $count } голосов
    [other] { $share }{ "\u00A0" }% · { $count } голоса
}
vote-count = { $count ->
    [one] { $count } голос
    [few] { $count } голоса
   *[many] { $count } голосов
    [other] { $count } голоса
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] Понравилось игрокам: { $share }{ "\u00A0" }%, { $count } голос
    [few] Понравилось игрокам: { $share }{ "\u00A0" }%, { $count } голоса
   *[many] Понравилось игрокам: { $share }{ "\u00A0" }%, { $count } голосов
    [other] Понравилось игрокам: { $share }{ "\u00A0" }%, { $count } голоса
}
vote-off-own-arena = Нельзя голосовать за свою арену
vote-off-own-set = Нельзя голосовать за свой набор
vote-off-not-played = Сыграйте эту арену, чтобы проголосовать
vote-off-not-played-set = Сыграйте одну из арен этого набора, чтобы проголосовать
search-sort-relevance = По релевантности

## Arena and zeduva pictures

showcase-gameplay = Геймплей
showcase-still-start = Старт
showcase-still-overview = Обзор
showcase-still-view = Вид { $n }
showcase-step-stand = Где встать
showcase-step-aim = Куда целиться
showcase-step-landing = Куда упадёт
showcase-alt-gameplay = Видео геймплея на арене
showcase-alt-start = Стартовая точка арены
showcase-alt-overview = Общий вид арены
showcase-alt-stand = Место, где нужно встать для броска
showcase-alt-aim = Точка, в которую нужно целиться при броске
showcase-alt-landing = Место, куда падает граната
showcase-alt-zeduva-gameplay = Видео броска
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Геймплей · { $shot }
showcase-shot-throw = Бросок
showcase-shot-flight = Полёт
showcase-shot-landing = Падение
showcase-caption-solution = Записанное прохождение
showcase-caption-seconds = { $seconds } с
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Первые { $shown } с из { $seconds } с
showcase-caption-kills = { $count ->
    [one] { $count } убийство
    [few] { $count } убийства
   *[many] { $count } убийств
    [other] { $count } убийства
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Боты: { $name }
showcase-difficulty-easy = лёгкие
showcase-difficulty-normal = обычные
showcase-difficulty-hard = сложные
showcase-difficulty-expert = эксперты
showcase-difficulty-nightmare = кошмар
showcase-difficulty-smart = умные
showcase-caption-stills = Только изображения, без видео геймплея
showcase-caption-chapter = Арена { $n } из { $count }
showcase-more = ещё { $count }
showcase-caption-aim = Прицельтесь в эту точку и бросайте.
showcase-preparing = Подготовка изображений…
showcase-paused = Отрисовка изображений приостановлена, пока запущена CS2.
showcase-rendering = Отрисовка видео…
showcase-no-install = Изображения отрисовываются с помощью CS2, но игра не найдена на этом компьютере.
showcase-no-map = Карта этой арены не установлена, поэтому изображения отрисовать нельзя.
showcase-no-device = Этот компьютер не может отрисовывать изображения.
showcase-failed = Не удалось отрисовать изображения.
showcase-owner-no-solution = Запишите прохождение этой арены в редакторе, чтобы игроки видели, как её пройти.
showcase-landing-unchecked = место падения ещё не проверено
showcase-landing-by-hand = см. примечание к броску
showcase-play = Воспроизвести
showcase-pause = Пауза
showcase-fullscreen = Во весь экран
showcase-time = Позиция в видео

## Zeduva page

zeduva-fact-click = Кнопка
zeduva-fact-arena = Арена
zeduva-click-left = Левая
zeduva-click-right = Правая
zeduva-click-both = Обе
zeduva-open-arena = Открыть арену
zeduva-others = Другие зедувы на этой арене
zeduva-on-map = На карте
