# Okno
setup-window-title = Instalator Marrowfin
setup-minimize = Minimalizuj
setup-close = Zamknij
setup-steps = Postęp instalacji
setup-step-1 = Krok 1 z 3
setup-step-2 = Krok 2 z 3
setup-step-3 = Krok 3 z 3

# Powitanie
setup-welcome-title = Witaj w Marrowfin
setup-welcome-body = Trening do CS2: areny, zeduvy i kursy, rozgrywane na własnym serwerze w grze.
setup-feature-overlay = Nakładka w grze
setup-feature-overlay-body = Ctrl+Shift+CapsLock w trakcie meczu
setup-feature-team = Biblioteka drużyny
setup-feature-team-body = Dziel się zestawami i zeduvami z drużyną
setup-feature-academy = Akademia
setup-feature-academy-body = Kursy od podstaw do poziomu pro
setup-legal-link = Warunki i prywatność
setup-next = Dalej
setup-back = Wstecz

# Opcje
setup-options-title = Gdzie zainstalować Marrowfin?
setup-options-body = tolvo instaluje się tylko dla Ciebie, bez uprawnień administratora.
setup-folder-label = Folder instalacji
setup-folder-change = Zmień
setup-folder-space = Potrzeba { $needed } i { $kept } zapasu · wolne { $free }
setup-folder-space-unknown = Potrzeba { $needed } i { $kept } zapasu
setup-folder-appended = Ten folder zawiera inne pliki, więc tolvo trafi do podfolderu „tolvo”.
setup-folder-not-writable = Nie możesz zapisywać w tym folderze. Wybierz inny.
setup-folder-not-absolute = Wybierz pełną ścieżkę folderu.
setup-folder-no-space = Na tym dysku brakuje { $missing }. Zwolnij miejsce lub wybierz inny folder.
setup-shortcut-desktop = Skrót na pulpicie
setup-shortcut-desktop-body = Pozycja w menu aplikacji jest tworzona zawsze.
setup-editor-label = Edytor aren
setup-editor-body = Twoje własne areny treningowe. Bez niego launcher pobierze go później.
setup-install = Zainstaluj

# Postęp
setup-installing-title = Instalowanie
setup-updating-title = Aktualizowanie
setup-repairing-title = Naprawianie
setup-uninstalling-title = Odinstalowywanie
setup-phase-preparing = Przygotowywanie…
setup-phase-copying = Kopiowanie plików…
setup-phase-finishing = Kończenie…
setup-phase-removing = Usuwanie plików…
setup-phase-cleaning = Sprzątanie…
setup-eta = około { $seconds } s
setup-tip-label = Wskazówka
setup-tip-overlay = W grze Ctrl+Shift+CapsLock otwiera nakładkę tolvo nad CS2.
setup-tip-deeplink = Linki tolvo:// na stronie otwierają się od razu w launcherze.
setup-tip-academy = Pierwszy kurs akademii trwa dziesięć minut i działa na każdej mapie.
setup-tip-steam = Zaloguj się przez Steam raz; launcher zapamięta logowanie.

# Gotowe
setup-done-title = Gotowe
setup-done-installed = tolvo jest zainstalowany.
setup-done-updated = tolvo zaktualizowano do wersji { $version }.
setup-done-repaired = tolvo jest naprawiony.
setup-done-editor-kept = Edytor aren był otwarty, więc zostaje w poprzedniej wersji. Launcher zaktualizuje go później.
setup-launch = Uruchom tolvo

# Zarządzanie
setup-manage-title = tolvo jest zainstalowany
setup-manage-damaged-title = Instalacja tolvo jest uszkodzona
setup-fact-installed = Zainstalowana
setup-fact-payload = Ten instalator
setup-manage-update = Aktualizuj do { $version }
setup-manage-launch = Uruchom
setup-manage-repair = Napraw
setup-manage-older = Masz nowszą wersję niż ten instalator.
setup-manage-cut-off = Ostatnia instalacja została przerwana przed końcem.
setup-manage-cut-off-repair = Ostatnia instalacja została przerwana przed końcem. Naprawa to naprawi.
setup-manage-cut-off-update = Ostatnia instalacja została przerwana przed końcem. Aktualizacja to naprawi.
setup-damage-launcher = Launcher tej instalacji jest uszkodzony.
setup-damage-editor = Edytor tej instalacji jest uszkodzony.
setup-damage-editor-missing = Brakuje edytora tej instalacji.
setup-mend-repair = Naprawa to naprawi.
setup-mend-update = Aktualizacja to naprawi.
setup-mend-again = Uruchom ten instalator jeszcze raz i napraw instalację.
setup-launch-failed = tolvo się nie uruchomił.
setup-launch-failed-error = tolvo się nie uruchomił: { $error }
setup-manage-uninstall = Odinstaluj

# Program działa
setup-running-title = Marrowfin jest uruchomiony
setup-running-body = Zamknij tolvo, aby kontynuować. Instalator ruszy sam, gdy aplikacja się zamknie.
setup-running-close = Zamknij tolvo za mnie
setup-cancel = Anuluj

# Odinstalowanie
setup-uninstall-eyebrow = Odinstalowanie
setup-uninstall-title = Odinstalować Marrowfin?
setup-uninstall-body = Aplikacja i jej skróty znikną z tego komputera. Konto i zeduvy zostają na serwerze.
setup-uninstall-purge = Usuń też moje dane: logowanie, ustawienia i dane serwera. Niewysłane wyniki treningów: { $runs }.
setup-uninstall-confirm = Odinstaluj
setup-uninstalled-title = Marrowfin odinstalowano
setup-uninstalled-body = Dzięki za wspólny trening. Twoje konto czeka, gdy wrócisz.
setup-uninstalled-folder-left = Folder tolvo { $folder } zostaje: są w nim pliki, których instalacja nie umieściła ({ $files }). Usuń je sam, jeśli nie są ci już potrzebne.
setup-uninstalled-folder-kept = Nie udało się usunąć folderu tolvo { $folder }, więc zostaje. Szczegóły są w logu.
setup-not-installed-title = Nie ma czego odinstalować
setup-not-installed-body = tolvo nie jest zainstalowany na tym komputerze.

# Błędy
setup-error-title = Coś poszło nie tak
setup-error-no-space = Na tym dysku brakuje { $missing }. Zwolnij miejsce lub wybierz inny folder.
setup-error-disk-full = Dysk zapełnił się w trakcie instalacji. Zwolnij miejsce i spróbuj ponownie.
setup-error-not-writable = Nie możesz zapisywać w tym folderze. Wybierz inny.
setup-error-corrupt = Ten instalator jest uszkodzony. Pobierz go ponownie ze strony tolvo.
setup-error-installer = Instalacja nie dobiegła końca (kod { $code }). Spróbuj ponownie lub otwórz dziennik.
setup-error-uninstaller = Odinstalowanie nie dobiegło końca (kod { $code }). Spróbuj ponownie lub otwórz dziennik.
setup-error-takeover = Nie udało się usunąć poprzedniej wersji (Quarro), więc niczego nie zainstalowano. Usuń ją deinstalatorem z jej folderu i spróbuj ponownie albo otwórz dziennik.
setup-error-takeover-left = Nie udało się całkiem usunąć poprzedniej wersji (Quarro): część plików jest nadal w { $folder }. Zamknij programy, które mogą ich używać, na przykład antywirus, usuń te pliki i spróbuj ponownie.
setup-error-io = Coś poszło nie tak. Szczegóły są w dzienniku.
setup-error-editor-not-installed = Launcher { $version } jest zainstalowany, ale edytor aren nie.
setup-error-editor-not-updated = Launcher zaktualizowano do wersji { $version }, ale edytor aren został bez zmian.
setup-retry = Spróbuj ponownie
setup-choose-folder = Wybierz folder
setup-download = Pobierz instalator
setup-open-log = Otwórz dziennik
setup-log-place = Dziennik jest tutaj: { $path }
setup-log-not-opened = Na tym komputerze żaden program nie otwiera dziennika. Otwórz go edytorem tekstu: { $path }

# Informacje prawne
setup-legal-title = Warunki i prywatność
setup-legal-body = Instalując tolvo, akceptujesz regulamin i politykę prywatności tolvo.
setup-legal-terms = Regulamin
setup-legal-privacy = Polityka prywatności

# Rozmiary
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
