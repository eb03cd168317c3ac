## In-game overlay

overlay-title = tolvo — overlay
overlay-in-game = CS2 · in game
overlay-minimized = Game minimized — it comes back after you pick
overlay-close = Close overlay
# Shown after the key that closes the overlay.
overlay-close-hint = to close
overlay-greeting = Ready, { $name }?
overlay-greeting-anonymous = Ready?
overlay-eyebrow = Your subscriptions
overlay-tab-routines = Routines
overlay-tab-bootcamps = Bootcamps
overlay-play = Play
overlay-by = by { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } drill
   *[other] { $count } drills
}
overlay-bootcamp-day = Day { $day } of { $days }
overlay-bootcamp-today = Today
overlay-bootcamp-final = Final
overlay-empty-routines = You are not subscribed to any routine yet.
overlay-empty-bootcamps = You are not taking part in any bootcamp yet.
overlay-empty-cta = Browse in the launcher

## Connecting to a server

overlay-connect-eyebrow = Starting
overlay-connect-kind-routine = Routine
overlay-connect-kind-bootcamp = Bootcamp · today's routine
overlay-step-find = Finding a server
overlay-step-prepare = Preparing the playlist
overlay-step-join = Connecting to the server
overlay-server = { $region } · { $ping } ms · { $tick } tick
overlay-connected = Connected (mock-up)
overlay-back-to-game = Returning to the game…
overlay-cancel = Cancel

## Overlay notices

overlay-signed-out-title = Sign in in the launcher
overlay-signed-out = Routines and bootcamps will show up here once you sign in.
overlay-offline-title = No connection
overlay-offline = We can't reach the tolvo servers. Check your connection and try again.
overlay-offline-local-title = Service not running
overlay-offline-local = Nothing answers on this computer at the tolvo service's address: the program that serves it is not running. Start it again, then try again.
overlay-update-title = Update required
overlay-update = Update the launcher to use the overlay.
overlay-not-found-title = Not found
overlay-not-found = This item is no longer in your subscriptions.
overlay-error-title = Something went wrong
overlay-error = The overlay could not load. Try again or open the launcher.
overlay-open-launcher = Open the launcher
overlay-back = Back to the list
flash-error-overlay-shortcut = The in-game overlay shortcut could not be registered, so the overlay cannot be opened from CS2 this time. Restart CS2 to try again.
