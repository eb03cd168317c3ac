## Replay page: header and states

replay-your-team = Ваша команда
replay-opponents = Соперники
replay-team-a = Команда A
replay-team-b = Команда B
replay-score-label = Счёт
replay-radar = Радар
replay-back-to-matches = Назад к матчам
replay-loading = Загрузка матча…
replay-load-failed = Не удалось загрузить матч.
replay-no-radar = Для этой карты нет изображения радара. Игроки нарисованы на простом фоне.
replay-canvas-loading = Радар, загрузка
# $n is the round number.
replay-canvas = Радар, раунд { $n }
replay-queued-title = Ожидает чтения…
replay-reading-title = Чтение демо…
replay-reading-note = Демо читается на этом компьютере. Ничего не загружается в сеть.
replay-damaged-note = Сохранённая лаунчером копия этого матча была повреждена; матч заново читается из его демо. Демо читается на этом компьютере. Ничего не загружается в сеть.
replay-failed-title = Это демо невозможно прочитать

## Radar tools

replay-show-label = Показывать
replay-names = Имена
replay-names-title = Показывать имена игроков на радаре
replay-view = Поле зрения
replay-view-short = Обзор
replay-view-title = Показывать, куда смотрит каждый игрок
replay-trails = Следы
replay-shots = Выстрелы
replay-tools-label = Инструменты
replay-draw = Рисовать
replay-draw-title = Рисовать на радаре
replay-clear = Очистить
replay-clear-title = Стереть рисунок
replay-zoom-out = Уменьшить
replay-zoom-in = Увеличить
replay-zoom-reset = По размеру
replay-zoom-reset-title = Показать всю карту
replay-level-upper = Верхний уровень
replay-level-lower = Нижний уровень

## Team panels

replay-you = Вы
replay-alive = В живых: { $alive } из { $total }
replay-died-at = Смерть: { $time }
# A bot steered by a player.
replay-steered-by = Управляет { $name }
replay-away = Отключён
replay-health = { $hp } HP
replay-armor = Броня
replay-armor-helmet = Броня и шлем
replay-kit = Кусачки
replay-kit-title = Набор сапёра
replay-bomb-carried = Несёт бомбу
replay-kind-smoke = Дымовая граната
replay-kind-flash = Светошумовая граната
replay-kind-he = Осколочная граната
replay-kind-fire = Молотов
replay-kind-decoy = Ложная граната

## Round clock and kill feed

replay-round-n = Раунд { $n }
replay-freeze = Время закупки
replay-bomb-planted = Бомба заложена
replay-round-over = Раунд окончен
replay-paused = Пауза
replay-kills = Убийства
replay-kills-last = Последние убийства
replay-headshot = В голову
replay-wallbang = Сквозь стену
replay-through-smoke = Сквозь дым
replay-noscope = Без прицела
replay-attacker-blind = Стрелявший был ослеплён

## Rounds bar

replay-rounds = Раунды
replay-sides-swap = Смена сторон
replay-overtime = Овертайм { $n }
replay-cell-won = Раунд { $n }: победа · { $reason }
replay-cell-lost = Раунд { $n }: поражение · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Раунд { $n }: победитель — { $team } · { $reason }
replay-cell-unknown = Раунд { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Все противники уничтожены
replay-reason-bomb = Бомба взорвалась
replay-reason-defuse = Бомба обезврежена
replay-reason-time = Время вышло
replay-reason-other = Другое
replay-buy-eco = Эко
replay-buy-force = Форс-бай
replay-buy-full = Полная закупка
replay-buy-pistol = Пистолетный раунд

## Round timeline

replay-timeline = Хронология раунда
replay-seek = Время раунда
replay-lane-markers = Моменты
replay-lane-clock = Таймер
replay-tl-planted = Бомба заложена
replay-tl-defuse = Попытка разминирования
replay-tl-defused = Бомба обезврежена
replay-tl-exploded = Бомба взорвалась
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Копировать позицию
replay-copied = Скопировано
replay-copy-failed = Не удалось скопировать
replay-copy-note = Копирует консольную команду, которая переносит вас туда, откуда была брошена граната, с тем же направлением взгляда.
replay-copy-needs = нужен sv_cheats 1

## Review markers

replay-marker-untraded_death = Неразменянная смерть
replay-marker-team_flash = Ослепление союзника
replay-marker-died_with_grenades = Смерть с гранатами
replay-marker-lost_advantage = Упущено численное преимущество

## Playback controls

replay-controls = Управление повтором
replay-playback = Воспроизведение
replay-play = Воспроизвести
replay-pause = Пауза
replay-prev-round = Предыдущий раунд
replay-next-round = Следующий раунд
replay-prev-kill = Предыдущее убийство
replay-next-kill = Следующее убийство
replay-step-back = На секунду назад
replay-step-forward = На секунду вперёд
replay-speed = Скорость воспроизведения
replay-follow = Следить
replay-follow-none = Ни за кем
replay-key-play = пуск
replay-key-step = шаг
replay-key-follow = слежение
replay-key-all = Все сочетания клавиш

## Keyboard shortcuts dialog

replay-keys-title = Сочетания клавиш
replay-keys-play = Воспроизведение или пауза
replay-keys-step = На секунду назад или вперёд
replay-keys-sample = На кадр назад или вперёд
replay-keys-speed = Быстрее или медленнее
replay-keys-round = Предыдущий или следующий раунд
replay-keys-kill = Предыдущее или следующее убийство
replay-keys-follow = Следить за игроком
replay-keys-unfollow = Перестать следить
replay-keys-draw = Рисовать на радаре
replay-keys-zoom = Увеличить, уменьшить, вся карта
replay-keys-help = Показать этот список
replay-keys-close = Закрыть

## Review and notes

replay-side-box = Убийства и разбор
replay-review = Разбор
replay-review-title = Моменты, на которые стоит взглянуть: маркеры и ваши заметки
replay-review-none = В этом матче пока нечего разбирать.
replay-note = Заметка
# Short form of a moment: round number and clock.
replay-moment-at = Р{ $n } · { $time }
replay-keys-moment = Предыдущий или следующий момент
replay-note-add-title = Добавить заметку к этому моменту
replay-note-at = Заметка: раунд { $n }, { $time }
replay-note-text = Ваша заметка
replay-note-drawing = Сохранить мой рисунок вместе с заметкой
replay-note-local = Заметки хранятся только на этом компьютере.
replay-note-save = Сохранить заметку
replay-note-cancel = Отмена
replay-note-close = Закрыть заметку
replay-note-delete = Удалить
replay-note-delete-sure = Удалить навсегда?
replay-note-delete-failed = Не удалось удалить
replay-note-error = Не удалось сохранить заметку. Попробуйте ещё раз.
replay-note-error-empty = Напишите что-нибудь или нарисуйте на радаре.
replay-note-error-text = Заметка может содержать не более 500 символов.
replay-note-error-too_many = В этом матче уже 200 заметок. Удалите одну, чтобы добавить новую.
replay-note-error-strokes = Слишком большой рисунок для одной заметки. Сотрите часть и попробуйте ещё раз.
replay-notes-unreadable = Не удалось прочитать заметки к этому матчу. Ничего не изменено.
replay-notes-kept-aside = Заметки к этому матчу были повреждены и отложены в сторону; новые заметки начинаются с чистого листа.
replay-keys-note = Добавить заметку

## Team view

replay-team-view = Вид команды
replay-team-view-short = Команда
replay-team-view-title = Показывать только то, что могла знать команда игрока, за которым вы следите
replay-keys-team = Вид команды: вкл. или выкл.

## Practising from a match

replay-practise = Отработать этот раунд
replay-practise-short = Отработать
replay-practise-title = Открыть этот раунд в редакторе арен, чтобы отработать его
replay-zeduva = Создать зедуву
replay-zeduva-title = Открыть эту гранату в редакторе арен как зедуву
replay-practise-starting = Запуск редактора арен…
replay-practise-started = Редактор арен запускается.
replay-practise-error = Не удалось запустить редактор арен.
replay-practise-error-match = Этого матча больше нет в библиотеке.
replay-practise-error-demo-gone = Демо этого матча больше нет на диске. Добавьте демо снова, чтобы тренироваться по нему.
replay-practise-error-demo = Не удалось подготовить демо для редактора арен.
replay-practise-error-round = В матче нет такого раунда.
replay-practise-error-player = За этого игрока нельзя сыграть.
replay-practise-error-grenade = В раунде нет такой гранаты.

## Watching the demo in the game

replay-game = В игре
replay-game-title = Посмотреть этот момент демо в CS2
replay-game-heading = Смотреть в CS2
replay-game-lead = Вставьте эти строки в консоль CS2: первая открывает демо, вторая переходит к этому моменту.
replay-game-copy = Копировать
