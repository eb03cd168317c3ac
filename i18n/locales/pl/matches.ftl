## Lista meczów

matches-lead = Twoje mecze z dem CS2: wyniki, przebieg rund i powtórki.
matches-open = Otwórz dema
matches-scan = Sprawdź foldery
matches-drop-hint = Pliki demo możesz też przeciągnąć do tego okna.
matches-progress-reading = Odczytywanie { $name } ({ $number } z { $total })…
matches-progress-copying = Kopiowanie { $name } ({ $number } z { $total })…
matches-progress-queued = { $count ->
    [one] { $count } demo czeka na odczytanie
    [few] { $count } dema czekają na odczytanie
    [many] { $count } dem czeka na odczytanie
   *[other] { $count } dema czeka na odczytanie
}
matches-progress-picking = Czekamy na wybór plików…
matches-progress-opening-file = Odczytywanie biblioteki…
matches-progress-opening = Odczytywanie biblioteki… { $read } z { $total }
matches-opening-not-yet = Dostępne po zakończeniu odczytu biblioteki.
matches-filter-source = Źródło
matches-filter-map = Mapa
matches-source-all = Wszystkie
matches-source-other = Inne
matches-map-all = Wszystkie mapy
matches-list-title = Lista meczów
matches-count = { $count ->
    [one] { $count } mecz
    [few] { $count } mecze
    [many] { $count } meczów
   *[other] { $count } meczu
}
# Druga część podsumowania, np. „12 meczów · 3 gotowe”.
matches-count-ready = { $count ->
    [one] { $count } gotowy
    [few] { $count } gotowe
    [many] { $count } gotowych
   *[other] { $count } gotowego
}
matches-checked-now = sprawdzono przed chwilą
matches-checked-minutes = { $count ->
    [one] sprawdzono { $count } minutę temu
    [few] sprawdzono { $count } minuty temu
    [many] sprawdzono { $count } minut temu
   *[other] sprawdzono { $count } minuty temu
}
matches-checked-hours = { $count ->
    [one] sprawdzono { $count } godzinę temu
    [few] sprawdzono { $count } godziny temu
    [many] sprawdzono { $count } godzin temu
   *[other] sprawdzono { $count } godziny temu
}
matches-col-result = Wynik
matches-col-state = Stan
matches-empty-filtered = Żaden mecz nie pasuje do wybranych filtrów.
matches-unknown = Nieznana mapa
matches-result-won = Wygrana
matches-result-lost = Przegrana
matches-result-draw = Remis
matches-result-teams = Wynik drużyn
matches-replay = Powtórka

## Stan meczu

matches-state-queued = W kolejce
matches-state-reading = Odczytywanie
matches-state-copying = Kopiowanie
matches-state-ready = Gotowy
matches-state-not-yours = Nie Twój mecz
matches-state-gone = Brak pliku demo
matches-state-failed = Błąd odczytu
matches-note-queued = Demo czeka na odczytanie.
matches-note-reading = Odczytujemy demo. To potrwa chwilę.
matches-note-damaged = Zapisana przez launcher kopia tego meczu była uszkodzona; mecz jest odczytywany ponownie z dema.
matches-note-not-yours = Nie ma Cię w tym meczu.
matches-note-not-yours-reported = Serwis przypisuje Ci ten mecz, ale jego demo Cię nie pokazuje: mapa i wynik pochodzą z dema.
matches-note-other-match = Serwis podaje dla tego meczu inną mapę lub inny wynik: mapa i wynik pochodzą z dema.
matches-note-gone = Plik demo został usunięty, ale odczytany mecz zostaje i nadal możesz go obejrzeć.
matches-rounds = { $count ->
    [one] { $count } runda
    [few] { $count } rundy
    [many] { $count } rund
   *[other] { $count } rundy
}
matches-kda-kills = { $count ->
    [one] { $count } zabójstwo
    [few] { $count } zabójstwa
    [many] { $count } zabójstw
   *[other] { $count } zabójstwa
}
matches-kda-deaths = { $count ->
    [one] { $count } śmierć
    [few] { $count } śmierci
    [many] { $count } śmierci
   *[other] { $count } śmierci
}
matches-kda-assists = { $count ->
    [one] { $count } asysta
    [few] { $count } asysty
    [many] { $count } asyst
   *[other] { $count } asysty
}
# $size to rozmiar kopii demo, np. „86 MB”.
matches-demo-kept = kopia demo: { $size }
matches-demo-in-place = demo w oryginalnym folderze
matches-failed-unreadable = Demo pochodzi z nowszej wersji gry albo jest uszkodzone. Zaktualizuj launcher: demo zostaje i zostanie odczytane ponownie po aktualizacji.
matches-failed-unknown-build = Gra została zaktualizowana i launcher nie zna jeszcze tej wersji dem. Zaktualizuj launcher: demo zostaje i zostanie odczytane ponownie po aktualizacji.
matches-failed-truncated = Plik demo jest ucięty: pobieranie lub kopiowanie wciąż trwa albo zatrzymało się w połowie. Launcher odczyta go ponownie, gdy plik się zmieni.
matches-failed-not-a-demo = Ten plik nie jest demem.
matches-failed-csgo = To demo z CS:GO. Odtwarzać można tylko dema CS2.
matches-failed-no-rounds = Demo nie zawiera żadnej rozegranej rundy: tylko rozgrzewkę albo tryb bez rund, taki jak deathmatch.
matches-failed-no-players = W tym demie nikt nie gra: żaden gracz nie był żywy po żadnej ze stron.
matches-failed-io = Nie udało się odczytać pliku demo. Otwórz go ponownie.
matches-failed-damaged = Zapisana kopia tego meczu jest uszkodzona, a jego demo już nie istnieje. Dodaj demo ponownie, aby odczytać je od nowa.
matches-failed-not-written = Mecz został odczytany, ale nie udało się go zapisać: dysk może być pełny. Zwolnij miejsce, a potem otwórz demo ponownie.
matches-failed-no-memory = Nie udało się odczytać meczu: komputerowi zabrakło pamięci. Zostanie odczytany ponownie przy następnym sprawdzeniu folderów.
matches-forget = Usuń z listy
matches-forget-note = Mecz zniknie z listy, a kopia demo w tolvo zostanie usunięta. Twój własny plik demo zostaje na miejscu.
matches-forget-confirm = Usuń
matches-state-no-demo = Brak dema
matches-note-no-demo-faceit = Pobierz demo ze strony meczu FACEIT. tolvo samo weźmie je z folderu Pobrane.
matches-note-no-demo-faceit-drop = Pobierz demo ze strony meczu FACEIT i przeciągnij je do tego okna.
matches-note-no-demo-valve = Demo tego meczu pobierzesz w grze albo poleceniem w konsoli.
matches-found-on = Znaleziono { $date }
matches-room = Pokój meczu

## Jak zdobyć demo

matches-get = Jak zdobyć demo
matches-get-region = Jak zdobyć demo tego meczu
matches-get-game = W grze
matches-get-step-watch = Oglądaj
matches-get-step-yours = Twoje mecze
matches-get-step-download = Pobierz
matches-get-game-note = Pobrane demo pojawi się tutaj samo.
matches-get-console = W konsoli
matches-get-console-note = Wklej to polecenie w konsoli CS2, aby pobrać demo.
matches-copy = Kopiuj
matches-copied = Skopiowano
matches-copy-failed = Nie udało się skopiować
matches-reported-unknown = Nie udało się pobrać listy meczów z serwisu. Widzisz mecze zapisane na tym komputerze.
matches-reported-newest = Serwis przekazał tylko najnowsze mecze.

## Miejsce na dysku

matches-size-mb = { $count } MB
matches-size-gb = { $whole },{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Miejsce
# Linia składana: „Kopie dem zajmują 3,2 GB z 20 GB” albo „Kopie dem zajmują 3,2 GB · bez limitu”.
matches-storage-kept = Kopie dem zajmują
matches-storage-of = z
matches-storage-unlimited = bez limitu
matches-storage-change = Zmień
matches-settings-budget = Miejsce na dema (GB)
matches-settings-budget-note = Gdy kopie zajmą więcej, najpierw znikają najstarsze. Odczytane mecze zostają i nadal można je odtworzyć. 0 oznacza brak limitu.
matches-settings-downloads = Samodzielnie dodawaj dema FACEIT z folderu Pobrane
matches-settings-save = Zapisz

## Pusta lista

matches-empty-eyebrow = // pierwsze kroki
matches-empty-title = Dodaj swoje pierwsze mecze
matches-way-valve-title = Historia meczów Valve
matches-way-valve = Połącz historię meczów Valve, a nowe mecze z matchmakingu pojawią się tu same.
matches-way-valve-where = Przejdź do połączonych kont
matches-way-faceit-title = FACEIT
matches-way-faceit = Połącz konto FACEIT, a mecze pojawią się na liście. Dema pobierzesz ze strony meczu.
matches-way-faceit-manage = Zarządzaj połączeniem
matches-way-file-title = Plik demo
matches-way-file = Otwórz plik demo z komputera albo przeciągnij go do tego okna.
matches-drop-title = Upuść tutaj pliki demo
matches-drop-also = Nowe dema z folderów CS2 pojawiają się same. Nie widzisz swojego?
matches-dialog-title = Otwórz dema
matches-dialog-filter = Dema CS2

## Komunikaty jednorazowe (flash)

flash-matches-scanned = Foldery sprawdzone. Nowe dema są odczytywane.
flash-matches-scanned-none = Foldery sprawdzone. Brak nowych dem.
flash-matches-scanned-read-again = Foldery sprawdzone. Mecze, których wcześniej nie udało się zapisać ani odczytać, są odczytywane ponownie.
flash-error-matches-folder-not-answering = Foldery sprawdzone, ale ten folder nie odpowiada i został pominięty: { $folder }. Pozostałe foldery sprawdzono.
flash-error-matches-cs2-gone = Folderu CS2 już nie ma, więc nie można było sprawdzić w nim dem. Wybierz folder CS2 ponownie w konfiguracji.
flash-matches-scanned-settling = { $count ->
    [one] Foldery sprawdzone. Jedno demo jest jeszcze zapisywane i zostanie odczytane, gdy zapis się skończy.
    [few] Foldery sprawdzone. { $count } dema są jeszcze zapisywane i zostaną odczytane, gdy zapis się skończy.
    [many] Foldery sprawdzone. { $count } dem jest jeszcze zapisywanych i zostaną odczytane, gdy zapis się skończy.
   *[other] Foldery sprawdzone. { $count } dema jest jeszcze zapisywane i zostaną odczytane, gdy zapis się skończy.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Foldery sprawdzone. Nowe dema są odczytywane; jeszcze jedno jest zapisywane i zostanie odczytane, gdy zapis się skończy.
    [few] Foldery sprawdzone. Nowe dema są odczytywane; kolejne { $count } są jeszcze zapisywane i zostaną odczytane, gdy zapis się skończy.
    [many] Foldery sprawdzone. Nowe dema są odczytywane; kolejnych { $count } jest jeszcze zapisywanych i zostaną odczytane, gdy zapis się skończy.
   *[other] Foldery sprawdzone. Nowe dema są odczytywane; kolejne { $count } jest jeszcze zapisywane i zostaną odczytane, gdy zapis się skończy.
}
flash-matches-settings-saved = Ustawienia zapisane.
flash-error-matches-settings = Miejsce na dema podaj jako liczbę całkowitą gigabajtów, 0 oznacza brak limitu.
flash-error-matches-settings-not-saved = Nie udało się zapisać ustawień, więc obowiązują tylko do zamknięcia launchera. Spróbuj ponownie.
flash-error-matches-opening = Biblioteka jest jeszcze odczytywana, więc nic nie zostało zmienione. Spróbuj ponownie, gdy odczyt się zakończy.
flash-matches-forgotten = Mecz został usunięty z listy.
flash-error-matches-forget-not-saved = Nie udało się trwale usunąć meczu i może on wrócić po ponownym uruchomieniu launchera. Spróbuj ponownie.
flash-error-matches-not-a-demo = Część plików to nie dema (.dem, .dem.zst, .dem.gz, .dem.bz2) i została pominięta.
flash-error-matches-library-full = Biblioteka zawiera { $count } meczów i więcej nie pomieści, więc dema zostały pominięte. Usuń mecze z listy, aby zrobić miejsce.
flash-matches-already-held = { $count ->
    [one] To demo jest już w bibliotece.
    [few] { $count } z wybranych dem są już w bibliotece.
    [many] { $count } z wybranych dem jest już w bibliotece.
   *[other] { $count } z wybranych dem jest już w bibliotece.
}

## Nakładki na mapę

overlays-title = Nakładki na mapę
overlays-lead = Gdzie giniesz, skąd zabijasz i gdzie lecą Twoje granaty — ze wszystkich meczów na jednej mapie.
overlays-side = Strona
overlays-side-both = Obie
overlays-layers = Warstwy
overlays-deaths = Śmierci
overlays-kills = Zabójstwa
overlays-canvas = Mapa z naniesionymi zdarzeniami
overlays-loading = Wczytywanie…
overlays-load-failed = Nie udało się wczytać danych. Odśwież stronę.
overlays-none = Brak zdarzeń do pokazania na tej mapie.
overlays-no-radar = Brak radaru dla tej mapy: zdarzenia pokazujemy na siatce.
overlays-hint = Przeciągnij, aby przesunąć mapę, i użyj kółka, aby ją przybliżyć. Najedź na znacznik, aby zobaczyć rundę.
overlays-empty-title = Brak meczów do pokazania
overlays-empty = Nakładki pojawią się, gdy w bibliotece będą odczytane mecze.
overlays-skipped = { $count ->
    [one] Pominięto { $count } mecz, w którym nie grasz.
    [few] Pominięto { $count } mecze, w których nie grasz.
    [many] Pominięto { $count } meczów, w których nie grasz.
   *[other] Pominięto { $count } meczu, w których nie grasz.
}
# Liczba 200 jest częścią tekstu.
overlays-left-out = { $count ->
    [one] Pokazujemy 200 najnowszych meczów; { $count } starszy mecz pominięto.
    [few] Pokazujemy 200 najnowszych meczów; { $count } starsze mecze pominięto.
    [many] Pokazujemy 200 najnowszych meczów; { $count } starszych meczów pominięto.
   *[other] Pokazujemy 200 najnowszych meczów; { $count } starszego meczu pominięto.
}
# $n to numer rundy.
overlays-mark-deaths = Śmierć w rundzie { $n }
overlays-mark-kills = Zabójstwo w rundzie { $n }
# $kind to nazwa granatu, $n to numer rundy.
overlays-mark-grenade = { $kind } w rundzie { $n }
overlays-kills-title = Miejsca, z których zabijasz
overlays-kind-smoke = Dymne
overlays-kind-flash = Błyskowe
overlays-kind-he = Odłamkowe
overlays-kind-fire = Zapalające
overlays-kind-decoy = Wabiki

## Pobieranie dem

matches-download = Pobierz demo
matches-download-again = Pobierz ponownie
matches-download-resume = Wznów pobieranie
matches-download-cancel = Anuluj pobieranie
matches-state-resolving = Szukanie dema…
matches-state-waiting-host = Czekam na odpowiedź serwera powtórek Valve…
matches-state-downloading = Pobieranie: { $percent }%
matches-state-downloading-size = Pobieranie: { $size }
matches-state-checking = Sprawdzanie…
matches-state-download-stopped = Pobieranie przerwane
matches-state-download-damaged = Pobrane demo jest uszkodzone
matches-state-source-gone = Demo niedostępne
matches-said-downloaded = Pobrano demo: { $map }, { $when }
matches-said-download-failed = Nie udało się pobrać demo: { $map }, { $when }. { $reason }
matches-note-download-kept = Pobrano { $received } z { $total }.
matches-note-resolving-long = Szukanie dema trwa dłużej niż zwykle. Spróbuj ponownie za chwilę.
matches-note-valve-keeps = Valve przechowuje dema tylko przez jakiś czas. Pobierz je, zanim znikną.
matches-note-valve-keeps-until = Valve przechowuje to demo do { $date }.
matches-note-source-gone-valve = Valve nie przechowuje już tego dema. Jeśli masz je na dysku, otwórz plik.
matches-note-download-quota = Wykorzystano limit pobrań dem. Spróbuj ponownie później.
matches-note-download-busy = Pobieranie dem jest teraz zajęte. Spróbuj ponownie za chwilę.
matches-note-download-unavailable = Pobieranie dem jest chwilowo niedostępne.
matches-note-download-stopped-connection = Połączenie z serwerem dema nie powiodło się. Sprawdź połączenie z internetem i spróbuj ponownie.
matches-note-download-stopped-too-large = Demo jest większe, niż launcher pobiera.
matches-note-download-stopped-disk = Nie udało się zapisać dema na tym komputerze. Sprawdź wolne miejsce w folderze dem.
