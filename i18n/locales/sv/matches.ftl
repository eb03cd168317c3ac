## Match list

matches-lead = Dina matcher med tillhörande demon, inlästa på den här datorn och redo för repris.
matches-open = Öppna demofiler
matches-scan = Kontrollera mappar
matches-drop-hint = Du kan också släppa demofiler i startprogrammets fönster.
matches-progress-reading = Läser { $name } ({ $number } av { $total })…
matches-progress-copying = Kopierar { $name } ({ $number } av { $total })…
matches-progress-queued = { $count ->
    [one] { $count } demo väntar på att läsas in
   *[other] { $count } demon väntar på att läsas in
}
matches-progress-picking = Välj demofilerna i fönstret som öppnades…
matches-progress-opening-file = Biblioteket läses in…
matches-progress-opening = Biblioteket läses in… { $read } av { $total }
matches-opening-not-yet = Tillgängligt när biblioteket är inläst.
matches-filter-source = Källa
matches-filter-map = Karta
matches-source-all = Alla
matches-source-other = Övriga
matches-map-all = Alla kartor
matches-list-title = Matchlista
matches-count = { $count ->
    [one] { $count } match
   *[other] { $count } matcher
}
matches-count-ready = { $count ->
    [one] { $count } redo för repris
   *[other] { $count } redo för repris
}
matches-checked-now = kontrollerades nyss
matches-checked-minutes = { $count ->
    [one] kontrollerades för { $count } minut sedan
   *[other] kontrollerades för { $count } minuter sedan
}
matches-checked-hours = { $count ->
    [one] kontrollerades för { $count } timme sedan
   *[other] kontrollerades för { $count } timmar sedan
}
matches-col-result = Resultat
matches-col-state = Status
matches-empty-filtered = Inga matcher passar de här filtren.
# An unknown map, or a result that is not known.
matches-unknown = Okänd
matches-result-won = Vinst
matches-result-lost = Förlust
matches-result-draw = Oavgjort
# Title of the score of a match the player was not in.
matches-result-teams = Resultat per lag
matches-replay = Se repris

## States of a match in the list

matches-state-queued = Väntar
matches-state-reading = Läser in
matches-state-copying = Kopierar
matches-state-ready = Redo
matches-state-not-yours = Inte din match
matches-state-gone = Demot saknas
matches-state-failed = Kunde inte läsas
matches-note-queued = Demot läses in inom kort.
matches-note-reading = Demot läses in. Det tar en liten stund.
matches-note-damaged = Launcherns sparade kopia av den här matchen var skadad; matchen läses in igen från sitt demo.
matches-note-not-yours = Du spelade inte i den här matchen, så resultatet visas per lag.
matches-note-not-yours-reported = Tjänsten listar dig i den här matchen, men dess demo gör det inte: kartan och resultatet här är demots.
matches-note-other-match = Tjänsten anger en annan karta eller ett annat resultat för den här matchen: kartan och resultatet här är demots.
matches-note-gone = Demofilen har flyttats eller raderats. Öppna den igen för att se reprisen av matchen.
matches-rounds = { $count ->
    [one] { $count } runda
   *[other] { $count } rundor
}
matches-kda-kills = { $count ->
    [one] { $count } kill
   *[other] { $count } kills
}
matches-kda-deaths = { $count ->
    [one] { $count } död
   *[other] { $count } döda
}
matches-kda-assists = { $count ->
    [one] { $count } assist
   *[other] { $count } assists
}
matches-demo-kept = kopia av demot sparad ({ $size })
matches-demo-in-place = demot läst från sin egen mapp
matches-failed-unreadable = Skapat av en nyare version av spelet, eller skadat. Uppdatera startprogrammet: demot sparas och läses in igen efter uppdateringen.
matches-failed-unknown-build = Spelet har uppdaterats och startprogrammet känner inte till den här versionen av demon än. Uppdatera startprogrammet: demot sparas och läses in igen efter uppdateringen.
matches-failed-truncated = Demofilen är avkortad: en nedladdning eller kopiering pågår fortfarande eller avbröts halvvägs. Startprogrammet läser in den igen när filen ändras.
matches-failed-not-a-demo = Den här filen är inget demo.
matches-failed-csgo = Ett demo från CS:GO. Bara demon från CS2 kan spelas upp.
matches-failed-no-rounds = Demon innehåller ingen spelad runda: bara en uppvärmning, eller ett läge utan rundor som deathmatch.
matches-failed-no-players = Ingen spelar i den här demon: ingen spelare var någonsin vid liv på någon sida.
matches-failed-io = Demofilen kunde inte läsas. Öppna den igen.
matches-failed-damaged = Den sparade kopian av den här matchen är skadad och dess demo finns inte längre. Lägg till demon igen för att läsa den på nytt.
matches-failed-not-written = Matchen lästes men kunde inte sparas: disken kan vara full. Frigör utrymme och öppna sedan demon igen.
matches-failed-no-memory = Matchen kunde inte läsas: datorn fick slut på minne. Den läses igen vid nästa kontroll av mapparna.
matches-forget = Ta bort från listan
matches-forget-note = Matchen, dess anteckningar och startprogrammets kopia av demot tas bort. Din egen demofil ligger kvar där den är.
matches-forget-confirm = Ta bort
matches-state-no-demo = Inget demo än
matches-note-no-demo-faceit = Ladda ner demot från matchrummet. Startprogrammet hämtar det själv från din nedladdningsmapp.
matches-note-no-demo-faceit-drop = Ladda ner demot från matchrummet och släpp det sedan här eller öppna det.
matches-note-no-demo-valve = Ladda ner demot i CS2, så läser startprogrammet in det därifrån.
matches-found-on = Hittades { $date }
matches-room = Matchrum

## Getting a Valve demo in the game

matches-get = Hämta demot
matches-get-region = Så hämtar du demot
matches-get-game = I spelet
matches-get-step-watch = Titta
matches-get-step-yours = Dina matcher
matches-get-step-download = Ladda ner
matches-get-game-note = CS2 sparar demot i sin egen mapp, där startprogrammet hittar det.
matches-get-console = Eller i konsolen
matches-get-console-note = Klistra in det här kommandot i CS2-konsolen för att ladda ner demot.
matches-copy = Kopiera
matches-copied = Kopierat
matches-copy-failed = Det gick inte att kopiera. Markera texten och kopiera den själv.
matches-reported-unknown = Dina matcher kunde inte hämtas från tolvo just nu. Bara demona på den här datorn visas.
matches-reported-newest = Bara dina senaste matcher visas.

## Sizes and storage

matches-size-mb = { $count } MB
matches-size-gb = { $whole },{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Lagring
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Kopiorna av demon tar upp
matches-storage-of = av
matches-storage-unlimited = ingen gräns
matches-storage-change = Ändra
matches-settings-budget = Utrymme för demon (GB)
matches-settings-budget-note = När kopiorna tar upp mer försvinner de äldsta först. De inlästa matcherna blir kvar och kan fortfarande spelas upp. 0 betyder ingen gräns.
matches-settings-downloads = Hämta FACEIT-demon från nedladdningsmappen automatiskt
matches-settings-save = Spara

## Empty library

matches-empty-eyebrow = // dina matcher
matches-empty-title = Lägg till din första match
matches-way-valve-title = Valves matchhistorik
matches-way-valve = Anslut Valves matchhistorik så dyker dina matchmaking-matcher upp här av sig själva.
matches-way-valve-where = Gå till anslutna konton
matches-way-faceit-title = FACEIT
matches-way-faceit = Anslut FACEIT, ladda ner demon från matchrummet, så läser startprogrammet in dem åt dig.
matches-way-faceit-manage = Hantera anslutningar
matches-way-file-title = Demofil
matches-way-file = Öppna en demofil från din dator.
matches-drop-title = Släpp demofiler här
matches-drop-also = Ligger de redan i en mapp?
matches-dialog-title = Öppna demofiler
matches-dialog-filter = CS2-demon

## Flash messages of the match list

flash-matches-scanned = Mapparna har kontrollerats. Nya demon läses in.
flash-matches-scanned-none = Mapparna har kontrollerats. Inga nya demon.
flash-matches-scanned-read-again = Mapparna har kontrollerats. Matcher som inte kunde sparas eller läsas tidigare läses igen.
flash-error-matches-folder-not-answering = Mapparna har kontrollerats, men den här mappen svarar inte och hoppades över: { $folder }. De andra mapparna kontrollerades.
flash-error-matches-cs2-gone = CS2-mappen finns inte längre, så inga demos kunde kontrolleras där. Välj CS2-mappen igen i inställningen.
flash-matches-scanned-settling = { $count ->
    [one] Mapparna är kontrollerade. En demo skrivs fortfarande och läses in när den är klar.
   *[other] Mapparna är kontrollerade. { $count } demon skrivs fortfarande och läses in när de är klara.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Mapparna är kontrollerade. Nya demon läses in; en till skrivs fortfarande och läses in när den är klar.
   *[other] Mapparna är kontrollerade. Nya demon läses in; { $count } till skrivs fortfarande och läses in när de är klara.
}
flash-matches-settings-saved = Inställningarna har sparats.
flash-error-matches-settings = Utrymmet för demon anges i hela gigabyte, 0 för ingen gräns.
flash-error-matches-settings-not-saved = Inställningarna kunde inte sparas och gäller bara tills startprogrammet stängs. Försök igen.
flash-error-matches-opening = Biblioteket läses fortfarande in, så inget ändrades. Försök igen när det är inläst.
flash-matches-forgotten = Matchen togs bort från listan.
flash-error-matches-forget-not-saved = Matchen kunde inte tas bort för gott och kan komma tillbaka när startprogrammet startas igen. Försök igen.
flash-error-matches-not-a-demo = Några av filerna är inga demon (.dem, .dem.zst, .dem.gz, .dem.bz2) och hoppades över.
flash-error-matches-library-full = Biblioteket har { $count } matcher, det mesta det rymmer, och demona hoppades över. Ta bort matcher från listan för att göra plats.
flash-matches-already-held = { $count ->
    [one] Den demon finns redan i biblioteket.
   *[other] { $count } av demona finns redan i biblioteket.
}

## Map overlays

overlays-title = Kartöverlägg
overlays-lead = Var du dog, var du tog dina kills och var dina granater landade, i alla dina matcher på en karta.
overlays-side = Sida
overlays-side-both = Båda
overlays-layers = Lager
overlays-deaths = Dödsfall
overlays-kills = Kills
overlays-canvas = Karta med markeringarna från dina matcher
overlays-loading = Laddar…
overlays-load-failed = Överlägget kunde inte laddas. Uppdatera sidan.
overlays-none = Inget att visa på den här kartan än.
overlays-no-radar = Det finns ingen radarbild för den här kartan. Markeringarna ritas på en enfärgad bakgrund.
overlays-hint = Klicka på en markering för att öppna reprisen vid det ögonblicket.
overlays-empty-title = Inga matcher att visa än
overlays-empty = Överläggen skapas från de demon du har läst in. Öppna några demofiler först.
overlays-skipped = { $count ->
    [one] { $count } match som du inte spelar i har hoppats över.
   *[other] { $count } matcher som du inte spelar i har hoppats över.
}
overlays-left-out = { $count ->
    [one] De 200 senaste matcherna visas; { $count } äldre match har utelämnats.
   *[other] De 200 senaste matcherna visas; { $count } äldre matcher har utelämnats.
}
# $n is the round number.
overlays-mark-deaths = Du dog här · runda { $n }
# $n is the round number.
overlays-mark-kills = Din kill · runda { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · runda { $n }
overlays-kills-title = Var spelarna du dödade stod
overlays-kind-smoke = Rökgranater
overlays-kind-flash = Flashbangs
overlays-kind-he = HE-granater
overlays-kind-fire = Molotovs
overlays-kind-decoy = Decoys

## Downloading Valve demos

matches-download = Ladda ner demot
matches-download-again = Ladda ner igen
matches-download-resume = Återuppta nedladdningen
matches-download-cancel = Avbryt nedladdningen
matches-state-resolving = Letar efter demot…
matches-state-waiting-host = Väntar på svar från Valves reprisserver…
matches-state-downloading = Laddar ner { $percent }{ "\u00A0" }%
matches-state-downloading-size = Laddar ner { $size }
matches-state-checking = Kontrollerar demot…
matches-state-download-stopped = Nedladdningen stoppades
matches-state-download-damaged = Nedladdningen är skadad
matches-state-source-gone = Demot finns inte längre
matches-said-downloaded = Demot har laddats ner: { $map }, { $when }
matches-said-download-failed = Demot kunde inte laddas ner: { $map }, { $when }. { $reason }
matches-note-download-kept = { $received } av { $total } sparat. Återuppta för att slutföra nedladdningen.
matches-note-resolving-long = Det tar längre tid än vanligt att hitta demot. Försök igen.
matches-note-valve-keeps = Valve sparar demon bara en tid. Ladda ner det medan det finns kvar.
matches-note-valve-keeps-until = Valve sparar det här demot till { $date }. Ladda ner det innan dess.
matches-note-source-gone-valve = Valve sparar inte längre det här demot. Om du har filen kan du öppna den själv.
matches-note-download-quota = Du har nått din gräns för nedladdning av demon för tillfället. Försök igen senare.
matches-note-download-busy = Nedladdningstjänsten är upptagen. Försök igen om några minuter.
matches-note-download-unavailable = Det här demot kan inte laddas ner just nu.
matches-note-download-stopped-connection = Anslutningen till demots server misslyckades. Kontrollera din internetanslutning och försök igen.
matches-note-download-stopped-too-large = Demot är större än vad startprogrammet laddar ner.
matches-note-download-stopped-disk = Demot kunde inte sparas på den här datorn. Kontrollera det lediga utrymmet i demomappen.
