## Local status pages

status-request-id = Ідентифікатор запиту
status-home = Назад на головну сторінку
status-not-found-title = Сторінку не знайдено
status-not-found = Цієї сторінки не існує, або її переміщено.
status-csrf-title = Термін дії форми минув
status-csrf = Форма була відкрита надто довго або її надіслано з іншого вікна. Поверніться назад, оновіть сторінку та спробуйте ще раз.
status-unavailable-title = Сервіс тимчасово недоступний
status-unavailable = Зараз ми не можемо обробити ваш запит. Спробуйте ще раз трохи згодом.
status-internal-title = Щось пішло не так
status-internal = Сталася неочікувана помилка. Спробуйте ще раз трохи згодом.
status-unreadable-title = Не вдалося прочитати відповідь
status-unreadable = Marrowfin відповів тим, що цей лаунчер не може прочитати. Спробуйте ще раз трохи згодом; якщо це повторюється, оновіть лаунчер.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = Адреса Marrowfin веде в інше місце
status-redirected = Адреса, за якою цей лаунчер знаходить Marrowfin, перенаправила його в інше місце — так робить сторінка входу в мережу (Wi-Fi у готелі чи кав’ярні) або проксі-сервер. Увійдіть у мережу або перевірте проксі, а потім спробуйте ще раз.
status-too-long = Marrowfin надіслав довшу відповідь, ніж приймає цей лаунчер. Спробуйте ще раз трохи згодом.
status-busy-title = Лаунчер зайнятий
status-busy = Лаунчер зараз отримує від Marrowfin забагато одразу. Спробуйте ще раз трохи згодом.

## Errors of the web service
## Each id is "error-" followed by the service's error code with every "." written as "-".

error-unknown = Щось пішло не так. Спробуйте ще раз.
error-internal = На нашому боці сталася внутрішня помилка. Спробуйте ще раз трохи згодом.
error-rate_limited = Забагато спроб. Спробуйте ще раз трохи згодом.
error-rate_limited-retry = { $seconds ->
    [one] Забагато спроб. Спробуйте ще раз через { $seconds } секунду.
    [few] Забагато спроб. Спробуйте ще раз через { $seconds } секунди.
   *[many] Забагато спроб. Спробуйте ще раз через { $seconds } секунд.
    [other] Забагато спроб. Спробуйте ще раз через { $seconds } секунди.
}
error-client-unknown_key = Цю версію лаунчера не розпізнано. Оновіть лаунчер.
error-auth-unauthenticated = Ви не ввійшли в акаунт. Увійдіть і спробуйте ще раз.
error-auth-banned = Цей акаунт заблоковано.
error-auth-handoff_invalid = Код входу відхилено: термін його дії минув або його вже використано. Увійдіть знову.
error-client-upgrade_required = Ця версія лаунчера застаріла. Оновіть її, щоб продовжити.
error-steam-invalid_assertion = Steam не зміг підтвердити ваш вхід. Спробуйте ще раз.
error-steam-replayed = Цей вхід через Steam уже використано. Увійдіть знову.
error-steam-unavailable = Steam зараз не відповідає. Спробуйте ще раз трохи згодом.
error-steam-ticket_expired = Термін дії входу через Steam минув. Увійдіть знову.
error-steam-already_linked = Цей акаунт Steam уже прив’язано до іншого акаунта tolvo.
error-token-invalid = Це посилання недійсне. Запросіть нове.
error-token-expired = Термін дії цього посилання минув. Запросіть нове.
error-user-email_taken = Ця електронна адреса вже використовується іншим акаунтом.
error-page-not_found = Цієї сторінки не існує.
error-validation-failed = Деякі поля заповнено неправильно. Виправте їх і спробуйте ще раз.
error-display_name-length = Відображуване ім’я має містити від 2 до 32 символів.
error-display_name-invalid = Це відображуване ім’я містить недозволені символи.
error-accept_terms-required = Щоб продовжити, потрібно прийняти умови використання.
error-email-invalid = Введіть дійсну електронну адресу.
error-email-unchanged = Це вже ваша електронна адреса.
error-current_password-invalid = Поточний пароль неправильний.
error-body-invalid = Не вдалося прочитати запит. Спробуйте ще раз.
error-locale-unavailable = Ця мова недоступна.
error-code-invalid = Код може містити 3–20 латинських літер (A–Z, без діакритичних знаків) або цифр.
error-code-reserved = Цей код не можна використати. Виберіть інший.
error-code-taken = Цей код уже зайнято. Виберіть інший.
error-message-length = Повідомлення може містити щонайбільше 500 символів.
error-creator-threshold_not_met = Жоден із ваших підключених каналів не досягає порогу.
error-creator-already_applied = Ви вже надіслали заявку або вже берете участь у програмі.
error-referral-code_not_found = Такого реферального коду не існує.
error-lesson-not_found = Цього уроку не існує, або він більше недоступний.
error-course-not_found = Цього курсу не існує, або він більше недоступний.
error-progress-empty = Поки що немає прогресу, який можна зберегти.
error-currency-unknown = Ця валюта не підтримується.
error-set-not_found = Цього набору не існує, або він більше недоступний.
error-arena-not_found = Цієї арени не існує, або вона більше недоступна.
error-set-not_owner = Це не ваш набір.
error-set-invalid = Набір містить неправильні дані. Виправте їх і спробуйте ще раз.
error-set-own = Це ваш власний набір: він уже є серед ваших наборів.
error-set-unknown_arenas = Набір містить арени, які в ньому не можна показувати. Опублікуйте їх або приберіть із набору.
error-arena-revision_moved_on = Тим часом набір змінився. Вашу останню зміну не збережено.
error-set-changes_required = Цей набір потрібно змінити, перш ніж знову його опублікувати.
error-arena-not_owner = Це не ваша арена.
error-arena-format_mismatch = Цю арену не можна скопіювати: вона збережена в старому форматі, доступному лише для читання.
error-set-too_many_arenas = У цьому наборі забагато арен для бібліотеки команди. Приберіть кілька і спробуйте ще раз.
error-arena-in_team_library = Арену з бібліотеки команди не можна опублікувати.
error-set-in_team_library = Набір із бібліотеки команди не можна опублікувати.
error-report-own = Не можна поскаржитися на власний контент.
error-report-invalid = Скарга недійсна. Виберіть причину та спробуйте ще раз.
error-vote-own = Не можна голосувати за власну арену чи власний набір.
error-vote-not_played = Спочатку зіграйте: голосувати можуть лише гравці, які мають проходження.
error-vote-invalid = Голос не вдалося зрозуміти. Спробуйте ще раз.
error-valve-auth_code_format = Код автентифікації має вигляд XXXX-XXXXX-XXXX: великі літери та цифри.
error-valve-share_code_format = Код поширення має вигляд CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Скопіюйте його повністю.
error-valve-code_rejected = Steam не прийняв цей код. Перевірте його або згенеруйте новий.
error-valve-share_code_expired = Steam не прийняв цей код поширення. Введіть код свого найновішого матчу, не старшого за місяць.
error-valve-upstream_failed = Steam зараз не відповідає. Спробуйте ще раз трохи згодом.
error-valve-unavailable = Підключення історії матчів Valve зараз недоступне.
error-support-disabled = Звернення до підтримки зараз вимкнено. Спробуйте пізніше.
error-support-ticket_not_found = Цього звернення не існує, або воно не ваше.
error-support-ticket_locked = Це звернення закрито. Відповісти на нього вже не можна.
error-support-too_many_open = У вас забагато відкритих звернень. Дочекайтеся відповіді, перш ніж надсилати нове.
error-support-attachment_too_large = Цей файл завеликий. Знімок екрана може мати щонайбільше 5 МБ.
error-support-attachment_type = Цей тип файлу не підтримується. Додайте зображення PNG або JPEG.
error-support-attachment_invalid = Не вдалося прочитати цей файл. Додайте інший.
error-support-attachments_disabled = Вкладення зараз вимкнено. Надішліть звернення без файлів.
error-title-empty = Введіть тему.
error-title-length = Тема може містити щонайбільше 120 символів.
error-title-line = Тема має вміщатися в один рядок.
error-body-empty = Опишіть проблему або запитання.
error-body-length = Опис може містити щонайбільше 5000 символів.
error-answer-empty = Напишіть відповідь.
error-answer-length = Відповідь може містити щонайбільше 5000 символів.
error-context-launcher_version = Не вдалося визначити версію лаунчера. Оновіть лаунчер.
error-team-not_found = Такої команди немає, або ви не входите до неї.
error-team-not_owner = Це може зробити лише власник команди.
error-team-member_not_found = Цього гравця вже немає в команді.
error-team-cannot_remove_owner = Власник не може залишити команду. Спершу передайте її іншому учасникові.
error-team-already_owner = Цей гравець уже є власником команди.
error-team-owner_has_team = Цей гравець уже володіє іншою командою, тож не може прийняти цю.
error-name-invalid = Назва команди має містити від 2 до 32 символів.
error-role-invalid = Виберіть роль: гравець або тренер.
error-notice_version-invalid = Повідомлення для нових учасників змінилося. Відкрийте посилання ще раз.
error-team-paused = Посилання-запрошення не діє, поки команду призупинено.
