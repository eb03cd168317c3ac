## Flash messages shared by every page

flash-logged-out = Du har loggats ut.
flash-error-banned = Det här kontot är avstängt.
flash-error-rate-limited = För många försök. Försök igen om en stund.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Språk
field-required = Fyll i det här fältet.
field-cut = Den inklistrade texten kortades till fältets gräns på { $max } tecken.
text-more-characters = { $count ->
    [one] och { $count } tecken till
   *[other] och { $count } tecken till
}
# Caption next to a language that is only offered as a preview.
locale-preview = förhandsversion

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin – startsida
app-nav-label = Avsnitt i översikten
app-menu = Meny
app-rail-label = Genvägar i panelen
skip-to-content = Hoppa till innehållet
titlebar-label = Fönster
app-account-menu = Ditt konto
app-sign-out = Logga ut

## Badges next to navigation entries

badge-beta = Beta
badge-new = Nytt

## Navigation

nav-group-play = Spela
nav-group-train = Träna
nav-group-results = Resultat
nav-dashboard = Översikt
nav-matchmaking = Matchmaking
nav-coach = Coach
nav-matches = Matcher
nav-sessions = Träningspass
nav-community = Community
nav-arenas = Arenor
nav-sets = Set
nav-zeduvas = Zeduvor
nav-my-sets = Mina set
nav-leaderboards = Topplistor
nav-academy = Akademi
nav-bootcamp = Bootcamp
nav-guide = Så använder du tolvo
nav-support = Support
nav-tickets = Ärenden
nav-profile = Profil
nav-connections = Anslutna konton
nav-privacy = Integritet
nav-team = Mitt lag
nav-main-label = Huvudnavigering
nav-home-label = Marrowfin – startsida
nav-how = Så fungerar det
nav-features = Funktioner
nav-locations = Serverplatser
nav-panel = Spelarpanel
nav-sign-out = Logga ut
nav-sign-in = Logga in
nav-sign-up = Registrera dig
nav-menu = Meny

## Footer

footer-product = Produkt
footer-account = Konto
footer-disclaimer = Marrowfin är inte knutet till eller godkänt av Valve Corporation. CS2 och Steam är varumärken som tillhör Valve Corporation.
footer-terms = Användarvillkor
footer-privacy = Integritetspolicy
nav-creator = Kreatörsprogram

## Searchable select

select-search = Sök bland alternativen…
select-empty = Inga matchande alternativ
