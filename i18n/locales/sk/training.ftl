## List filters

filters-label = Filtre zoznamu
filters-search = Hľadať
filters-map = Mapa
filters-map-all = Všetky mapy
filters-category = Kategória
filters-unavailable = Filtre momentálne nie sú k dispozícii: server ich neposlal.
filters-more = Ďalšie filtre
filters-tag = Značky
filters-sort = Poradie
filters-sort-recommended = Odporúčané
filters-sort-popular = Najčastejšie ukladané
filters-sort-newest = Najnovšie
filters-sort-name = Názov
filters-apply = Použiť
filters-clear = Zrušiť filtre
play-soon = Hranie zo spúšťača bude čoskoro k dispozícii.
play-failed = Hru sa nepodarilo spustiť. Skús to znova.
play-needs-server = Najprv vyber server, na ktorom chceš trénovať.

## Set lists

sets-count = { $count ->
    [one] { $count } sada
    [few] { $count } sady
    [many] { $count } sady
   *[other] { $count } sád
}
sets-empty = Zatiaľ tu nie sú žiadne sady.
sets-empty-filtered = Týmto filtrom nezodpovedá žiadna sada.
sets-page = Strana { $page } z { $pages }
sets-prev = Predchádzajúca
sets-next = Ďalšia
sets-pager = Strany zoznamu
community-build = Zostav si vlastnú sadu
community-tab-sets = Sady
community-tab-arenas = Arény
community-tab-zeduvas = Zeduvy

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } aréna
    [few] { $count } arény
    [many] { $count } arény
   *[other] { $count } arén
}
set-saves = { $count ->
    [one] { $count } uloženie
    [few] { $count } uloženia
    [many] { $count } uloženia
   *[other] { $count } uložení
}
set-by = Autor: { $name }
set-added-by = pridané hráčom { $name }
set-official = Oficiálna
set-yours = Tvoja sada
arena-yours = Tvoja aréna
set-edit = Upraviť
set-private = Súkromná
set-published = Zverejnená
set-changes-required = Vyžaduje úpravy
set-play = Hrať
set-save = Uložiť
set-saved = Uložená
set-unsave = Odstrániť z uložených
set-copy = Vytvoriť kópiu
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (kópia)
set-copy-to-team = Kopírovať do knižnice tímu
arena-copy-to-team = Kopírovať do knižnice tímu
arena-copy-to-mine = Kopírovať do mojich arén
set-empty-tile = Prázdna sada
set-how-title = Ako sa sada hrá
set-order-random = Arény idú v náhodnom poradí.
set-order-fixed = Arény idú v poradí podľa zoznamu.
set-repeat = { $count ->
    [one] Každú arénu treba prejsť { $count }-krát.
    [few] Každú arénu treba prejsť { $count }-krát.
    [many] Každú arénu treba prejsť { $count }-krát.
   *[other] Každú arénu treba prejsť { $count }-krát.
}
set-endless = Nekonečná: po poslednej aréne sa sada začne odznova.
set-skip = { $count ->
    [one] Aréna sa preskočí po { $count } neúspešnom pokuse.
    [few] Aréna sa preskočí po { $count } neúspešných pokusoch.
    [many] Aréna sa preskočí po { $count } neúspešných pokusoch.
   *[other] Aréna sa preskočí po { $count } neúspešných pokusoch.
}
set-arenas-title = Arény
set-arenas-none = Táto sada zatiaľ nemá žiadne arény.
set-arenas-missing = { $count ->
    [one] { $count } aréna z tejto sady už nie je k dispozícii.
    [few] { $count } arény z tejto sady už nie sú k dispozícii.
    [many] { $count } arény z tejto sady už nie je k dispozícii.
   *[other] { $count } arén z tejto sady už nie je k dispozícii.
}
set-arena-cleared = Prejdená
set-arena-not-cleared = Neprejdená
set-arena-not-played = Nehraná
set-arena-play = Hrať
set-arena-add = Pridať do sady
set-arena-add-new = Nová sada
set-flash-saved = Sada je uložená. Nájdeš ju medzi svojimi sadami.
set-flash-unsaved = Sada bola odstránená z tvojich uložených sád.
set-flash-copied = Kópia je pripravená. Zostane súkromná, kým ju nezverejníš.
set-flash-created = Bola vytvorená nová sada s touto arénou.
set-flash-arena-added = Aréna bola pridaná do sady.
set-flash-arena-already = Táto aréna už v tej sade je.

## Search

search-title = Hľadanie
search-label = Hľadať v katalógu
search-placeholder = Hľadať sady, arény a zeduvy
search-clear = Vymazať hľadanie
search-submit = Hľadať
search-ask = Napíš, čo hľadáš: sadu, arénu alebo zeduvu.
search-heading = Výsledky pre „{ $q }“
search-none = Pre „{ $q }“ sa nič nenašlo.
search-group-sets = Sady
search-group-arenas = Arény
search-group-zeduvas = Zeduvy
search-show-all = Zobraziť všetko
search-all-results = Všetky výsledky
search-group-failed = Túto časť výsledkov sa nepodarilo načítať.

## Zeduvas

zeduvas-practise = Trénovať
zeduvas-arena = Aréna: { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
    [few] { $count } zeduvy
    [many] { $count } zeduvy
   *[other] { $count } zeduv
}
zeduvas-empty = Zatiaľ tu nie sú žiadne zeduvy.
zeduvas-empty-filtered = Týmto filtrom nezodpovedá žiadna zeduva.
zeduvas-grenade = Granát
zeduvas-grenade-all = Všetky granáty
zeduvas-throw = Hod
zeduvas-throw-all = Všetky hody
zeduvas-from = Zdroj
zeduvas-from-published = Oficiálne a komunitné
zeduvas-from-official = Oficiálne
zeduvas-from-community = Komunitné
zeduvas-from-mine = Moje
zeduvas-from-team = Tímové
zeduvas-map-view = Hody na mape
zeduvas-map-hint = Krúžok označuje miesto hodu, bodka miesto dopadu granátu. Kliknutím na hod ho zvýrazníš v zozname.
zeduvas-level-upper = Horné
zeduvas-level-lower = Dolné

## My sets

my-sets-built = Tvoje zostavené sady
my-sets-saved = Uložené sady
my-sets-built-empty = Zatiaľ nemáš žiadnu vlastnú sadu. Vytvor si prvú vyššie.
my-sets-saved-empty = Zatiaľ nemáš žiadne uložené sady. Ukladaj si sady z katalógu a nájdeš ich tu.
my-sets-none-match = Týmto filtrom nezodpovedá žiadna sada.
my-sets-built-more = { $count ->
    [one] Ďalšia { $count } tebou postavená sada tu nie je zobrazená. Zúž zoznam filtrami a nájdeš ju.
    [few] Ďalšie { $count } tebou postavené sady tu nie sú zobrazené. Zúž zoznam filtrami a nájdeš ich.
    [many] Ďalších { $count } tebou postavenej sady tu nie je zobrazených. Zúž zoznam filtrami a nájdeš ich.
   *[other] Ďalších { $count } tebou postavených sád tu nie je zobrazených. Zúž zoznam filtrami a nájdeš ich.
}
my-sets-saved-more = { $count ->
    [one] Ďalšia { $count } uložená sada tu nie je zobrazená. Zúž zoznam filtrami a nájdeš ju.
    [few] Ďalšie { $count } uložené sady tu nie sú zobrazené. Zúž zoznam filtrami a nájdeš ich.
    [many] Ďalších { $count } uloženej sady tu nie je zobrazených. Zúž zoznam filtrami a nájdeš ich.
   *[other] Ďalších { $count } uložených sád tu nie je zobrazených. Zúž zoznam filtrami a nájdeš ich.
}
my-sets-new = Nová sada
my-sets-new-name = Názov sady
my-sets-create = Vytvoriť sadu
my-sets-flash-deleted = Sada bola vymazaná.

## Set builder

builder-view-page = Stránka sady
builder-find-title = Nájsť arény
builder-find-none = Tvojmu hľadaniu nezodpovedá žiadna aréna.
builder-find-section = Sekcia
builder-section-published = Oficiálne a komunitné
builder-section-official = Oficiálne
builder-section-community = Komunitné
builder-section-mine = Moje
builder-section-team = Tímové
builder-category-all = Všetky kategórie
builder-add = Pridať
builder-in-set = V sade
builder-items-title = Arény v sade
builder-items-empty = Sada je prázdna. Pridaj arény z vyhľadávania.
builder-map-changes = { $count ->
    [one] Pri tomto poradí sa mapa zmení { $count }-krát.
    [few] Pri tomto poradí sa mapa zmení { $count }-krát.
    [many] Pri tomto poradí sa mapa zmení { $count }-krát.
   *[other] Pri tomto poradí sa mapa zmení { $count }-krát.
}
builder-group = Zoskupiť podľa mapy
builder-up = Posunúť vyššie
builder-down = Posunúť nižšie
builder-remove = Odstrániť zo sady
builder-drag = Potiahnutím zmeníš poradie
builder-arena-missing = Aréna nie je k dispozícii
builder-arena-blocked = Nezverejnená
builder-settings-title = Nastavenia
builder-name = Názov
builder-description = Popis
builder-description-count = { $count } z { $max } znakov
builder-random = Náhodné poradie
builder-repeat = Potrebný počet prejdení každej arény
builder-endless = Nekonečná: po poslednej aréne začať odznova
builder-skip = Preskočiť arénu po tomto počte neúspešných pokusov (0: nikdy)
builder-save = Uložiť
builder-publish-title = Zverejnenie
builder-publish = Zverejniť
builder-unpublish = Zrušiť zverejnenie
builder-publish-hint = Zverejnenú sadu môže každý hráč nájsť, hrať a uložiť si. Všetky jej arény musia byť tiež zverejnené.
builder-delete = Vymazať sadu
builder-delete-confirm = Vymazať túto sadu natrvalo? Túto akciu nie je možné vrátiť späť.
builder-delete-yes = Áno, vymazať
builder-publish-blocked = Sadu nie je možné zverejniť: označené arény nie sú zverejnené. Zverejni ich v editore alebo ich zo sady odstráň.
builder-changes-required = Správcovia zrušili zverejnenie tejto sady. Pred ďalším zverejnením ju uprav.
builder-flash-saved = Uložené.
builder-flash-published = Sada je zverejnená.
builder-flash-unpublished = Zverejnenie zrušené. Sadu teraz vidíš iba ty.
builder-error-name = Názov musí mať 1 až 80 znakov.
builder-error-description = Popis môže mať najviac 280 znakov.
builder-error-repeat = Zadaj číslo od 1 do 99.
builder-error-skip = Zadaj číslo od 0 do 99.

## Reports

report-open = Nahlásiť
report-title-set = Nahlásiť túto sadu
report-title-arena = Nahlásiť túto arénu
report-reason-impossible = Nedá sa dokončiť
report-reason-low_quality = Nízka kvalita
report-reason-offensive = Urážlivý obsah
report-reason-wrong_category = Nesprávna kategória
report-note = Poznámka (nepovinné)
report-send = Odoslať hlásenie
report-sent = Hlásenie bolo odoslané. Ďakujeme.

## Notices from staff

notice-title = Od správcov
notice-failed = Upozornenia od správcov sa teraz nepodarilo načítať.
notice-unpublished-arena = Správcovia zrušili zverejnenie tvojej arény { $name }.
notice-unpublished-set = Správcovia zrušili zverejnenie tvojej sady { $name }.
notice-deleted-arena = Správcovia vymazali tvoju arénu { $name }.
notice-deleted-set = Správcovia vymazali tvoju sadu { $name }.
notice-reason = Dôvod: { $reason }
notice-arena-hint = Uprav arénu v editore. Po úprave ju môžeš znova zverejniť.
notice-dismiss = Rozumiem
notice-dismiss-all = Zavrieť všetky
notice-empty = Žiadne nové upozornenia
notice-bell = { $count ->
    [one] { $count } nové upozornenie od správcov
    [few] { $count } nové upozornenia od správcov
    [many] { $count } nového upozornenia od správcov
   *[other] { $count } nových upozornení od správcov
}

## Arenas

filters-sort-voted = Najlepšie hodnotené
filters-sort-updated = Nedávno aktualizované
arenas-section = Sekcia
arenas-section-all = Všetky
arenas-section-official = Oficiálne
arenas-section-community = Komunitné
arenas-count = { $count ->
    [one] { $count } aréna
    [few] { $count } arény
    [many] { $count } arény
   *[other] { $count } arén
}
arenas-empty = Zatiaľ nie je zverejnená žiadna aréna.
arenas-empty-community = Hráči zatiaľ nezverejnili žiadnu arénu.
arenas-empty-filtered = Týmto filtrom nezodpovedá žiadna aréna.
arena-zeduvas = Zeduvy v tejto aréne
arena-zeduvas-none = Táto aréna nemá žiadne zeduvy.
arena-sets = Sady s touto arénou
arena-sets-none = Túto arénu zatiaľ neobsahuje žiadna sada.
arena-sets-more = { $count ->
    [one] { $count } sada obsahuje túto arénu
    [few] { $count } sady obsahujú túto arénu
    [many] { $count } sady obsahuje túto arénu
   *[other] { $count } sád obsahuje túto arénu
}
arena-more-tags = { $count ->
    [one] a ešte { $count } značka
    [few] a ešte { $count } značky
    [many] a ešte { $count } značky
   *[other] a ešte { $count } značiek
}

## Votes

vote-group = Tvoj hlas
vote-up = Dobré
vote-down = Nič moc
vote-up-hint = Dobré: oplatí sa zahrať
vote-down-hint = Nič moc: skôr slabšie
vote-withdraw = Tvoj hlas: stlač na zrušenie
vote-changed = Zmenené od tvojho hlasovania
vote-changed-set = Zmenené od tvojho hlasovania
vote-none = Zatiaľ bez hlasov
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }{ "\u00A0" }% · { $count } hlas
    [few] { $share }{ "\u00A0" }% · { $count } hlasy
    [many] { $share }{ "\u00A0" }% · { $count } hlasu
   *[other] { $share }{ "\u00A0" }% · { $count } hlasov
}
vote-count = { $count ->
    [one] { $count } hlas
    [few] { $count } hlasy
    [many] { $count } hlasu
   *[other] { $count } hlasov
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] Páčilo sa { $share }{ "\u00A0" }% hráčov, { $count } hlas
    [few] Páčilo sa { $share }{ "\u00A0" }% hráčov, { $count } hlasy
    [many] Páčilo sa { $share }{ "\u00A0" }% hráčov, { $count } hlasu
   *[other] Páčilo sa { $share }{ "\u00A0" }% hráčov, { $count } hlasov
}
vote-off-own-arena = Za vlastnú arénu nemôžeš hlasovať
vote-off-own-set = Za vlastnú sadu nemôžeš hlasovať
vote-off-not-played = Ak chceš hlasovať, zahraj si túto arénu
vote-off-not-played-set = Ak chceš hlasovať, zahraj si niektorú z jej arén
search-sort-relevance = Najlepšia zhoda

## Arena and zeduva pictures

showcase-gameplay = Ukážka z hry
showcase-still-start = Začiatok
showcase-still-overview = Prehľad
showcase-still-view = Pohľad { $n }
showcase-step-stand = Kde stáť
showcase-step-aim = Kam mieriť
showcase-step-landing = Kam dopadne
showcase-alt-gameplay = Videoukážka hrania arény
showcase-alt-start = Východiskový bod arény
showcase-alt-overview = Prehľad arény
showcase-alt-stand = Miesto, kde treba stáť pri hode
showcase-alt-aim = Bod, na ktorý treba mieriť pri hode
showcase-alt-landing = Miesto dopadu granátu
showcase-alt-zeduva-gameplay = Videoukážka hodu
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Ukážka z hry · { $shot }
showcase-shot-throw = Hod
showcase-shot-flight = Let
showcase-shot-landing = Dopad
showcase-caption-solution = Zaznamenané prejdenie
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Prvých { $shown } s z { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } zabitie
    [few] { $count } zabitia
    [many] { $count } zabitia
   *[other] { $count } zabití
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Obtiažnosť botov: { $name }
showcase-difficulty-easy = Ľahká
showcase-difficulty-normal = Normálna
showcase-difficulty-hard = Ťažká
showcase-difficulty-expert = Expertná
showcase-difficulty-nightmare = Nočná mora
showcase-difficulty-smart = Chytrá
showcase-caption-stills = Iba obrázky, bez videoukážky
showcase-caption-chapter = Aréna { $n } z { $count }
showcase-more = +{ $count } ďalších
showcase-caption-aim = Zamier na tento bod a hoď.
showcase-preparing = Pripravujú sa obrázky…
showcase-paused = Vykresľovanie obrázkov je pozastavené, kým beží CS2.
showcase-rendering = Vykresľuje sa videoukážka…
showcase-no-install = Obrázky sa vykresľujú pomocou CS2, ktoré sa v tomto počítači nenašlo.
showcase-no-map = Mapa tejto arény nie je nainštalovaná, takže obrázky sa nedajú vykresliť.
showcase-no-device = Tento počítač nedokáže vykresliť obrázky.
showcase-failed = Obrázky sa nepodarilo vykresliť.
showcase-owner-no-solution = Zaznamenaj prejdenie tejto arény v editore, aby hráči videli, ako sa to robí.
showcase-landing-unchecked = dopad ešte nie je overený
showcase-landing-by-hand = pozri poznámku k hodu
showcase-play = Prehrať
showcase-pause = Pozastaviť
showcase-fullscreen = Celá obrazovka
showcase-time = Pozícia vo videu

## Zeduva page

zeduva-fact-click = Tlačidlo
zeduva-fact-arena = Aréna
zeduva-click-left = Ľavé
zeduva-click-right = Pravé
zeduva-click-both = Obe
zeduva-open-arena = Otvoriť arénu
zeduva-others = Ďalšie zeduvy v tejto aréne
zeduva-on-map = Na mape
