## Replay page: header and states

replay-your-team = Ваша команда
replay-opponents = Суперники
replay-team-a = Команда A
replay-team-b = Команда B
replay-score-label = Рахунок
replay-radar = Радар
replay-back-to-matches = Назад до матчів
replay-loading = Завантаження матчу…
replay-load-failed = Не вдалося завантажити матч.
replay-no-radar = Для цієї мапи немає зображення радара. Гравців намальовано на однотонному тлі.
replay-canvas-loading = Радар, завантаження
# $n is the round number.
replay-canvas = Радар, раунд { $n }
replay-queued-title = Очікує на читання…
replay-reading-title = Читання демо…
replay-reading-note = Читається на цьому комп’ютері. Нічого не вивантажується.
replay-damaged-note = Збережена лаунчером копія цього матчу була пошкоджена; матч знову читається з його демо. Читається на цьому комп’ютері. Нічого не вивантажується.
replay-failed-title = Це демо не вдається прочитати

## Radar tools

replay-show-label = Показувати
replay-names = Імена
replay-names-title = Показувати імена гравців на радарі
replay-view = Поле зору
replay-view-short = Погляд
replay-view-title = Показувати, куди дивиться кожен гравець
replay-trails = Сліди
replay-shots = Постріли
replay-tools-label = Інструменти
replay-draw = Малювати
replay-draw-title = Малювати на радарі
replay-clear = Очистити
replay-clear-title = Стерти ваш малюнок
replay-zoom-out = Зменшити
replay-zoom-in = Збільшити
replay-zoom-reset = Умістити
replay-zoom-reset-title = Показати всю мапу
replay-level-upper = Верхній рівень
replay-level-lower = Нижній рівень

## Team panels

replay-you = Ви
replay-alive = Живі: { $alive } з { $total }
replay-died-at = Смерть: { $time }
# A bot steered by a player.
replay-steered-by = Керує { $name }
replay-away = Від’єднано
replay-health = { $hp } HP
replay-armor = Бронежилет
replay-armor-helmet = Бронежилет і шолом
replay-kit = Кусачки
replay-kit-title = Набір сапера
replay-bomb-carried = Несе бомбу
replay-kind-smoke = Димова граната
replay-kind-flash = Світлошумова граната
replay-kind-he = Осколкова граната
replay-kind-fire = Молотов
replay-kind-decoy = Граната-приманка

## Round clock and kill feed

replay-round-n = Раунд { $n }
replay-freeze = Час закупівлі
replay-bomb-planted = Бомбу встановлено
replay-round-over = Раунд завершено
replay-paused = Пауза
replay-kills = Вбивства
replay-kills-last = Останні вбивства
replay-headshot = Хедшот
replay-wallbang = Крізь стіну
replay-through-smoke = Крізь дим
replay-noscope = Без прицілу
replay-attacker-blind = Стрілець був засліплений

## Rounds bar

replay-rounds = Раунди
replay-sides-swap = Команди міняються сторонами
replay-overtime = Овертайм { $n }
replay-cell-won = Раунд { $n }: перемога · { $reason }
replay-cell-lost = Раунд { $n }: поразка · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Раунд { $n }: переможець — { $team } · { $reason }
replay-cell-unknown = Раунд { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Усіх суперників знищено
replay-reason-bomb = Бомба вибухнула
replay-reason-defuse = Бомбу знешкоджено
replay-reason-time = Час вичерпано
replay-reason-other = Інше
replay-buy-eco = Еко
replay-buy-force = Форс-бай
replay-buy-full = Повна закупівля
replay-buy-pistol = Пістолетний раунд

## Round timeline

replay-timeline = Хронологія раунду
replay-seek = Час раунду
replay-lane-markers = Моменти
replay-lane-clock = Годинник
replay-tl-planted = Бомбу встановлено
replay-tl-defuse = Спроба знешкодження
replay-tl-defused = Бомбу знешкоджено
replay-tl-exploded = Бомба вибухнула
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Скопіювати позицію
replay-copied = Скопійовано
replay-copy-failed = Не вдалося скопіювати
replay-copy-note = Копіює рядок для консолі, що переносить вас туди, звідки кинули гранату, з тим самим напрямком погляду.
replay-copy-needs = потрібно sv_cheats 1

## Review markers

replay-marker-untraded_death = Смерть без розміну
replay-marker-team_flash = Засліплення союзника
replay-marker-died_with_grenades = Смерть із гранатами
replay-marker-lost_advantage = Втрачено чисельну перевагу

## Playback controls

replay-controls = Керування повтором
replay-playback = Відтворення
replay-play = Відтворити
replay-pause = Пауза
replay-prev-round = Попередній раунд
replay-next-round = Наступний раунд
replay-prev-kill = Попереднє вбивство
replay-next-kill = Наступне вбивство
replay-step-back = На секунду назад
replay-step-forward = На секунду вперед
replay-speed = Швидкість відтворення
replay-follow = Стежити
replay-follow-none = Ні за ким
replay-key-play = відтворення
replay-key-step = крок
replay-key-follow = стеження
replay-key-all = Усі комбінації клавіш

## Keyboard shortcuts dialog

replay-keys-title = Комбінації клавіш
replay-keys-play = Відтворити або призупинити
replay-keys-step = На секунду назад або вперед
replay-keys-sample = На кадр назад або вперед
replay-keys-speed = Швидше або повільніше
replay-keys-round = Попередній або наступний раунд
replay-keys-kill = Попереднє або наступне вбивство
replay-keys-follow = Стежити за гравцем
replay-keys-unfollow = Припинити стеження
replay-keys-draw = Малювати на радарі
replay-keys-zoom = Збільшити, зменшити, уся мапа
replay-keys-help = Показати цей список
replay-keys-close = Закрити

## Review and notes

replay-side-box = Вбивства й розбір
replay-review = Розбір
replay-review-title = Моменти, на які варто звернути увагу: позначки й ваші нотатки
replay-review-none = У цьому матчі поки що нічого розбирати.
replay-note = Нотатка
# Short form of a moment: round number and clock.
replay-moment-at = Р{ $n } · { $time }
replay-keys-moment = Попередній або наступний момент
replay-note-add-title = Додати нотатку до цього моменту
replay-note-at = Нотатка: раунд { $n }, { $time }
replay-note-text = Ваша нотатка
replay-note-drawing = Зберегти мій малюнок разом із нотаткою
replay-note-local = Нотатки зберігаються лише на цьому комп’ютері.
replay-note-save = Зберегти нотатку
replay-note-cancel = Скасувати
replay-note-close = Закрити нотатку
replay-note-delete = Видалити
replay-note-delete-sure = Видалити назавжди?
replay-note-delete-failed = Не вдалося видалити
replay-note-error = Не вдалося зберегти нотатку. Спробуйте ще раз.
replay-note-error-empty = Напишіть щось або намалюйте щось на радарі.
replay-note-error-text = Нотатка може містити щонайбільше 500 символів.
replay-note-error-too_many = У цьому матчі вже 200 нотаток. Видаліть одну, щоб додати іншу.
replay-note-error-strokes = Забагато малюнків для однієї нотатки. Зітріть частину й спробуйте ще раз.
replay-notes-unreadable = Не вдалося прочитати нотатки до цього матчу. Нічого не змінено.
replay-notes-kept-aside = Нотатки до цього матчу були пошкоджені й відкладені вбік; нові нотатки починаються з чистого аркуша.
replay-keys-note = Додати нотатку

## Team view

replay-team-view = Видимість команди
replay-team-view-short = Команда
replay-team-view-title = Показувати лише те, що могла знати команда гравця, за яким ви стежите
replay-keys-team = Увімкнути або вимкнути видимість команди

## Practising from a match

replay-practise = Відпрацювати цей раунд
replay-practise-short = Відпрацювати
replay-practise-title = Відкрити цей раунд у редакторі арен, щоб відпрацювати його
replay-zeduva = Створити зедуву
replay-zeduva-title = Відкрити цю гранату в редакторі арен як зедуву
replay-practise-starting = Запуск редактора арен…
replay-practise-started = Редактор арен запускається.
replay-practise-error = Не вдалося запустити редактор арен.
replay-practise-error-match = Цього матчу вже немає в бібліотеці.
replay-practise-error-demo-gone = Демо цього матчу вже немає на диску. Додайте демо знову, щоб відпрацьовувати на ньому.
replay-practise-error-demo = Не вдалося підготувати демо для редактора арен.
replay-practise-error-round = У матчі немає такого раунду.
replay-practise-error-player = За цього гравця не можна грати.
replay-practise-error-grenade = У раунді немає такої гранати.

## Watching the demo in the game

replay-game = У грі
replay-game-title = Переглянути цей момент демо в CS2
replay-game-heading = Перегляд у CS2
replay-game-lead = Вставте ці рядки в консоль CS2: перший відкриває демо, другий переходить до цього моменту.
replay-game-copy = Скопіювати
