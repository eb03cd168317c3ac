## List filters

filters-label = Фільтри списку
filters-search = Пошук
filters-map = Мапа
filters-map-all = Усі мапи
filters-category = Категорія
filters-unavailable = Фільтри зараз недоступні: сервер їх не надіслав.
filters-more = Більше фільтрів
filters-tag = Теги
filters-sort = Порядок
filters-sort-recommended = Рекомендовані
filters-sort-popular = Найчастіше зберігають
filters-sort-newest = Найновіші
filters-sort-name = Назва
filters-apply = Застосувати
filters-clear = Скинути фільтри
play-soon = Гра з лаунчера незабаром з’явиться.
play-failed = Не вдалося запустити гру. Спробуйте ще раз.
play-needs-server = Спершу виберіть сервер для тренування.

## Set lists

sets-count = { $count ->
    [one] { $count } набір
    [few] { $count } набори
   *[many] { $count } наборів
    [other] { $count } набору
}
sets-empty = Тут ще немає наборів.
sets-empty-filtered = Жоден набір не відповідає цим фільтрам.
sets-page = Сторінка { $page } з { $pages }
sets-prev = Попередня
sets-next = Наступна
sets-pager = Сторінки списку
community-build = Створіть власний набір
community-tab-sets = Набори
community-tab-arenas = Арени
community-tab-zeduvas = Зедуви

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } арена
    [few] { $count } арени
   *[many] { $count } арен
    [other] { $count } арени
}
set-saves = { $count ->
    [one] { $count } збереження
    [few] { $count } збереження
   *[many] { $count } збережень
    [other] { $count } збереження
}
set-by = Автор: { $name }
set-added-by = додано гравцем { $name }
set-official = Офіційний
set-yours = Ваш набір
arena-yours = Ваша арена
set-edit = Змінити
set-private = Приватний
set-published = Опубліковано
set-changes-required = Потребує змін
set-play = Грати
set-save = Зберегти
set-saved = Збережено
set-unsave = Прибрати зі збережених
set-copy = Створити копію
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (копія)
set-copy-to-team = Скопіювати до бібліотеки команди
arena-copy-to-team = Скопіювати до бібліотеки команди
arena-copy-to-mine = Скопіювати до моїх арен
set-empty-tile = Порожній набір
set-how-title = Як проходить набір
set-order-random = Арени йдуть у випадковому порядку.
set-order-fixed = Арени йдуть у порядку списку.
set-repeat = { $count ->
    [one] Кожну арену потрібно пройти { $count } раз.
    [few] Кожну арену потрібно пройти { $count } рази.
   *[many] Кожну арену потрібно пройти { $count } разів.
    [other] Кожну арену потрібно пройти { $count } разу.
}
set-endless = Нескінченний режим: після останньої арени набір починається знову.
set-skip = { $count ->
    [one] Арену буде пропущено після { $count } невдалої спроби.
    [few] Арену буде пропущено після { $count } невдалих спроб.
   *[many] Арену буде пропущено після { $count } невдалих спроб.
    [other] Арену буде пропущено після { $count } невдалої спроби.
}
set-arenas-title = Арени
set-arenas-none = У цьому наборі ще немає арен.
set-arenas-missing = { $count ->
    [one] { $count } арена цього набору більше недоступна.
    [few] { $count } арени цього набору більше недоступні.
   *[many] { $count } арен цього набору більше недоступні.
    [other] { $count } арени цього набору більше недоступні.
}
set-arena-cleared = Пройдено
set-arena-not-cleared = Не пройдено
set-arena-not-played = Не зіграно
set-arena-play = Грати
set-arena-add = Додати до набору
set-arena-add-new = Новий набір
set-flash-saved = Набір збережено. Ви знайдете його серед своїх наборів.
set-flash-unsaved = Набір прибрано зі збережених.
set-flash-copied = Копія готова. Вона залишатиметься приватною, доки ви її не опублікуєте.
set-flash-created = Створено новий набір із цією ареною.
set-flash-arena-added = Арену додано до набору.
set-flash-arena-already = Ця арена вже є в цьому наборі.

## Search

search-title = Пошук
search-label = Пошук у каталозі
search-placeholder = Шукайте набори, арени й зедуви
search-clear = Очистити пошук
search-submit = Шукати
search-ask = Введіть, що ви шукаєте: набір, арену чи зедуву.
search-heading = Результати для «{ $q }»
search-none = За запитом «{ $q }» нічого не знайдено.
search-group-sets = Набори
search-group-arenas = Арени
search-group-zeduvas = Зедуви
search-show-all = Показати все
search-all-results = Усі результати
search-group-failed = Не вдалося завантажити цю частину результатів.

## Zeduvas

zeduvas-practise = Відпрацювати
zeduvas-arena = Арена: { $name }
zeduvas-count = { $count ->
    [one] { $count } зедува
    [few] { $count } зедуви
   *[many] { $count } зедув
    [other] { $count } зедуви
}
zeduvas-empty = Тут ще немає зедув.
zeduvas-empty-filtered = Жодна зедува не відповідає цим фільтрам.
zeduvas-grenade = Граната
zeduvas-grenade-all = Усі гранати
zeduvas-throw = Кидок
zeduvas-throw-all = Усі кидки
zeduvas-from = Джерело
zeduvas-from-published = Офіційні та від спільноти
zeduvas-from-official = Офіційні
zeduvas-from-community = Спільнота
zeduvas-from-mine = Мої
zeduvas-from-team = Команда
zeduvas-map-view = Кидки на мапі
zeduvas-map-hint = Кільце — місце, звідки кидати, точка — місце, куди падає граната. Натисніть кидок, щоб виділити його в списку.
zeduvas-level-upper = Верхній
zeduvas-level-lower = Нижній

## My sets

my-sets-built = Створені вами набори
my-sets-saved = Збережені набори
my-sets-built-empty = Ви ще не створили жодного набору. Створіть перший вище.
my-sets-saved-empty = Ви ще не зберегли жодного набору. Зберігайте набори з каталогу, щоб знаходити їх тут.
my-sets-none-match = Жоден набір не відповідає цим фільтрам.
my-sets-built-more = { $count ->
    [one] Ще { $count } створений вами набір тут не показано. Звузьте список фільтрами, щоб знайти його.
    [few] Ще { $count } створені вами набори тут не показано. Звузьте список фільтрами, щоб знайти їх.
   *[many] Ще { $count } створених вами наборів тут не показано. Звузьте список фільтрами, щоб знайти їх.
    [other] Ще { $count } створеного вами набору тут не показано. Звузьте список фільтрами, щоб знайти їх.
}
my-sets-saved-more = { $count ->
    [one] Ще { $count } збережений набір тут не показано. Звузьте список фільтрами, щоб знайти його.
    [few] Ще { $count } збережені набори тут не показано. Звузьте список фільтрами, щоб знайти їх.
   *[many] Ще { $count } збережених наборів тут не показано. Звузьте список фільтрами, щоб знайти їх.
    [other] Ще { $count } збереженого набору тут не показано. Звузьте список фільтрами, щоб знайти їх.
}
my-sets-new = Новий набір
my-sets-new-name = Назва набору
my-sets-create = Створити набір
my-sets-flash-deleted = Набір видалено.

## Set builder

builder-view-page = Сторінка набору
builder-find-title = Знайти арени
builder-find-none = Жодна арена не відповідає вашому запиту.
builder-find-section = Розділ
builder-section-published = Офіційні та від спільноти
builder-section-official = Офіційні
builder-section-community = Спільнота
builder-section-mine = Мої
builder-section-team = Команда
builder-category-all = Усі категорії
builder-add = Додати
builder-in-set = У наборі
builder-items-title = Арени в наборі
builder-items-empty = Набір порожній. Додайте арени з пошуку.
builder-map-changes = { $count ->
    [one] У такому порядку мапа змінюється { $count } раз.
    [few] У такому порядку мапа змінюється { $count } рази.
   *[many] У такому порядку мапа змінюється { $count } разів.
    [other] У такому порядку мапа змінюється { $count } разу.
}
builder-group = Групувати за мапою
builder-up = Перемістити вище
builder-down = Перемістити нижче
builder-remove = Прибрати з набору
builder-drag = Перетягніть, щоб змінити порядок
builder-arena-missing = Арена недоступна
builder-arena-blocked = Не опубліковано
builder-settings-title = Налаштування
builder-name = Назва
builder-description = Опис
builder-description-count = { $count } з { $max } символів
builder-random = Випадковий порядок
builder-repeat = Скільки разів пройти кожну арену
builder-endless = Нескінченний режим: почати знову після останньої арени
builder-skip = Пропускати арену після стількох невдалих спроб (0 — ніколи)
builder-save = Зберегти
builder-publish-title = Публікація
builder-publish = Опублікувати
builder-unpublish = Зняти з публікації
builder-publish-hint = Опублікований набір може знайти, зіграти й зберегти будь-який гравець. Усі його арени теж мають бути опубліковані.
builder-delete = Видалити набір
builder-delete-confirm = Видалити цей набір назавжди? Цю дію не можна скасувати.
builder-delete-yes = Так, видалити
builder-publish-blocked = Набір не можна опублікувати: позначені арени не опубліковано. Опублікуйте їх у редакторі або приберіть із набору.
builder-changes-required = Модератори зняли цей набір з публікації. Змініть його, перш ніж публікувати знову.
builder-flash-saved = Збережено.
builder-flash-published = Набір опубліковано.
builder-flash-unpublished = Знято з публікації. Тепер набір бачите лише ви.
builder-error-name = Назва має містити від 1 до 80 символів.
builder-error-description = Опис може містити щонайбільше 280 символів.
builder-error-repeat = Введіть число від 1 до 99.
builder-error-skip = Введіть число від 0 до 99.

## Reports

report-open = Поскаржитися
report-title-set = Поскаржитися на цей набір
report-title-arena = Поскаржитися на цю арену
report-reason-impossible = Неможливо пройти
report-reason-low_quality = Низька якість
report-reason-offensive = Образливий вміст
report-reason-wrong_category = Неправильна категорія
report-note = Примітка (необов’язково)
report-send = Надіслати скаргу
report-sent = Скаргу надіслано. Дякуємо.

## Notices from staff

notice-title = Від модераторів
notice-failed = Зараз не вдалося завантажити повідомлення від модераторів.
notice-unpublished-arena = Модератори зняли з публікації вашу арену { $name }.
notice-unpublished-set = Модератори зняли з публікації ваш набір { $name }.
notice-deleted-arena = Модератори видалили вашу арену { $name }.
notice-deleted-set = Модератори видалили ваш набір { $name }.
notice-reason = Причина: { $reason }
notice-arena-hint = Змініть арену в редакторі. Після змін її можна буде опублікувати знову.
notice-dismiss = Зрозуміло
notice-dismiss-all = Закрити всі
notice-empty = Нових сповіщень немає
notice-bell = { $count ->
    [one] { $count } нове повідомлення від модераторів
    [few] { $count } нові повідомлення від модераторів
   *[many] { $count } нових повідомлень від модераторів
    [other] { $count } нового повідомлення від модераторів
}

## Arenas

filters-sort-voted = Найвище оцінені
filters-sort-updated = Нещодавно оновлені
arenas-section = Розділ
arenas-section-all = Усі
arenas-section-official = Офіційні
arenas-section-community = Спільнота
arenas-count = { $count ->
    [one] { $count } арена
    [few] { $count } арени
   *[many] { $count } арен
    [other] { $count } арени
}
arenas-empty = Ще не опубліковано жодної арени.
arenas-empty-community = Гравці ще не опублікували жодної арени.
arenas-empty-filtered = Жодна арена не відповідає цим фільтрам.
arena-zeduvas = Зедуви на цій арені
arena-zeduvas-none = На цій арені немає зедув.
arena-sets = Набори з цією ареною
arena-sets-none = Жоден набір ще не містить цієї арени.
arena-sets-more = { $count ->
    [one] { $count } набір містить цю арену
    [few] { $count } набори містять цю арену
   *[many] { $count } наборів містять цю арену
    [other] { $count } набору містять цю арену
}
arena-more-tags = { $count ->
    [one] і ще { $count } тег
    [few] і ще { $count } теги
   *[many] і ще { $count } тегів
    [other] і ще { $count } тегу
}

## Votes

vote-group = Ваш голос
vote-up = Добре
vote-down = Так собі
vote-up-hint = Добре: варто зіграти
vote-down-hint = Так собі: слабкий варіант
vote-withdraw = Ваш голос: натисніть, щоб відкликати
vote-changed = Змінено після вашого голосування
vote-changed-set = Змінено після вашого голосування
vote-none = Ще немає голосів
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }% · { $count } голос
    [few] { $share }% · { $count } голоси
   *[many] { $share }% · { $count } голосів
    [other] { $share }% · { $count } голосу
}
vote-count = { $count ->
    [one] { $count } голос
    [few] { $count } голоси
   *[many] { $count } голосів
    [other] { $count } голосу
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] { $share }% гравців оцінили позитивно, { $count } голос
    [few] { $share }% гравців оцінили позитивно, { $count } голоси
   *[many] { $share }% гравців оцінили позитивно, { $count } голосів
    [other] { $share }% гравців оцінили позитивно, { $count } голосу
}
vote-off-own-arena = Не можна голосувати за власну арену
vote-off-own-set = Не можна голосувати за власний набір
vote-off-not-played = Зіграйте цю арену, щоб проголосувати
vote-off-not-played-set = Зіграйте одну з його арен, щоб проголосувати
search-sort-relevance = Найкращий збіг

## Arena and zeduva pictures

showcase-gameplay = Геймплей
showcase-still-start = Старт
showcase-still-overview = Огляд
showcase-still-view = Вид { $n }
showcase-step-stand = Де стати
showcase-step-aim = Куди цілитися
showcase-step-landing = Куди падає
showcase-alt-gameplay = Відео геймплею арени
showcase-alt-start = Стартова точка арени
showcase-alt-overview = Огляд арени
showcase-alt-stand = Місце, де треба стати для кидка
showcase-alt-aim = Точка, у яку треба цілитися для кидка
showcase-alt-landing = Куди падає граната
showcase-alt-zeduva-gameplay = Відео кидка
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Геймплей · { $shot }
showcase-shot-throw = Кидок
showcase-shot-flight = Політ
showcase-shot-landing = Приземлення
showcase-caption-solution = Записане проходження
showcase-caption-seconds = { $seconds } с
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Перші { $shown } с із { $seconds } с
showcase-caption-kills = { $count ->
    [one] { $count } вбивство
    [few] { $count } вбивства
   *[many] { $count } вбивств
    [other] { $count } вбивства
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Боти: { $name }
showcase-difficulty-easy = Легкий
showcase-difficulty-normal = Звичайний
showcase-difficulty-hard = Складний
showcase-difficulty-expert = Експертний
showcase-difficulty-nightmare = Кошмарний
showcase-difficulty-smart = Розумний
showcase-caption-stills = Лише зображення, без відео геймплею
showcase-caption-chapter = Арена { $n } з { $count }
showcase-more = ще +{ $count }
showcase-caption-aim = Прицільтеся в цю точку й киньте.
showcase-preparing = Підготовка зображень…
showcase-paused = Створення зображень призупинено, поки запущено CS2.
showcase-rendering = Створення відео…
showcase-no-install = Зображення створюються за допомогою CS2, яку не знайдено на цьому комп’ютері.
showcase-no-map = Мапу цієї арени не встановлено, тому зображення не можна створити.
showcase-no-device = Цей комп’ютер не може створювати зображення.
showcase-failed = Не вдалося створити зображення.
showcase-owner-no-solution = Запишіть проходження цієї арени в редакторі, щоб гравці бачили, як її пройти.
showcase-landing-unchecked = місце падіння ще не перевірено
showcase-landing-by-hand = дивіться нотатку до кидка
showcase-play = Відтворити
showcase-pause = Пауза
showcase-fullscreen = На весь екран
showcase-time = Позиція у відео

## Zeduva page

zeduva-fact-click = Кнопка
zeduva-fact-arena = Арена
zeduva-click-left = Ліва
zeduva-click-right = Права
zeduva-click-both = Обидві
zeduva-open-arena = Відкрити арену
zeduva-others = Інші зедуви на цій арені
zeduva-on-map = На мапі
