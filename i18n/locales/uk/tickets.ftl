## Support tickets: list

tickets-title = Звернення
tickets-lead = Повідомте про помилку, поділіться ідеєю або поставте запитання — відповіді команди з’являться тут.
tickets-new = Нове звернення
tickets-back = Усі звернення
tickets-empty-title = Звернень ще немає
tickets-empty = У вас ще немає звернень. Якщо щось не працює або у вас є ідея, напишіть нам.
tickets-unread = Нова відповідь
tickets-more = { $count ->
    [one] і ще { $count } звернення
    [few] і ще { $count } звернення
   *[many] і ще { $count } звернень
    [other] і ще { $count } звернення
}
tickets-more-messages = { $count ->
    [one] і ще { $count } повідомлення
    [few] і ще { $count } повідомлення
   *[many] і ще { $count } повідомлень
    [other] і ще { $count } повідомлення
}
tickets-more-attachments = { $count ->
    [one] і ще { $count } вкладення
    [few] і ще { $count } вкладення
   *[many] і ще { $count } вкладень
    [other] і ще { $count } вкладення
}
tickets-more-characters = { $count ->
    [one] і ще { $count } символ
    [few] і ще { $count } символи
   *[many] і ще { $count } символів
    [other] і ще { $count } символу
}
tickets-fixed-in = Виправлено у версії { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Помилка
tickets-kind-idea = Ідея
tickets-kind-account = Акаунт
tickets-kind-question = Запитання
tickets-status-open = Відкрито
tickets-status-in_progress = У роботі
tickets-status-waiting_for_player = Очікує на вас
tickets-status-resolved = Вирішено
tickets-status-closed = Закрито
tickets-status-unknown = Невідомий стан
tickets-attachment-screenshot = Знімок екрана
tickets-attachment-logs = Журнали лаунчера
tickets-attachment-diagnostics = Діагностика
tickets-author-player = Ви
tickets-author-staff = Команда Marrowfin

## New ticket

tickets-new-lead = Розкажіть, що сталося. Що більше подробиць ви наведете, то швидше ми розберемося.
tickets-kind = Тип
tickets-subject = Тема
tickets-description = Опис
tickets-attach = Що додати з цього комп’ютера
tickets-attach-logs = Додати журнали лаунчера
tickets-attach-logs-hint = Останні 2 МБ. Токени, паролі, адреси електронної пошти та IP-адреси, а також ваше ім’я користувача в шляхах до файлів буде видалено.
tickets-attach-diagnostics = Додати діагностику
tickets-attach-diagnostics-hint = Версія лаунчера, система, стан локального сервера та останні 200 рядків його журналу. Без шляхів до файлів.
tickets-preview = Показати, що буде надіслано
tickets-preview-hint = Саме цей текст буде надіслано разом зі зверненням. Нічого не надсилається, доки ви не надішлете звернення.
tickets-preview-loading = Завантаження…
tickets-preview-failed = Не вдалося завантажити попередній перегляд.
# Heading of the logs part in the preview text.
tickets-preview-logs = Журнали лаунчера
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Діагностика
tickets-preview-none = З цього комп’ютера нічого не буде додано.
tickets-send = Надіслати звернення
tickets-sending = Надсилання…
tickets-upload-failed = Не вдалося вивантажити вкладення. Спробуйте ще раз.

## A ticket and its replies

tickets-attachments = Вкладення
tickets-answer = Ваша відповідь
tickets-answer-send = Надіслати відповідь
tickets-locked = Це звернення закрито понад 14 днів тому, тому відповісти на нього вже не можна. Створіть нове.
tickets-off-title = Звернення вимкнено
tickets-off = Звернення зараз вимкнено. Спробуйте пізніше.

## Screenshots

tickets-shots = Знімки екрана
tickets-shots-hint = PNG або JPEG, до 3 файлів по 5 МБ кожен. Також можна вставити зображення.
tickets-shots-add = Додати знімки екрана
tickets-shots-type = Знімок екрана має бути файлом PNG або JPEG.
tickets-shots-size = Знімок екрана може мати щонайбільше 5 МБ.
tickets-shots-count = Можна додати щонайбільше 3 знімки екрана.
tickets-shots-failed = Не вдалося вивантажити знімок екрана. Спробуйте ще раз.
tickets-shots-uploading = Вивантаження…
tickets-shots-kept = Знімок екрана вже вивантажено
tickets-shots-remove = Видалити
tickets-report-problem = Повідомити про проблему
