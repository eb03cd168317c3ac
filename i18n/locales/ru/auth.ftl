## Flash messages of signing in and out

flash-signed-out = Вы вышли из аккаунта.
flash-session-expired = Сеанс истёк. Войдите снова.
flash-welcome = Добро пожаловать в tolvo!
flash-email-sent = Мы отправили ссылку для подтверждения на ваш новый адрес электронной почты.
flash-error-steam-cancelled = Вход через Steam отменён.
flash-error-steam-expired = Вход через Steam занял слишком много времени, и срок его действия истёк. Попробуйте ещё раз.
flash-error-steam-failed = Не удалось войти через Steam. Попробуйте ещё раз.
flash-error-steam-unavailable = Steam сейчас не отвечает. Попробуйте чуть позже.
flash-error-signup-expired = Срок регистрации истёк. Войдите через Steam ещё раз.
flash-referral-applied = Реферальный код применён.

## Sign-in and registration

account-steam-button = Войти через Steam
register-title = Создание аккаунта
register-lead = Создайте аккаунт tolvo, чтобы начать тренироваться.
register-steam-note = Для входа мы используем ваш аккаунт Steam. Ваш пароль от Steam мы никогда не видим.
register-have-account = Уже есть аккаунт?
register-login = Войти
login-title = Вход
login-session-lost = Не удалось прочитать вход, сохранённый на этом компьютере. Войди снова.
login-session-kept-aside = Старый файл сохранён как { $file }.

## Completing the account

complete-title = Завершение регистрации
complete-lead = Ещё пара деталей — и можно играть.
complete-steam-id = Steam ID
complete-display-name = Отображаемое имя
complete-display-name-hint = Его видят другие игроки. Имя можно изменить позже.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Я принимаю
complete-terms-link = условия использования
complete-terms-and = и
complete-privacy-link = политику конфиденциальности
complete-marketing = Присылать мне новости и предложения tolvo по электронной почте
complete-submit = Создать аккаунт
referral-banner = Вас пригласил друг. Его реферальный код уже подставлен.
complete-referral-code = Реферальный код (необязательно)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // привет, игрок
account-hero-title = Ваш сервер ждёт. За работу!
account-hero-lead = Войдите, чтобы запускать серверы, проходить тренировочные программы и продолжать курсы академии.
