## Support tickets: list

tickets-title = Обращения
tickets-lead = Сообщите об ошибке, поделитесь идеей или задайте вопрос — ответы команды появятся здесь.
tickets-new = Новое обращение
tickets-back = Все обращения
tickets-empty-title = Обращений пока нет
tickets-empty = У вас пока нет обращений. Если что-то сломалось или у вас есть идея, напишите нам.
tickets-unread = Новый ответ
tickets-more = { $count ->
    [one] и ещё { $count } обращение
    [few] и ещё { $count } обращения
   *[many] и ещё { $count } обращений
    [other] и ещё { $count } обращения
}
tickets-more-messages = { $count ->
    [one] и ещё { $count } сообщение
    [few] и ещё { $count } сообщения
   *[many] и ещё { $count } сообщений
    [other] и ещё { $count } сообщения
}
tickets-more-attachments = { $count ->
    [one] и ещё { $count } вложение
    [few] и ещё { $count } вложения
   *[many] и ещё { $count } вложений
    [other] и ещё { $count } вложения
}
tickets-more-characters = { $count ->
    [one] и ещё { $count } символ
    [few] и ещё { $count } символа
   *[many] и ещё { $count } символов
    [other] и ещё { $count } символа
}
tickets-fixed-in = Исправлено в версии { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Ошибка
tickets-kind-idea = Идея
tickets-kind-account = Аккаунт
tickets-kind-question = Вопрос
tickets-status-open = Открыто
tickets-status-in_progress = В работе
tickets-status-waiting_for_player = Ждёт вашего ответа
tickets-status-resolved = Решено
tickets-status-closed = Закрыто
tickets-status-unknown = Неизвестный статус
tickets-attachment-screenshot = Скриншот
tickets-attachment-logs = Журналы лаунчера
tickets-attachment-diagnostics = Диагностика
tickets-author-player = Вы
tickets-author-staff = Команда Marrowfin

## New ticket

tickets-new-lead = Расскажите, что произошло. Чем подробнее вы опишете проблему, тем быстрее мы разберёмся.
tickets-kind = Тип
tickets-subject = Тема
tickets-description = Описание
tickets-attach = Что приложить с этого компьютера
tickets-attach-logs = Приложить журналы лаунчера
tickets-attach-logs-hint = Последние 2 МБ. Токены, пароли, адреса электронной почты, IP-адреса и ваше имя пользователя в путях к файлам удаляются.
tickets-attach-diagnostics = Приложить диагностику
tickets-attach-diagnostics-hint = Версия лаунчера, система, состояние локального сервера и последние 200 строк его журнала. Без путей к файлам.
tickets-preview = Показать, что будет отправлено
tickets-preview-hint = Именно этот текст будет приложен к обращению. Ничего не отправляется, пока вы не отправите обращение.
tickets-preview-loading = Загрузка…
tickets-preview-failed = Не удалось загрузить предпросмотр.
# Heading of the logs part in the preview text.
tickets-preview-logs = Журналы лаунчера
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Диагностика
tickets-preview-none = С этого компьютера ничего не будет приложено.
tickets-send = Отправить обращение
tickets-sending = Отправка…
tickets-upload-failed = Не удалось загрузить вложения. Попробуйте ещё раз.

## A ticket and its replies

tickets-attachments = Вложения
tickets-answer = Ваш ответ
tickets-answer-send = Отправить ответ
tickets-locked = Это обращение закрыто более 14 дней назад, поэтому ответить на него уже нельзя. Создайте новое.
tickets-off-title = Обращения отключены
tickets-off = Обращения сейчас отключены. Попробуйте позже.

## Screenshots

tickets-shots = Скриншоты
tickets-shots-hint = PNG или JPEG, до 3 файлов по 5 МБ. Изображение можно также вставить из буфера обмена.
tickets-shots-add = Добавить скриншоты
tickets-shots-type = Скриншот должен быть файлом PNG или JPEG.
tickets-shots-size = Размер скриншота — не более 5 МБ.
tickets-shots-count = Можно добавить не более 3 скриншотов.
tickets-shots-failed = Не удалось загрузить скриншот. Попробуйте ещё раз.
tickets-shots-uploading = Загрузка…
tickets-shots-kept = Скриншот уже загружен
tickets-shots-remove = Удалить
tickets-report-problem = Сообщить о проблеме
