## Flash messages shared by every page

flash-logged-out = Du wurdest abgemeldet.
flash-error-banned = Dieses Konto ist gesperrt.
flash-error-rate-limited = Zu viele Versuche. Bitte versuche es gleich noch einmal.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Sprache
field-required = Fülle dieses Feld aus.
field-cut = Der eingefügte Text wurde auf die Grenze dieses Felds von { $max } Zeichen gekürzt.
text-more-characters = { $count ->
    [one] und { $count } weiteres Zeichen
   *[other] und { $count } weitere Zeichen
}
# Caption next to a language that is only offered as a preview.
locale-preview = Vorschau

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin – Startseite
app-nav-label = Bereiche des Dashboards
app-menu = Menü
app-rail-label = Schnellzugriff des Dashboards
skip-to-content = Zum Inhalt springen
titlebar-label = Fenster
app-account-menu = Dein Konto
app-sign-out = Abmelden

## Badges next to navigation entries

badge-beta = Beta
badge-new = Neu

## Navigation

nav-group-play = Spielen
nav-group-train = Trainieren
nav-group-results = Ergebnisse
nav-dashboard = Dashboard
nav-matchmaking = Matchmaking
nav-coach = Coach
nav-matches = Matches
nav-sessions = Trainings
nav-community = Community
nav-arenas = Arenen
nav-sets = Sets
nav-zeduvas = Zeduvas
nav-my-sets = Meine Sets
nav-leaderboards = Bestenlisten
nav-academy = Akademie
nav-bootcamp = Bootcamp
nav-guide = So nutzt du tolvo
nav-support = Support
nav-tickets = Tickets
nav-profile = Profil
nav-connections = Verknüpfte Konten
nav-privacy = Datenschutz
nav-team = Mein Team
nav-main-label = Hauptnavigation
nav-home-label = Marrowfin – Startseite
nav-how = So funktioniert’s
nav-features = Funktionen
nav-locations = Serverstandorte
nav-panel = Spielerbereich
nav-sign-out = Abmelden
nav-sign-in = Anmelden
nav-sign-up = Registrieren
nav-menu = Menü

## Footer

footer-product = Produkt
footer-account = Konto
footer-disclaimer = Marrowfin steht in keiner Verbindung zur Valve Corporation und wird nicht von ihr unterstützt. CS2 und Steam sind Marken der Valve Corporation.
footer-terms = Nutzungsbedingungen
footer-privacy = Datenschutzerklärung
nav-creator = Creator-Programm

## Searchable select

select-search = Optionen durchsuchen…
select-empty = Keine passenden Optionen
