## Strony launchera

launcher-offline-title = Brak połączenia
launcher-licences = Licencje
launcher-licences-title = Licencje
launcher-licences-intro = Launcher korzysta z bibliotek open source, których licencje wymagają zamieszczenia poniższych informacji.
launcher-licences-back = Wróć do panelu
launcher-licences-english = Teksty licencji są podane w oryginalnej wersji angielskiej.
launcher-licences-show = Pokaż tekst licencji
launcher-licences-use-window = Rysuje okno launchera i jego strony.
launcher-licences-use-network = Udostępnia strony wewnątrz launchera i łączy się z serwisem przez bezpieczne połączenia.
launcher-licences-use-text = Formatuje teksty, liczby i daty oraz odczytuje artykuły pomocy.
launcher-licences-use-logs = Zapisuje logi launchera.
launcher-licences-use-secrets = Chroni Twoje logowanie i sprawdza podpisy aktualizacji.
launcher-licences-use-archives = Pakuje i rozpakowuje logi, pliki gry i pobrane pliki.
launcher-licences-use-pictures = Odczytuje i zapisuje obrazy.
launcher-licences-use-render = Rysuje podglądy map na karcie graficznej.
launcher-licences-use-editor = Rysuje okno edytora aren.
launcher-licences-use-fonts = Kroje pisma stron.
launcher-licences-use-styles = Arkusz stylów stron.
launcher-offline = Nie można połączyć się z Marrowfin. Sprawdź połączenie z internetem.
launcher-offline-local = Na tym komputerze nic nie odpowiada pod adresem, pod którym launcher szuka usługi Marrowfin: program, który ją tam udostępnia, nie działa. Uruchom go ponownie i spróbuj jeszcze raz.
launcher-offline-local-title = Usługa Marrowfin nie działa
launcher-offline-no-answer = Twoje połączenie działa, ale Marrowfin teraz nie odpowiada. Spróbuj ponownie za chwilę.
launcher-offline-no-answer-title = Marrowfin nie odpowiada
launcher-retry = Spróbuj ponownie
launcher-offline-dashboard = Otwórz panel

## Aktualizacje

launcher-update-required-title = Wymagana aktualizacja
# $min to najstarsza wersja, którą serwis jeszcze obsługuje.
launcher-update-required = Ta wersja launchera nie jest już obsługiwana. Zaktualizuj go do wersji { $min } lub nowszej.
launcher-update-required-plain = Ta wersja launchera nie jest już obsługiwana. Zaktualizuj go, aby kontynuować.
launcher-update-now = Zaktualizuj teraz
launcher-update-available = Dostępna jest aktualizacja ({ $version }).
launcher-update-downloading = Pobieranie aktualizacji…
# $size to już pobrana ilość danych, np. „12 MB”.
launcher-update-downloaded = Pobrano { $size }
launcher-update-installing = Instalowanie aktualizacji…
launcher-update-failed = Nie udało się zaktualizować launchera. Spróbuj ponownie.
launcher-update-failed-download = Nie udało się pobrać aktualizacji do wersji { $version }. Sprawdź połączenie z internetem i wolne miejsce na dysku, a potem spróbuj ponownie.
launcher-update-failed-signature = Aktualizacja do wersji { $version } została pobrana, ale nie przeszła sprawdzenia podpisu, więc niczego nie zainstalowano. Spróbuj ponownie; jeśli znów się nie uda, zainstaluj nową wersję ze strony Marrowfin.
launcher-update-failed-start = Aktualizacja do wersji { $version } została pobrana i sprawdzona, ale nie udało się uruchomić jej instalatora. Spróbuj ponownie; jeśli znów się nie uda, zainstaluj nową wersję ze strony Marrowfin.
launcher-update-retry = Spróbuj ponownie
launcher-update-off = W wersjach deweloperskich aktualizacje są wyłączone.
launcher-update-cancel = Anuluj
launcher-update-cancelled = Aktualizacja została anulowana.
launcher-update-running = Aktualizacja jest już instalowana. Marrowfin uruchomi się ponownie po jej zakończeniu.
launcher-download = Pobierz najnowszą wersję

## Logowanie przez Steam

launcher-steam-creates-account = Nie masz jeszcze konta? Logowanie przez Steam utworzy je automatycznie.
launcher-steam-waiting-title = Dokończ logowanie w przeglądarce
launcher-steam-waiting = Strona logowania Steam otworzyła się w przeglądarce. Po zalogowaniu wrócisz tu automatycznie.
launcher-steam-reopen = Otwórz ponownie
launcher-steam-cancel = Anuluj
launcher-steam-open-by-hand = Otwórz ten adres w przeglądarce, aby zalogować się przez Steam. Po zalogowaniu wrócisz tu automatycznie.
launcher-steam-open-by-hand-paste = Otwórz ten adres w przeglądarce, aby zalogować się przez Steam. Twój pulpit sam nie odda logowania do Marrowfin: gdy się tam zalogujesz, skopiuj adres odnośnika z powrotem do Marrowfin (zaczyna się od tolvo://) i wklej go tutaj.
launcher-steam-copy = Skopiuj adres
launcher-steam-link-lost = Otworzyliśmy stronę logowania Steam w przeglądarce, ale Twój pulpit sam nie odda logowania do Marrowfin. Gdy się tam zalogujesz, skopiuj adres odnośnika z powrotem do Marrowfin (zaczyna się od tolvo://) i wklej go tutaj.
launcher-steam-link-label = Odnośnik z przeglądarki
launcher-steam-link-finish = Dokończ logowanie
launcher-steam-link-unread = To nie jest odnośnik logowania z przeglądarki. Skopiuj adres jej odnośnika z powrotem do Marrowfin, który zaczyna się od tolvo://auth.
launcher-steam-expired = Logowanie przez Steam wygasło. Spróbuj ponownie.
launcher-steam-link-used = Jesteś już zalogowany: ten odnośnik logowania został już użyty, więc nic więcej nie zrobiono.
launcher-link-unread = Marrowfin został otwarty odnośnikiem, którego nie rozpoznaje, więc nic z nim nie zrobił.
launcher-browser-failed = Nie udało się otworzyć przeglądarki systemowej.
launcher-creator-continue-in-browser = Dokończ łączenie konta w przeglądarce. Po potwierdzeniu wrócisz tu automatycznie.
launcher-vault-unavailable = Nie udało się zapisać sesji w systemowym magazynie haseł. Przy następnym uruchomieniu tolvo zaloguj się ponownie.
launcher-sign-in-too-long = Nie udało się dokończyć logowania: Marrowfin przysłał dłuższe logowanie, niż ten launcher może zachować. Zaloguj się ponownie.

## Okno

launcher-window-minimize = Minimalizuj
launcher-window-maximize = Maksymalizuj
launcher-window-restore = Przywróć
launcher-window-close = Zamknij

## Edytor aren

launcher-editor-open = Edytor
launcher-editor-open-title = Otwórz edytor aren Marrowfin
launcher-editor-edit-arena = Edytuj w edytorze
launcher-editor-edit-arena-title = Otwórz tę arenę w edytorze aren
launcher-editor-missing = Edytor aren nie jest zainstalowany na tym komputerze.
launcher-editor-failed = Nie udało się uruchomić edytora aren.
launcher-editor-installing = Pobieranie edytora aren. Uruchomi się sam, gdy będzie gotowy.
launcher-editor-install-failed = Nie udało się pobrać edytora aren. Sprawdź połączenie z internetem i spróbuj ponownie.
launcher-editor-ended = Edytor aren zamknął się zaraz po uruchomieniu.

## Konfiguracja

setup-title = Konfiguracja
setup-step = Konfiguracja · { $step } / 2
setup-later = Później
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Wstecz
setup-cs2-title = Znajdź Counter-Strike 2
setup-cs2-lead = Do prawidłowego działania Marrowfin potrzebuje zainstalowanego CS2.
setup-file-kept-aside = Nie udało się odczytać zapisanej wcześniej konfiguracji, więc zaczyna się od nowa. Stary plik zachowano jako { $file }.
setup-cs2-found = Znaleziono CS2 w folderze:
setup-cs2-several = Znaleziono kilka instalacji CS2. Wybierz tę, na której grasz.
setup-cs2-updating = Steam pobiera lub aktualizuje CS2. Zaczekaj, aż skończy — sprawdzamy co kilka sekund.
setup-cs2-none = Nie znaleziono CS2 na tym komputerze.
setup-cs2-no-steam = Nie znaleziono Steam. Gra uruchamia się przez Steam, więc jest on potrzebny.
setup-cs2-install = Zainstaluj CS2 przez Steam
setup-cs2-recheck = Sprawdź ponownie
setup-cs2-pick = Wybierz folder…
setup-cs2-dialog-title = Wybierz swój folder Counter-Strike 2
setup-cs2-not-cs2 = To nie jest folder CS2. Wybierz folder „Counter-Strike Global Offensive” ze swojej biblioteki Steam.
setup-cs2-continue = Dalej
setup-server-title = Serwer do gry
setup-server-lead = Trening odbywa się na serwerze CS2. Możesz go skonfigurować na tym komputerze albo użyć własnego.
setup-server-local = Automatyczna konfiguracja na tym komputerze
setup-server-local-lead = Launcher pobierze dodatki i przygotuje serwer z Twojej instalacji CS2. Nie zmienia żadnych plików gry.
setup-server-remote = Mam własny serwer
setup-server-remote-lead = Masz własny serwer CS2 z wtyczką Marrowfin. Podajesz jego adres, port i hasło RCON.
setup-server-unavailable-layer = Nie znaleziono warstwy zgodności, w której działa gra, albo CS2 w tej warstwie. Serwer na tym komputerze nie może wystartować.
setup-server-unavailable-soon = Automatyczna konfiguracja nie jest jeszcze dostępna w tym systemie.
setup-server-instructions = Jak skonfigurować własny serwer
setup-remote-host = Adres
setup-remote-port = Port
setup-remote-rcon = Hasło RCON
setup-remote-rcon-required = Podaj hasło RCON.
setup-remote-port-invalid = Podaj port od 1 do 65535.
setup-remote-join = Hasło serwera (jeśli jest ustawione)
setup-remote-join-invalid = Hasło serwera nie może zawierać spacji, średnika ani cudzysłowu.
setup-remote-network = RCON nie jest szyfrowany. Używaj go tylko we własnej sieci.
setup-remote-public = Ten adres jest poza Twoją siecią. Hasło i token zostaną wysłane bez szyfrowania. Rozumiem.
setup-remote-test = Sprawdź połączenie
setup-remote-ok = Połączono. Wtyczka { $version }.
setup-remote-unprotected = Hasła zapisano bez ochrony: nie udało się połączyć z usługą Secret Service (pękiem kluczy). Plik może odczytać tylko Twój użytkownik; uruchom pęk kluczy i zapisz ponownie, aby je chronić.
setup-finish = Zakończ

## Stan serwera

server-preparing = Przygotowywanie serwera…
server-prepare-download = Pobieranie dodatków
server-prepare-verify = Sprawdzanie plików
server-prepare-folder = Przygotowywanie folderu serwera
server-starting = Serwer się uruchamia…
server-ready = Serwer jest gotowy
server-stopped = Serwer jest zatrzymany
server-stopping = Zatrzymywanie serwera…
server-waiting-update = Serwer czeka na aktualizację CS2
server-not-chosen = Nie wybrano serwera

## Krótkie etykiety stanu serwera w nagłówku

pill-not-chosen = Nie wybrano
pill-unavailable = Niedostępny
pill-preparing = Przygotowanie
pill-failed = Błąd
pill-stopped = Zatrzymany
pill-starting = Uruchamianie
pill-ready = Gotowy
pill-stopping = Zatrzymywanie
pill-waiting-update = Czeka na aktualizację
pill-remote-ok = Połączony
pill-remote-problem = Problem
pill-play-working = Uruchamianie gry
pill-play-connect = Połącz ręcznie
pill-play-failed = Gra nie wystartowała
pill-in-game = W grze
pill-game-running = Gra otwarta

## Stan i działania serwera

server-unavailable = Serwer niedostępny
server-failed = Serwer nie działa
server-remote-ok = Twój serwer odpowiada
server-remote-problem = Problem z Twoim serwerem
server-start = Uruchom serwer
server-stop = Zatrzymaj serwer
server-retry = Spróbuj ponownie

## Przyczyny awarii serwera

server-error-offline = Brak połączenia z siecią. Nie udało się pobrać dodatków.
server-error-no-release = Dodatki dla tego systemu nie są jeszcze dostępne.
server-error-signature = Pobrane pliki nie przeszły weryfikacji. Niczego nie zainstalowano.
server-error-disk-full = Za mało miejsca na dysku.
server-error-write-denied = Nie można zapisywać w folderze serwera.
server-error-no-links = Na tym dysku nie można utworzyć dowiązań, których potrzebuje serwer.
server-error-file-missing = Brakuje pliku serwera. Jeśli usuwa go program antywirusowy, dodaj wyjątek i napraw instalację.
server-error-cs2-missing = W zapamiętanym folderze nie ma już CS2.
server-error-cs2-updating = Steam aktualizuje CS2. Serwer wystartuje po aktualizacji.
server-error-api-unreachable = Nie można połączyć się z Marrowfin.
server-error-steamclient-missing = Brakuje pliku steamclient.so ze Steam (~/.steam/sdk64). Uruchom raz Steam i spróbuj ponownie.
server-error-layer-no-drive = Butelka CrossOver nie ma dysku prowadzącego do folderu serwera. W konfiguracji Wine butelki, w zakładce Napędy, dodaj dysk dla „/”.
server-error-signed-out = Zaloguj się, aby uruchomić serwer.
server-error-upgrade-required = Ten launcher jest za stary. Zaktualizuj go.
server-error-port-busy = Brak wolnego portu dla serwera.
server-error-exited = Serwer zakończył działanie podczas uruchamiania. Ostatnie wiersze jego dziennika:
server-error-ended = Serwer zakończył działanie ({ $how }). Ostatnie wiersze jego dziennika:
server-error-timeout = Serwer nie odpowiedział na czas.
server-error-plugin-missing = Serwer nie ma wtyczki Marrowfin.
server-error-answer-too-large = Odpowiedź serwera jest zbyt duża, by ją odczytać.
server-error-answer-endless = Odpowiedź serwera nie ma końca.
server-error-download-slow = Pobieranie dodatków było zbyt wolne, by się zakończyć. Sprawdź połączenie i spróbuj ponownie.
server-error-password-overridden = Serwer na tym komputerze odrzucił własne hasło RCON: plik w folderze cfg gry (game/csgo/cfg) ustawia inne przez rcon_password. Usuń ten wiersz i uruchom serwer ponownie.
server-error-newer-program = Serwer jest uruchomiony przez nowszą wersję launchera lub edytora. Zaktualizuj ten launcher, aby korzystać z tego serwera.
server-error-token-refused = Serwer nie zaakceptował tokenu gracza.
server-error-play-no-session = Serwer nie ma ważnego tokenu gracza. Spróbuj ponownie.
server-error-play-denied = Serwer odmówił uruchomienia gry.
server-error-target-not-found = Nie znaleziono tego zestawu ani areny.
server-error-target-no-map = Serwer nie ma mapy tej areny.
server-error-bad-address = To nie jest adres ani nazwa hosta.
server-error-unreachable = Serwer nie odpowiada pod tym adresem i portem.
server-error-refused-password = Serwer odrzucił hasło RCON. Popraw je, zanim spróbujesz ponownie.
server-error-plugin-too-old = Wtyczka na serwerze jest za stara dla tego launchera. Zaktualizuj ją.
server-error-launcher-too-old = Wtyczka na serwerze jest nowsza niż ten launcher. Zaktualizuj launcher.

## Gra i serwer

game-title = Gra i serwer
game-cs2-folder = Folder CS2
game-server = Serwer
game-server-settings = Ustawienia serwera
game-autostart = Uruchamiaj serwer razem z tolvo
showcase-setting-title = Obrazy aren
showcase-setting-hint = tolvo może samo rysować na tym komputerze obrazy aren i zeduv w CS2, by pokazać je w bibliotece.
showcase-setting-on = Rysuj obrazy aren
showcase-setting-no-device = Ten komputer nie może rysować obrazów aren: nie ma karty graficznej, której launcher mógłby użyć (renderowanie programowe nie wystarczy). Areny są pokazywane bez nich.
showcase-setting-off = Rysowanie obrazów aren jest wyłączone.
showcase-setting-clear = Usuń zapisane obrazy
# $size to rozmiar zapisanych obrazów, np. „120 MB”.
showcase-setting-size = Zajmują { $size }
flash-showcase-cleared = Zapisane obrazy aren zostały usunięte.
flash-error-game-setting-not-saved = Nie udało się zapisać ustawienia. Spróbuj ponownie.
flash-error-showcase-setting-not-saved = Nie udało się zapisać ustawienia, więc obowiązuje tylko do zamknięcia launchera. Spróbuj ponownie.
flash-error-game-reset-not-saved = Nie udało się skonfigurować od nowa, bo nie udało się zapisać zmiany. Spróbuj ponownie.
flash-error-language-not-kept = Język został zmieniony, ale nie udało się go zapamiętać na następne uruchomienie.
flash-error-data-folder-not-kept = Nie można zapisywać w folderze launchera (dysk jest pełny lub tylko do odczytu): nic, co teraz zmienisz, nie zostanie zachowane po zamknięciu launchera, a dziennik nie jest zapisywany.
flash-error-state-folder-not-kept = Nie można zapisywać w folderze danych launchera: Twoje logowanie, konfiguracja i wybrany język nie zostaną zachowane po zamknięciu launchera.
flash-error-launcher-restarted = Launcher nieoczekiwanie przestał działać i został uruchomiony ponownie.
launcher-cannot-start = Launcher nie może się uruchomić.
game-repair = Napraw instalację serwera
game-reset = Skonfiguruj od nowa
game-reset-confirm = Serwer gry zostanie zatrzymany (jeśli na nim grasz, gra straci połączenie), a folder CS2 i wybór serwera zostaną zapomniane.
game-reset-yes = Zatrzymaj serwer i zacznij konfigurację od nowa
game-server-home = Folder serwera:
game-setup-unfinished = Konfiguracja nie jest ukończona.

## Uruchamianie gry

play-starting = Uruchamianie serwera i gry…
play-starting-game = Uruchamianie gry…
play-connect-copy = Skopiuj polecenie połączenia i wklej je w konsoli CS2.
game-launch = Uruchom grę
game-launch-command = Pokaż polecenie połączenia
game-join = Dołącz do serwera
launch-already = Jesteś już na serwerze.
game-running = CS2 jest uruchomiony.
launch-ask-title = Nie jesteś na serwerze
launch-ask-set = Uruchom grę, aby zagrać ten zestaw. Wystartuje sam, gdy będziesz na serwerze.
launch-ask-arena = Uruchom grę, aby zagrać tę arenę. Wystartuje sama, gdy będziesz na serwerze.
launch-ask-zeduva = Uruchom grę, aby ćwiczyć tę zeduvę. Wystartuje sama, gdy będziesz na serwerze.
launch-ask-command = Steam nie może stąd otworzyć gry na tym serwerze. Dostaniesz polecenie do wklejenia w konsoli CS2.
launch-ask-cancel = Nie teraz
play-sent = Wysłano do gry. Za chwilę się zacznie.
play-held = Zacznie się, gdy będziesz na serwerze.
play-sending = Wysyłanie do gry…
