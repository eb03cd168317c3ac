## Powtórka: nagłówek i stan

replay-your-team = Twoja drużyna
replay-opponents = Przeciwnicy
replay-team-a = Drużyna A
replay-team-b = Drużyna B
replay-score-label = Wynik
replay-radar = Radar
replay-back-to-matches = Wróć do meczów
replay-loading = Wczytywanie powtórki…
replay-load-failed = Nie udało się wczytać powtórki.
replay-no-radar = Brak radaru dla tej mapy: gracze są pokazani na siatce.
replay-canvas-loading = Wczytywanie radaru…
replay-canvas = Radar, runda { $n }
replay-queued-title = Czeka na odczytanie…
replay-reading-title = Odczytywanie dema…
replay-reading-note = Demo jest odczytywane na tym komputerze. Nic nie jest wysyłane.
replay-damaged-note = Zapisana przez launcher kopia tego meczu była uszkodzona; mecz jest odczytywany ponownie z dema. Demo jest odczytywane na tym komputerze. Nic nie jest wysyłane.
replay-failed-title = Nie można odczytać tego dema

## Widok i narzędzia

replay-show-label = Pokaż
replay-names = Nazwy
replay-names-title = Pokaż nazwy graczy
replay-view = Pole widzenia
replay-view-short = Widok
replay-view-title = Pokaż, gdzie patrzą gracze
replay-trails = Ślady
replay-shots = Strzały
replay-tools-label = Narzędzia
replay-draw = Rysuj
replay-draw-title = Rysuj na radarze (D)
replay-clear = Wyczyść
replay-clear-title = Usuń rysunki z radaru
replay-zoom-out = Oddal
replay-zoom-in = Przybliż
replay-zoom-reset = Dopasuj
replay-zoom-reset-title = Przywróć pełny widok mapy (Home)
replay-level-upper = Górny poziom
replay-level-lower = Dolny poziom

## Gracze

replay-you = Ty
replay-alive = Żywi: { $alive } z { $total }
replay-died-at = Śmierć: { $time }
replay-steered-by = Steruje: { $name }
replay-away = Poza grą
replay-health = { $hp } HP
replay-armor = Kamizelka
replay-armor-helmet = Kamizelka i hełm
replay-kit = Zestaw
replay-kit-title = Zestaw do rozbrajania
replay-bomb-carried = Ma bombę
replay-kind-smoke = Granat dymny
replay-kind-flash = Granat błyskowy
replay-kind-he = Granat odłamkowy
replay-kind-fire = Granat zapalający
replay-kind-decoy = Wabik

## Runda

replay-round-n = Runda { $n }
replay-freeze = Czas zakupów
replay-bomb-planted = Bomba podłożona
replay-round-over = Koniec rundy
replay-paused = Pauza w meczu
replay-kills = Zabójstwa
replay-kills-last = Ostatnie zabójstwa
replay-headshot = Strzał w głowę
replay-wallbang = Przez ścianę
replay-through-smoke = Przez dym
replay-noscope = Bez lunety
replay-attacker-blind = Zabójca oślepiony
replay-rounds = Rundy
replay-sides-swap = Zmiana stron
replay-overtime = Dogrywka { $n }

## Podpowiedzi pól rund

replay-cell-won = Runda { $n }: wygrana · { $reason }
replay-cell-lost = Runda { $n }: przegrana · { $reason }
replay-cell-team = Runda { $n }: wygrywa { $team } · { $reason }
replay-cell-unknown = Runda { $n } · { $reason }
# Nazwa drużyny i rodzaj zakupu dla obu stron.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Eliminacja
replay-reason-bomb = Wybuch bomby
replay-reason-defuse = Rozbrojenie bomby
replay-reason-time = Koniec czasu
replay-reason-other = Inny powód
replay-buy-eco = Eko
replay-buy-force = Wymuszony zakup
replay-buy-full = Pełny zakup
replay-buy-pistol = Runda pistoletowa

## Oś czasu

replay-timeline = Oś czasu rundy
replay-seek = Przewiń rundę
replay-lane-markers = Znaczniki
replay-lane-clock = Czas
replay-tl-planted = Bomba podłożona
replay-tl-defuse = Rozbrajanie
replay-tl-defused = Bomba rozbrojona
replay-tl-exploded = Bomba wybuchła
replay-copy = Kopiuj pozycję
replay-copied = Skopiowano
replay-copy-failed = Nie udało się skopiować
replay-copy-note = Kopiuje polecenie setpos i setang, które ustawia Cię w miejscu i kierunku rzutu. Serwer musi mieć włączone sv_cheats 1.
replay-copy-needs = wymaga sv_cheats 1
replay-marker-untraded_death = Śmierć bez wymiany
replay-marker-team_flash = Oślepienie kolegi z drużyny
replay-marker-died_with_grenades = Śmierć z granatami w ekwipunku
replay-marker-lost_advantage = Utracona przewaga liczebna

## Sterowanie

replay-controls = Sterowanie powtórką
replay-playback = Odtwarzanie
replay-play = Odtwórz
replay-pause = Wstrzymaj
replay-prev-round = Poprzednia runda
replay-next-round = Następna runda
replay-prev-kill = Poprzednie zabójstwo
replay-next-kill = Następne zabójstwo
replay-step-back = Krok do tyłu
replay-step-forward = Krok do przodu
replay-speed = Prędkość
replay-follow = Śledź
replay-follow-none = Nikogo
replay-key-play = odtwórz lub wstrzymaj
replay-key-step = przewijanie
replay-key-follow = śledzenie gracza
replay-key-all = Wszystkie skróty

## Skróty klawiszowe

replay-keys-title = Skróty klawiszowe
replay-keys-play = Odtwórz lub wstrzymaj
replay-keys-step = Krok do tyłu lub do przodu
replay-keys-sample = Jedna próbka do tyłu lub do przodu
replay-keys-speed = Wolniej lub szybciej
replay-keys-round = Poprzednia lub następna runda
replay-keys-kill = Poprzednie lub następne zabójstwo
replay-keys-follow = Śledź gracza
replay-keys-unfollow = Przestań śledzić
replay-keys-draw = Rysowanie na radarze
replay-keys-zoom = Przybliż, oddal, dopasuj
replay-keys-help = Pokaż skróty
replay-keys-close = Zamknij

## Przegląd i notatki

replay-side-box = Zabójstwa i przegląd
replay-review = Przegląd
replay-review-title = Momenty do przejrzenia: znaczniki i notatki
replay-review-none = Brak momentów do przejrzenia w tej rundzie.
replay-note = Notatka
replay-moment-at = R{ $n } · { $time }
replay-keys-moment = Poprzedni lub następny moment
replay-note-add-title = Dodaj notatkę w tym momencie (N)
replay-note-at = Notatka: runda { $n }, { $time }
replay-note-text = Treść notatki
replay-note-drawing = Dołącz rysunek z radaru
replay-note-local = Notatki są zapisywane tylko na tym komputerze.
replay-note-save = Zapisz
replay-note-cancel = Anuluj
replay-note-close = Zamknij notatkę
replay-note-delete = Usuń
replay-note-delete-sure = Usunąć na dobre?
replay-note-delete-failed = Nie udało się usunąć
replay-note-error = Nie udało się zapisać notatki. Spróbuj ponownie.
replay-note-error-empty = Napisz coś albo narysuj coś na radarze.
replay-note-error-text = Notatka może mieć najwyżej 500 znaków.
replay-note-error-too_many = Ten mecz ma już 200 notatek. Usuń jedną, aby dodać kolejną.
replay-note-error-strokes = Za dużo rysunku jak na jedną notatkę. Usuń jego część i spróbuj ponownie.
replay-notes-unreadable = Nie udało się odczytać notatek do tego meczu. Nic nie zostało zmienione.
replay-notes-kept-aside = Notatki do tego meczu były uszkodzone i zostały odłożone na bok; nowe notatki zaczynają się od zera.
replay-keys-note = Dodaj notatkę

## Widok drużyny

replay-team-view = Widok drużyny
replay-team-view-short = Drużyna
replay-team-view-title = Pokaż pole widzenia całej drużyny (T)
replay-keys-team = Widok drużyny

## Ćwiczenie z powtórki

replay-practise = Ćwicz tę rundę
replay-practise-short = Ćwicz
replay-practise-title = Otwórz tę rundę w edytorze aren i przećwicz ją
replay-zeduva = Zeduva
replay-zeduva-title = Przećwicz ten rzut jako zeduvę w edytorze aren
replay-practise-starting = Otwieranie edytora aren…
replay-practise-started = Edytor aren został uruchomiony.
replay-practise-error = Nie udało się uruchomić ćwiczenia. Spróbuj ponownie.
replay-practise-error-match = Tego meczu nie ma już w bibliotece.
replay-practise-error-demo-gone = Demo tego meczu nie jest już na dysku. Dodaj je ponownie, aby z niego ćwiczyć.
replay-practise-error-demo = Nie udało się przygotować dema dla edytora aren.
replay-practise-error-round = Ten mecz nie ma takiej rundy.
replay-practise-error-player = Nie można grać jako ten gracz.
replay-practise-error-grenade = Ta runda nie ma takiego granatu.

## Oglądanie w grze

replay-game = W grze
replay-game-title = Obejrzyj to demo w CS2
replay-game-heading = Obejrzyj w CS2
replay-game-lead = Wklej te polecenia po kolei w konsoli CS2.
replay-game-copy = Kopiuj
