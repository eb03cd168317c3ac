## Flash messages shared by every page

flash-logged-out = Hai effettuato la disconnessione.
flash-error-banned = Questo account è stato bannato.
flash-error-rate-limited = Troppi tentativi. Riprova tra un momento.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Lingua
field-required = Compila questo campo.
field-cut = Il testo incollato è stato tagliato al limite di questo campo, { $max } caratteri.
text-more-characters = { $count ->
    [one] e ancora { $count } carattere
    [many] e ancora { $count } caratteri
   *[other] e ancora { $count } caratteri
}
# Caption next to a language that is only offered as a preview.
locale-preview = anteprima

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin — pagina iniziale
app-nav-label = Sezioni della dashboard
app-menu = Menu
app-rail-label = Scorciatoie della dashboard
skip-to-content = Vai al contenuto
titlebar-label = Finestra
app-account-menu = Il tuo account
app-sign-out = Esci

## Badges next to navigation entries

badge-beta = Beta
badge-new = Novità

## Navigation

nav-group-play = Gioca
nav-group-train = Allenati
nav-group-results = Risultati
nav-dashboard = Dashboard
nav-matchmaking = Matchmaking
nav-coach = Coach
nav-matches = Partite
nav-sessions = Sessioni
nav-community = Community
nav-arenas = Arene
nav-sets = Set
nav-zeduvas = Zeduva
nav-my-sets = I miei set
nav-leaderboards = Classifiche
nav-academy = Academy
nav-bootcamp = Bootcamp
nav-guide = Come usare tolvo
nav-support = Supporto
nav-tickets = Ticket
nav-profile = Profilo
nav-connections = Account collegati
nav-privacy = Privacy
nav-team = La mia squadra
nav-main-label = Navigazione principale
nav-home-label = Marrowfin — pagina iniziale
nav-how = Come funziona
nav-features = Funzionalità
nav-locations = Località dei server
nav-panel = Area giocatore
nav-sign-out = Esci
nav-sign-in = Accedi
nav-sign-up = Registrati
nav-menu = Menu

## Footer

footer-product = Prodotto
footer-account = Account
footer-disclaimer = Marrowfin non è affiliato a Valve Corporation né da essa approvato. CS2 e Steam sono marchi di Valve Corporation.
footer-terms = Termini di servizio
footer-privacy = Politica sulla privacy
nav-creator = Programma creator

## Searchable select

select-search = Cerca tra le opzioni…
select-empty = Nessuna opzione corrispondente
