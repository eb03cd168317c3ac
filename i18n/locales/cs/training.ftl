## List filters

filters-label = Filtry seznamu
filters-search = Hledat
filters-map = Mapa
filters-map-all = Všechny mapy
filters-category = Kategorie
filters-unavailable = Filtry teď nejsou k dispozici: server je neposlal.
filters-more = Další filtry
filters-tag = Štítky
filters-sort = Řazení
filters-sort-recommended = Doporučené
filters-sort-popular = Nejčastěji ukládané
filters-sort-newest = Nejnovější
filters-sort-name = Název
filters-apply = Použít
filters-clear = Zrušit filtry
play-soon = Hraní přímo z launcheru bude brzy k dispozici.
play-failed = Hru se nepodařilo spustit. Zkus to znovu.
play-needs-server = Abys mohl trénovat, vyber nejdřív server.

## Set lists

sets-count = { $count ->
    [one] { $count } sada
    [few] { $count } sady
    [many] { $count } sady
   *[other] { $count } sad
}
sets-empty = Zatím tu nejsou žádné sady.
sets-empty-filtered = Těmto filtrům neodpovídá žádná sada.
sets-page = Strana { $page } z { $pages }
sets-prev = Předchozí
sets-next = Další
sets-pager = Stránky seznamu
community-build = Sestav si vlastní sadu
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
    [one] { $count } uložení
    [few] { $count } uložení
    [many] { $count } uložení
   *[other] { $count } uložení
}
set-by = Autor: { $name }
set-added-by = přidáno hráčem { $name }
set-official = Oficiální
set-yours = Tvoje sada
arena-yours = Tvoje aréna
set-edit = Upravit
set-private = Soukromá
set-published = Publikovaná
set-changes-required = Vyžaduje úpravy
set-play = Hrát
set-save = Uložit
set-saved = Uloženo
set-unsave = Odebrat z uložených
set-copy = Vytvořit kopii
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (kopie)
set-copy-to-team = Zkopírovat do knihovny týmu
arena-copy-to-team = Zkopírovat do knihovny týmu
arena-copy-to-mine = Zkopírovat do mých arén
set-empty-tile = Prázdná sada
set-how-title = Jak se sada hraje
set-order-random = Arény přicházejí v náhodném pořadí.
set-order-fixed = Arény přicházejí v pořadí seznamu.
set-repeat = { $count ->
    [one] Každou arénu je potřeba dokončit { $count }krát.
    [few] Každou arénu je potřeba dokončit { $count }krát.
    [many] Každou arénu je potřeba dokončit { $count }krát.
   *[other] Každou arénu je potřeba dokončit { $count }krát.
}
set-endless = Nekonečná: po poslední aréně začne sada znovu.
set-skip = { $count ->
    [one] Aréna se přeskočí po { $count } neúspěšném pokusu.
    [few] Aréna se přeskočí po { $count } neúspěšných pokusech.
    [many] Aréna se přeskočí po { $count } neúspěšného pokusu.
   *[other] Aréna se přeskočí po { $count } neúspěšných pokusech.
}
set-arenas-title = Arény
set-arenas-none = Tato sada zatím nemá žádné arény.
set-arenas-missing = { $count ->
    [one] { $count } aréna této sady už není k dispozici.
    [few] { $count } arény této sady už nejsou k dispozici.
    [many] { $count } arény této sady už není k dispozici.
   *[other] { $count } arén této sady už není k dispozici.
}
set-arena-cleared = Dokončeno
set-arena-not-cleared = Nedokončeno
set-arena-not-played = Nehráno
set-arena-play = Hrát
set-arena-add = Přidat do sady
set-arena-add-new = Nová sada
set-flash-saved = Sada je uložená. Najdeš ji mezi svými sadami.
set-flash-unsaved = Sada byla odebrána z tvých uložených sad.
set-flash-copied = Kopie je připravená. Zůstane soukromá, dokud ji nepublikuješ.
set-flash-created = Byla vytvořena nová sada s touto arénou.
set-flash-arena-added = Aréna byla přidána do sady.
set-flash-arena-already = Tato aréna už v dané sadě je.

## Search

search-title = Hledání
search-label = Hledat v katalogu
search-placeholder = Hledat sady, arény a zeduvy
search-clear = Vymazat hledání
search-submit = Hledat
search-ask = Napiš, co hledáš: sadu, arénu nebo zeduvu.
search-heading = Výsledky pro „{ $q }“
search-none = Pro „{ $q }“ nebylo nic nalezeno.
search-group-sets = Sady
search-group-arenas = Arény
search-group-zeduvas = Zeduvy
search-show-all = Zobrazit vše
search-all-results = Všechny výsledky
search-group-failed = Tuto část výsledků se nepodařilo načíst.

## Zeduvas

zeduvas-practise = Trénovat
zeduvas-arena = Aréna: { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
    [few] { $count } zeduvy
    [many] { $count } zeduvy
   *[other] { $count } zeduv
}
zeduvas-empty = Zatím tu nejsou žádné zeduvy.
zeduvas-empty-filtered = Těmto filtrům neodpovídá žádná zeduva.
zeduvas-grenade = Granát
zeduvas-grenade-all = Všechny granáty
zeduvas-throw = Hod
zeduvas-throw-all = Všechny hody
zeduvas-from = Zdroj
zeduvas-from-published = Oficiální a komunitní
zeduvas-from-official = Oficiální
zeduvas-from-community = Komunita
zeduvas-from-mine = Moje
zeduvas-from-team = Tým
zeduvas-map-view = Hody na mapě
zeduvas-map-hint = Kroužek ukazuje, odkud házet, tečka místo dopadu granátu. Kliknutím na hod ho zvýrazníš v seznamu.
zeduvas-level-upper = Horní
zeduvas-level-lower = Dolní

## My sets

my-sets-built = Tvoje sestavené sady
my-sets-saved = Uložené sady
my-sets-built-empty = Zatím nemáš žádnou vlastní sadu. Vytvoř si první výše.
my-sets-saved-empty = Zatím nemáš žádnou uloženou sadu. Ukládej si sady z katalogu a najdeš je tady.
my-sets-none-match = Těmto filtrům neodpovídá žádná sada.
my-sets-built-more = { $count ->
    [one] Další { $count } tebou postavená sada tu není zobrazena. Zúžíš seznam filtry a najdeš ji.
    [few] Další { $count } tebou postavené sady tu nejsou zobrazeny. Zúžíš seznam filtry a najdeš je.
    [many] Dalších { $count } tebou postavené sady tu není zobrazeno. Zúžíš seznam filtry a najdeš je.
   *[other] Dalších { $count } tebou postavených sad tu není zobrazeno. Zúžíš seznam filtry a najdeš je.
}
my-sets-saved-more = { $count ->
    [one] Další { $count } uložená sada tu není zobrazena. Zúžíš seznam filtry a najdeš ji.
    [few] Další { $count } uložené sady tu nejsou zobrazeny. Zúžíš seznam filtry a najdeš je.
    [many] Dalších { $count } uložené sady tu není zobrazeno. Zúžíš seznam filtry a najdeš je.
   *[other] Dalších { $count } uložených sad tu není zobrazeno. Zúžíš seznam filtry a najdeš je.
}
my-sets-new = Nová sada
my-sets-new-name = Název sady
my-sets-create = Vytvořit sadu
my-sets-flash-deleted = Sada byla smazána.

## Set builder

builder-view-page = Stránka sady
builder-find-title = Najít arény
builder-find-none = Tvému hledání neodpovídá žádná aréna.
builder-find-section = Sekce
builder-section-published = Oficiální a komunitní
builder-section-official = Oficiální
builder-section-community = Komunita
builder-section-mine = Moje
builder-section-team = Tým
builder-category-all = Všechny kategorie
builder-add = Přidat
builder-in-set = V sadě
builder-items-title = Arény v sadě
builder-items-empty = Sada je prázdná. Přidej arény z vyhledávání.
builder-map-changes = { $count ->
    [one] Při tomto pořadí se mapa změní { $count }krát.
    [few] Při tomto pořadí se mapa změní { $count }krát.
    [many] Při tomto pořadí se mapa změní { $count }krát.
   *[other] Při tomto pořadí se mapa změní { $count }krát.
}
builder-group = Seskupit podle mapy
builder-up = Posunout nahoru
builder-down = Posunout dolů
builder-remove = Odebrat ze sady
builder-drag = Přetažením změníš pořadí
builder-arena-missing = Aréna není k dispozici
builder-arena-blocked = Nepublikováno
builder-settings-title = Nastavení
builder-name = Název
builder-description = Popis
builder-description-count = Znaky: { $count } / { $max }
builder-random = Náhodné pořadí
builder-repeat = Počet dokončení každé arény
builder-endless = Nekonečná: po poslední aréně začít znovu
builder-skip = Přeskočit arénu po tolika neúspěšných pokusech (0: nikdy)
builder-save = Uložit
builder-publish-title = Publikování
builder-publish = Publikovat
builder-unpublish = Zrušit publikování
builder-publish-hint = Publikovanou sadu může každý hráč najít, hrát a uložit. Všechny její arény musí být také publikované.
builder-delete = Smazat sadu
builder-delete-confirm = Smazat tuto sadu natrvalo? Tuto akci nelze vrátit.
builder-delete-yes = Ano, smazat
builder-publish-blocked = Sadu nelze publikovat: označené arény nejsou publikované. Publikuj je v editoru, nebo je ze sady odeber.
builder-changes-required = Správci zrušili publikování této sady. Než ji znovu publikuješ, uprav ji.
builder-flash-saved = Uloženo.
builder-flash-published = Sada je publikovaná.
builder-flash-unpublished = Publikování zrušeno. Sadu teď vidíš jen ty.
builder-error-name = Název musí mít 1 až 80 znaků.
builder-error-description = Popis může mít nejvýše 280 znaků.
builder-error-repeat = Zadej číslo od 1 do 99.
builder-error-skip = Zadej číslo od 0 do 99.

## Reports

report-open = Nahlásit
report-title-set = Nahlásit tuto sadu
report-title-arena = Nahlásit tuto arénu
report-reason-impossible = Nelze dokončit
report-reason-low_quality = Nízká kvalita
report-reason-offensive = Urážlivý obsah
report-reason-wrong_category = Špatná kategorie
report-note = Poznámka (nepovinné)
report-send = Odeslat hlášení
report-sent = Hlášení bylo odesláno. Děkujeme.

## Notices from staff

notice-title = Od správců
notice-failed = Upozornění od správců se teď nepodařilo načíst.
notice-unpublished-arena = Správci zrušili publikování tvé arény { $name }.
notice-unpublished-set = Správci zrušili publikování tvé sady { $name }.
notice-deleted-arena = Správci smazali tvou arénu { $name }.
notice-deleted-set = Správci smazali tvou sadu { $name }.
notice-reason = Důvod: { $reason }
notice-arena-hint = Uprav arénu v editoru. Po úpravě ji můžeš znovu publikovat.
notice-dismiss = Rozumím
notice-dismiss-all = Zavřít vše
notice-empty = Žádná nová upozornění
notice-bell = { $count ->
    [one] { $count } nové upozornění od správců
    [few] { $count } nová upozornění od správců
    [many] { $count } nového upozornění od správců
   *[other] { $count } nových upozornění od správců
}

## Arenas

filters-sort-voted = Nejlépe hodnocené
filters-sort-updated = Nedávno aktualizované
arenas-section = Sekce
arenas-section-all = Vše
arenas-section-official = Oficiální
arenas-section-community = Komunita
arenas-count = { $count ->
    [one] { $count } aréna
    [few] { $count } arény
    [many] { $count } arény
   *[other] { $count } arén
}
arenas-empty = Zatím není publikovaná žádná aréna.
arenas-empty-community = Hráči zatím nepublikovali žádnou arénu.
arenas-empty-filtered = Těmto filtrům neodpovídá žádná aréna.
arena-zeduvas = Zeduvy v této aréně
arena-zeduvas-none = Tato aréna nemá žádné zeduvy.
arena-sets = Sady s touto arénou
arena-sets-none = Tuto arénu zatím neobsahuje žádná sada.
arena-sets-more = { $count ->
    [one] { $count } sada obsahuje tuto arénu
    [few] { $count } sady obsahují tuto arénu
    [many] { $count } sady obsahuje tuto arénu
   *[other] { $count } sad obsahuje tuto arénu
}
arena-more-tags = { $count ->
    [one] a ještě { $count } štítek
    [few] a ještě { $count } štítky
    [many] a ještě { $count } štítku
   *[other] a ještě { $count } štítků
}

## Votes

vote-group = Tvůj hlas
vote-up = Dobré
vote-down = Nic moc
vote-up-hint = Dobré: stojí za zahrání
vote-down-hint = Nic moc: slabší kousek
vote-withdraw = Tvůj hlas: stiskni pro zrušení
vote-changed = Změněno od tvého hlasování
vote-changed-set = Změněno od tvého hlasování
vote-none = Zatím žádné hlasy
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }{ "\u00A0" }% · { $count } hlas
    [few] { $share }{ "\u00A0" }% · { $count } hlasy
    [many] { $share }{ "\u00A0" }% · { $count } hlasu
   *[other] { $share }{ "\u00A0" }% · { $count } hlasů
}
vote-count = { $count ->
    [one] { $count } hlas
    [few] { $count } hlasy
    [many] { $count } hlasu
   *[other] { $count } hlasů
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] Líbí se { $share }{ "\u00A0" }% hráčů, { $count } hlas
    [few] Líbí se { $share }{ "\u00A0" }% hráčů, { $count } hlasy
    [many] Líbí se { $share }{ "\u00A0" }% hráčů, { $count } hlasu
   *[other] Líbí se { $share }{ "\u00A0" }% hráčů, { $count } hlasů
}
vote-off-own-arena = O vlastní aréně hlasovat nemůžeš
vote-off-own-set = O vlastní sadě hlasovat nemůžeš
vote-off-not-played = Zahraj si tuto arénu, pak můžeš hlasovat
vote-off-not-played-set = Zahraj si některou z jejích arén, pak můžeš hlasovat
search-sort-relevance = Nejlepší shoda

## Arena and zeduva pictures

showcase-gameplay = Ukázka hry
showcase-still-start = Začátek
showcase-still-overview = Přehled
showcase-still-view = Pohled { $n }
showcase-step-stand = Kde stát
showcase-step-aim = Kam mířit
showcase-step-landing = Kam dopadne
showcase-alt-gameplay = Herní klip arény
showcase-alt-start = Výchozí bod arény
showcase-alt-overview = Přehled arény
showcase-alt-stand = Místo, kde stát při hodu
showcase-alt-aim = Bod, kam mířit při hodu
showcase-alt-landing = Místo dopadu granátu
showcase-alt-zeduva-gameplay = Klip hodu
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Ukázka hry · { $shot }
showcase-shot-throw = Hod
showcase-shot-flight = Let
showcase-shot-landing = Dopad
showcase-caption-solution = Nahrané dokončení
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Prvních { $shown } s z { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } zabití
    [few] { $count } zabití
    [many] { $count } zabití
   *[other] { $count } zabití
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Obtížnost botů: { $name }
showcase-difficulty-easy = Snadná
showcase-difficulty-normal = Normální
showcase-difficulty-hard = Těžká
showcase-difficulty-expert = Expertní
showcase-difficulty-nightmare = Noční můra
showcase-difficulty-smart = Chytrá
showcase-caption-stills = Jen obrázky, bez herního klipu
showcase-caption-chapter = Aréna { $n } z { $count }
showcase-more = +{ $count } navíc
showcase-caption-aim = Zamiř na tento bod a hoď.
showcase-preparing = Příprava obrázků…
showcase-paused = Vykreslování obrázků je pozastavené, dokud běží CS2.
showcase-rendering = Vykreslování klipu…
showcase-no-install = Obrázky se vykreslují pomocí CS2, které se na tomto počítači nenašlo.
showcase-no-map = Mapa této arény není nainstalovaná, takže obrázky nelze vykreslit.
showcase-no-device = Tento počítač nedokáže obrázky vykreslit.
showcase-failed = Obrázky se nepodařilo vykreslit.
showcase-owner-no-solution = Nahraj v editoru dokončení této arény, aby hráči viděli, jak na to.
showcase-landing-unchecked = dopad zatím neověřen
showcase-landing-by-hand = viz poznámku k hodu
showcase-play = Přehrát
showcase-pause = Pozastavit
showcase-fullscreen = Celá obrazovka
showcase-time = Pozice v klipu

## Zeduva page

zeduva-fact-click = Tlačítko
zeduva-fact-arena = Aréna
zeduva-click-left = Levé
zeduva-click-right = Pravé
zeduva-click-both = Obě
zeduva-open-arena = Otevřít arénu
zeduva-others = Další zeduvy v této aréně
zeduva-on-map = Na mapě
