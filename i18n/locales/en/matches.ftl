## Match list

matches-lead = Your matches with their demos, read on this computer and ready to replay.
matches-open = Open demos
matches-scan = Check folders
matches-drop-hint = You can also drop demo files onto the launcher window.
matches-progress-reading = Reading { $name } ({ $number } of { $total })…
matches-progress-copying = Copying { $name } ({ $number } of { $total })…
matches-progress-queued = { $count ->
    [one] { $count } demo waiting to be read
   *[other] { $count } demos waiting to be read
}
matches-progress-picking = Choose the demos in the window that opened…
matches-progress-opening-file = Reading the library…
matches-progress-opening = Reading the library… { $read } of { $total }
matches-opening-not-yet = Available once the library is read.
matches-filter-source = Source
matches-filter-map = Map
matches-source-all = All
matches-source-other = Other
matches-map-all = All maps
matches-list-title = Match list
matches-count = { $count ->
    [one] { $count } match
   *[other] { $count } matches
}
matches-count-ready = { $count ->
    [one] { $count } ready to replay
   *[other] { $count } ready to replay
}
matches-checked-now = checked just now
matches-checked-minutes = { $count ->
    [one] checked { $count } minute ago
   *[other] checked { $count } minutes ago
}
matches-checked-hours = { $count ->
    [one] checked { $count } hour ago
   *[other] checked { $count } hours ago
}
matches-col-result = Result
matches-col-state = State
matches-empty-filtered = No matches fit these filters.
# An unknown map, or a result that is not known.
matches-unknown = Unknown
matches-result-won = Win
matches-result-lost = Loss
matches-result-draw = Draw
# Title of the score of a match the player was not in.
matches-result-teams = Score by team
matches-replay = Replay

## States of a match in the list

matches-state-queued = Waiting
matches-state-reading = Reading
matches-state-copying = Copying
matches-state-ready = Ready
matches-state-not-yours = Not your match
matches-state-gone = Demo gone
matches-state-failed = Could not read
matches-note-queued = The demo will be read shortly.
matches-note-reading = The demo is being read. This takes a moment.
matches-note-damaged = The launcher’s saved copy of this match was damaged; it is read again from its demo.
matches-note-not-yours = You did not play in this match, so the score is shown by team.
matches-note-not-yours-reported = The service lists you in this match, but its demo does not show you: the map and score here are the demo's.
matches-note-other-match = The service reports this match on another map or with another score: the map and score here are the demo's.
matches-note-gone = The demo file has been moved or deleted. Open it again to replay the match.
matches-rounds = { $count ->
    [one] { $count } round
   *[other] { $count } rounds
}
matches-kda-kills = { $count ->
    [one] { $count } kill
   *[other] { $count } kills
}
matches-kda-deaths = { $count ->
    [one] { $count } death
   *[other] { $count } deaths
}
matches-kda-assists = { $count ->
    [one] { $count } assist
   *[other] { $count } assists
}
matches-demo-kept = demo copy kept ({ $size })
matches-demo-in-place = demo read from its own folder
matches-failed-unreadable = Made by a newer game version, or damaged. Update the launcher: the demo is kept and read again after the update.
matches-failed-unknown-build = The game was updated and the launcher does not know this version of demos yet. Update the launcher: the demo is kept and read again after the update.
matches-failed-truncated = The demo file is cut off: a download or a copy is still under way, or stopped half-way. The launcher reads it again when the file changes.
matches-failed-not-a-demo = This file is not a demo.
matches-failed-csgo = A CS:GO demo. Only CS2 demos replay.
matches-failed-no-rounds = The demo holds no played round: only a warm-up, or a mode without rounds such as deathmatch.
matches-failed-no-players = Nobody plays in this demo: no player was ever alive on a side.
matches-failed-io = The demo file could not be read. Open it again.
matches-failed-damaged = The launcher’s saved copy of this match is damaged and its demo is no longer there. Add the demo again to read it anew.
matches-failed-not-written = The match was read but could not be saved: the disk may be full. Make room, then open the demo again.
matches-failed-no-memory = The match could not be read: the computer ran short of memory. It is read again at the next check of the folders.
matches-forget = Remove from the list
matches-forget-note = The match, its notes and the launcher's copy of its demo are removed. Your own demo file stays where it is.
matches-forget-confirm = Remove
matches-state-no-demo = No demo yet
matches-note-no-demo-faceit = Download the demo from the match room. The launcher picks it up from your Downloads folder by itself.
matches-note-no-demo-faceit-drop = Download the demo from the match room, then drop it here or open it.
matches-note-no-demo-valve = Download the demo in CS2 and the launcher reads it from there.
matches-found-on = Found on { $date }
matches-room = Match room

## Getting a Valve demo in the game

matches-get = Get the demo
matches-get-region = How to get the demo
matches-get-game = In the game
matches-get-step-watch = Watch
matches-get-step-yours = Your matches
matches-get-step-download = Download
matches-get-game-note = CS2 saves the demo in its own folder, where the launcher finds it.
matches-get-console = Or in the console
matches-get-console-note = Paste this command into the CS2 console to download the demo.
matches-copy = Copy
matches-copied = Copied
matches-copy-failed = Could not copy. Select the text and copy it yourself.
matches-reported-unknown = Your matches could not be loaded from tolvo right now. Only the demos on this computer are shown.
matches-reported-newest = Only your newest matches are shown.

## Sizes and storage

matches-size-mb = { $count } MB
matches-size-gb = { $whole }.{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Storage
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Demo copies take
matches-storage-of = of
matches-storage-unlimited = no limit
matches-storage-change = Change
matches-settings-budget = Room for demos (GB)
matches-settings-budget-note = When the copies take more, the oldest go first. The read matches stay and still replay. 0 means no limit.
matches-settings-downloads = Pick up FACEIT demos from the Downloads folder by itself
matches-settings-save = Save

## Empty library

matches-empty-eyebrow = // your matches
matches-empty-title = Bring in your first match
matches-way-valve-title = Valve match history
matches-way-valve = Connect your Valve match history and your matchmaking matches show up here by themselves.
matches-way-valve-where = Go to connected accounts
matches-way-faceit-title = FACEIT
matches-way-faceit = Connect FACEIT, download demos from the match room, and the launcher reads them for you.
matches-way-faceit-manage = Manage connections
matches-way-file-title = Demo file
matches-way-file = Open a demo file from your computer.
matches-drop-title = Drop demo files here
matches-drop-also = Already in a folder?
matches-dialog-title = Open demos
matches-dialog-filter = CS2 demos

## Flash messages of the match list

flash-matches-scanned = Folders checked. New demos are being read.
flash-matches-scanned-none = Folders checked. No new demos.
flash-matches-scanned-read-again = Folders checked. Matches that could not be saved or read before are read again.
flash-error-matches-folder-not-answering = Folders checked, but this folder does not answer and was left out: { $folder }. The other folders were checked.
flash-error-matches-cs2-gone = The CS2 folder is gone, so no demos could be checked there. Choose the CS2 folder again in the set-up.
flash-matches-scanned-settling = { $count ->
    [one] Folders checked. One demo is still being written and is read once it settles.
   *[other] Folders checked. { $count } demos are still being written and are read once they settle.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Folders checked. New demos are being read; one more is still being written and is read once it settles.
   *[other] Folders checked. New demos are being read; { $count } more are still being written and are read once they settle.
}
flash-matches-settings-saved = Settings saved.
flash-error-matches-settings = The room for demos is a whole number of gigabytes, 0 for no limit.
flash-error-matches-settings-not-saved = The settings could not be saved and last only until the launcher closes. Try again.
flash-error-matches-opening = The library is still being read, so nothing was changed. Try again once it is read.
flash-matches-forgotten = The match was removed from the list.
flash-error-matches-forget-not-saved = The match could not be removed for good and may come back when the launcher starts again. Try again.
flash-error-matches-not-a-demo = Some of the files are not demos (.dem, .dem.zst, .dem.gz, .dem.bz2) and were left out.
flash-error-matches-library-full = The library holds { $count } matches, the most it can keep, and the demos were left out. Remove matches from the list to make room.
flash-matches-already-held = { $count ->
    [one] That demo is already in the library.
   *[other] { $count } of the demos are already in the library.
}

## Map overlays

overlays-title = Map overlays
overlays-lead = Where you died, where you got your kills and where your grenades landed, across all your matches on a map.
overlays-side = Side
overlays-side-both = Both
overlays-layers = Layers
overlays-deaths = Deaths
overlays-kills = Kills
overlays-canvas = Map with the marks of your matches
overlays-loading = Loading…
overlays-load-failed = The overlay could not be loaded. Refresh the page.
overlays-none = Nothing to show on this map yet.
overlays-no-radar = There is no radar picture for this map. The marks are drawn on a plain background.
overlays-hint = Click a mark to open the replay at that moment.
overlays-empty-title = No matches to show yet
overlays-empty = Overlays are made from the demos you have read. Open some demos first.
overlays-skipped = { $count ->
    [one] { $count } match you do not play in was skipped.
   *[other] { $count } matches you do not play in were skipped.
}
overlays-left-out = { $count ->
    [one] The newest 200 matches are shown; { $count } older one is left out.
   *[other] The newest 200 matches are shown; { $count } older ones are left out.
}
# $n is the round number.
overlays-mark-deaths = You died here · round { $n }
# $n is the round number.
overlays-mark-kills = Your kill · round { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · round { $n }
overlays-kills-title = Where the players you killed were standing
overlays-kind-smoke = Smokes
overlays-kind-flash = Flashes
overlays-kind-he = HE grenades
overlays-kind-fire = Molotovs
overlays-kind-decoy = Decoys

## Downloading Valve demos

matches-download = Download demo
matches-download-again = Download again
matches-download-resume = Resume download
matches-download-cancel = Cancel download
matches-state-resolving = Finding the demo…
matches-state-waiting-host = Waiting for Valve's replay server to answer…
matches-state-downloading = Downloading { $percent }%
matches-state-downloading-size = Downloading { $size }
matches-state-checking = Checking the demo…
matches-state-download-stopped = Download stopped
matches-state-download-damaged = Download damaged
matches-state-source-gone = Demo no longer available
matches-said-downloaded = Demo downloaded: { $map }, { $when }
matches-said-download-failed = Demo download failed: { $map }, { $when }. { $reason }
matches-note-download-kept = { $received } of { $total } kept. Resume to finish the download.
matches-note-resolving-long = Finding the demo is taking longer than usual. Try again.
matches-note-valve-keeps = Valve keeps demos only for a while. Download it while it is there.
matches-note-valve-keeps-until = Valve keeps this demo until { $date }. Download it before then.
matches-note-source-gone-valve = Valve no longer keeps this demo. If you have the file, open it yourself.
matches-note-download-quota = You have reached your demo download limit for now. Try again later.
matches-note-download-busy = The download service is busy. Try again in a few minutes.
matches-note-download-unavailable = This demo cannot be downloaded right now.
matches-note-download-stopped-connection = The connection to the demo's host failed. Check your internet connection and try again.
matches-note-download-stopped-too-large = The demo is larger than the launcher downloads.
matches-note-download-stopped-disk = The demo could not be saved on this computer. Check the free space of the demos folder.
