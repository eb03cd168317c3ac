## Filtry list

filters-label = Filtry listy
filters-search = Szukaj
filters-map = Mapa
filters-map-all = Wszystkie mapy
filters-category = Kategoria
filters-unavailable = Filtry są chwilowo niedostępne: serwer ich nie przesłał.
filters-more = Więcej filtrów
filters-tag = Tagi
filters-sort = Kolejność
filters-sort-recommended = Polecane
filters-sort-popular = Najczęściej zapisywane
filters-sort-newest = Najnowsze
filters-sort-name = Nazwa
filters-apply = Zastosuj
filters-clear = Wyczyść filtry
play-soon = Granie z poziomu launchera będzie dostępne wkrótce.
play-failed = Nie udało się uruchomić gry. Spróbuj ponownie.
play-needs-server = Najpierw wybierz serwer, na którym chcesz trenować.

## Zestawy

sets-count = { $count ->
    [one] { $count } zestaw
    [few] { $count } zestawy
    [many] { $count } zestawów
   *[other] { $count } zestawu
}
sets-empty = Nie ma tu jeszcze zestawów.
sets-empty-filtered = Żaden zestaw nie pasuje do tych filtrów.
sets-page = Strona { $page } z { $pages }
sets-prev = Poprzednia
sets-next = Następna
sets-pager = Strony listy
community-build = Zbuduj własny zestaw
community-tab-sets = Zestawy
community-tab-arenas = Areny
community-tab-zeduvas = Zeduvy
set-arenas = { $count ->
    [one] { $count } arena
    [few] { $count } areny
    [many] { $count } aren
   *[other] { $count } areny
}
# Ile razy gracze zapisali zestaw.
set-saves = { $count ->
    [one] { $count } zapis
    [few] { $count } zapisy
    [many] { $count } zapisów
   *[other] { $count } zapisu
}
set-by = Autor: { $name }
set-added-by = dodany przez: { $name }
# Plakietka zestawów, aren i zeduv oficjalnych.
set-official = Oficjalne
set-yours = Twój zestaw
arena-yours = Twoja arena
set-edit = Edytuj
set-private = Prywatny
set-published = Opublikowany
set-changes-required = Wymaga zmian
set-play = Graj
set-save = Zapisz
set-saved = Zapisany
set-unsave = Usuń z zapisanych
set-copy = Utwórz kopię
# Nazwa kopii zestawu.
set-copy-name = { $name } (kopia)
set-copy-to-team = Kopiuj do biblioteki drużyny
arena-copy-to-team = Kopiuj do biblioteki drużyny
arena-copy-to-mine = Kopiuj do moich aren
set-empty-tile = Pusty zestaw
set-how-title = Jak działa ten zestaw
set-order-random = Areny pojawiają się w losowej kolejności.
set-order-fixed = Areny pojawiają się w kolejności z listy.
set-repeat = { $count ->
    [one] Każdą arenę trzeba przejść { $count } raz.
    [few] Każdą arenę trzeba przejść { $count } razy.
    [many] Każdą arenę trzeba przejść { $count } razy.
   *[other] Każdą arenę trzeba przejść { $count } raza.
}
set-endless = Bez końca: po ostatniej arenie zestaw zaczyna się od nowa.
set-skip = { $count ->
    [one] Arena jest pomijana po { $count } nieudanej próbie.
    [few] Arena jest pomijana po { $count } nieudanych próbach.
    [many] Arena jest pomijana po { $count } nieudanych próbach.
   *[other] Arena jest pomijana po { $count } nieudanej próby.
}
set-arenas-title = Areny
set-arenas-none = Ten zestaw nie ma jeszcze aren.
set-arenas-missing = { $count ->
    [one] Nie pokazano { $count } areny z tego zestawu.
    [few] Nie pokazano { $count } aren z tego zestawu.
    [many] Nie pokazano { $count } aren z tego zestawu.
   *[other] Nie pokazano { $count } areny z tego zestawu.
}
set-arena-cleared = Zaliczona
set-arena-not-cleared = Niezaliczona
set-arena-not-played = Niezagrana
set-arena-play = Graj
set-arena-add = Dodaj do zestawu
set-arena-add-new = Nowy zestaw
set-flash-saved = Zestaw zapisany.
set-flash-unsaved = Zestaw usunięty z zapisanych.
set-flash-copied = Kopia jest gotowa. To Twój prywatny zestaw.
set-flash-created = Utworzono nowy zestaw z tą areną.
set-flash-arena-added = Arena dodana do zestawu.
set-flash-arena-already = Ta arena już jest w tym zestawie.

## Wyszukiwanie

search-title = Szukaj
search-label = Przeszukaj katalog
search-placeholder = Szukaj zestawów, aren i zeduv
search-clear = Wyczyść wyszukiwanie
search-submit = Szukaj
search-ask = Wpisz, czego szukasz.
search-heading = Wyniki dla „{ $q }”
search-none = Brak wyników dla „{ $q }”.
search-group-sets = Zestawy
search-group-arenas = Areny
search-group-zeduvas = Zeduvy
search-show-all = Pokaż wszystkie
search-all-results = Wszystkie wyniki
search-group-failed = Nie udało się wczytać tej części wyników.

## Zeduvy

zeduvas-practise = Ćwicz
zeduvas-arena = Arena: { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
    [few] { $count } zeduvy
    [many] { $count } zeduv
   *[other] { $count } zeduvy
}
zeduvas-empty = Nie ma tu jeszcze zeduv.
zeduvas-empty-filtered = Żadna zeduva nie pasuje do tych filtrów.
zeduvas-grenade = Granat
zeduvas-grenade-all = Wszystkie granaty
zeduvas-throw = Rzut
zeduvas-throw-all = Wszystkie rzuty
zeduvas-from = Źródło
zeduvas-from-published = Oficjalne i społeczności
zeduvas-from-official = Oficjalne
zeduvas-from-community = Społeczność
zeduvas-from-mine = Moje
zeduvas-from-team = Drużyna
zeduvas-map-view = Rzuty na mapie
zeduvas-map-hint = Pierścień to miejsce, z którego rzucasz, a kropka to miejsce, w którym ląduje granat. Kliknij rzut, aby wyróżnić go na liście.
zeduvas-level-upper = Górny
zeduvas-level-lower = Dolny

## Moje zestawy

my-sets-built = Twoje zestawy
my-sets-saved = Zapisane zestawy
my-sets-built-empty = Nie masz jeszcze własnych zestawów. Utwórz pierwszy.
my-sets-saved-empty = Nie masz jeszcze zapisanych zestawów. Zapisz zestaw, aby mieć go pod ręką.
my-sets-none-match = Żaden zestaw nie pasuje do tych filtrów.
my-sets-built-more = { $count ->
    [one] Jeszcze { $count } zbudowany przez ciebie zestaw nie jest tu pokazany. Zawęź listę filtrami, aby go znaleźć.
    [few] Jeszcze { $count } zbudowane przez ciebie zestawy nie są tu pokazane. Zawęź listę filtrami, aby je znaleźć.
    [many] Jeszcze { $count } zbudowanych przez ciebie zestawów nie jest tu pokazanych. Zawęź listę filtrami, aby je znaleźć.
   *[other] Jeszcze { $count } zbudowanego przez ciebie zestawu nie pokazano tutaj. Zawęź listę filtrami, aby je znaleźć.
}
my-sets-saved-more = { $count ->
    [one] Jeszcze { $count } zapisany zestaw nie jest tu pokazany. Zawęź listę filtrami, aby go znaleźć.
    [few] Jeszcze { $count } zapisane zestawy nie są tu pokazane. Zawęź listę filtrami, aby je znaleźć.
    [many] Jeszcze { $count } zapisanych zestawów nie jest tu pokazanych. Zawęź listę filtrami, aby je znaleźć.
   *[other] Jeszcze { $count } zapisanego zestawu nie pokazano tutaj. Zawęź listę filtrami, aby je znaleźć.
}
my-sets-new = Nowy zestaw
my-sets-new-name = Nazwa zestawu
my-sets-create = Utwórz zestaw
my-sets-flash-deleted = Zestaw został usunięty.

## Edytor zestawu

builder-view-page = Strona zestawu
builder-find-title = Znajdź areny
builder-find-none = Żadna arena nie pasuje do wyszukiwania.
builder-find-section = Źródło
builder-section-published = Opublikowane
builder-section-official = Oficjalne
builder-section-community = Społeczności
builder-section-mine = Moje
builder-section-team = Drużyny
builder-category-all = Wszystkie kategorie
builder-add = Dodaj
builder-in-set = W zestawie
builder-items-title = Areny w zestawie
builder-items-empty = Ten zestaw nie ma jeszcze aren. Znajdź je i dodaj.
builder-map-changes = { $count ->
    [one] Ta kolejność zmienia mapę { $count } raz.
    [few] Ta kolejność zmienia mapę { $count } razy.
    [many] Ta kolejność zmienia mapę { $count } razy.
   *[other] Ta kolejność zmienia mapę { $count } raza.
}
builder-group = Grupuj według map
builder-up = Przenieś wyżej
builder-down = Przenieś niżej
builder-remove = Usuń z zestawu
builder-drag = Przeciągnij, aby zmienić kolejność
builder-arena-missing = Arena niedostępna
builder-arena-blocked = Nieopublikowana
builder-settings-title = Ustawienia
builder-name = Nazwa
builder-description = Opis
builder-description-count = { $count } z { $max } znaków
builder-random = Losowa kolejność aren
builder-repeat = Ile razy przejść każdą arenę
builder-endless = Bez końca: po ostatniej arenie zacznij od nowa
builder-skip = Pomiń arenę po tylu nieudanych próbach (0 = nigdy)
builder-save = Zapisz ustawienia
builder-publish-title = Publikacja
builder-publish = Opublikuj
builder-unpublish = Cofnij publikację
builder-publish-hint = Opublikowany zestaw widzą wszyscy gracze w społeczności.
builder-delete = Usuń zestaw
builder-delete-confirm = Usunąć ten zestaw na zawsze? Tego nie można cofnąć.
builder-delete-yes = Tak, usuń
builder-publish-blocked = Nie można opublikować zestawu: zaznaczone areny nie są opublikowane. Opublikuj je w edytorze albo usuń z zestawu.
builder-changes-required = Zespół wycofał publikację tego zestawu. Wprowadź zmiany, zanim opublikujesz go ponownie.
builder-flash-saved = Zapisano.
builder-flash-published = Zestaw jest opublikowany.
builder-flash-unpublished = Publikacja cofnięta. Teraz tylko Ty widzisz ten zestaw.
builder-error-name = Nazwa musi mieć od 1 do 80 znaków.
builder-error-description = Opis może mieć najwyżej 280 znaków.
builder-error-repeat = Podaj liczbę od 1 do 99.
builder-error-skip = Podaj liczbę od 0 do 99.

## Zgłaszanie treści

report-open = Zgłoś
report-title-set = Zgłoś ten zestaw
report-title-arena = Zgłoś tę arenę
report-reason-impossible = Nie da się przejść
report-reason-low_quality = Niska jakość
report-reason-offensive = Obraźliwe treści
report-reason-wrong_category = Zła kategoria
report-note = Uwagi (opcjonalnie)
report-send = Wyślij zgłoszenie
report-sent = Zgłoszenie wysłane. Dziękujemy.

## Powiadomienia od zespołu

notice-title = Od zespołu
notice-failed = Nie udało się teraz wczytać powiadomień od zespołu.
notice-unpublished-arena = Zespół wycofał publikację areny „{ $name }”.
notice-unpublished-set = Zespół wycofał publikację zestawu „{ $name }”.
notice-deleted-arena = Zespół usunął arenę „{ $name }”.
notice-deleted-set = Zespół usunął zestaw „{ $name }”.
notice-reason = Powód: { $reason }
notice-arena-hint = Zmień arenę w edytorze. Gdy się zmieni, możesz opublikować ją ponownie.
notice-dismiss = Rozumiem
notice-dismiss-all = Zamknij wszystkie
notice-empty = Brak nowych powiadomień
notice-bell = { $count ->
    [one] { $count } nowe powiadomienie od zespołu
    [few] { $count } nowe powiadomienia od zespołu
    [many] { $count } nowych powiadomień od zespołu
   *[other] { $count } nowego powiadomienia od zespołu
}

## Areny

filters-sort-voted = Najlepiej oceniane
filters-sort-updated = Ostatnio zmienione
arenas-section = Sekcja
arenas-section-all = Wszystkie opublikowane
arenas-section-official = Oficjalne
arenas-section-community = Społeczności
arenas-count = { $count ->
    [one] { $count } arena
    [few] { $count } areny
    [many] { $count } aren
   *[other] { $count } areny
}
arenas-empty = Nie opublikowano jeszcze żadnej areny.
arenas-empty-community = Gracze nie opublikowali jeszcze żadnej areny.
arenas-empty-filtered = Żadna arena nie pasuje do tych filtrów.
arena-zeduvas = Zeduvy na tej arenie
arena-zeduvas-none = Ta arena nie ma jeszcze zeduv.
arena-sets = Zestawy z tą areną
arena-sets-none = Ta arena nie jest jeszcze w żadnym zestawie.
arena-sets-more = { $count ->
    [one] Ta arena jest w { $count } zestawie
    [few] Ta arena jest w { $count } zestawach
    [many] Ta arena jest w { $count } zestawach
   *[other] Ta arena jest w { $count } zestawu
}
arena-more-tags = { $count ->
    [one] i jeszcze { $count } tag
    [few] i jeszcze { $count } tagi
    [many] i jeszcze { $count } tagów
   *[other] i jeszcze { $count } tagu
}

## Głosowanie

vote-group = Twój głos
vote-up = Na plus
vote-down = Na minus
vote-up-hint = Na plus: warto zagrać
vote-down-hint = Na minus: nie warto
vote-withdraw = Twój głos: naciśnij, aby go wycofać
vote-changed = Zmieniona od Twojego głosu
vote-changed-set = Zmieniony od Twojego głosu
vote-none = Brak głosów
vote-result = { $count ->
    [one] { $share }% · { $count } głos
    [few] { $share }% · { $count } głosy
    [many] { $share }% · { $count } głosów
   *[other] { $share }% · { $count } głosu
}
vote-count = { $count ->
    [one] { $count } głos
    [few] { $count } głosy
    [many] { $count } głosów
   *[other] { $count } głosu
}
# Dostępna etykieta wyniku głosowania.
vote-result-label = { $count ->
    [one] { $share }% głosów na plus, razem { $count } głos
    [few] { $share }% głosów na plus, razem { $count } głosy
    [many] { $share }% głosów na plus, razem { $count } głosów
   *[other] { $share }% głosów na plus, razem { $count } głosu
}
vote-off-own-arena = Nie możesz głosować na własną arenę
vote-off-own-set = Nie możesz głosować na własny zestaw
vote-off-not-played = Zagraj na tej arenie, aby zagłosować
vote-off-not-played-set = Zagraj jedną z jego aren, aby zagłosować
search-sort-relevance = Trafność

## Podglądy aren i zeduv

showcase-gameplay = Rozgrywka
showcase-still-start = Start
showcase-still-overview = Widok z góry
showcase-still-view = Widok { $n }
showcase-step-stand = Ustaw się
showcase-step-aim = Wyceluj
showcase-step-landing = Lądowanie
showcase-alt-gameplay = Nagranie przejścia areny
showcase-alt-start = Widok z pozycji startowej
showcase-alt-overview = Widok areny z góry
showcase-alt-stand = Miejsce, z którego rzucasz
showcase-alt-aim = Punkt, w który celujesz
showcase-alt-landing = Miejsce, w którym ląduje granat
showcase-alt-zeduva-gameplay = Nagranie rzutu granatem
# $shot to nazwa fragmentu nagrania: rzut, lot albo lądowanie.
showcase-gameplay-shot = Rozgrywka · { $shot }
showcase-shot-throw = Rzut
showcase-shot-flight = Lot
showcase-shot-landing = Lądowanie
showcase-caption-solution = Przejście
showcase-caption-seconds = { $seconds } s
showcase-caption-first = Pierwsze { $shown } s z { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } zabójstwo
    [few] { $count } zabójstwa
    [many] { $count } zabójstw
   *[other] { $count } zabójstwa
}
# $name to nazwa poziomu trudności.
showcase-caption-level = Poziom: { $name }
showcase-difficulty-easy = łatwy
showcase-difficulty-normal = normalny
showcase-difficulty-hard = trudny
showcase-difficulty-expert = ekspert
showcase-difficulty-nightmare = koszmar
showcase-difficulty-smart = sprytny
showcase-caption-stills = Tylko ujęcia, bez nagrania
showcase-caption-chapter = Arena { $n } z { $count }
# Odnośnik do pełnej listy aren zestawu.
showcase-more = +{ $count } więcej
showcase-caption-aim = Tu celuj
showcase-preparing = Przygotowywanie podglądu…
showcase-paused = Rysowanie wstrzymane, dopóki działa CS2
# Po tekście następuje postęp w procentach.
showcase-rendering = Rysowanie
showcase-no-install = Do rysowania podglądów potrzebny jest CS2 na tym komputerze.
showcase-no-map = Na tym komputerze nie ma mapy tej areny.
showcase-no-device = Ten komputer nie może rysować podglądów.
showcase-failed = Nie udało się narysować podglądu.
showcase-owner-no-solution = Nagraj w edytorze przejście tej areny, aby pokazać tu rozgrywkę.
showcase-landing-unchecked = Miejsce lądowania nie zostało sprawdzone.
showcase-landing-by-hand = Miejsce lądowania opisano w notatce.
showcase-play = Odtwórz
showcase-pause = Wstrzymaj
showcase-fullscreen = Pełny ekran
showcase-time = Pozycja w nagraniu

## Strona zeduvy

zeduva-fact-click = Przycisk
zeduva-fact-arena = Arena
zeduva-click-left = Lewy
zeduva-click-right = Prawy
zeduva-click-both = Oba
zeduva-open-arena = Otwórz arenę
zeduva-others = Inne zeduvy na tej arenie
zeduva-on-map = Na mapie
