## Replay page: header and states

replay-your-team = Tvůj tým
replay-opponents = Soupeři
replay-team-a = Tým A
replay-team-b = Tým B
replay-score-label = Skóre
replay-radar = Radar
replay-back-to-matches = Zpět na zápasy
replay-loading = Načítání zápasu…
replay-load-failed = Zápas se nepodařilo načíst.
replay-no-radar = Pro tuto mapu není k dispozici obrázek radaru. Hráči se kreslí na prázdné pozadí.
replay-canvas-loading = Radar, načítání
# $n is the round number.
replay-canvas = Radar, kolo { $n }
replay-queued-title = Čeká na načtení…
replay-reading-title = Načítání dema…
replay-reading-note = Načítá se na tomto počítači. Nic se nenahrává.
replay-damaged-note = Kopie tohoto zápasu uložená launcherem byla poškozená; zápas se znovu načítá z jeho dema. Načítá se na tomto počítači. Nic se nenahrává.
replay-failed-title = Toto demo nelze načíst

## Radar tools

replay-show-label = Zobrazit
replay-names = Jména
replay-names-title = Zobrazit jména hráčů na radaru
replay-view = Zorné pole
replay-view-short = Pohled
replay-view-title = Zobrazit, kam se který hráč dívá
replay-trails = Stopy
replay-shots = Výstřely
replay-tools-label = Nástroje
replay-draw = Kreslit
replay-draw-title = Kreslit na radar
replay-clear = Vymazat
replay-clear-title = Vymazat tvou kresbu
replay-zoom-out = Oddálit
replay-zoom-in = Přiblížit
replay-zoom-reset = Přizpůsobit
replay-zoom-reset-title = Zobrazit celou mapu
replay-level-upper = Horní patro
replay-level-lower = Dolní patro

## Team panels

replay-you = Ty
replay-alive = Naživu { $alive } z { $total }
replay-died-at = Smrt v { $time }
# A bot steered by a player.
replay-steered-by = Ovládá { $name }
replay-away = Odpojen
replay-health = { $hp } HP
replay-armor = Kevlarová vesta
replay-armor-helmet = Vesta a helma
replay-kit = Kleště
replay-kit-title = Sada na zneškodnění bomby
replay-bomb-carried = Nese bombu
replay-kind-smoke = Kouřový granát
replay-kind-flash = Oslepující granát
replay-kind-he = Výbušný granát
replay-kind-fire = Molotov
replay-kind-decoy = Návnada

## Round clock and kill feed

replay-round-n = Kolo { $n }
replay-freeze = Čas na nákup
replay-bomb-planted = Bomba položena
replay-round-over = Konec kola
replay-paused = Pozastaveno
replay-kills = Zabití
replay-kills-last = Poslední zabití
replay-headshot = Do hlavy
replay-wallbang = Skrz zeď
replay-through-smoke = Skrz kouř
replay-noscope = Bez zaměřovače
replay-attacker-blind = Útočník byl oslepený

## Rounds bar

replay-rounds = Kola
replay-sides-swap = Týmy si vyměňují strany
replay-overtime = Prodloužení { $n }
replay-cell-won = Kolo { $n }: výhra · { $reason }
replay-cell-lost = Kolo { $n }: prohra · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Kolo { $n }: výhra ({ $team }) · { $reason }
replay-cell-unknown = Kolo { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Všichni nepřátelé vyřazeni
replay-reason-bomb = Bomba vybuchla
replay-reason-defuse = Bomba zneškodněna
replay-reason-time = Vypršel čas
replay-reason-other = Jiné
replay-buy-eco = Eko
replay-buy-force = Vynucený nákup
replay-buy-full = Plný nákup
replay-buy-pistol = Pistolové kolo

## Round timeline

replay-timeline = Časová osa kola
replay-seek = Čas kola
replay-lane-markers = Momenty
replay-lane-clock = Hodiny
replay-tl-planted = Bomba položena
replay-tl-defuse = Pokus o zneškodnění
replay-tl-defused = Bomba zneškodněna
replay-tl-exploded = Bomba vybuchla
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Kopírovat pozici
replay-copied = Zkopírováno
replay-copy-failed = Kopírování se nezdařilo
replay-copy-note = Zkopíruje řádek pro konzoli, který tě přenese na místo, odkud byl granát hozen, s pohledem stejným směrem.
replay-copy-needs = vyžaduje sv_cheats 1

## Review markers

replay-marker-untraded_death = Nepomstěná smrt
replay-marker-team_flash = Oslepení spoluhráče
replay-marker-died_with_grenades = Smrt s nepoužitými granáty
replay-marker-lost_advantage = Ztracená přesila

## Playback controls

replay-controls = Ovládání přehrávání
replay-playback = Přehrávání
replay-play = Přehrát
replay-pause = Pozastavit
replay-prev-round = Předchozí kolo
replay-next-round = Další kolo
replay-prev-kill = Předchozí zabití
replay-next-kill = Další zabití
replay-step-back = O sekundu zpět
replay-step-forward = O sekundu vpřed
replay-speed = Rychlost přehrávání
replay-follow = Sledovat
replay-follow-none = Nikoho
replay-key-play = přehrát
replay-key-step = krok
replay-key-follow = sledovat
replay-key-all = Všechny zkratky

## Keyboard shortcuts dialog

replay-keys-title = Klávesové zkratky
replay-keys-play = Přehrát nebo pozastavit
replay-keys-step = O sekundu zpět nebo vpřed
replay-keys-sample = O snímek zpět nebo vpřed
replay-keys-speed = Rychleji nebo pomaleji
replay-keys-round = Předchozí nebo další kolo
replay-keys-kill = Předchozí nebo další zabití
replay-keys-follow = Sledovat hráče
replay-keys-unfollow = Přestat sledovat
replay-keys-draw = Kreslit na radar
replay-keys-zoom = Přiblížit, oddálit, celá mapa
replay-keys-help = Zobrazit tento seznam
replay-keys-close = Zavřít

## Review and notes

replay-side-box = Zabití a rozbor
replay-review = Rozbor
replay-review-title = Momenty, které stojí za pohled: značky a tvoje poznámky
replay-review-none = V tomto zápase zatím není co rozebírat.
replay-note = Poznámka
# Short form of a moment: round number and clock.
replay-moment-at = K{ $n } · { $time }
replay-keys-moment = Předchozí nebo další moment
replay-note-add-title = Přidat poznámku k tomuto momentu
replay-note-at = Poznámka ke kolu { $n }, { $time }
replay-note-text = Tvoje poznámka
replay-note-drawing = Uložit mou kresbu s poznámkou
replay-note-local = Poznámky se ukládají jen na tomto počítači.
replay-note-save = Uložit poznámku
replay-note-cancel = Zrušit
replay-note-close = Zavřít poznámku
replay-note-delete = Smazat
replay-note-delete-sure = Smazat natrvalo?
replay-note-delete-failed = Smazání se nezdařilo
replay-note-error = Poznámku se nepodařilo uložit. Zkus to znovu.
replay-note-error-empty = Něco napiš nebo nakresli na radar.
replay-note-error-text = Poznámka může mít nejvýše 500 znaků.
replay-note-error-too_many = Tento zápas už má 200 poznámek. Chceš-li přidat další, jednu smaž.
replay-note-error-strokes = Na jednu poznámku je to příliš mnoho kreslení. Část vymaž a zkus to znovu.
replay-notes-unreadable = Poznámky k tomuto zápasu se nepodařilo načíst. Nic se nezměnilo.
replay-notes-kept-aside = Poznámky k tomuto zápasu byly poškozené a byly odloženy stranou; nové poznámky začínají od nuly.
replay-keys-note = Přidat poznámku

## Team view

replay-team-view = Pohled týmu
replay-team-view-short = Tým
replay-team-view-title = Zobrazit jen to, co mohl vědět tým sledovaného hráče
replay-keys-team = Zapnout nebo vypnout pohled týmu

## Practising from a match

replay-practise = Trénovat toto kolo
replay-practise-short = Trénovat
replay-practise-title = Otevřít toto kolo v editoru arén a natrénovat ho
replay-zeduva = Vytvořit zeduvu
replay-zeduva-title = Otevřít tento granát v editoru arén jako zeduvu
replay-practise-starting = Spouštění editoru arén…
replay-practise-started = Editor arén se spouští.
replay-practise-error = Editor arén se nepodařilo spustit.
replay-practise-error-match = Tento zápas už v knihovně není.
replay-practise-error-demo-gone = Demo tohoto zápasu už na disku není. Chceš-li z něj trénovat, přidej demo znovu.
replay-practise-error-demo = Demo se nepodařilo připravit pro editor arén.
replay-practise-error-round = Zápas takové kolo nemá.
replay-practise-error-player = Za tohoto hráče nelze hrát.
replay-practise-error-grenade = Kolo takový granát nemá.

## Watching the demo in the game

replay-game = Ve hře
replay-game-title = Sledovat tento moment dema v CS2
replay-game-heading = Sledovat v CS2
replay-game-lead = Vlož tyto řádky do konzole CS2: první otevře demo, druhý skočí na tento moment.
replay-game-copy = Kopírovat
