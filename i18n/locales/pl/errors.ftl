## Strony stanu

status-request-id = Identyfikator żądania
status-home = Wróć do strony głównej
status-not-found-title = Nie znaleziono strony
status-not-found = Ta strona nie istnieje albo została przeniesiona.
status-csrf-title = Formularz wygasł
status-csrf = Formularz wygasł albo został wysłany z innego okna. Odśwież stronę i spróbuj ponownie.
status-unavailable-title = Usługa chwilowo niedostępna
status-unavailable = Nie możemy teraz obsłużyć Twojego żądania. Spróbuj ponownie za chwilę.
status-internal-title = Coś poszło nie tak
status-internal = Wystąpił nieoczekiwany błąd. Spróbuj ponownie za chwilę.
status-unreadable-title = Nie udało się odczytać odpowiedzi
status-unreadable = Marrowfin odpowiedział czymś, czego ten launcher nie potrafi odczytać. Spróbuj ponownie za chwilę; jeśli to się powtarza, zaktualizuj launcher.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = Adres Marrowfin prowadzi gdzie indziej
status-redirected = Adres, pod którym ten launcher szuka Marrowfin, odesłał go w inne miejsce, tak jak robi to strona logowania sieci (Wi-Fi w hotelu lub kawiarni) albo serwer proxy. Zaloguj się do sieci lub sprawdź proxy, a potem spróbuj ponownie.
status-too-long = Marrowfin przysłał dłuższą odpowiedź, niż ten launcher przyjmuje. Spróbuj ponownie za chwilę.
status-busy-title = Launcher jest zajęty
status-busy = Launcher odbiera teraz od Marrowfin zbyt wiele naraz. Spróbuj ponownie za chwilę.

## Błędy ogólne

error-unknown = Coś poszło nie tak. Spróbuj ponownie.
error-internal = Wystąpił błąd po naszej stronie. Spróbuj ponownie za chwilę.
error-rate_limited = Zbyt wiele prób. Spróbuj ponownie za chwilę.
# Bez wariantu [other]: dla wartości ułamkowych pokazuje się forma domyślna [many].
error-rate_limited-retry = { $seconds ->
    [one] Zbyt wiele prób. Spróbuj ponownie za { $seconds } sekundę.
    [few] Zbyt wiele prób. Spróbuj ponownie za { $seconds } sekundy.
   *[many] Zbyt wiele prób. Spróbuj ponownie za { $seconds } sekund.
}
error-client-unknown_key = Serwis nie rozpoznaje tej wersji tolvo. Zaktualizuj launcher.
error-auth-unauthenticated = Zaloguj się, aby kontynuować.
error-auth-banned = Twoje konto zostało zablokowane.
error-auth-handoff_invalid = Link logowania jest nieprawidłowy albo wygasł. Zaloguj się ponownie.
error-client-upgrade_required = Ta wersja tolvo jest za stara. Zaktualizuj launcher, aby kontynuować.

## Logowanie i konto

error-steam-invalid_assertion = Steam nie potwierdził logowania. Spróbuj ponownie.
error-steam-replayed = To logowanie przez Steam zostało już wykorzystane. Zaloguj się ponownie.
error-steam-unavailable = Steam jest chwilowo niedostępny. Spróbuj ponownie za chwilę.
error-steam-ticket_expired = Logowanie przez Steam wygasło. Spróbuj ponownie.
error-steam-already_linked = To konto Steam jest już połączone z innym kontem tolvo.
error-token-invalid = Ten link jest nieprawidłowy.
error-token-expired = Ten link wygasł. Poproś o nowy.
error-user-email_taken = Ten adres e-mail jest już używany przez inne konto.
error-page-not_found = Nie znaleziono tej strony.
error-validation-failed = Sprawdź zaznaczone pola i spróbuj ponownie.
error-display_name-length = Nazwa wyświetlana jest za krótka albo za długa.
error-display_name-invalid = Nazwa wyświetlana zawiera niedozwolone znaki.
error-accept_terms-required = Aby założyć konto, zaakceptuj regulamin i politykę prywatności.
error-email-invalid = Podaj prawidłowy adres e-mail.
error-email-unchanged = To jest Twój obecny adres e-mail.
error-current_password-invalid = Obecne hasło jest nieprawidłowe.
error-body-invalid = Nie udało się odczytać przesłanych danych. Spróbuj ponownie.
error-locale-unavailable = Ten język nie jest dostępny.

## Program twórców

error-code-invalid = Kod może mieć od 3 do 20 liter (A–Z, bez znaków diakrytycznych) lub cyfr.
error-code-reserved = Tego kodu nie można użyć. Wybierz inny.
error-code-taken = Ten kod jest już zajęty. Wybierz inny.
error-message-length = Wiadomość może mieć najwyżej 500 znaków.
error-creator-threshold_not_met = Żaden z Twoich połączonych kanałów nie spełnia progu.
error-creator-already_applied = Twoje zgłoszenie zostało już wysłane albo jesteś już w programie.
error-referral-code_not_found = Nie ma takiego kodu polecającego.

## Akademia i profil

error-lesson-not_found = Ta lekcja nie istnieje albo nie jest już dostępna.
error-course-not_found = Ten kurs nie istnieje albo nie jest już dostępny.
error-progress-empty = Brak postępu do zapisania.
error-currency-unknown = Nieznana waluta. Wybierz walutę z listy.

## Zestawy i areny

error-set-not_found = Ten zestaw nie istnieje albo nie jest już dostępny.
error-arena-not_found = Ta arena nie istnieje albo nie jest już dostępna.
error-set-not_owner = To nie jest Twój zestaw.
error-set-invalid = Zestaw zawiera nieprawidłowe dane. Popraw je i spróbuj ponownie.
error-set-own = To Twój własny zestaw: nie musisz go zapisywać.
error-set-unknown_arenas = Zestaw zawiera areny, których nie może pokazywać. Opublikuj je albo usuń z zestawu.
error-arena-revision_moved_on = Zestaw zmienił się w międzyczasie. Twoja ostatnia zmiana nie została zapisana.
error-set-changes_required = Ten zestaw wymaga poprawek, zanim będzie można go opublikować.
error-arena-not_owner = To nie jest Twoja arena.
error-arena-format_mismatch = Tej areny nie można skopiować: jest zapisana w starym formacie, który jest tylko do odczytu.
error-set-too_many_arenas = Ten zestaw ma za dużo aren dla biblioteki drużyny. Usuń część z nich i spróbuj ponownie.
error-arena-in_team_library = Areny z biblioteki drużyny nie można opublikować.
error-set-in_team_library = Zestawu z biblioteki drużyny nie można opublikować.

## Zgłoszenia treści i głosy

error-report-own = Nie możesz zgłosić własnej treści.
error-report-invalid = Zgłoszenie jest nieprawidłowe. Wybierz powód i spróbuj ponownie.
error-vote-own = Nie możesz głosować na własną arenę ani na własny zestaw.
error-vote-not_played = Najpierw zagraj: głosować mogą tylko gracze, którzy mają przejście.
error-vote-invalid = Nie zrozumieliśmy tego głosu. Spróbuj ponownie.

## Historia meczów Valve

error-valve-auth_code_format = Kod uwierzytelniania ma postać XXXX-XXXXX-XXXX: wielkie litery i cyfry.
error-valve-share_code_format = Kod udostępniania ma postać CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Skopiuj go w całości.
error-valve-code_rejected = Steam nie zaakceptował tego kodu. Sprawdź go albo wygeneruj nowy.
error-valve-share_code_expired = Steam nie zaakceptował tego kodu udostępniania. Podaj kod swojego najnowszego meczu, nie starszego niż miesiąc.
error-valve-upstream_failed = Steam nie odpowiada w tej chwili. Spróbuj ponownie za chwilę.
error-valve-unavailable = Łączenie historii meczów Valve jest w tej chwili niedostępne.

## Zgłoszenia do pomocy

error-support-disabled = Przyjmowanie zgłoszeń jest chwilowo wyłączone. Spróbuj później.
error-support-ticket_not_found = Nie ma takiego zgłoszenia.
error-support-ticket_locked = To zgłoszenie jest zamknięte i nie można już na nie odpowiadać.
error-support-too_many_open = Masz za dużo otwartych zgłoszeń. Poczekaj na odpowiedź w którymś z nich.
error-support-attachment_too_large = Załącznik jest za duży.
error-support-attachment_type = Ten typ pliku nie jest obsługiwany.
error-support-attachment_invalid = Załącznik jest nieprawidłowy albo wygasł. Dodaj go ponownie.
error-support-attachments_disabled = Załączniki są chwilowo wyłączone.
error-title-empty = Wpisz temat zgłoszenia.
error-title-length = Temat może mieć najwyżej 120 znaków.
error-title-line = Temat musi mieścić się w jednym wierszu.
error-body-empty = Napisz, czego dotyczy zgłoszenie.
error-body-length = Tekst może mieć najwyżej 5000 znaków.
error-answer-empty = Napisz odpowiedź.
error-answer-length = Odpowiedź może mieć najwyżej 5000 znaków.
error-context-launcher_version = Nie udało się odczytać wersji launchera. Zaktualizuj tolvo i spróbuj ponownie.

## Drużyny

error-team-not_found = Nie ma takiej drużyny albo nie jesteś w niej.
error-team-not_owner = Tylko właściciel drużyny może to zrobić.
error-team-member_not_found = Tego gracza nie ma już w drużynie.
error-team-cannot_remove_owner = Właściciel nie może opuścić drużyny. Najpierw przekaż ją innemu członkowi.
error-team-already_owner = Ten gracz jest już właścicielem drużyny.
error-team-owner_has_team = Ten gracz jest już właścicielem innej drużyny, więc nie może przejąć tej.
error-name-invalid = Nazwa drużyny musi mieć od 2 do 32 znaków.
error-role-invalid = Wybierz rolę: gracz albo trener.
error-notice_version-invalid = Informacja dla nowych członków się zmieniła. Otwórz link ponownie.
error-team-paused = Link z zaproszeniem nie działa, dopóki drużyna jest wstrzymana.
