## Flash messages of signing in and out

flash-signed-out = Ви вийшли з акаунта.
flash-session-expired = Ваш сеанс завершився. Увійдіть знову.
flash-welcome = Вітаємо в tolvo!
flash-email-sent = Ми надіслали посилання для підтвердження на вашу нову електронну адресу.
flash-error-steam-cancelled = Вхід через Steam скасовано.
flash-error-steam-expired = Вхід через Steam тривав надто довго, і його термін минув. Спробуйте ще раз.
flash-error-steam-failed = Не вдалося увійти через Steam. Спробуйте ще раз.
flash-error-steam-unavailable = Steam зараз не відповідає. Спробуйте ще раз трохи згодом.
flash-error-signup-expired = Термін реєстрації минув. Увійдіть через Steam ще раз.
flash-referral-applied = Реферальний код застосовано.

## Sign-in and registration

account-steam-button = Увійти через Steam
register-title = Створити акаунт
register-lead = Створіть акаунт tolvo, щоб почати тренування.
register-steam-note = Ми використовуємо ваш акаунт Steam для входу. Ваш пароль від Steam ми ніколи не бачимо.
register-have-account = Уже маєте акаунт?
register-login = Увійти
login-title = Вхід
login-session-lost = Не вдалося прочитати вхід, збережений на цьому комп’ютері. Увійди знову.
login-session-kept-aside = Старий файл збережено як { $file }.

## Completing the account

complete-title = Завершіть створення акаунта
complete-lead = Ще кілька деталей — і можна грати.
complete-steam-id = Steam ID
complete-display-name = Відображуване ім’я
complete-display-name-hint = Його бачать інші гравці. Ви зможете змінити його пізніше.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Я приймаю
complete-terms-link = умови використання
complete-terms-and = та
complete-privacy-link = політику конфіденційності
complete-marketing = Надсилати мені новини та пропозиції tolvo електронною поштою
complete-submit = Створити акаунт
referral-banner = Вас запросив друг. Його реферальний код уже введено за вас.
complete-referral-code = Реферальний код (необов’язково)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // привіт, гравцю
account-hero-title = Ваш сервер чекає. До роботи!
account-hero-lead = Увійдіть, щоб запускати сервери, відпрацьовувати програми тренувань і продовжувати курси академії.
