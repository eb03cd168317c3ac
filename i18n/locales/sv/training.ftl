## List filters

filters-label = Listfilter
filters-search = Sök
filters-map = Karta
filters-map-all = Alla kartor
filters-category = Kategori
filters-unavailable = Filtren är inte tillgängliga just nu: servern skickade dem inte.
filters-more = Fler filter
filters-tag = Taggar
filters-sort = Sortering
filters-sort-recommended = Rekommenderat
filters-sort-popular = Mest sparade
filters-sort-newest = Nyast
filters-sort-name = Namn
filters-apply = Tillämpa
filters-clear = Rensa filter
play-soon = Snart kan du spela direkt från startprogrammet.
play-failed = Spelet kunde inte startas. Försök igen.
play-needs-server = Välj först en server att träna på.

## Set lists

sets-count = { $count ->
    [one] { $count } set
   *[other] { $count } set
}
sets-empty = Det finns inga set här än.
sets-empty-filtered = Inga set matchar de här filtren.
sets-page = Sida { $page } av { $pages }
sets-prev = Föregående
sets-next = Nästa
sets-pager = Listans sidor
community-build = Bygg ditt eget set
community-tab-sets = Set
community-tab-arenas = Arenor
community-tab-zeduvas = Zeduvor

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } arena
   *[other] { $count } arenor
}
set-saves = { $count ->
    [one] { $count } sparning
   *[other] { $count } sparningar
}
set-by = Av { $name }
set-added-by = lades till av { $name }
set-official = Officiellt
set-yours = Ditt set
arena-yours = Din arena
set-edit = Redigera
set-private = Privat
set-published = Publicerat
set-changes-required = Behöver ändras
set-play = Spela
set-save = Spara
set-saved = Sparat
set-unsave = Ta bort från sparade
set-copy = Gör en kopia
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (kopia)
set-copy-to-team = Kopiera till lagets bibliotek
arena-copy-to-team = Kopiera till lagets bibliotek
arena-copy-to-mine = Kopiera till mina arenor
set-empty-tile = Tomt set
set-how-title = Så spelas setet
set-order-random = Arenorna kommer i slumpmässig ordning.
set-order-fixed = Arenorna kommer i listans ordning.
set-repeat = { $count ->
    [one] Varje arena måste klaras { $count } gång.
   *[other] Varje arena måste klaras { $count } gånger.
}
set-endless = Oändligt: efter den sista arenan börjar setet om.
set-skip = { $count ->
    [one] En arena hoppas över efter { $count } misslyckat försök.
   *[other] En arena hoppas över efter { $count } misslyckade försök.
}
set-arenas-title = Arenor
set-arenas-none = Det här setet har inga arenor än.
set-arenas-missing = { $count ->
    [one] { $count } arena i det här setet är inte längre tillgänglig.
   *[other] { $count } arenor i det här setet är inte längre tillgängliga.
}
set-arena-cleared = Klarad
set-arena-not-cleared = Inte klarad
set-arena-not-played = Inte spelad
set-arena-play = Spela
set-arena-add = Lägg till i ett set
set-arena-add-new = Nytt set
set-flash-saved = Setet har sparats. Du hittar det bland dina set.
set-flash-unsaved = Setet har tagits bort från dina sparade set.
set-flash-copied = Kopian är klar. Den förblir privat tills du publicerar den.
set-flash-created = Ett nytt set med den här arenan har skapats.
set-flash-arena-added = Arenan har lagts till i setet.
set-flash-arena-already = Den här arenan finns redan i det setet.

## Search

search-title = Sök
search-label = Sök i katalogen
search-placeholder = Sök efter set, arenor och zeduvor
search-clear = Rensa sökningen
search-submit = Sök
search-ask = Skriv vad du letar efter: ett set, en arena eller en zeduva.
search-heading = Resultat för ”{ $q }”
search-none = Inga träffar för ”{ $q }”.
search-group-sets = Set
search-group-arenas = Arenor
search-group-zeduvas = Zeduvor
search-show-all = Visa alla
search-all-results = Alla resultat
search-group-failed = Den här delen av resultaten kunde inte laddas.

## Zeduvas

zeduvas-practise = Träna
zeduvas-arena = Arena: { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
   *[other] { $count } zeduvor
}
zeduvas-empty = Det finns inga zeduvor här än.
zeduvas-empty-filtered = Inga zeduvor matchar de här filtren.
zeduvas-grenade = Granat
zeduvas-grenade-all = Alla granater
zeduvas-throw = Kast
zeduvas-throw-all = Alla kast
zeduvas-from = Från
zeduvas-from-published = Officiella och community
zeduvas-from-official = Officiella
zeduvas-from-community = Community
zeduvas-from-mine = Mina
zeduvas-from-team = Laget
zeduvas-map-view = Kast på kartan
zeduvas-map-hint = Ringen visar var du kastar från, pricken var granaten landar. Klicka på ett kast för att markera det i listan.
zeduvas-level-upper = Övre
zeduvas-level-lower = Nedre

## My sets

my-sets-built = Set du har byggt
my-sets-saved = Sparade set
my-sets-built-empty = Du har inte byggt något set än. Skapa ditt första ovan.
my-sets-saved-empty = Du har inte sparat något set än. Spara set från katalogen så hittar du dem här.
my-sets-none-match = Inga set matchar de här filtren.
my-sets-built-more = { $count ->
    [one] { $count } set till som du byggt visas inte här. Begränsa listan med filtren för att hitta det.
   *[other] { $count } set till som du byggt visas inte här. Begränsa listan med filtren för att hitta dem.
}
my-sets-saved-more = { $count ->
    [one] { $count } sparat set till visas inte här. Begränsa listan med filtren för att hitta det.
   *[other] { $count } sparade set till visas inte här. Begränsa listan med filtren för att hitta dem.
}
my-sets-new = Nytt set
my-sets-new-name = Setets namn
my-sets-create = Skapa set
my-sets-flash-deleted = Setet har raderats.

## Set builder

builder-view-page = Setets sida
builder-find-title = Hitta arenor
builder-find-none = Inga arenor matchar din sökning.
builder-find-section = Avdelning
builder-section-published = Officiella och community
builder-section-official = Officiella
builder-section-community = Community
builder-section-mine = Mina
builder-section-team = Laget
builder-category-all = Alla kategorier
builder-add = Lägg till
builder-in-set = I setet
builder-items-title = Arenor i setet
builder-items-empty = Setet är tomt. Lägg till arenor från sökningen.
builder-map-changes = { $count ->
    [one] Den här ordningen byter karta { $count } gång.
   *[other] Den här ordningen byter karta { $count } gånger.
}
builder-group = Gruppera efter karta
builder-up = Flytta upp
builder-down = Flytta ner
builder-remove = Ta bort från setet
builder-drag = Dra för att ändra ordningen
builder-arena-missing = Arenan är inte tillgänglig
builder-arena-blocked = Inte publicerad
builder-settings-title = Inställningar
builder-name = Namn
builder-description = Beskrivning
builder-description-count = { $count } av { $max } tecken
builder-random = Slumpmässig ordning
builder-repeat = Antal gånger varje arena ska klaras
builder-endless = Oändligt: börja om efter den sista arenan
builder-skip = Hoppa över en arena efter så här många misslyckade försök (0: aldrig)
builder-save = Spara
builder-publish-title = Publicering
builder-publish = Publicera
builder-unpublish = Avpublicera
builder-publish-hint = Alla spelare kan hitta, spela och spara ett publicerat set. Alla dess arenor måste också vara publicerade.
builder-delete = Radera setet
builder-delete-confirm = Radera det här setet för gott? Det går inte att ångra.
builder-delete-yes = Ja, radera
builder-publish-blocked = Setet kan inte publiceras: de markerade arenorna är inte publicerade. Publicera dem i editorn eller ta bort dem från setet.
builder-changes-required = tolvo-teamet har avpublicerat det här setet. Ändra det innan du publicerar det igen.
builder-flash-saved = Sparat.
builder-flash-published = Setet har publicerats.
builder-flash-unpublished = Avpublicerat. Nu ser bara du setet.
builder-error-name = Namnet ska vara 1 till 80 tecken långt.
builder-error-description = Beskrivningen får vara högst 280 tecken lång.
builder-error-repeat = Ange ett tal från 1 till 99.
builder-error-skip = Ange ett tal från 0 till 99.

## Reports

report-open = Rapportera
report-title-set = Rapportera det här setet
report-title-arena = Rapportera den här arenan
report-reason-impossible = Omöjlig att klara
report-reason-low_quality = Låg kvalitet
report-reason-offensive = Stötande
report-reason-wrong_category = Fel kategori
report-note = Kommentar (valfritt)
report-send = Skicka rapporten
report-sent = Rapporten har skickats. Tack!

## Notices from staff

notice-title = Från tolvo-teamet
notice-failed = Meddelandena från tolvo-teamet kunde inte laddas just nu.
notice-unpublished-arena = tolvo-teamet har avpublicerat din arena { $name }.
notice-unpublished-set = tolvo-teamet har avpublicerat ditt set { $name }.
notice-deleted-arena = tolvo-teamet har raderat din arena { $name }.
notice-deleted-set = tolvo-teamet har raderat ditt set { $name }.
notice-reason = Anledning: { $reason }
notice-arena-hint = Ändra arenan i editorn. Du kan publicera den igen när den har ändrats.
notice-dismiss = Uppfattat
notice-dismiss-all = Avfärda alla
notice-empty = Inga nya aviseringar
notice-bell = { $count ->
    [one] { $count } nytt meddelande från tolvo-teamet
   *[other] { $count } nya meddelanden från tolvo-teamet
}

## Arenas

filters-sort-voted = Högst rankade
filters-sort-updated = Nyligen uppdaterade
arenas-section = Avdelning
arenas-section-all = Alla
arenas-section-official = Officiella
arenas-section-community = Community
arenas-count = { $count ->
    [one] { $count } arena
   *[other] { $count } arenor
}
arenas-empty = Inga arenor har publicerats än.
arenas-empty-community = Spelarna har inte publicerat några arenor än.
arenas-empty-filtered = Inga arenor matchar de här filtren.
arena-zeduvas = Zeduvor i den här arenan
arena-zeduvas-none = Den här arenan har inga zeduvor.
arena-sets = Set med den här arenan
arena-sets-none = Inget set innehåller den här arenan än.
arena-sets-more = { $count ->
    [one] { $count } set innehåller den här arenan
   *[other] { $count } set innehåller den här arenan
}
arena-more-tags = { $count ->
    [one] och { $count } tagg till
   *[other] och { $count } taggar till
}

## Votes

vote-group = Din röst
vote-up = Bra
vote-down = Inte så bra
vote-up-hint = Bra: värd att spela
vote-down-hint = Inte så bra: ganska svag
vote-withdraw = Din röst: tryck för att ta tillbaka
vote-changed = Ändrad sedan du röstade
vote-changed-set = Ändrat sedan du röstade
vote-none = Inga röster än
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }{ "\u00A0" }% · { $count } röst
   *[other] { $share }{ "\u00A0" }% · { $count } röster
}
vote-count = { $count ->
    [one] { $count } röst
   *[other] { $count } röster
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] { $share } procent av spelarna gillade den, { $count } röst
   *[other] { $share } procent av spelarna gillade den, { $count } röster
}
vote-off-own-arena = Du kan inte rösta på din egen arena
vote-off-own-set = Du kan inte rösta på ditt eget set
vote-off-not-played = Spela arenan för att rösta
vote-off-not-played-set = Spela någon av dess arenor för att rösta
search-sort-relevance = Mest relevant

## Arena and zeduva pictures

showcase-gameplay = Spelklipp
showcase-still-start = Start
showcase-still-overview = Översikt
showcase-still-view = Vy { $n }
showcase-step-stand = Var du ska stå
showcase-step-aim = Var du ska sikta
showcase-step-landing = Var den landar
showcase-alt-gameplay = Spelklipp från arenan
showcase-alt-start = Arenans startpunkt
showcase-alt-overview = Översikt över arenan
showcase-alt-stand = Platsen att stå på för kastet
showcase-alt-aim = Punkten att sikta på för kastet
showcase-alt-landing = Där granaten landar
showcase-alt-zeduva-gameplay = Klipp av kastet
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Spelklipp · { $shot }
showcase-shot-throw = Kast
showcase-shot-flight = Flykt
showcase-shot-landing = Landning
showcase-caption-solution = Inspelad genomspelning
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = De första { $shown } s av { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } kill
   *[other] { $count } kills
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Bottar: { $name }
showcase-difficulty-easy = Lätt
showcase-difficulty-normal = Normal
showcase-difficulty-hard = Svår
showcase-difficulty-expert = Expert
showcase-difficulty-nightmare = Mardröm
showcase-difficulty-smart = Smart
showcase-caption-stills = Endast bilder, inget spelklipp
showcase-caption-chapter = Arena { $n } av { $count }
showcase-more = +{ $count } till
showcase-caption-aim = Sikta på den här punkten och kasta.
showcase-preparing = Förbereder bilderna…
showcase-paused = Bildritningen är pausad medan CS2 körs.
showcase-rendering = Ritar klippet…
showcase-no-install = Bilderna ritas med CS2, som inte hittades på den här datorn.
showcase-no-map = Kartan för den här arenan är inte installerad, så bilderna kan inte ritas.
showcase-no-device = Den här datorn kan inte rita bilderna.
showcase-failed = Bilderna kunde inte ritas.
showcase-owner-no-solution = Spela in en genomspelning av arenan i editorn så att spelarna ser hur den klaras.
showcase-landing-unchecked = landningen är inte kontrollerad än
showcase-landing-by-hand = se anteckningen för kastet
showcase-play = Spela upp
showcase-pause = Pausa
showcase-fullscreen = Helskärm
showcase-time = Position i klippet

## Zeduva page

zeduva-fact-click = Knapp
zeduva-fact-arena = Arena
zeduva-click-left = Vänster
zeduva-click-right = Höger
zeduva-click-both = Båda
zeduva-open-arena = Öppna arenan
zeduva-others = Andra zeduvor i den här arenan
zeduva-on-map = På kartan
