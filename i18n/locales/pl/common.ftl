## Komunikaty jednorazowe (flash)

flash-logged-out = Wylogowano.
flash-error-banned = Twoje konto zostało zablokowane.
flash-error-rate-limited = Zbyt wiele prób. Spróbuj ponownie za chwilę.

## Wybór języka

locale-switch-label = Język
field-required = Wypełnij to pole.
field-cut = Wklejony tekst przycięto do limitu tego pola (znaki: { $max }).
text-more-characters = { $count ->
    [one] i jeszcze { $count } znak
    [few] i jeszcze { $count } znaki
    [many] i jeszcze { $count } znaków
   *[other] i jeszcze { $count } znaku
}
# Dopisek przy języku, który jest dostępny tylko w podglądzie.
locale-preview = podgląd

## Ramka aplikacji

app-home = Marrowfin — strona główna
app-nav-label = Sekcje panelu
app-menu = Menu
app-rail-label = Skróty panelu
skip-to-content = Przejdź do treści
titlebar-label = Okno
app-account-menu = Twoje konto
app-sign-out = Wyloguj się
badge-beta = Beta
badge-new = Nowość

## Nawigacja panelu

nav-group-play = Graj
nav-group-train = Trenuj
nav-group-results = Wyniki
nav-dashboard = Panel
nav-matchmaking = Matchmaking
nav-coach = Trener
nav-matches = Mecze
nav-sessions = Sesje
nav-community = Społeczność
nav-arenas = Areny
nav-sets = Zestawy
nav-zeduvas = Zeduvy
nav-my-sets = Moje zestawy
nav-leaderboards = Rankingi
nav-academy = Akademia
nav-bootcamp = Bootcamp
nav-guide = Jak korzystać z tolvo
nav-support = Pomoc
nav-tickets = Zgłoszenia
nav-profile = Profil
nav-connections = Połączone konta
nav-privacy = Prywatność
nav-team = Moja drużyna

## Nawigacja strony internetowej

nav-main-label = Nawigacja główna
nav-home-label = Marrowfin — strona główna
nav-how = Jak to działa
nav-features = Funkcje
nav-locations = Lokalizacje serwerów
nav-panel = Panel
nav-sign-out = Wyloguj się
nav-sign-in = Zaloguj się
nav-sign-up = Załóż konto
nav-menu = Menu

## Stopka

footer-product = Produkt
footer-account = Konto
footer-disclaimer = Marrowfin nie jest powiązany z Valve Corporation ani przez nią wspierany. CS2 i Steam są znakami towarowymi Valve Corporation.
footer-terms = Regulamin
footer-privacy = Polityka prywatności
nav-creator = Program twórców

## Listy wyboru z wyszukiwaniem

select-search = Szukaj opcji…
select-empty = Brak pasujących opcji
