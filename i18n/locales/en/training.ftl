## List filters

filters-label = List filters
filters-search = Search
filters-map = Map
filters-map-all = All maps
filters-category = Category
filters-unavailable = Filters are unavailable for now: the server did not send them.
filters-more = More filters
filters-tag = Tags
filters-sort = Order
filters-sort-recommended = Recommended
filters-sort-popular = Most saved
filters-sort-newest = Newest
filters-sort-name = Name
filters-apply = Apply
filters-clear = Clear filters
play-soon = Playing from the launcher is coming soon.
play-failed = The game could not be started. Try again.
play-needs-server = Choose a server to practise on first.

## Set lists

sets-count = { $count ->
    [one] { $count } set
   *[other] { $count } sets
}
sets-empty = There are no sets here yet.
sets-empty-filtered = No set matches these filters.
sets-page = Page { $page } of { $pages }
sets-prev = Previous
sets-next = Next
sets-pager = List pages
community-build = Build your own set
community-tab-sets = Sets
community-tab-arenas = Arenas
community-tab-zeduvas = Zeduvas

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } arena
   *[other] { $count } arenas
}
set-saves = { $count ->
    [one] { $count } save
   *[other] { $count } saves
}
set-by = By { $name }
set-added-by = added by { $name }
set-official = Official
set-yours = Your set
arena-yours = Your arena
set-edit = Edit
set-private = Private
set-published = Published
set-changes-required = Needs changes
set-play = Play
set-save = Save
set-saved = Saved
set-unsave = Remove from saved
set-copy = Make a copy
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (copy)
set-copy-to-team = Copy to the team's library
arena-copy-to-team = Copy to the team's library
arena-copy-to-mine = Copy to my arenas
set-empty-tile = Empty set
set-how-title = How the set plays
set-order-random = Arenas come in random order.
set-order-fixed = Arenas come in the order of the list.
set-repeat = { $count ->
    [one] Each arena has to be cleared { $count } time.
   *[other] Each arena has to be cleared { $count } times.
}
set-endless = Endless: after the last arena the set starts again.
set-skip = { $count ->
    [one] An arena is skipped after { $count } failed attempt.
   *[other] An arena is skipped after { $count } failed attempts.
}
set-arenas-title = Arenas
set-arenas-none = This set has no arenas yet.
set-arenas-missing = { $count ->
    [one] { $count } arena of this set is no longer available.
   *[other] { $count } arenas of this set are no longer available.
}
set-arena-cleared = Cleared
set-arena-not-cleared = Not cleared
set-arena-not-played = Not played
set-arena-play = Play
set-arena-add = Add to a set
set-arena-add-new = New set
set-flash-saved = The set is saved. You will find it in your sets.
set-flash-unsaved = The set was removed from your saved sets.
set-flash-copied = The copy is ready. It stays private until you publish it.
set-flash-created = A new set with this arena was created.
set-flash-arena-added = Arena added to the set.
set-flash-arena-already = This arena is already in that set.

## Search

search-title = Search
search-label = Search the catalogue
search-placeholder = Search sets, arenas and zeduvas
search-clear = Clear the search
search-submit = Search
search-ask = Type what you are looking for: a set, an arena or a zeduva.
search-heading = Results for “{ $q }”
search-none = Nothing found for “{ $q }”.
search-group-sets = Sets
search-group-arenas = Arenas
search-group-zeduvas = Zeduvas
search-show-all = Show all
search-all-results = All results
search-group-failed = This part of the results could not be loaded.

## Zeduvas

zeduvas-practise = Practise
zeduvas-arena = Arena: { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
   *[other] { $count } zeduvas
}
zeduvas-empty = There are no zeduvas here yet.
zeduvas-empty-filtered = No zeduva matches these filters.
zeduvas-grenade = Grenade
zeduvas-grenade-all = All grenades
zeduvas-throw = Throw
zeduvas-throw-all = All throws
zeduvas-from = From
zeduvas-from-published = Official and community
zeduvas-from-official = Official
zeduvas-from-community = Community
zeduvas-from-mine = Mine
zeduvas-from-team = Team
zeduvas-map-view = Throws on the map
zeduvas-map-hint = The ring is where you throw from, the dot is where the grenade lands. Click a throw to highlight it in the list.
zeduvas-level-upper = Upper
zeduvas-level-lower = Lower

## My sets

my-sets-built = Sets you built
my-sets-saved = Saved sets
my-sets-built-empty = You have not built a set yet. Create your first one above.
my-sets-saved-empty = You have not saved any set yet. Save sets from the catalogue to find them here.
my-sets-none-match = No set matches these filters.
my-sets-built-more = { $count ->
    [one] { $count } more set you built is not shown here. Narrow the list with the filters to find it.
   *[other] { $count } more sets you built are not shown here. Narrow the list with the filters to find them.
}
my-sets-saved-more = { $count ->
    [one] { $count } more saved set is not shown here. Narrow the list with the filters to find it.
   *[other] { $count } more saved sets are not shown here. Narrow the list with the filters to find them.
}
my-sets-new = New set
my-sets-new-name = Name of the set
my-sets-create = Create set
my-sets-flash-deleted = The set was deleted.

## Set builder

builder-view-page = The set’s page
builder-find-title = Find arenas
builder-find-none = No arena matches your search.
builder-find-section = Section
builder-section-published = Official and community
builder-section-official = Official
builder-section-community = Community
builder-section-mine = Mine
builder-section-team = Team
builder-category-all = All categories
builder-add = Add
builder-in-set = In the set
builder-items-title = Arenas in the set
builder-items-empty = The set is empty. Add arenas from the search.
builder-map-changes = { $count ->
    [one] This order changes the map { $count } time.
   *[other] This order changes the map { $count } times.
}
builder-group = Group by map
builder-up = Move up
builder-down = Move down
builder-remove = Remove from the set
builder-drag = Drag to reorder
builder-arena-missing = Arena not available
builder-arena-blocked = Not published
builder-settings-title = Settings
builder-name = Name
builder-description = Description
builder-description-count = { $count } of { $max } characters
builder-random = Random order
builder-repeat = Clears needed per arena
builder-endless = Endless: start again after the last arena
builder-skip = Skip an arena after this many failed attempts (0: never)
builder-save = Save
builder-publish-title = Publishing
builder-publish = Publish
builder-unpublish = Unpublish
builder-publish-hint = Every player can find, play and save a published set. All its arenas must be published too.
builder-delete = Delete set
builder-delete-confirm = Delete this set for good? This cannot be undone.
builder-delete-yes = Yes, delete
builder-publish-blocked = The set cannot be published: the marked arenas are not published. Publish them in the editor or take them out of the set.
builder-changes-required = Staff unpublished this set. Change it before you publish it again.
builder-flash-saved = Saved.
builder-flash-published = The set is published.
builder-flash-unpublished = Unpublished. Only you see the set now.
builder-error-name = The name takes 1 to 80 characters.
builder-error-description = The description takes at most 280 characters.
builder-error-repeat = Enter a number from 1 to 99.
builder-error-skip = Enter a number from 0 to 99.

## Reports

report-open = Report
report-title-set = Report this set
report-title-arena = Report this arena
report-reason-impossible = Impossible to finish
report-reason-low_quality = Low quality
report-reason-offensive = Offensive
report-reason-wrong_category = Wrong category
report-note = Note (optional)
report-send = Send the report
report-sent = The report was sent. Thank you.

## Notices from staff

notice-title = From staff
notice-failed = The notices from staff could not be loaded right now.
notice-unpublished-arena = Staff unpublished your arena { $name }.
notice-unpublished-set = Staff unpublished your set { $name }.
notice-deleted-arena = Staff deleted your arena { $name }.
notice-deleted-set = Staff deleted your set { $name }.
notice-reason = Reason: { $reason }
notice-arena-hint = Change the arena in the editor. You can publish it again once it has changed.
notice-dismiss = Got it
notice-dismiss-all = Dismiss all
notice-empty = No new notifications
notice-bell = { $count ->
    [one] { $count } new notice from staff
   *[other] { $count } new notices from staff
}

## Arenas

filters-sort-voted = Top voted
filters-sort-updated = Recently updated
arenas-section = Section
arenas-section-all = All
arenas-section-official = Official
arenas-section-community = Community
arenas-count = { $count ->
    [one] { $count } arena
   *[other] { $count } arenas
}
arenas-empty = No arena is published yet.
arenas-empty-community = Players have not published any arena yet.
arenas-empty-filtered = No arena matches these filters.
arena-zeduvas = Zeduvas in this arena
arena-zeduvas-none = This arena has no zeduvas.
arena-sets = Sets with this arena
arena-sets-none = No set lists this arena yet.
arena-sets-more = { $count ->
    [one] { $count } set lists this arena
   *[other] { $count } sets list this arena
}
arena-more-tags = { $count ->
    [one] and { $count } more tag
   *[other] and { $count } more tags
}

## Votes

vote-group = Your vote
vote-up = Good
vote-down = Not great
vote-up-hint = Good: worth playing
vote-down-hint = Not great: a weak one
vote-withdraw = Your vote: press to withdraw
vote-changed = Changed since your vote
vote-changed-set = Changed since your vote
vote-none = No votes yet
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }% · { $count } vote
   *[other] { $share }% · { $count } votes
}
vote-count = { $count ->
    [one] { $count } vote
   *[other] { $count } votes
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] { $share } percent of players liked it, { $count } vote
   *[other] { $share } percent of players liked it, { $count } votes
}
vote-off-own-arena = You cannot vote on your own arena
vote-off-own-set = You cannot vote on your own set
vote-off-not-played = Play this arena to vote
vote-off-not-played-set = Play one of its arenas to vote
search-sort-relevance = Best match

## Arena and zeduva pictures

showcase-gameplay = Gameplay
showcase-still-start = Start
showcase-still-overview = Overview
showcase-still-view = View { $n }
showcase-step-stand = Where to stand
showcase-step-aim = Where to aim
showcase-step-landing = Where it lands
showcase-alt-gameplay = Gameplay clip of the arena
showcase-alt-start = The arena's starting point
showcase-alt-overview = Overview of the arena
showcase-alt-stand = The spot to stand on for the throw
showcase-alt-aim = The point to aim at for the throw
showcase-alt-landing = Where the grenade lands
showcase-alt-zeduva-gameplay = Clip of the throw
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Gameplay · { $shot }
showcase-shot-throw = Throw
showcase-shot-flight = Flight
showcase-shot-landing = Landing
showcase-caption-solution = Recorded clear
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = First { $shown } s of { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } kill
   *[other] { $count } kills
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Bots: { $name }
showcase-difficulty-easy = Easy
showcase-difficulty-normal = Normal
showcase-difficulty-hard = Hard
showcase-difficulty-expert = Expert
showcase-difficulty-nightmare = Nightmare
showcase-difficulty-smart = Smart
showcase-caption-stills = Pictures only, no gameplay clip
showcase-caption-chapter = Arena { $n } of { $count }
showcase-more = +{ $count } more
showcase-caption-aim = Aim at this point and throw.
showcase-preparing = Preparing the pictures…
showcase-paused = Drawing the pictures is paused while CS2 is running.
showcase-rendering = Drawing the clip…
showcase-no-install = The pictures are drawn with CS2, which was not found on this computer.
showcase-no-map = The map of this arena is not installed, so the pictures cannot be drawn.
showcase-no-device = This computer cannot draw the pictures.
showcase-failed = The pictures could not be drawn.
showcase-owner-no-solution = Record a clear of this arena in the editor so players can see how it is done.
showcase-landing-unchecked = landing not checked yet
showcase-landing-by-hand = see the note for the throw
showcase-play = Play
showcase-pause = Pause
showcase-fullscreen = Full screen
showcase-time = Position in the clip

## Zeduva page

zeduva-fact-click = Button
zeduva-fact-arena = Arena
zeduva-click-left = Left
zeduva-click-right = Right
zeduva-click-both = Both
zeduva-open-arena = Open the arena
zeduva-others = Other zeduvas in this arena
zeduva-on-map = On the map
