## Replay page: header and states

replay-your-team = Your team
replay-opponents = Opponents
replay-team-a = Team A
replay-team-b = Team B
replay-score-label = Score
replay-radar = Radar
replay-back-to-matches = Back to matches
replay-loading = Loading the match…
replay-load-failed = The match could not be loaded.
replay-no-radar = There is no radar picture for this map. Players are drawn on a plain background.
replay-canvas-loading = Radar, loading
# $n is the round number.
replay-canvas = Radar, round { $n }
replay-queued-title = Waiting to be read…
replay-reading-title = Reading the demo…
replay-reading-note = Read on this computer. Nothing is uploaded.
replay-damaged-note = The launcher’s saved copy of this match was damaged; it is read again from its demo. Read on this computer. Nothing is uploaded.
replay-failed-title = This demo cannot be read

## Radar tools

replay-show-label = Show
replay-names = Names
replay-names-title = Show the players' names on the radar
replay-view = Field of view
replay-view-short = View
replay-view-title = Show where each player is looking
replay-trails = Trails
replay-shots = Shots
replay-tools-label = Tools
replay-draw = Draw
replay-draw-title = Draw on the radar
replay-clear = Clear
replay-clear-title = Clear your drawing
replay-zoom-out = Zoom out
replay-zoom-in = Zoom in
replay-zoom-reset = Fit
replay-zoom-reset-title = Show the whole map
replay-level-upper = Upper level
replay-level-lower = Lower level

## Team panels

replay-you = You
replay-alive = { $alive } of { $total } alive
replay-died-at = Died at { $time }
# A bot steered by a player.
replay-steered-by = Controlled by { $name }
replay-away = Disconnected
replay-health = { $hp } HP
replay-armor = Kevlar
replay-armor-helmet = Kevlar and helmet
replay-kit = Kit
replay-kit-title = Defuse kit
replay-bomb-carried = Carries the bomb
replay-kind-smoke = Smoke
replay-kind-flash = Flashbang
replay-kind-he = HE grenade
replay-kind-fire = Molotov
replay-kind-decoy = Decoy

## Round clock and kill feed

replay-round-n = Round { $n }
replay-freeze = Freeze time
replay-bomb-planted = Bomb planted
replay-round-over = Round over
replay-paused = Paused
replay-kills = Kills
replay-kills-last = Latest kills
replay-headshot = Headshot
replay-wallbang = Through a wall
replay-through-smoke = Through smoke
replay-noscope = No scope
replay-attacker-blind = Attacker was blind

## Rounds bar

replay-rounds = Rounds
replay-sides-swap = Teams swap sides
replay-overtime = Overtime { $n }
replay-cell-won = Round { $n }: won · { $reason }
replay-cell-lost = Round { $n }: lost · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Round { $n }: { $team } won · { $reason }
replay-cell-unknown = Round { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = All enemies eliminated
replay-reason-bomb = Bomb exploded
replay-reason-defuse = Bomb defused
replay-reason-time = Time ran out
replay-reason-other = Other
replay-buy-eco = Eco
replay-buy-force = Force buy
replay-buy-full = Full buy
replay-buy-pistol = Pistol round

## Round timeline

replay-timeline = Round timeline
replay-seek = Round time
replay-lane-markers = Moments
replay-lane-clock = Clock
replay-tl-planted = Bomb planted
replay-tl-defuse = Defuse attempt
replay-tl-defused = Bomb defused
replay-tl-exploded = Bomb exploded
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Copy position
replay-copied = Copied
replay-copy-failed = Could not copy
replay-copy-note = Copies a console line that puts you where the grenade was thrown, looking the same way.
replay-copy-needs = needs sv_cheats 1

## Review markers

replay-marker-untraded_death = Untraded death
replay-marker-team_flash = Flashed a teammate
replay-marker-died_with_grenades = Died with grenades
replay-marker-lost_advantage = Lost a numbers advantage

## Playback controls

replay-controls = Replay controls
replay-playback = Playback
replay-play = Play
replay-pause = Pause
replay-prev-round = Previous round
replay-next-round = Next round
replay-prev-kill = Previous kill
replay-next-kill = Next kill
replay-step-back = Back one second
replay-step-forward = Forward one second
replay-speed = Playback speed
replay-follow = Follow
replay-follow-none = Nobody
replay-key-play = play
replay-key-step = step
replay-key-follow = follow
replay-key-all = All shortcuts

## Keyboard shortcuts dialog

replay-keys-title = Keyboard shortcuts
replay-keys-play = Play or pause
replay-keys-step = One second back or forward
replay-keys-sample = One frame back or forward
replay-keys-speed = Faster or slower
replay-keys-round = Previous or next round
replay-keys-kill = Previous or next kill
replay-keys-follow = Follow a player
replay-keys-unfollow = Stop following
replay-keys-draw = Draw on the radar
replay-keys-zoom = Zoom in, zoom out, whole map
replay-keys-help = Show this list
replay-keys-close = Close

## Review and notes

replay-side-box = Kills and review
replay-review = Review
replay-review-title = Moments worth a look: markers and your notes
replay-review-none = Nothing to review in this match yet.
replay-note = Note
# Short form of a moment: round number and clock.
replay-moment-at = R{ $n } · { $time }
replay-keys-moment = Previous or next moment
replay-note-add-title = Add a note at this moment
replay-note-at = Note at round { $n }, { $time }
replay-note-text = Your note
replay-note-drawing = Save my drawing with the note
replay-note-local = Notes are kept on this computer only.
replay-note-save = Save note
replay-note-cancel = Cancel
replay-note-close = Close the note
replay-note-delete = Delete
replay-note-delete-sure = Delete for good?
replay-note-delete-failed = Could not delete
replay-note-error = The note could not be saved. Try again.
replay-note-error-empty = Write something, or draw something on the radar.
replay-note-error-text = A note holds 500 characters at most.
replay-note-error-too_many = This match already has 200 notes. Delete one to add another.
replay-note-error-strokes = Too much drawing for one note. Clear some of it and try again.
replay-notes-unreadable = The notes of this match could not be read. Nothing was changed.
replay-notes-kept-aside = The notes of this match were damaged and have been kept aside; new notes start from empty.
replay-keys-note = Add a note

## Team view

replay-team-view = Team's view
replay-team-view-short = Team
replay-team-view-title = Show only what the followed player's team could know
replay-keys-team = Team's view on or off

## Practising from a match

replay-practise = Practise this round
replay-practise-short = Practise
replay-practise-title = Open this round in the arena editor to practise it
replay-zeduva = Make a zeduva
replay-zeduva-title = Open this grenade in the arena editor as a zeduva
replay-practise-starting = Starting the arena editor…
replay-practise-started = The arena editor is starting.
replay-practise-error = The arena editor could not be started.
replay-practise-error-match = This match is no longer in the library.
replay-practise-error-demo-gone = This match's demo is no longer on the disk. Add the demo again to practise from it.
replay-practise-error-demo = The demo could not be prepared for the arena editor.
replay-practise-error-round = The match has no such round.
replay-practise-error-player = This player cannot be played as.
replay-practise-error-grenade = The round has no such grenade.

## Watching the demo in the game

replay-game = In the game
replay-game-title = Watch this moment of the demo in CS2
replay-game-heading = Watch in CS2
replay-game-lead = Paste these lines into the CS2 console: the first opens the demo, the second jumps to this moment.
replay-game-copy = Copy
