## Flash messages shared by every page

flash-logged-out = Odhlášení proběhlo úspěšně.
flash-error-banned = Tento účet je zablokovaný.
flash-error-rate-limited = Příliš mnoho pokusů. Zkus to prosím za chvíli znovu.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Jazyk
field-required = Vyplň toto pole.
field-cut = Vložený text byl zkrácen na limit tohoto pole (znaků: { $max }).
text-more-characters = { $count ->
    [one] a ještě { $count } znak
    [few] a ještě { $count } znaky
    [many] a ještě { $count } znaku
   *[other] a ještě { $count } znaků
}
# Caption next to a language that is only offered as a preview.
locale-preview = náhled

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin — domovská stránka
app-nav-label = Sekce nástěnky
app-menu = Nabídka
app-rail-label = Zkratky panelu
skip-to-content = Přejít na obsah
titlebar-label = Okno
app-account-menu = Tvůj účet
app-sign-out = Odhlásit se

## Badges next to navigation entries

badge-beta = Beta
badge-new = Nové

## Navigation

nav-group-play = Hra
nav-group-train = Trénink
nav-group-results = Výsledky
nav-dashboard = Nástěnka
nav-matchmaking = Matchmaking
nav-coach = Trenér
nav-matches = Zápasy
nav-sessions = Tréninky
nav-community = Komunita
nav-arenas = Arény
nav-sets = Sady
nav-zeduvas = Zeduvy
nav-my-sets = Moje sady
nav-leaderboards = Žebříčky
nav-academy = Akademie
nav-bootcamp = Bootcamp
nav-guide = Jak používat tolvo
nav-support = Podpora
nav-tickets = Tikety
nav-profile = Profil
nav-connections = Propojené účty
nav-privacy = Soukromí
nav-team = Můj tým
nav-main-label = Hlavní navigace
nav-home-label = Marrowfin — domů
nav-how = Jak to funguje
nav-features = Funkce
nav-locations = Umístění serverů
nav-panel = Hráčský panel
nav-sign-out = Odhlásit se
nav-sign-in = Přihlásit se
nav-sign-up = Zaregistrovat se
nav-menu = Nabídka

## Footer

footer-product = Produkt
footer-account = Účet
footer-disclaimer = Marrowfin není spojen se společností Valve Corporation ani jí podporován. CS2 a Steam jsou ochranné známky společnosti Valve Corporation.
footer-terms = Podmínky služby
footer-privacy = Zásady ochrany osobních údajů
nav-creator = Program pro tvůrce

## Searchable select

select-search = Hledat možnosti…
select-empty = Žádné odpovídající možnosti
