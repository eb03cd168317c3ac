## Offline, licences and updates

launcher-offline-title = No connection
launcher-licences = Licences
launcher-licences-title = Open-source licences
launcher-licences-intro = The launcher uses open-source libraries whose licences ask us to show the notices below.
launcher-licences-back = Back to the dashboard
launcher-licences-english = Licence texts are shown in their original English.
launcher-licences-show = Show the licence text
launcher-licences-use-window = Draws the launcher's window and its pages.
launcher-licences-use-network = Serves the pages inside the launcher and talks to the web service over secure connections.
launcher-licences-use-text = Formats texts, numbers and dates and reads the help articles.
launcher-licences-use-logs = Writes the launcher's logs.
launcher-licences-use-secrets = Keeps your sign-in safe and checks the signatures of updates.
launcher-licences-use-archives = Packs and unpacks logs, game files and downloads.
launcher-licences-use-pictures = Reads and writes pictures.
launcher-licences-use-render = Draws map previews on the graphics card.
launcher-licences-use-editor = Draws the arena editor's window.
launcher-licences-use-fonts = The typefaces of the pages.
launcher-licences-use-styles = The pages' stylesheet.
launcher-offline = Marrowfin cannot be reached right now. Check your internet connection and try again.
launcher-offline-local = Nothing answers on this computer at the address where this launcher finds Marrowfin's service: the program that serves it there is not running. Start it again, then try again.
launcher-offline-local-title = Marrowfin's service is not running
launcher-offline-no-answer = Your connection works, but Marrowfin is not answering right now. Try again in a moment.
launcher-offline-no-answer-title = Marrowfin does not answer
launcher-retry = Try again
# On the offline page of a signed-in player: the dashboard's pages on this computer work without the service.
launcher-offline-dashboard = Open the dashboard
launcher-update-required-title = Update required
# $min is the lowest launcher version the service still accepts.
launcher-update-required = This version of the launcher is no longer supported. Update to version { $min } or newer to continue.
launcher-update-required-plain = This version of the launcher is no longer supported. Update it to continue.
launcher-update-now = Update now
launcher-update-available = An update is available ({ $version }).
launcher-update-downloading = Downloading the update…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = { $size } downloaded
launcher-update-installing = Installing the update…
launcher-update-failed = The update could not be installed. Please try again.
launcher-update-failed-download = The update to version { $version } could not be downloaded. Check your internet connection and the free space on your disk, then try again.
launcher-update-failed-signature = The update to version { $version } was downloaded, but it did not pass its signature check, so nothing was installed. Try again; if it fails once more, install the new version from the Marrowfin website.
launcher-update-failed-start = The update to version { $version } was downloaded and checked, but its setup program could not be started. Try again; if it fails once more, install the new version from the Marrowfin website.
launcher-update-retry = Try again
launcher-update-off = Updates are off in development builds.
launcher-update-cancel = Cancel
launcher-update-cancelled = The update was cancelled.
launcher-update-running = The update is already being installed. Marrowfin starts again once it is done.
launcher-download = Download the launcher

## Signing in through Steam

launcher-steam-creates-account = No account yet? Signing in with Steam creates one automatically.
launcher-steam-waiting-title = Finish signing in in your browser
launcher-steam-waiting = We have opened the Steam sign-in page in your browser. Once you sign in, you will come back here automatically.
launcher-steam-reopen = Open again
launcher-steam-cancel = Cancel
launcher-steam-open-by-hand = Open this address in your browser to sign in with Steam. Once you sign in, you will come back here automatically.
launcher-steam-open-by-hand-paste = Open this address in your browser to sign in with Steam. Your desktop will not hand the sign-in back to Marrowfin by itself: once you have signed in there, copy the address of the link back to Marrowfin (it starts with tolvo://) and paste it here.
launcher-steam-copy = Copy the address
launcher-steam-link-lost = We have opened the Steam sign-in page in your browser, but your desktop will not hand the sign-in back to Marrowfin by itself. Once you have signed in there, copy the address of the link back to Marrowfin (it starts with tolvo://) and paste it here.
launcher-steam-link-label = The link from the browser
launcher-steam-link-finish = Finish signing in
launcher-steam-link-unread = That is not the sign-in link from the browser. Copy the address of its link back to Marrowfin, which starts with tolvo://auth.
launcher-steam-expired = The sign-in took too long and has expired. Please sign in again.
launcher-steam-link-used = You are already signed in: that sign-in link was used before, so nothing more was done.
launcher-link-unread = Marrowfin was opened with a link it does not understand, so it did nothing with it.
launcher-browser-failed = Could not open the system browser.
launcher-creator-continue-in-browser = Finish connecting your account in the browser. Once you confirm, you will return here automatically.
launcher-vault-unavailable = You are signed in, but your sign-in could not be saved on this computer. You will need to sign in again next time.
launcher-sign-in-too-long = The sign-in could not be finished: Marrowfin sent a sign-in longer than this launcher can keep. Please sign in again.

## Window title bar

launcher-window-minimize = Minimize
launcher-window-maximize = Maximize
launcher-window-restore = Restore
launcher-window-close = Close

## Arena editor

launcher-editor-open = Editor
launcher-editor-open-title = Open the Marrowfin arena editor
launcher-editor-edit-arena = Edit in the editor
launcher-editor-edit-arena-title = Open this arena in the arena editor
launcher-editor-missing = The arena editor is not installed on this computer.
launcher-editor-failed = Could not start the arena editor.
launcher-editor-installing = Downloading the arena editor. It will start by itself when it is ready.
launcher-editor-install-failed = Could not download the arena editor. Check your internet connection and try again.
launcher-editor-ended = The arena editor closed right after it started.

## First setup

setup-title = Setup
setup-step = Setup · { $step } / 2
setup-later = Later
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Back
setup-cs2-title = Find Counter-Strike 2
setup-cs2-lead = Marrowfin needs CS2 installed to work properly.
setup-file-kept-aside = The set-up saved earlier could not be read, so it starts again. The old file was kept as { $file }.
# The folder follows.
setup-cs2-found = CS2 was found in:
setup-cs2-several = Several CS2 installs were found. Choose the one you play from.
setup-cs2-updating = Steam is downloading or updating CS2. Wait until it finishes — we check every few seconds.
setup-cs2-none = CS2 was not found on this computer.
setup-cs2-no-steam = Steam was not found. The game is started through Steam, so it is needed.
setup-cs2-install = Install CS2 through Steam
setup-cs2-recheck = Check again
setup-cs2-pick = Choose the folder…
setup-cs2-dialog-title = Choose your Counter-Strike 2 folder
setup-cs2-not-cs2 = This is not a CS2 folder. Choose the "Counter-Strike Global Offensive" folder of your Steam library.
setup-cs2-continue = Continue
setup-server-title = A server to play on
setup-server-lead = Training runs on a CS2 server. We can set one up on this computer, or you can use your own.
setup-server-local = Automatic setup on this computer
setup-server-local-lead = The launcher downloads the addons and prepares a server from your CS2 install. It does not change any file of the game.
setup-server-remote = I will host it myself
setup-server-remote-lead = You have your own CS2 server with the Marrowfin plugin. You give its address, port and RCON password.
setup-server-unavailable-layer = The server runs in the compatibility layer where the game is installed, and the layer or CS2 in it was not found.
setup-server-unavailable-soon = A server on this computer is not available on this system yet.
setup-server-instructions = How to set up your own server
setup-remote-host = Address
setup-remote-port = Port
setup-remote-rcon = RCON password
setup-remote-rcon-required = Enter the RCON password.
setup-remote-port-invalid = Enter a port from 1 to 65535.
setup-remote-join = Server password (if it has one)
setup-remote-join-invalid = The server password cannot hold a space, a semicolon or a quote.
setup-remote-network = RCON is not encrypted. Use it on your own network only.
setup-remote-public = This address is outside your network. The password and the token will be sent unencrypted. I understand.
setup-remote-test = Test connection
setup-remote-ok = Connected. Plugin { $version }.
setup-remote-unprotected = The passwords are saved without protection: no Secret Service (keyring) could be reached. Only your user can read the file; start a keyring and save again to protect them.
setup-finish = Finish

## Game server states

server-preparing = Preparing the server…
server-prepare-download = Downloading the addons
server-prepare-verify = Verifying the files
server-prepare-folder = Preparing the server folder
server-starting = The server is starting…
server-ready = The server is ready
server-stopped = The server is stopped
server-stopping = The server is stopping…
server-waiting-update = Waiting for Steam to finish updating CS2…
server-not-chosen = No server chosen yet

## Short labels of the server pill in the page header

pill-not-chosen = No server
pill-unavailable = Unavailable
pill-preparing = Preparing
pill-failed = Error
pill-stopped = Stopped
pill-starting = Starting
pill-ready = Ready
pill-stopping = Stopping
pill-waiting-update = CS2 updating
pill-remote-ok = Connected
pill-remote-problem = Problem
pill-play-working = Launching
pill-play-connect = Connect
pill-play-failed = Launch failed
pill-in-game = In game
pill-game-running = Game open

## Game server card

server-unavailable = Server unavailable
server-failed = The server could not be started
server-remote-ok = Your server answers
server-remote-problem = Your server has a problem
server-start = Start the server
server-stop = Stop the server
server-retry = Try again

## Game server failures, one per reason code

server-error-offline = No network connection. The addons could not be downloaded.
server-error-no-release = The addons for this system are not available yet.
server-error-signature = The downloaded files failed verification. Nothing was installed.
server-error-disk-full = Not enough disk space.
server-error-write-denied = The server's folder cannot be written.
server-error-no-links = This disk cannot make the links the server needs.
server-error-file-missing = A server file is gone. If an antivirus program removes it, add an exception and repair the install.
server-error-cs2-missing = CS2 is no longer in the remembered folder.
server-error-cs2-updating = Steam is updating CS2. The server starts after the update.
server-error-api-unreachable = Marrowfin cannot be reached.
server-error-steamclient-missing = Steam's steamclient.so is missing (~/.steam/sdk64). Start Steam once and try again.
server-error-layer-no-drive = The CrossOver bottle has no drive that leads to the server's folder. In the bottle's Wine configuration, under Drives, add a drive for "/".
server-error-signed-out = Sign in to start the server.
server-error-upgrade-required = This launcher is too old. Update it.
server-error-port-busy = No free port for the server.
# The last lines of the server's log follow.
server-error-exited = The server ended while starting. The last lines of its log:
server-error-ended = The server ended ({ $how }). The last lines of its log:
server-error-timeout = The server did not answer in time.
server-error-plugin-missing = The server has no Marrowfin plugin.
server-error-answer-too-large = The server's answer is too large to read.
server-error-answer-endless = The server's answer never ends.
server-error-download-slow = The addons download was too slow to finish. Check your connection and try again.
server-error-password-overridden = The server on this computer refused its own RCON password: a file in the game's cfg folder (game/csgo/cfg) sets another one with rcon_password. Remove that line and start the server again.
server-error-newer-program = A newer version of the launcher or the editor runs the server. Update this launcher to use that server.
server-error-token-refused = The server did not accept the player token.
server-error-play-no-session = The server has no valid player token. Try again.
server-error-play-denied = The server did not let you play this. Try again.
server-error-target-not-found = This set or arena was not found.
server-error-target-no-map = The server does not have this arena's map.
server-error-bad-address = This is not an address or a host name.
server-error-unreachable = The server does not answer at this address and port.
server-error-refused-password = The server refused the RCON password. Correct it before you try again.
server-error-plugin-too-old = The plugin on the server is too old for this launcher. Update it.
server-error-launcher-too-old = The plugin on the server is newer than this launcher. Update the launcher.

## Game and server page

game-title = Game and server
game-cs2-folder = CS2 folder
game-server = Server
game-server-settings = Server settings
game-autostart = Start the server with the launcher
showcase-setting-title = Arena pictures
showcase-setting-hint = The launcher draws pictures of arenas and zeduvas on this computer and keeps them for next time.
showcase-setting-on = Draw arena pictures
showcase-setting-no-device = This computer cannot draw arena pictures: it has no graphics card the launcher can draw with (a software renderer is not enough). Arenas show without them.
showcase-setting-off = Drawing pictures is switched off. Arenas show without them.
showcase-setting-clear = Delete saved pictures
showcase-setting-size = Saved pictures: { $size }
flash-showcase-cleared = Saved pictures deleted.
flash-error-game-setting-not-saved = The setting could not be saved. Try again.
flash-error-showcase-setting-not-saved = The setting could not be saved and lasts only until the launcher closes. Try again.
flash-error-game-reset-not-saved = The setup could not be started again because the change could not be saved. Try again.
flash-error-language-not-kept = The language is changed, but it could not be kept for the next start.
flash-error-data-folder-not-kept = The launcher's folder cannot be written (the disk is full or read-only): nothing you change now is kept after the launcher closes, and no log is written.
flash-error-state-folder-not-kept = The launcher's data folder cannot be written: your sign-in, set-up and chosen language are not kept after the launcher closes.
flash-error-launcher-restarted = The launcher stopped unexpectedly and was started again.
launcher-cannot-start = The launcher cannot start.
game-repair = Repair the server
game-reset = Start the setup again
game-reset-confirm = The game server is stopped (if you are on it, the game loses the server) and the CS2 folder and the server choice are forgotten.
game-reset-yes = Stop the server and start the setup again
game-server-home = Server folder:
game-setup-unfinished = The setup is not finished yet.

## Launching the game

play-starting = Starting the server and the game…
play-starting-game = Starting the game…
play-connect-copy = Copy the connect command and paste it into the CS2 console.
game-launch = Launch the game
game-launch-command = Show the connect command
game-join = Join the server
launch-already = You are already on the server.
game-running = CS2 is running.
launch-ask-title = You are not on the server
launch-ask-set = Launch the game to play this set. It starts by itself once you are on the server.
launch-ask-arena = Launch the game to play this arena. It starts by itself once you are on the server.
launch-ask-zeduva = Launch the game to practise this zeduva. It starts by itself once you are on the server.
launch-ask-command = Steam cannot open the game on this server from here. You get a command to paste into the CS2 console.
launch-ask-cancel = Not now
play-sent = Sent to the game. It starts in a moment.
play-held = It starts once you are on the server.
play-sending = Sending to the game…
