# Window
setup-window-title = Marrowfin installer
setup-minimize = Minimise
setup-close = Close
setup-steps = Installation progress
setup-step-1 = Step 1 of 3
setup-step-2 = Step 2 of 3
setup-step-3 = Step 3 of 3

# Welcome
setup-welcome-title = Welcome to Marrowfin
setup-welcome-body = Training for CS2: arenas, zeduvas and courses, played on your own server in the game.
setup-feature-overlay = In-game overlay
setup-feature-overlay-body = Ctrl+Shift+CapsLock during a match
setup-feature-team = Team library
setup-feature-team-body = Share sets and zeduvas with your team
setup-feature-academy = Academy
setup-feature-academy-body = Courses from the basics to pro level
setup-legal-link = Terms and privacy
setup-next = Next
setup-back = Back

# Options
setup-options-title = Where should Marrowfin go?
setup-options-body = tolvo installs for you only, without administrator rights.
setup-folder-label = Install folder
setup-folder-change = Change
setup-folder-space = Needs { $needed } plus { $kept } kept free · { $free } free
setup-folder-space-unknown = Needs { $needed } plus { $kept } kept free
setup-folder-appended = This folder holds other files, so tolvo goes into a “tolvo” subfolder.
setup-folder-not-writable = You can't write to this folder. Pick another one.
setup-folder-not-absolute = Pick a full folder path.
setup-folder-no-space = This disk needs { $missing } more. Free up space or pick another folder.
setup-shortcut-desktop = Desktop shortcut
# The applications menu entry stands where another system has its Start menu.
setup-shortcut-desktop-body = The applications menu entry is always created.
setup-editor-label = Arena editor
setup-editor-body = Your own training arenas. Without it, the launcher fetches it later.
setup-install = Install

# Progress
setup-installing-title = Installing
setup-updating-title = Updating
setup-repairing-title = Repairing
setup-uninstalling-title = Uninstalling
setup-phase-preparing = Preparing…
setup-phase-copying = Copying files…
setup-phase-finishing = Finishing…
setup-phase-removing = Removing files…
setup-phase-cleaning = Cleaning up…
setup-eta = about { $seconds } s
setup-tip-label = Tip
setup-tip-overlay = In game, Ctrl+Shift+CapsLock opens the tolvo overlay over CS2.
setup-tip-deeplink = tolvo:// links on the website open straight in the launcher.
setup-tip-academy = The academy's first course takes ten minutes and starts on any map.
setup-tip-steam = Sign in with Steam once; the launcher keeps you signed in.

# Done
setup-done-title = All set
setup-done-installed = tolvo is installed.
setup-done-updated = tolvo is updated to version { $version }.
setup-done-repaired = tolvo is repaired.
setup-done-editor-kept = The arena editor was open, so it stays at its previous version. The launcher updates it later.
setup-launch = Launch tolvo

# Manage
setup-manage-title = tolvo is installed
setup-manage-damaged-title = The tolvo install is damaged
setup-fact-installed = Installed
setup-fact-payload = This installer
setup-manage-update = Update to { $version }
setup-manage-launch = Launch
setup-manage-repair = Repair
setup-manage-older = You have a newer version than this installer.
setup-manage-cut-off = The last install was cut off before it finished.
setup-manage-cut-off-repair = The last install was cut off before it finished. Repair mends it.
setup-manage-cut-off-update = The last install was cut off before it finished. The update mends it.
setup-damage-launcher = The launcher of this install is damaged.
setup-damage-editor = The editor of this install is damaged.
setup-damage-editor-missing = The editor of this install is missing.
setup-mend-repair = Repair mends it.
setup-mend-update = The update mends it.
setup-mend-again = Start this installer again and repair it.
setup-launch-failed = tolvo did not start.
setup-launch-failed-error = tolvo did not start: { $error }
setup-manage-uninstall = Uninstall

# Program running
setup-running-title = Marrowfin is running
setup-running-body = Close tolvo to continue. The installer goes on by itself once the app closes.
setup-running-close = Close tolvo for me
setup-cancel = Cancel

# Uninstall
setup-uninstall-eyebrow = Uninstall
setup-uninstall-title = Uninstall Marrowfin?
setup-uninstall-body = The app and its shortcuts leave this computer. Your account and zeduvas stay on the server.
setup-uninstall-purge = Also remove my data: the sign-in, the setup and the server's data. Training results not yet uploaded: { $runs }.
setup-uninstall-confirm = Uninstall
setup-uninstalled-title = Marrowfin is uninstalled
setup-uninstalled-body = Thanks for training with us. Your account is still there when you come back.
setup-uninstalled-folder-left = tolvo's folder { $folder } stays: it holds files the install did not place ({ $files }). Delete them yourself if you no longer need them.
setup-uninstalled-folder-kept = tolvo's folder { $folder } could not be removed, so it stays. The log has the details.
setup-not-installed-title = Nothing to uninstall
setup-not-installed-body = tolvo isn't installed on this computer.

# Errors
setup-error-title = Something went wrong
setup-error-no-space = This disk needs { $missing } more. Free up space or pick another folder.
setup-error-disk-full = The disk filled up during the install. Free up space and try again.
setup-error-not-writable = You can't write to this folder. Pick another one.
setup-error-corrupt = This installer is damaged. Download it again from the tolvo website.
setup-error-installer = The install didn't finish (code { $code }). Try again or open the log.
setup-error-uninstaller = The uninstall didn't finish (code { $code }). Try again or open the log.
# This desktop has no central list of installed apps: the earlier version goes with the uninstaller in its folder.
setup-error-takeover = The previous version (Quarro) could not be removed, so nothing was installed. Remove it with the uninstaller in its folder and try again, or open the log.
setup-error-takeover-left = The previous version (Quarro) could not be removed completely: some of its files are still in { $folder }. Close any program that may be using them, such as an antivirus, delete those files and try again.
setup-error-io = Something went wrong. The log has the details.
setup-error-editor-not-installed = The launcher { $version } is installed, but the arena editor is not.
setup-error-editor-not-updated = The launcher is updated to { $version }, but the arena editor stays as it was.
setup-retry = Try again
setup-choose-folder = Pick a folder
setup-download = Download the installer
setup-open-log = Open the log
setup-log-place = The log is at { $path }
setup-log-not-opened = No program on this computer opens the log. Open it with a text editor: { $path }

# Legal
setup-legal-title = Terms and privacy
setup-legal-body = By installing tolvo, you accept the tolvo terms of service and privacy policy.
setup-legal-terms = Terms of service
setup-legal-privacy = Privacy policy

# Sizes
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
