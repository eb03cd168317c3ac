## Flash messages of the dashboard pages

flash-creator-connected = Аккаунт подключён.
flash-creator-disconnected = Аккаунт отключён.
flash-creator-applied = Заявка отправлена. Мы сообщим вам о нашем решении.
flash-tickets-sent = Ваше обращение отправлено. Мы ответим как можно скорее.
flash-tickets-sent-without-files = Ваше обращение отправлено, но без вложений: загрузка файлов сейчас отключена.
flash-tickets-answered = Ответ отправлен.
flash-lesson-completed = Урок отмечен как пройденный.
flash-lesson-progress-saved = Прогресс урока сохранён.
flash-error-lesson-progress = Не удалось сохранить прогресс. Попробуйте ещё раз.
flash-error-creator-cancelled = Подключение аккаунта отменено.
flash-error-creator-state = Сеанс подключения истёк или был начат в другом браузере. Попробуйте ещё раз.
flash-error-creator-taken = Этот аккаунт уже подключён к другому игроку tolvo.
flash-error-creator-scope = Вы не дали доступ, необходимый для чтения статистики канала. Попробуйте ещё раз и примите все разрешения.
flash-error-creator-platform = Платформа сейчас не отвечает или пока недоступна. Попробуйте позже.
flash-faceit-connected = Аккаунт FACEIT подключён. Первые матчи появятся в течение нескольких минут.
flash-faceit-disconnected = Аккаунт FACEIT отключён. Синхронизированные матчи удалены.
flash-error-faceit-not-found = Не удалось найти аккаунт FACEIT, привязанный к вашему аккаунту Steam. Откройте настройки подключений в FACEIT, привяжите этот аккаунт Steam и попробуйте ещё раз.
flash-error-faceit-taken = Этот аккаунт FACEIT уже подключён к другому аккаунту tolvo.
flash-error-faceit-already-linked = У вас уже подключён аккаунт FACEIT.
flash-error-faceit-upstream = FACEIT сейчас не отвечает. Попробуйте чуть позже.
flash-error-faceit-unavailable = Подключение FACEIT временно недоступно.
flash-valve-connected = История матчей Valve подключена. Первые матчи появятся в течение нескольких минут.
flash-valve-disconnected = История матчей Valve отключена. Оба кода удалены с наших серверов.
flash-team-link-created = Новая ссылка готова
flash-team-link-deleted = Ссылка отключена
flash-team-member-removed = Участник удалён из команды
flash-team-left = Вы покинули команду
flash-team-joined = Вы вступили в команду
flash-team-renamed = Название команды сохранено
flash-team-role-changed = Роль изменена
flash-team-handed-over = Команда передана
flash-team-set-copied = Набор скопирован в библиотеку команды
flash-team-arena-copied = Арена скопирована в библиотеку команды
flash-arena-copied-out = Арена скопирована в ваши арены

## Dashboard

dashboard-title = Панель управления
dashboard-overview-eyebrow = // обзор
dashboard-overview-heading = Готовы к тренировке?
dashboard-steam-id = Steam ID
dashboard-steam-profile = Профиль Steam
# Pill next to a section that is not open yet.
dashboard-soon = скоро
section-soon-title = Этот раздел в разработке
section-soon-lead = Мы уже работаем над ним. Загляните позже — о запуске мы сообщим в уведомлениях.
section-soon-back = Назад на панель управления

## Lead paragraphs under the section headings

lead-matchmaking = Находите соперников своего уровня и играйте матчи на серверах tolvo.
lead-coach = Персональные советы на основе вашей статистики и подобранные для вас упражнения.
lead-matches = Ваши последние матчи: откройте демо и смотрите повтор на радаре.
lead-sessions = История ваших тренировок и того, как меняются ваши результаты.
lead-community = Наборы, арены и зедувы, опубликованные игроками.
lead-arenas = Отдельные тренировочные сценарии для игры на вашем собственном сервере.
lead-sets = Официальные наборы арен, составленные командой tolvo.
lead-zeduvas = Смоки, флешки и молотовы из опубликованных арен — в одном клике от тренировки.
lead-my-sets = Наборы, которые вы собрали, и наборы, которые вы сохранили.
lead-leaderboards = Сравните свои результаты с результатами других игроков.
lead-academy = Видеокурсы, которые проведут вас от основ до игры на высоком уровне.
lead-bootcamp = План тренировок по дням, который вырабатывает полезные привычки.
lead-guide = Всё, что нужно знать, чтобы начать работу с tolvo.
lead-support = Ответы на частые вопросы и помощь в решении проблем.
lead-tickets = Ваши вопросы и сообщения команде tolvo и её ответы.
lead-connections = Аккаунты, подключённые к вашему профилю tolvo.
lead-privacy = Решайте, чем делиться, и управляйте своими данными.
lead-team = Приглашайте команду, делитесь зедувами и тренируйтесь вместе.

## Coach

coach-title = Тренер tolvo
coach-about = О тренере
coach-sample = Пример данных
coach-strafe = Контрстрейф
coach-spotted = Точность после обнаружения противника
coach-recoil = Контроль отдачи
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Ваш средний результат в этой категории
coach-better = лучше на
coach-worse = хуже на
coach-tail = среднего по вашему рангу.
coach-keep = Чтобы сохранить или улучшить этот результат, пройдите подготовленный набор упражнений.
coach-practice = Тренироваться
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
coach-yours = Ваше среднее
coach-target = Среднее по рангу
coach-chart = График последних десяти сессий: ваше среднее и среднее по вашему рангу
dashboard-sets-title = Официальные наборы
dashboard-sets-all = Все наборы

## News

news-title = Что нового
news-tag-blog = Блог
news-tag-new = Новое
news-tag-guide = Гайд
news-crosshair-art = Прицелы профи
news-crosshair-title = Лучшие прицелы для CS2 [2026]
news-crosshair-lead = Прицелы бывают самых разных форм и размеров, но какой из них лучший? Мы собрали прицелы профессиональных игроков, показываем, как их импортировать, и помогаем выбрать свой.
news-crosshair-action = Читать дальше
news-team-art = Тренируйтесь с командой
news-team-title = Пригласите друзей в tolvo
news-team-lead = Создайте команду, пользуйтесь общей библиотекой зедув и отрабатывайте розыгрыши вместе.
news-team-action = Пригласить друзей
news-changelog-art = Список изменений
news-changelog-date = Ноябрь 2026
news-changelog-title = Список изменений — ноябрь 2026
news-changelog-lead = Краткий обзор того, что мы изменили и добавили за последние несколько недель. Все подробности — в записи в блоге.
news-changelog-action = Читать
news-zeduvas-art = Предпросмотр траектории
news-zeduvas-title = Как отрабатывать зедувы с гранатами
news-zeduvas-lead = Пошаговое видео: как найти зедуву в библиотеке, проверить траекторию гранаты на своём сервере и сохранить её в свою коллекцию.
news-zeduvas-action = Смотреть

## Profile

profile-title = Профиль
profile-email-title = Адрес электронной почты
profile-email-current = Текущий адрес
profile-email-none = Адрес электронной почты ещё не указан
profile-email-pending = Ожидает подтверждения
profile-email-new = Новый адрес электронной почты
profile-current-password = Текущий пароль
profile-email-submit = Изменить адрес

## Creator programme

creator-title = Программа для авторов
creator-lead = Авторы с достаточно большой аудиторией получают собственный реферальный код, а новые игроки, которые регистрируются с ним, — скидку.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] подписчик
    [few] подписчика
   *[many] подписчиков
    [other] подписчика
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] фолловер
    [few] фолловера
   *[many] фолловеров
    [other] фолловера
}
creator-code-title = Ваш реферальный код
creator-code = Код
creator-discount = −{ $percent }{ "\u00A0" }% на { $payments ->
    [one] первый платёж
    [few] первые { $payments } платежа
   *[many] первые { $payments } платежей
    [other] первые { $payments } платежа
}
creator-referred-discount = Скидка для приглашённых игроков
creator-link = Ссылка для приглашения
creator-link-hint = Выделите и скопируйте ссылку. Аккаунты, созданные по вашей ссылке или с вашим кодом, получают скидку.
creator-referrals-total = Приглашённые аккаунты
creator-referrals-30d = За последние 30 дней
creator-chart-label = Приглашённые аккаунты за последние 30 дней
# A date follows.
creator-below-threshold = Ваши каналы не достигают порога с
creator-below-threshold-hint = По окончании льготного периода администратор может лишить вас статуса автора.
creator-platforms-title = Ваши каналы
creator-more-platforms = { $count ->
    [one] и ещё { $count } платформа
    [few] и ещё { $count } платформы
   *[many] и ещё { $count } платформ
    [other] и ещё { $count } платформы
}
creator-more-days = { $count ->
    [one] и ещё { $count } день
    [few] и ещё { $count } дня
   *[many] и ещё { $count } дней
    [other] и ещё { $count } дня
}
creator-threshold = Порог
creator-meets = Порог достигнут
creator-below = Ниже порога
creator-reauth = Платформа больше не принимает наш доступ. Подключитесь заново, чтобы данные оставались актуальными.
# A date follows.
creator-refreshed = Обновлено
creator-reconnect = Подключить заново
creator-disconnect = Отключить
creator-not-connected = Не подключено.
# A platform name follows.
creator-connect = Подключить
creator-unavailable = Скоро
creator-application-title = Заявка
# The proposed code follows.
creator-pending = Ваша заявка ожидает решения. Предложенный код:
creator-approved = Вы участвуете в программе для авторов. Спасибо!
# The reason follows.
creator-rejected = Ваша заявка отклонена. Причина:
# The reason follows.
creator-revoked = Ваш статус автора отозван. Причина:
creator-apply-code = Предлагаемый код
creator-apply-code-hint = 3–20 латинских букв (A–Z, без диакритики) или цифр; без пробелов и символов вроде “_” или “-”. Администратор может его изменить.
creator-apply-message = Сообщение администратору (необязательно)
creator-apply-submit = Отправить заявку
creator-not-eligible = Чтобы подать заявку, подключите аккаунт, который достигает порога (платные подписчики на Twitch или Kick либо фолловеры в TikTok).

## Connected accounts

connections-title = Связанные аккаунты
connections-steam-title = Steam
connections-steam-id = Steam ID
connections-steam-open = Открыть профиль
connections-steam-note = Аккаунт, через который вы входите. Его нельзя отключить.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Мы подключим аккаунт FACEIT, привязанный к вашему аккаунту Steam
connections-faceit-lead-after = Ваши матчи и статистика появятся на вкладке статистики.
connections-faceit-connect = Подключить FACEIT
connections-faceit-soon = Скоро
connections-faceit-unavailable = Подключение FACEIT скоро станет доступно.
connections-faceit-error = Не удалось проверить подключение FACEIT. Обновите страницу чуть позже.
connections-faceit-level = Уровень { $level } · { $elo } ELO
connections-faceit-synced = Синхронизировано
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] матч
    [few] матча
   *[many] матчей
    [other] матча
}
connections-faceit-last = последняя синхронизация
connections-faceit-syncing = Идёт первая синхронизация. Матчи появятся в течение нескольких минут.
connections-faceit-disconnect = Отключить
connections-faceit-disconnect-note = Синхронизированные матчи будут удалены.
connections-faceit-steam-mismatch = Ваш аккаунт FACEIT больше не привязан к вашему аккаунту Steam. Отключите его и подключите снова.
connections-faceit-not-found = Мы больше не можем найти этот аккаунт на FACEIT. Отключите его и подключите снова.
connections-valve-title = История матчей Valve
connections-valve-pill-none = Не подключено
connections-valve-pill-syncing = Первая проверка
connections-valve-pill-active = Активно
connections-valve-pill-attention = Требует внимания
connections-valve-lead = Подключите историю матчей Valve, и ваши новые матчи в матчмейкинге будут находиться автоматически. Понадобятся код аутентификации игры и код вашего последнего матча.
connections-valve-auth-code = Код аутентификации игры
connections-valve-share-code = Код вашего последнего матча
connections-valve-help = Где их найти? (откроется страница справки Steam)
connections-valve-connect = Подключить
connections-valve-unavailable = Подключение истории матчей Valve скоро станет доступно.
connections-valve-error = Не удалось проверить подключение истории матчей Valve. Обновите страницу чуть позже.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] матч найден
    [few] матча найдено
   *[many] матчей найдено
    [other] матча найдено
}
connections-valve-syncing = Идёт первая проверка. Матчи появятся в течение нескольких минут.
connections-valve-checked-now = Последняя проверка: только что
connections-valve-checked-minutes = { $count ->
    [one] Последняя проверка: { $count } минуту назад
    [few] Последняя проверка: { $count } минуты назад
   *[many] Последняя проверка: { $count } минут назад
    [other] Последняя проверка: { $count } минуты назад
}
connections-valve-checked-hours = { $count ->
    [one] Последняя проверка: { $count } час назад
    [few] Последняя проверка: { $count } часа назад
   *[many] Последняя проверка: { $count } часов назад
    [other] Последняя проверка: { $count } часа назад
}
connections-valve-checked-date = Последняя проверка: { $date }
connections-valve-disconnect = Отключить
connections-valve-disconnect-note = Оба кода удаляются с наших серверов. Матчи, уже сохранённые на этом компьютере, остаются.
connections-valve-code-rejected = Valve отклонила ваш код аутентификации игры. Отключите историю матчей и подключите её снова с новым кодом.
connections-valve-share-code-expired = Срок действия кода матча истёк. Отключите историю матчей и подключите её снова с кодом вашего последнего матча.
connections-valve-kept = { $count ->
    [one] { $count } уже найденный матч остаётся в вашем списке. Новые снова начнут появляться, как только связь заработает.
    [few] { $count } уже найденных матча остаются в вашем списке. Новые снова начнут появляться, как только связь заработает.
   *[many] { $count } уже найденных матчей остаются в вашем списке. Новые снова начнут появляться, как только связь заработает.
    [other] { $count } уже найденного матча остаются в вашем списке. Новые снова начнут появляться, как только связь заработает.
}

## Team

team-title = Команда
team-invite-link-label = Ссылка-приглашение
team-member-remove = Удалить из команды
team-leave-link = Покинуть команду
team-link-generate-new = Новая ссылка
team-link-disable = Отключить ссылку
team-link-create = Создать ссылку
team-no-team-title = У вас пока нет команды
team-confirm-remove-title = Удаление участника
team-confirm-remove-prompt = Вы уверены, что хотите удалить игрока { $name } из команды?
team-confirm-remove-submit = Удалить участника
team-confirm-leave-title = Выход из команды
team-confirm-leave-prompt = Вы уверены, что хотите покинуть команду { $team }? Вы потеряете доступ к её библиотеке. Всё, что вы в неё добавили, останется у команды.
team-confirm-leave-submit = Покинуть команду
team-confirm-cancel = Отмена
# Name of a team that has none of its own.
team-unnamed = команда игрока { $owner }
team-stat-roster = Состав
team-stat-arenas = Арены
team-stat-sets = Наборы
team-tab-members = Участники
team-tab-sets = Наборы
team-tab-arenas = Арены
team-tab-zeduvas = Зедувы
team-choose = Команда
team-choose-submit = Показать
team-library-empty = Библиотека команды пуста. Скопируйте в неё свои наборы или арены либо создайте здесь новый набор.
team-set-new = Новый набор
team-name-label = Название команды
team-name-hint = От 2 до 32 символов. Если оставить поле пустым, название будет удалено и команда будет называться «{ $fallback }».
team-name-save = Сохранить название
team-role-player = Игрок
team-role-coach = Тренер
team-col-player = Игрок
team-col-role = Роль
team-col-since = В команде с
team-col-actions = Действия
team-member-owner-badge = Владелец
team-member-you = Вы
team-member-menu = Действия: { $name }
team-member-role-link = Изменить роль
team-member-hand-over = Передать команду
team-link-hint = Любой, кто откроет эту ссылку, вступит в вашу команду. После создания новой ссылки старая перестаёт работать.
team-link-copy = Скопировать ссылку
team-role-label = Роль
team-role-title = Роль игрока { $name }
team-role-player-hint = Может изменять и удалять то, что сам добавил в библиотеку команды.
team-role-coach-hint = Штаб команды, в том числе аналитик или менеджер. Может изменять и удалять всё в библиотеке команды.
team-role-save = Сохранить роль
team-confirm-hand-over-title = Передача команды
team-confirm-hand-over-prompt = Вы уверены, что хотите передать команду { $team } игроку { $name }? { $name } будет управлять составом, названием и ссылкой-приглашением. Вы останетесь в команде.
team-confirm-hand-over-submit = Передать
team-join-title = Вступление в команду
team-join-owner-label = Владелец
team-join-submit = Вступить
team-join-own = Это ваша команда
team-join-already-member = Вы уже состоите в этой команде
team-join-inactive = Ссылка неактивна — попросите у владельца новую
team-join-goto-team = Перейти к команде
team-join-team-label = Команда
team-join-notice-title = Прежде чем вступить
team-join-notice-members = Участники команды увидят ваше имя, аватар Steam, вашу роль и дату вступления.
team-join-notice-library = Всё, что вы добавите в библиотеку команды, останется у команды.
team-join-notice-leaving = Если вы покинете команду или владелец удалит вас из неё, вы потеряете доступ к её библиотеке.
team-join-update-needed = Для этой команды нужна более новая версия лаунчера. Обновите лаунчер и откройте ссылку снова.

## Currency of prices

profile-currency-title = Валюта
profile-currency-hint = Цены отображаются в этой валюте.
profile-currency-auto = Автоматически (по вашему местоположению)
profile-currency-submit = Сохранить валюту
profile-currency-saved = Валюта сохранена.
team-active-badge = Активна
team-paused-badge = Приостановлена
team-state-paused = Команда приостановлена
team-kept-roster = Состав сохраняется.
team-more-members = { $count ->
    [one] и ещё { $count } участник
    [few] и ещё { $count } участника
   *[many] и ещё { $count } участников
    [other] и ещё { $count } участника
}
team-more-teams = { $count ->
    [one] и ещё { $count } команда
    [few] и ещё { $count } команды
   *[many] и ещё { $count } команд
    [other] и ещё { $count } команды
}
team-link-paused = Пока команда приостановлена, ссылка-приглашение никого не впускает.
dashboard-account-unavailable = Marrowfin сейчас не отвечает, поэтому ваш аккаунт, наборы и уведомления недоступны. Ваши матчи, заметки и локальный сервер работают как обычно.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = До тех пор ваш аккаунт, наборы и уведомления недоступны. Ваши матчи, заметки и локальный сервер работают как обычно.
