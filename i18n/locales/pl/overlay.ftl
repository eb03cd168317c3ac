## Nakładka w grze

overlay-title = tolvo — nakładka
overlay-in-game = CS2 · w grze
overlay-minimized = Gra zminimalizowana — wróci, gdy coś wybierzesz
overlay-close = Zamknij nakładkę
# Po klawiszach Ctrl, Shift i Caps.
overlay-close-hint = aby zamknąć
overlay-greeting = Gramy, { $name }?
overlay-greeting-anonymous = Gramy?
overlay-eyebrow = Twoje subskrypcje
overlay-tab-routines = Rutyny
overlay-tab-bootcamps = Bootcampy
overlay-play = Graj
overlay-by = autor: { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } ćwiczenie
    [few] { $count } ćwiczenia
    [many] { $count } ćwiczeń
   *[other] { $count } ćwiczenia
}
overlay-bootcamp-day = Dzień { $day } z { $days }
overlay-bootcamp-today = Dziś
overlay-bootcamp-final = Finał
overlay-empty-routines = Nie subskrybujesz jeszcze żadnej rutyny.
overlay-empty-bootcamps = Nie bierzesz jeszcze udziału w żadnym bootcampie.
overlay-empty-cta = Przeglądaj w launcherze

## Łączenie z serwerem

overlay-connect-eyebrow = Start
overlay-connect-kind-routine = Rutyna
overlay-connect-kind-bootcamp = Bootcamp · dzisiejsza rutyna
overlay-step-find = Szukanie serwera
overlay-step-prepare = Przygotowywanie playlisty
overlay-step-join = Łączenie z serwerem
overlay-server = { $region } · { $ping } ms · { $tick } tick
overlay-connected = Połączono (makieta)
overlay-back-to-game = Powrót do gry…
overlay-cancel = Anuluj

## Komunikaty nakładki

overlay-signed-out-title = Zaloguj się w launcherze
overlay-signed-out = Rutyny i bootcampy pojawią się tutaj, gdy się zalogujesz.
overlay-offline-title = Brak połączenia
overlay-offline = Nie możemy połączyć się z serwerami tolvo. Sprawdź połączenie i spróbuj ponownie.
overlay-offline-local-title = Usługa nie działa
overlay-offline-local = Na tym komputerze nic nie odpowiada pod adresem usługi tolvo: program, który ją udostępnia, nie działa. Uruchom go ponownie i spróbuj jeszcze raz.
overlay-update-title = Wymagana aktualizacja
overlay-update = Zaktualizuj launcher, aby korzystać z nakładki.
overlay-not-found-title = Nie znaleziono
overlay-not-found = Tej pozycji nie ma już w Twoich subskrypcjach.
overlay-error-title = Coś poszło nie tak
overlay-error = Nie udało się wczytać nakładki. Spróbuj ponownie albo otwórz launcher.
overlay-open-launcher = Otwórz launcher
overlay-back = Wróć do listy
flash-error-overlay-shortcut = Nie udało się zarejestrować skrótu nakładki (Ctrl + Shift + Caps). W grze nakładka będzie niedostępna do ponownego uruchomienia CS2.
