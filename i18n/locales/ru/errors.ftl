## Local status pages

status-request-id = Идентификатор запроса
status-home = Вернуться на главную
status-not-found-title = Страница не найдена
status-not-found = Эта страница не существует или была перемещена.
status-csrf-title = Срок действия формы истёк
status-csrf = Форма была открыта слишком долго или отправлена из другого окна. Вернитесь назад, обновите страницу и попробуйте ещё раз.
status-unavailable-title = Сервис временно недоступен
status-unavailable = Сейчас мы не можем обработать ваш запрос. Попробуйте чуть позже.
status-internal-title = Что-то пошло не так
status-internal = Произошла непредвиденная ошибка. Попробуйте чуть позже.
status-unreadable-title = Не удалось прочитать ответ
status-unreadable = Marrowfin ответил тем, что этот лаунчер не может прочитать. Попробуйте чуть позже; если это повторяется, обновите лаунчер.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = Адрес Marrowfin ведёт в другое место
status-redirected = Адрес, по которому этот лаунчер находит Marrowfin, перенаправил его в другое место — так делает страница входа в сеть (Wi-Fi в отеле или кафе) или прокси-сервер. Войдите в сеть или проверьте прокси, затем попробуйте снова.
status-too-long = Marrowfin прислал ответ длиннее, чем принимает этот лаунчер. Попробуйте чуть позже.
status-busy-title = Лаунчер занят
status-busy = Лаунчер сейчас получает от Marrowfin слишком много сразу. Попробуйте чуть позже.

## Errors of the web service
## Each id is "error-" followed by the service's error code with every "." written as "-".

error-unknown = Что-то пошло не так. Попробуйте ещё раз.
error-internal = На нашей стороне произошла внутренняя ошибка. Попробуйте чуть позже.
error-rate_limited = Слишком много попыток. Попробуйте чуть позже.
error-rate_limited-retry = { $seconds ->
    [one] Слишком много попыток. Попробуйте ещё раз через { $seconds } секунду.
    [few] Слишком много попыток. Попробуйте ещё раз через { $seconds } секунды.
   *[many] Слишком много попыток. Попробуйте ещё раз через { $seconds } секунд.
    [other] Слишком много попыток. Попробуйте ещё раз через { $seconds } секунды.
}
error-client-unknown_key = Эта версия лаунчера не распознана. Обновите лаунчер.
error-auth-unauthenticated = Вы не вошли в аккаунт. Войдите и попробуйте ещё раз.
error-auth-banned = Этот аккаунт заблокирован.
error-auth-handoff_invalid = Код входа отклонён: срок его действия истёк или он уже использован. Войдите снова.
error-client-upgrade_required = Эта версия лаунчера устарела. Обновите его, чтобы продолжить.
error-steam-invalid_assertion = Steam не смог подтвердить ваш вход. Попробуйте ещё раз.
error-steam-replayed = Этот вход через Steam уже был использован. Войдите снова.
error-steam-unavailable = Steam сейчас не отвечает. Попробуйте чуть позже.
error-steam-ticket_expired = Срок действия входа через Steam истёк. Войдите снова.
error-steam-already_linked = Этот аккаунт Steam уже привязан к другому аккаунту tolvo.
error-token-invalid = Эта ссылка недействительна. Запросите новую.
error-token-expired = Срок действия этой ссылки истёк. Запросите новую.
error-user-email_taken = Этот адрес электронной почты уже используется другим аккаунтом.
error-page-not_found = Эта страница не существует.
error-validation-failed = Некоторые поля заполнены неверно. Исправьте их и попробуйте ещё раз.
error-display_name-length = Отображаемое имя должно содержать от 2 до 32 символов.
error-display_name-invalid = Отображаемое имя содержит недопустимые символы.
error-accept_terms-required = Чтобы продолжить, необходимо принять условия использования.
error-email-invalid = Введите корректный адрес электронной почты.
error-email-unchanged = Это уже ваш адрес электронной почты.
error-current_password-invalid = Текущий пароль указан неверно.
error-body-invalid = Не удалось прочитать запрос. Попробуйте ещё раз.
error-locale-unavailable = Этот язык недоступен.
error-code-invalid = Код может состоять из 3–20 латинских букв (A–Z, без диакритики) или цифр.
error-code-reserved = Этот код нельзя использовать. Выберите другой.
error-code-taken = Этот код уже занят. Выберите другой.
error-message-length = Сообщение может содержать не более 500 символов.
error-creator-threshold_not_met = Ни один из подключённых каналов не достигает порога.
error-creator-already_applied = Вы уже отправили заявку или уже участвуете в программе.
error-referral-code_not_found = Такого реферального кода не существует.
error-lesson-not_found = Этот урок не существует или больше недоступен.
error-course-not_found = Этот курс не существует или больше недоступен.
error-progress-empty = Пока нечего сохранять.
error-currency-unknown = Эта валюта не поддерживается.
error-set-not_found = Этот набор не существует или больше недоступен.
error-arena-not_found = Эта арена не существует или больше недоступна.
error-set-not_owner = Этот набор вам не принадлежит.
error-set-invalid = В наборе есть некорректные данные. Исправьте их и попробуйте ещё раз.
error-set-own = Это ваш собственный набор: он уже есть среди ваших наборов.
error-set-unknown_arenas = В наборе есть арены, которые нельзя показывать. Опубликуйте их или уберите из набора.
error-arena-revision_moved_on = Набор за это время изменился. Ваше последнее изменение не сохранено.
error-set-changes_required = Этот набор нужно изменить, прежде чем снова его публиковать.
error-arena-not_owner = Это не ваша арена.
error-arena-format_mismatch = Эту арену нельзя скопировать: она хранится в старом формате, доступном только для чтения.
error-set-too_many_arenas = В этом наборе слишком много арен для библиотеки команды. Уберите часть из них и попробуйте ещё раз.
error-arena-in_team_library = Арену из библиотеки команды нельзя опубликовать.
error-set-in_team_library = Набор из библиотеки команды нельзя опубликовать.
error-report-own = Нельзя пожаловаться на собственный контент.
error-report-invalid = Жалоба заполнена неверно. Выберите причину и попробуйте ещё раз.
error-vote-own = Нельзя голосовать за собственную арену или собственный набор.
error-vote-not_played = Сначала сыграйте: голосовать могут только игроки, у которых есть прохождение.
error-vote-invalid = Голос не удалось понять. Попробуйте ещё раз.
error-valve-auth_code_format = Код аутентификации выглядит так: XXXX-XXXXX-XXXX — заглавные латинские буквы и цифры.
error-valve-share_code_format = Код матча выглядит так: CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Скопируйте его целиком.
error-valve-code_rejected = Steam не принял этот код. Проверьте его или создайте новый.
error-valve-share_code_expired = Steam не принял этот код матча. Укажите код вашего последнего матча не старше месяца.
error-valve-upstream_failed = Steam сейчас не отвечает. Попробуйте чуть позже.
error-valve-unavailable = Подключение истории матчей Valve сейчас недоступно.
error-support-disabled = Обращения в поддержку сейчас отключены. Попробуйте позже.
error-support-ticket_not_found = Это обращение не существует или принадлежит не вам.
error-support-ticket_locked = Это обращение закрыто. Ответить на него больше нельзя.
error-support-too_many_open = У вас слишком много открытых обращений. Дождитесь ответа, прежде чем отправлять новое.
error-support-attachment_too_large = Файл слишком большой. Размер скриншота — не более 5 МБ.
error-support-attachment_type = Этот тип файла не поддерживается. Прикрепите изображения PNG или JPEG.
error-support-attachment_invalid = Не удалось прочитать этот файл. Прикрепите другой.
error-support-attachments_disabled = Вложения сейчас отключены. Отправьте обращение без файлов.
error-title-empty = Введите тему.
error-title-length = Тема может содержать не более 120 символов.
error-title-line = Тема должна умещаться в одну строку.
error-body-empty = Опишите проблему или вопрос.
error-body-length = Описание может содержать не более 5000 символов.
error-answer-empty = Напишите ответ.
error-answer-length = Ответ может содержать не более 5000 символов.
error-context-launcher_version = Не удалось определить версию лаунчера. Обновите лаунчер.
error-team-not_found = Такой команды нет, или вы в ней не состоите.
error-team-not_owner = Это может сделать только владелец команды.
error-team-member_not_found = Этого игрока больше нет в команде.
error-team-cannot_remove_owner = Владелец не может покинуть команду. Сначала передайте её другому участнику.
error-team-already_owner = Этот игрок уже владеет командой.
error-team-owner_has_team = Этот игрок уже владеет другой командой, поэтому не может принять эту.
error-name-invalid = Название команды должно содержать от 2 до 32 символов.
error-role-invalid = Выберите роль: игрок или тренер.
error-notice_version-invalid = Уведомление для новых участников изменилось. Откройте ссылку снова.
error-team-paused = Ссылка-приглашение не работает, пока команда приостановлена.
