## Flash messages shared by every page

flash-logged-out = You have been logged out.
flash-error-banned = This account is banned.
flash-error-rate-limited = Too many attempts. Please try again in a moment.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Language
field-required = Fill in this field.
field-cut = The pasted text was cut at this field's limit of { $max } characters.
text-more-characters = { $count ->
    [one] and { $count } more character
   *[other] and { $count } more characters
}
# Caption next to a language that is only offered as a preview.
locale-preview = preview

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin — home page
app-nav-label = Dashboard sections
app-menu = Menu
app-rail-label = Dashboard shortcuts
skip-to-content = Skip to the content
titlebar-label = Window
app-account-menu = Your account
app-sign-out = Sign out

## Badges next to navigation entries

badge-beta = Beta
badge-new = New

## Navigation

nav-group-play = Play
nav-group-train = Train
nav-group-results = Results
nav-dashboard = Dashboard
nav-matchmaking = Matchmaking
nav-coach = Coach
nav-matches = Matches
nav-sessions = Sessions
nav-community = Community
nav-arenas = Arenas
nav-sets = Sets
nav-zeduvas = Zeduvas
nav-my-sets = My sets
nav-leaderboards = Leaderboards
nav-academy = Academy
nav-bootcamp = Bootcamp
nav-guide = How to use tolvo
nav-support = Support
nav-tickets = Tickets
nav-profile = Profile
nav-connections = Connected accounts
nav-privacy = Privacy
nav-team = My team
nav-main-label = Main navigation
nav-home-label = Marrowfin — home
nav-how = How it works
nav-features = Features
nav-locations = Server locations
nav-panel = Player panel
nav-sign-out = Sign out
nav-sign-in = Sign in
nav-sign-up = Sign up
nav-menu = Menu

## Footer

footer-product = Product
footer-account = Account
footer-disclaimer = Marrowfin is not affiliated with or endorsed by Valve Corporation. CS2 and Steam are trademarks of Valve Corporation.
footer-terms = Terms of service
footer-privacy = Privacy policy
nav-creator = Creator programme

## Searchable select

select-search = Search options…
select-empty = No matching options
