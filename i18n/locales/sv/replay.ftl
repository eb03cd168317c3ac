## Replay page: header and states

replay-your-team = Ditt lag
replay-opponents = Motståndare
replay-team-a = Lag A
replay-team-b = Lag B
replay-score-label = Ställning
replay-radar = Radar
replay-back-to-matches = Tillbaka till matcherna
replay-loading = Laddar matchen…
replay-load-failed = Matchen kunde inte laddas.
replay-no-radar = Det finns ingen radarbild för den här kartan. Spelarna ritas på en enfärgad bakgrund.
replay-canvas-loading = Radar, laddar
# $n is the round number.
replay-canvas = Radar, runda { $n }
replay-queued-title = Väntar på att läsas in…
replay-reading-title = Läser in demot…
replay-reading-note = Läses in på den här datorn. Inget laddas upp.
replay-damaged-note = Launcherns sparade kopia av den här matchen var skadad; matchen läses in igen från sitt demo. Läses in på den här datorn. Inget laddas upp.
replay-failed-title = Det här demot kan inte läsas

## Radar tools

replay-show-label = Visa
replay-names = Namn
replay-names-title = Visa spelarnas namn på radarn
replay-view = Synfält
replay-view-short = Blick
replay-view-title = Visa vart varje spelare tittar
replay-trails = Spår
replay-shots = Skott
replay-tools-label = Verktyg
replay-draw = Rita
replay-draw-title = Rita på radarn
replay-clear = Rensa
replay-clear-title = Rensa din ritning
replay-zoom-out = Zooma ut
replay-zoom-in = Zooma in
replay-zoom-reset = Anpassa
replay-zoom-reset-title = Visa hela kartan
replay-level-upper = Övre plan
replay-level-lower = Nedre plan

## Team panels

replay-you = Du
replay-alive = { $alive } av { $total } vid liv
replay-died-at = Dog vid { $time }
# A bot steered by a player.
replay-steered-by = Styrs av { $name }
replay-away = Frånkopplad
replay-health = { $hp } HP
replay-armor = Kevlar
replay-armor-helmet = Kevlar och hjälm
replay-kit = Kit
replay-kit-title = Desarmeringskit
replay-bomb-carried = Bär bomben
replay-kind-smoke = Rökgranat
replay-kind-flash = Flashbang
replay-kind-he = HE-granat
replay-kind-fire = Molotov
replay-kind-decoy = Decoy

## Round clock and kill feed

replay-round-n = Runda { $n }
replay-freeze = Frystid
replay-bomb-planted = Bomben är placerad
replay-round-over = Rundan är slut
replay-paused = Pausad
replay-kills = Kills
replay-kills-last = Senaste kills
replay-headshot = Headshot
replay-wallbang = Genom vägg
replay-through-smoke = Genom rök
replay-noscope = Utan kikarsikte
replay-attacker-blind = Skytten var bländad

## Rounds bar

replay-rounds = Rundor
replay-sides-swap = Lagen byter sida
replay-overtime = Förlängning { $n }
replay-cell-won = Runda { $n }: vunnen · { $reason }
replay-cell-lost = Runda { $n }: förlorad · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Runda { $n }: { $team } vann · { $reason }
replay-cell-unknown = Runda { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Alla fiender eliminerade
replay-reason-bomb = Bomben exploderade
replay-reason-defuse = Bomben desarmerades
replay-reason-time = Tiden tog slut
replay-reason-other = Annat
replay-buy-eco = Eco
replay-buy-force = Force buy
replay-buy-full = Full buy
replay-buy-pistol = Pistolrunda

## Round timeline

replay-timeline = Rundans tidslinje
replay-seek = Rundtid
replay-lane-markers = Ögonblick
replay-lane-clock = Klocka
replay-tl-planted = Bomben placerad
replay-tl-defuse = Desarmeringsförsök
replay-tl-defused = Bomben desarmerad
replay-tl-exploded = Bomben exploderade
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Kopiera position
replay-copied = Kopierat
replay-copy-failed = Det gick inte att kopiera
replay-copy-note = Kopierar en konsolrad som placerar dig där granaten kastades, med blicken åt samma håll.
replay-copy-needs = kräver sv_cheats 1

## Review markers

replay-marker-untraded_death = Ohämnad död
replay-marker-team_flash = Bländade en lagkamrat
replay-marker-died_with_grenades = Dog med granater kvar
replay-marker-lost_advantage = Förlorade ett numerärt övertag

## Playback controls

replay-controls = Uppspelningskontroller
replay-playback = Uppspelning
replay-play = Spela upp
replay-pause = Pausa
replay-prev-round = Föregående runda
replay-next-round = Nästa runda
replay-prev-kill = Föregående kill
replay-next-kill = Nästa kill
replay-step-back = En sekund bakåt
replay-step-forward = En sekund framåt
replay-speed = Uppspelningshastighet
replay-follow = Följ
replay-follow-none = Ingen
replay-key-play = spela upp
replay-key-step = stega
replay-key-follow = följ
replay-key-all = Alla kortkommandon

## Keyboard shortcuts dialog

replay-keys-title = Kortkommandon
replay-keys-play = Spela upp eller pausa
replay-keys-step = En sekund bakåt eller framåt
replay-keys-sample = En bildruta bakåt eller framåt
replay-keys-speed = Snabbare eller långsammare
replay-keys-round = Föregående eller nästa runda
replay-keys-kill = Föregående eller nästa kill
replay-keys-follow = Följ en spelare
replay-keys-unfollow = Sluta följa
replay-keys-draw = Rita på radarn
replay-keys-zoom = Zooma in, zooma ut, hela kartan
replay-keys-help = Visa den här listan
replay-keys-close = Stäng

## Review and notes

replay-side-box = Kills och genomgång
replay-review = Genomgång
replay-review-title = Ögonblick värda en titt: markeringar och dina anteckningar
replay-review-none = Inget att gå igenom i den här matchen än.
replay-note = Anteckning
# Short form of a moment: round number and clock.
replay-moment-at = R{ $n } · { $time }
replay-keys-moment = Föregående eller nästa ögonblick
replay-note-add-title = Lägg till en anteckning vid det här ögonblicket
replay-note-at = Anteckning vid runda { $n }, { $time }
replay-note-text = Din anteckning
replay-note-drawing = Spara min ritning med anteckningen
replay-note-local = Anteckningar sparas bara på den här datorn.
replay-note-save = Spara anteckningen
replay-note-cancel = Avbryt
replay-note-close = Stäng anteckningen
replay-note-delete = Radera
replay-note-delete-sure = Radera för gott?
replay-note-delete-failed = Det gick inte att radera
replay-note-error = Anteckningen kunde inte sparas. Försök igen.
replay-note-error-empty = Skriv något, eller rita något på radarn.
replay-note-error-text = En anteckning får innehålla högst 500 tecken.
replay-note-error-too_many = Den här matchen har redan 200 anteckningar. Radera en för att lägga till en ny.
replay-note-error-strokes = För mycket ritning för en anteckning. Rensa en del och försök igen.
replay-notes-unreadable = Anteckningarna för den här matchen kunde inte läsas. Inget har ändrats.
replay-notes-kept-aside = Anteckningarna för den här matchen var skadade och har lagts åt sidan; nya anteckningar börjar från tomt.
replay-keys-note = Lägg till en anteckning

## Team view

replay-team-view = Lagets vy
replay-team-view-short = Lag
replay-team-view-title = Visa bara det som den följda spelarens lag kunde veta
replay-keys-team = Lagets vy på eller av

## Practising from a match

replay-practise = Träna den här rundan
replay-practise-short = Träna
replay-practise-title = Öppna den här rundan i arenaeditorn för att träna på den
replay-zeduva = Gör en zeduva
replay-zeduva-title = Öppna den här granaten i arenaeditorn som en zeduva
replay-practise-starting = Startar arenaeditorn…
replay-practise-started = Arenaeditorn startar.
replay-practise-error = Arenaeditorn kunde inte startas.
replay-practise-error-match = Den här matchen finns inte längre i biblioteket.
replay-practise-error-demo-gone = Demot för den här matchen finns inte längre på disken. Lägg till demot igen för att träna utifrån det.
replay-practise-error-demo = Demot kunde inte förberedas för arenaeditorn.
replay-practise-error-round = Matchen har ingen sådan runda.
replay-practise-error-player = Det går inte att spela som den här spelaren.
replay-practise-error-grenade = Rundan har ingen sådan granat.

## Watching the demo in the game

replay-game = I spelet
replay-game-title = Titta på det här ögonblicket i demot i CS2
replay-game-heading = Titta i CS2
replay-game-lead = Klistra in de här raderna i CS2-konsolen: den första öppnar demot, den andra hoppar till det här ögonblicket.
replay-game-copy = Kopiera
