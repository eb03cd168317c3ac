## Replay page: header and states

replay-your-team = Tvoj tím
replay-opponents = Súperi
replay-team-a = Tím A
replay-team-b = Tím B
replay-score-label = Skóre
replay-radar = Radar
replay-back-to-matches = Späť na zápasy
replay-loading = Načítava sa zápas…
replay-load-failed = Zápas sa nepodarilo načítať.
replay-no-radar = Pre túto mapu neexistuje obrázok radaru. Hráči sú nakreslení na jednoduchom pozadí.
replay-canvas-loading = Radar, načítava sa
# $n is the round number.
replay-canvas = Radar, kolo { $n }
replay-queued-title = Čaká na načítanie…
replay-reading-title = Načítava sa demo…
replay-reading-note = Načítava sa v tomto počítači. Nič sa neodosiela.
replay-damaged-note = Kópia tohto zápasu uložená launcherom bola poškodená; zápas sa znova načítava z jeho dema. Načítava sa v tomto počítači. Nič sa neodosiela.
replay-failed-title = Toto demo sa nedá načítať

## Radar tools

replay-show-label = Zobraziť
replay-names = Mená
replay-names-title = Zobraziť mená hráčov na radare
replay-view = Zorné pole
replay-view-short = Pohľad
replay-view-title = Zobraziť, kam sa každý hráč pozerá
replay-trails = Stopy
replay-shots = Výstrely
replay-tools-label = Nástroje
replay-draw = Kresliť
replay-draw-title = Kresliť na radar
replay-clear = Vymazať
replay-clear-title = Vymazať tvoju kresbu
replay-zoom-out = Oddialiť
replay-zoom-in = Priblížiť
replay-zoom-reset = Prispôsobiť
replay-zoom-reset-title = Zobraziť celú mapu
replay-level-upper = Horné podlažie
replay-level-lower = Dolné podlažie

## Team panels

replay-you = Ty
replay-alive = Nažive: { $alive } z { $total }
replay-died-at = Smrť v { $time }
# A bot steered by a player.
replay-steered-by = Ovláda { $name }
replay-away = Odpojený
replay-health = { $hp } HP
replay-armor = Kevlar
replay-armor-helmet = Kevlar a prilba
replay-kit = Kit
replay-kit-title = Súprava na zneškodnenie
replay-bomb-carried = Nesie bombu
replay-kind-smoke = Dymový granát
replay-kind-flash = Oslepujúci granát
replay-kind-he = HE granát
replay-kind-fire = Molotov
replay-kind-decoy = Klamný granát

## Round clock and kill feed

replay-round-n = Kolo { $n }
replay-freeze = Freeze time
replay-bomb-planted = Bomba položená
replay-round-over = Koniec kola
replay-paused = Pozastavené
replay-kills = Zabitia
replay-kills-last = Posledné zabitia
replay-headshot = Headshot
replay-wallbang = Cez stenu
replay-through-smoke = Cez dym
replay-noscope = Bez priblíženia
replay-attacker-blind = Útočník bol oslepený

## Rounds bar

replay-rounds = Kolá
replay-sides-swap = Tímy si vymieňajú strany
replay-overtime = Predĺženie { $n }
replay-cell-won = Kolo { $n }: výhra · { $reason }
replay-cell-lost = Kolo { $n }: prehra · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Kolo { $n }: výhra – { $team } · { $reason }
replay-cell-unknown = Kolo { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Všetci nepriatelia vyradení
replay-reason-bomb = Bomba vybuchla
replay-reason-defuse = Bomba zneškodnená
replay-reason-time = Vypršal čas
replay-reason-other = Iné
replay-buy-eco = Eco
replay-buy-force = Force buy
replay-buy-full = Plný nákup
replay-buy-pistol = Pištoľové kolo

## Round timeline

replay-timeline = Časová os kola
replay-seek = Čas kola
replay-lane-markers = Okamihy
replay-lane-clock = Čas
replay-tl-planted = Bomba položená
replay-tl-defuse = Pokus o zneškodnenie
replay-tl-defused = Bomba zneškodnená
replay-tl-exploded = Bomba vybuchla
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Kopírovať pozíciu
replay-copied = Skopírované
replay-copy-failed = Kopírovanie zlyhalo
replay-copy-note = Skopíruje konzolový príkaz, ktorý ťa presunie na miesto hodu granátu s rovnakým smerom pohľadu.
replay-copy-needs = vyžaduje sv_cheats 1

## Review markers

replay-marker-untraded_death = Nepomstená smrť
replay-marker-team_flash = Oslepenie spoluhráča
replay-marker-died_with_grenades = Smrť s nepoužitými granátmi
replay-marker-lost_advantage = Stratená početná prevaha

## Playback controls

replay-controls = Ovládanie záznamu
replay-playback = Prehrávanie
replay-play = Prehrať
replay-pause = Pozastaviť
replay-prev-round = Predchádzajúce kolo
replay-next-round = Ďalšie kolo
replay-prev-kill = Predchádzajúce zabitie
replay-next-kill = Ďalšie zabitie
replay-step-back = O sekundu späť
replay-step-forward = O sekundu dopredu
replay-speed = Rýchlosť prehrávania
replay-follow = Sledovať
replay-follow-none = Nikoho
replay-key-play = prehrať
replay-key-step = krok
replay-key-follow = sledovať
replay-key-all = Všetky skratky

## Keyboard shortcuts dialog

replay-keys-title = Klávesové skratky
replay-keys-play = Prehrať alebo pozastaviť
replay-keys-step = O sekundu späť alebo dopredu
replay-keys-sample = O snímku späť alebo dopredu
replay-keys-speed = Rýchlejšie alebo pomalšie
replay-keys-round = Predchádzajúce alebo ďalšie kolo
replay-keys-kill = Predchádzajúce alebo ďalšie zabitie
replay-keys-follow = Sledovať hráča
replay-keys-unfollow = Prestať sledovať
replay-keys-draw = Kresliť na radar
replay-keys-zoom = Priblížiť, oddialiť, celá mapa
replay-keys-help = Zobraziť tento zoznam
replay-keys-close = Zavrieť

## Review and notes

replay-side-box = Zabitia a rozbor
replay-review = Rozbor
replay-review-title = Okamihy, ktoré stoja za pozornosť: značky a tvoje poznámky
replay-review-none = V tomto zápase zatiaľ nie je nič na rozbor.
replay-note = Poznámka
# Short form of a moment: round number and clock.
replay-moment-at = K{ $n } · { $time }
replay-keys-moment = Predchádzajúci alebo ďalší okamih
replay-note-add-title = Pridať poznámku k tomuto okamihu
replay-note-at = Poznámka v kole { $n }, { $time }
replay-note-text = Tvoja poznámka
replay-note-drawing = Uložiť moju kresbu s poznámkou
replay-note-local = Poznámky sa ukladajú iba v tomto počítači.
replay-note-save = Uložiť poznámku
replay-note-cancel = Zrušiť
replay-note-close = Zavrieť poznámku
replay-note-delete = Vymazať
replay-note-delete-sure = Vymazať natrvalo?
replay-note-delete-failed = Vymazanie zlyhalo
replay-note-error = Poznámku sa nepodarilo uložiť. Skús to znova.
replay-note-error-empty = Napíš niečo alebo niečo nakresli na radar.
replay-note-error-text = Poznámka môže mať najviac 500 znakov.
replay-note-error-too_many = Tento zápas už má 200 poznámok. Ak chceš pridať ďalšiu, jednu vymaž.
replay-note-error-strokes = Na jednu poznámku je tu príliš veľa kreslenia. Časť vymaž a skús to znova.
replay-notes-unreadable = Poznámky k tomuto zápasu sa nepodarilo načítať. Nič sa nezmenilo.
replay-notes-kept-aside = Poznámky k tomuto zápasu boli poškodené a boli odložené bokom; nové poznámky začínajú od nuly.
replay-keys-note = Pridať poznámku

## Team view

replay-team-view = Pohľad tímu
replay-team-view-short = Tím
replay-team-view-title = Zobraziť iba to, čo mohol vedieť tím sledovaného hráča
replay-keys-team = Zapnúť alebo vypnúť pohľad tímu

## Practising from a match

replay-practise = Trénovať toto kolo
replay-practise-short = Trénovať
replay-practise-title = Otvoriť toto kolo v editore arén a natrénovať ho
replay-zeduva = Vytvoriť zeduvu
replay-zeduva-title = Otvoriť tento granát v editore arén ako zeduvu
replay-practise-starting = Spúšťa sa editor arén…
replay-practise-started = Editor arén sa spúšťa.
replay-practise-error = Editor arén sa nepodarilo spustiť.
replay-practise-error-match = Tento zápas už nie je v knižnici.
replay-practise-error-demo-gone = Demo tohto zápasu už nie je na disku. Ak z neho chceš trénovať, pridaj demo znova.
replay-practise-error-demo = Demo sa nepodarilo pripraviť pre editor arén.
replay-practise-error-round = Zápas nemá také kolo.
replay-practise-error-player = Za tohto hráča sa nedá hrať.
replay-practise-error-grenade = Kolo nemá taký granát.

## Watching the demo in the game

replay-game = V hre
replay-game-title = Pozrieť si tento okamih dema v CS2
replay-game-heading = Pozrieť v CS2
replay-game-lead = Vlož tieto riadky do konzoly CS2: prvý otvorí demo, druhý preskočí na tento okamih.
replay-game-copy = Kopírovať
