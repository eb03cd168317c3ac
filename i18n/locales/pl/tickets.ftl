## Lista zgłoszeń

tickets-title = Zgłoszenia
tickets-lead = Zgłoś błąd, pomysł albo pytanie i czytaj tu odpowiedzi zespołu.
tickets-new = Nowe zgłoszenie
tickets-back = Wszystkie zgłoszenia
tickets-empty-title = Brak zgłoszeń
tickets-empty = Nie masz jeszcze żadnych zgłoszeń. Jeśli coś nie działa albo masz pomysł, napisz do nas.
tickets-unread = Nowa odpowiedź
tickets-more = { $count ->
    [one] i jeszcze { $count } zgłoszenie
    [few] i jeszcze { $count } zgłoszenia
    [many] i jeszcze { $count } zgłoszeń
   *[other] i jeszcze { $count } zgłoszenia
}
tickets-more-messages = { $count ->
    [one] i jeszcze { $count } wiadomość
    [few] i jeszcze { $count } wiadomości
    [many] i jeszcze { $count } wiadomości
   *[other] i jeszcze { $count } wiadomości
}
tickets-more-attachments = { $count ->
    [one] i jeszcze { $count } załącznik
    [few] i jeszcze { $count } załączniki
    [many] i jeszcze { $count } załączników
   *[other] i jeszcze { $count } załącznika
}
tickets-more-characters = { $count ->
    [one] i jeszcze { $count } znak
    [few] i jeszcze { $count } znaki
    [many] i jeszcze { $count } znaków
   *[other] i jeszcze { $count } znaku
}
tickets-fixed-in = Naprawione w { $version }

## Rodzaje i stany zgłoszeń

tickets-kind-bug = Błąd
tickets-kind-idea = Pomysł
tickets-kind-account = Konto
tickets-kind-question = Pytanie
tickets-status-open = Otwarte
tickets-status-in_progress = W toku
tickets-status-waiting_for_player = Czekamy na Ciebie
tickets-status-resolved = Rozwiązane
tickets-status-closed = Zamknięte
tickets-status-unknown = Status nieznany

## Rozmowa

tickets-attachment-screenshot = Zrzut ekranu
tickets-attachment-logs = Dzienniki launchera
tickets-attachment-diagnostics = Diagnostyka
tickets-author-player = Ty
tickets-author-staff = Zespół Marrowfin

## Nowe zgłoszenie

tickets-new-lead = Opisz, co się stało. Im więcej szczegółów podasz, tym szybciej to rozwiążemy.
tickets-kind = Rodzaj
tickets-subject = Temat
tickets-description = Opis
tickets-attach = Co dołączyć z tego komputera
tickets-attach-logs = Dołącz dzienniki launchera
tickets-attach-logs-hint = Ostatnie 2 MB. Tokeny, hasła, adresy e-mail i IP oraz Twoja nazwa użytkownika w ścieżkach plików są usuwane.
tickets-attach-diagnostics = Dołącz diagnostykę
tickets-attach-diagnostics-hint = Wersja launchera, system, stan lokalnego serwera i ostatnie 200 wierszy jego dziennika. Bez ścieżek plików.
tickets-preview = Pokaż, co zostanie wysłane
tickets-preview-hint = Dokładnie ten tekst zostanie dołączony do zgłoszenia. Nic nie zostanie wysłane, dopóki nie wyślesz zgłoszenia.
tickets-preview-loading = Wczytywanie…
tickets-preview-failed = Nie udało się wczytać podglądu.
tickets-preview-logs = Dzienniki launchera
tickets-preview-diagnostics = Diagnostyka
tickets-preview-none = Nic nie jest zaznaczone, więc nic nie zostanie dołączone.
tickets-send = Wyślij zgłoszenie
tickets-sending = Wysyłanie…
tickets-upload-failed = Nie udało się przesłać załączników. Spróbuj ponownie.
tickets-attachments = Załączniki
tickets-answer = Twoja odpowiedź
tickets-answer-send = Wyślij odpowiedź
tickets-locked = To zgłoszenie jest zamknięte od ponad 14 dni, więc nie możesz już na nie odpowiedzieć. Utwórz nowe.

## Zgłoszenia wyłączone

tickets-off-title = Zgłoszenia są wyłączone
tickets-off = Przyjmowanie zgłoszeń jest chwilowo wyłączone. Spróbuj później.

## Zrzuty ekranu

tickets-shots = Zrzuty ekranu
tickets-shots-hint = PNG lub JPEG, do 3 plików po 5 MB. Możesz też wkleić obraz.
tickets-shots-add = Dodaj zrzuty ekranu
tickets-shots-type = Zrzut ekranu musi być plikiem PNG lub JPEG.
tickets-shots-size = Zrzut ekranu może mieć najwyżej 5 MB.
tickets-shots-count = Możesz dodać najwyżej 3 zrzuty ekranu.
tickets-shots-failed = Nie udało się przesłać zrzutu ekranu. Spróbuj ponownie.
tickets-shots-uploading = Przesyłanie…
tickets-shots-kept = Zrzut ekranu już przesłany
tickets-shots-remove = Usuń
tickets-report-problem = Zgłoś problem
