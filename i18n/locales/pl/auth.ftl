## Komunikaty jednorazowe (flash)

flash-signed-out = Wylogowano. Do zobaczenia!
flash-session-expired = Sesja wygasła. Zaloguj się ponownie.
flash-welcome = Witaj w Marrowfin! Twoje konto jest gotowe.
flash-email-sent = Wysłaliśmy wiadomość z linkiem potwierdzającym. Sprawdź skrzynkę e-mail.
flash-error-steam-cancelled = Logowanie przez Steam zostało anulowane.
flash-error-steam-expired = Logowanie przez Steam wygasło. Spróbuj ponownie.
flash-error-steam-failed = Nie udało się zalogować przez Steam. Spróbuj ponownie.
flash-error-steam-unavailable = Steam jest chwilowo niedostępny. Spróbuj ponownie za kilka minut.
flash-error-signup-expired = Rejestracja wygasła. Zaloguj się przez Steam jeszcze raz.
flash-referral-applied = Kod polecający został przypisany do Twojego konta.

## Logowanie i rejestracja

account-steam-button = Zaloguj się przez Steam
register-title = Załóż konto
register-lead = Trenuj CS2 na arenach, z zestawami ćwiczeń i powtórkami meczów — wszystko w jednym miejscu.
register-steam-note = Konto zakładasz przez Steam. Nie potrzebujesz osobnego hasła.
register-have-account = Masz już konto?
register-login = Zaloguj się
login-title = Zaloguj się
login-session-lost = Nie udało się odczytać logowania zapisanego na tym komputerze. Zaloguj się ponownie.
login-session-kept-aside = Stary plik zachowano jako { $file }.

## Dokończenie rejestracji

complete-title = Dokończ zakładanie konta
complete-lead = Jeszcze tylko kilka szczegółów i możesz zaczynać.
complete-steam-id = Steam ID
complete-display-name = Nazwa wyświetlana
complete-display-name-hint = Tę nazwę zobaczą inni gracze. Możesz ją później zmienić.
# Zdanie o akceptacji składa się z części: przed linkiem, link do regulaminu, „i”, link do polityki prywatności.
complete-terms-before = Akceptuję
complete-terms-link = regulamin
complete-terms-and = i
complete-privacy-link = politykę prywatności
complete-marketing = Chcę otrzymywać e-mailem informacje o nowościach i ofertach.
complete-submit = Załóż konto
referral-banner = Dołączasz z polecenia. Kod polecający zostanie przypisany do Twojego konta.
complete-referral-code = Kod polecający

## Kolumna powitalna

# Krótkie powitanie małymi literami, poprzedzone dwoma ukośnikami.
account-hero-eyebrow = // cześć, graczu
account-hero-title = Twój serwer już czeka. Wystarczy się zalogować.
account-hero-lead = Zaloguj się, aby uruchamiać serwery, ćwiczyć rutyny treningowe i kontynuować kursy w akademii.
