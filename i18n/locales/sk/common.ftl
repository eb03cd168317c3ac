## Flash messages shared by every page

flash-logged-out = Odhlásili sme ťa.
flash-error-banned = Tento účet je zablokovaný.
flash-error-rate-limited = Príliš veľa pokusov. Skús to znova o chvíľu.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Jazyk
field-required = Vyplň toto pole.
field-cut = Vložený text bol skrátený na limit tohto poľa (znakov: { $max }).
text-more-characters = { $count ->
    [one] a ešte { $count } znak
    [few] a ešte { $count } znaky
    [many] a ešte { $count } znaku
   *[other] a ešte { $count } znakov
}
# Caption next to a language that is only offered as a preview.
locale-preview = ukážka

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin – domovská stránka
app-nav-label = Sekcie nástenky
app-menu = Menu
app-rail-label = Skratky panela
skip-to-content = Prejsť na obsah
titlebar-label = Okno
app-account-menu = Tvoj účet
app-sign-out = Odhlásiť sa

## Badges next to navigation entries

badge-beta = Beta
badge-new = Nové

## Navigation

nav-group-play = Hra
nav-group-train = Tréning
nav-group-results = Výsledky
nav-dashboard = Nástenka
nav-matchmaking = Matchmaking
nav-coach = Tréner
nav-matches = Zápasy
nav-sessions = Tréningy
nav-community = Komunita
nav-arenas = Arény
nav-sets = Sady
nav-zeduvas = Zeduvy
nav-my-sets = Moje sady
nav-leaderboards = Rebríčky
nav-academy = Akadémia
nav-bootcamp = Bootcamp
nav-guide = Ako používať tolvo
nav-support = Podpora
nav-tickets = Požiadavky
nav-profile = Profil
nav-connections = Prepojené účty
nav-privacy = Súkromie
nav-team = Môj tím
nav-main-label = Hlavná navigácia
nav-home-label = Marrowfin – domov
nav-how = Ako to funguje
nav-features = Funkcie
nav-locations = Lokality serverov
nav-panel = Panel hráča
nav-sign-out = Odhlásiť sa
nav-sign-in = Prihlásiť sa
nav-sign-up = Zaregistrovať sa
nav-menu = Menu

## Footer

footer-product = Produkt
footer-account = Účet
footer-disclaimer = Marrowfin nie je nijako spojený so spoločnosťou Valve Corporation ani ňou podporovaný. CS2 a Steam sú ochranné známky spoločnosti Valve Corporation.
footer-terms = Podmienky používania
footer-privacy = Zásady ochrany súkromia
nav-creator = Program pre tvorcov

## Searchable select

select-search = Hľadať možnosti…
select-empty = Žiadne zodpovedajúce možnosti
