## Match list

matches-lead = Tvoje zápasy s demami, načítané v tomto počítači a pripravené na prehrávanie.
matches-open = Otvoriť demá
matches-scan = Skontrolovať priečinky
matches-drop-hint = Súbory s demami môžeš aj pretiahnuť do okna spúšťača.
matches-progress-reading = Načítava sa { $name } ({ $number } z { $total })…
matches-progress-copying = Kopíruje sa { $name } ({ $number } z { $total })…
matches-progress-queued = { $count ->
    [one] { $count } demo čaká na načítanie
    [few] { $count } demá čakajú na načítanie
    [many] { $count } dema čaká na načítanie
   *[other] { $count } dem čaká na načítanie
}
matches-progress-picking = Vyber demá v okne, ktoré sa otvorilo…
matches-progress-opening-file = Načítava sa knižnica…
matches-progress-opening = Načítava sa knižnica… { $read } z { $total }
matches-opening-not-yet = Dostupné, keď bude knižnica načítaná.
matches-filter-source = Zdroj
matches-filter-map = Mapa
matches-source-all = Všetky
matches-source-other = Iné
matches-map-all = Všetky mapy
matches-list-title = Zoznam zápasov
matches-count = { $count ->
    [one] { $count } zápas
    [few] { $count } zápasy
    [many] { $count } zápasu
   *[other] { $count } zápasov
}
matches-count-ready = { $count ->
    [one] { $count } pripravený na prehrávanie
    [few] { $count } pripravené na prehrávanie
    [many] { $count } pripraveného na prehrávanie
   *[other] { $count } pripravených na prehrávanie
}
matches-checked-now = skontrolované práve teraz
matches-checked-minutes = { $count ->
    [one] skontrolované pred { $count } minútou
    [few] skontrolované pred { $count } minútami
    [many] skontrolované pred { $count } minúty
   *[other] skontrolované pred { $count } minútami
}
matches-checked-hours = { $count ->
    [one] skontrolované pred { $count } hodinou
    [few] skontrolované pred { $count } hodinami
    [many] skontrolované pred { $count } hodiny
   *[other] skontrolované pred { $count } hodinami
}
matches-col-result = Výsledok
matches-col-state = Stav
matches-empty-filtered = Týmto filtrom nezodpovedajú žiadne zápasy.
# An unknown map, or a result that is not known.
matches-unknown = Neznáme
matches-result-won = Výhra
matches-result-lost = Prehra
matches-result-draw = Remíza
# Title of the score of a match the player was not in.
matches-result-teams = Skóre podľa tímov
matches-replay = Pozrieť záznam

## States of a match in the list

matches-state-queued = Čaká
matches-state-reading = Načítava sa
matches-state-copying = Kopíruje sa
matches-state-ready = Pripravené
matches-state-not-yours = Cudzí zápas
matches-state-gone = Demo chýba
matches-state-failed = Nedá sa načítať
matches-note-queued = Demo sa čoskoro načíta.
matches-note-reading = Demo sa načítava. Chvíľu to potrvá.
matches-note-damaged = Kópia tohto zápasu uložená launcherom bola poškodená; zápas sa znova načítava z jeho dema.
matches-note-not-yours = Medzi hráčmi tohto zápasu nie si, preto je skóre zobrazené podľa tímov.
matches-note-not-yours-reported = Služba ťa v tomto zápase vedie, jeho demo však nie: mapa a skóre tu sú podľa dema.
matches-note-other-match = Služba pri tomto zápase uvádza inú mapu alebo iné skóre: mapa a skóre tu sú podľa dema.
matches-note-gone = Súbor s demom bol presunutý alebo vymazaný. Ak si chceš zápas pozrieť, otvor demo znova.
matches-rounds = { $count ->
    [one] { $count } kolo
    [few] { $count } kolá
    [many] { $count } kola
   *[other] { $count } kôl
}
matches-kda-kills = { $count ->
    [one] { $count } zabitie
    [few] { $count } zabitia
    [many] { $count } zabitia
   *[other] { $count } zabití
}
matches-kda-deaths = { $count ->
    [one] { $count } smrť
    [few] { $count } smrti
    [many] { $count } smrti
   *[other] { $count } smrtí
}
matches-kda-assists = { $count ->
    [one] { $count } asistencia
    [few] { $count } asistencie
    [many] { $count } asistencie
   *[other] { $count } asistencií
}
matches-demo-kept = kópia dema uložená ({ $size })
matches-demo-in-place = demo načítané z vlastného priečinka
matches-failed-unreadable = Vytvorené novšou verziou hry alebo poškodené. Aktualizuj spúšťač: demo zostane uložené a po aktualizácii sa načíta znova.
matches-failed-unknown-build = Hra bola aktualizovaná a spúšťač ešte nepozná túto verziu dem. Aktualizuj spúšťač: demo zostane uložené a po aktualizácii sa načíta znova.
matches-failed-truncated = Súbor s demom je neúplný: sťahovanie alebo kopírovanie ešte prebieha, prípadne sa zastavilo v polovici. Spúšťač ho načíta znova, keď sa súbor zmení.
matches-failed-not-a-demo = Tento súbor nie je demo.
matches-failed-csgo = Demo z CS:GO. Prehrať sa dajú iba demá z CS2.
matches-failed-no-rounds = Demo neobsahuje žiadne odohrané kolo: len rozcvičku alebo režim bez kôl, napríklad deathmatch.
matches-failed-no-players = V tomto deme nikto nehrá: žiadny hráč nebol nažive na žiadnej strane.
matches-failed-io = Súbor s demom sa nepodarilo prečítať. Otvor ho znova.
matches-failed-damaged = Uložená kópia tohto zápasu je poškodená a jeho demo tu už nie je. Pridaj demo znova a načítaj ho nanovo.
matches-failed-not-written = Zápas bol načítaný, ale nepodarilo sa ho uložiť: disk môže byť plný. Uvoľni miesto a potom demo otvor znova.
matches-failed-no-memory = Zápas sa nepodarilo načítať: počítaču došla pamäť. Načíta sa znova pri ďalšej kontrole priečinkov.
matches-forget = Odstrániť zo zoznamu
matches-forget-note = Zápas, jeho poznámky a kópia jeho dema v spúšťači sa odstránia. Tvoj vlastný súbor s demom zostane tam, kde je.
matches-forget-confirm = Odstrániť
matches-state-no-demo = Zatiaľ bez dema
matches-note-no-demo-faceit = Stiahni demo z miestnosti zápasu. Spúšťač si ho sám vyzdvihne z priečinka so stiahnutými súbormi.
matches-note-no-demo-faceit-drop = Stiahni demo z miestnosti zápasu a potom ho sem pretiahni alebo ho otvor.
matches-note-no-demo-valve = Stiahni demo v CS2 a spúšťač ho odtiaľ načíta.
matches-found-on = Nájdené { $date }
matches-room = Miestnosť zápasu

## Getting a Valve demo in the game

matches-get = Získať demo
matches-get-region = Ako získať demo
matches-get-game = V hre
matches-get-step-watch = Sledovať
matches-get-step-yours = Tvoje zápasy
matches-get-step-download = Stiahnuť
matches-get-game-note = CS2 uloží demo do vlastného priečinka, kde ho spúšťač nájde.
matches-get-console = Alebo v konzole
matches-get-console-note = Vlož tento príkaz do konzoly CS2 a demo sa stiahne.
matches-copy = Kopírovať
matches-copied = Skopírované
matches-copy-failed = Kopírovanie zlyhalo. Označ text a skopíruj ho ručne.
matches-reported-unknown = Tvoje zápasy sa teraz nepodarilo načítať z tolvo. Zobrazujú sa iba demá v tomto počítači.
matches-reported-newest = Zobrazujú sa iba tvoje najnovšie zápasy.

## Sizes and storage

matches-size-mb = { $count } MB
matches-size-gb = { $whole },{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Úložisko
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Kópie dem zaberajú
matches-storage-of = z
matches-storage-unlimited = bez obmedzenia
matches-storage-change = Zmeniť
matches-settings-budget = Miesto pre demá (GB)
matches-settings-budget-note = Keď kópie zaberú viac, najstaršie sa odstránia ako prvé. Načítané zápasy zostanú a dajú sa stále prehrať. 0 znamená bez obmedzenia.
matches-settings-downloads = Automaticky preberať demá z FACEIT z priečinka so stiahnutými súbormi
matches-settings-save = Uložiť

## Empty library

matches-empty-eyebrow = // tvoje zápasy
matches-empty-title = Pridaj svoj prvý zápas
matches-way-valve-title = História zápasov Valve
matches-way-valve = Pripoj svoju históriu zápasov Valve a tvoje zápasy z matchmakingu sa tu zobrazia samy.
matches-way-valve-where = Prejsť na prepojené účty
matches-way-faceit-title = FACEIT
matches-way-faceit = Pripoj FACEIT, stiahni demá z miestnosti zápasu a spúšťač ich za teba načíta.
matches-way-faceit-manage = Spravovať prepojenia
matches-way-file-title = Súbor s demom
matches-way-file = Otvor súbor s demom zo svojho počítača.
matches-drop-title = Sem pretiahni súbory s demami
matches-drop-also = Už sú v priečinku?
matches-dialog-title = Otvoriť demá
matches-dialog-filter = Demá z CS2

## Flash messages of the match list

flash-matches-scanned = Priečinky sú skontrolované. Nové demá sa načítavajú.
flash-matches-scanned-none = Priečinky sú skontrolované. Žiadne nové demá.
flash-matches-scanned-read-again = Priečinky sú skontrolované. Zápasy, ktoré sa predtým nepodarilo uložiť ani načítať, sa načítavajú znova.
flash-error-matches-folder-not-answering = Priečinky sú skontrolované, ale tento priečinok neodpovedá a bol vynechaný: { $folder }. Ostatné priečinky boli skontrolované.
flash-error-matches-cs2-gone = Priečinok CS2 zmizol, takže v ňom nebolo možné skontrolovať žiadne demá. Vyberte priečinok CS2 znova v nastavení.
flash-matches-scanned-settling = { $count ->
    [one] Priečinky sú skontrolované. Jedno demo sa ešte zapisuje a načíta sa, keď sa zápis dokončí.
    [few] Priečinky sú skontrolované. { $count } demá sa ešte zapisujú a načítajú sa, keď sa zápis dokončí.
    [many] Priečinky sú skontrolované. { $count } dema sa ešte zapisuje a načítajú sa, keď sa zápis dokončí.
   *[other] Priečinky sú skontrolované. { $count } dem sa ešte zapisuje a načítajú sa, keď sa zápis dokončí.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Priečinky sú skontrolované. Nové demá sa načítavajú; ďalšie jedno sa ešte zapisuje a načíta sa, keď sa zápis dokončí.
    [few] Priečinky sú skontrolované. Nové demá sa načítavajú; ďalšie { $count } sa ešte zapisujú a načítajú sa, keď sa zápis dokončí.
    [many] Priečinky sú skontrolované. Nové demá sa načítavajú; ďalších { $count } sa ešte zapisuje a načítajú sa, keď sa zápis dokončí.
   *[other] Priečinky sú skontrolované. Nové demá sa načítavajú; ďalších { $count } sa ešte zapisuje a načítajú sa, keď sa zápis dokončí.
}
flash-matches-settings-saved = Nastavenia boli uložené.
flash-error-matches-settings = Miesto pre demá musí byť celé číslo v gigabajtoch; 0 znamená bez obmedzenia.
flash-error-matches-settings-not-saved = Nastavenia sa nepodarilo uložiť a platia len do zatvorenia spúšťača. Skús to znova.
flash-error-matches-opening = Knižnica sa ešte načítava, takže sa nič nezmenilo. Skús to znova, keď bude načítaná.
flash-matches-forgotten = Zápas bol odstránený zo zoznamu.
flash-error-matches-forget-not-saved = Zápas sa nepodarilo odstrániť natrvalo a po ďalšom spustení spúšťača sa môže vrátiť. Skús to znova.
flash-error-matches-not-a-demo = Niektoré súbory nie sú demá (.dem, .dem.zst, .dem.gz, .dem.bz2), a preto boli vynechané.
flash-error-matches-library-full = Knižnica obsahuje { $count } zápasov, viac ich pojať nemôže, a preto boli demá vynechané. Uvoľnite miesto odstránením zápasov zo zoznamu.
flash-matches-already-held = { $count ->
    [one] Toto demo už v knižnici je.
    [few] { $count } z vybraných dem už v knižnici sú.
    [many] { $count } z vybraných dem už v knižnici je.
   *[other] { $count } z vybraných dem už v knižnici je.
}

## Map overlays

overlays-title = Mapové prehľady
overlays-lead = Tvoje smrti, zabitia a dopady tvojich granátov zo všetkých tvojich zápasov na danej mape.
overlays-side = Strana
overlays-side-both = Obe
overlays-layers = Vrstvy
overlays-deaths = Smrti
overlays-kills = Zabitia
overlays-canvas = Mapa so značkami z tvojich zápasov
overlays-loading = Načítava sa…
overlays-load-failed = Mapový prehľad sa nepodarilo načítať. Obnov stránku.
overlays-none = Na tejto mape zatiaľ nie je čo zobraziť.
overlays-no-radar = Pre túto mapu neexistuje obrázok radaru. Značky sú nakreslené na jednoduchom pozadí.
overlays-hint = Kliknutím na značku otvoríš záznam v danom okamihu.
overlays-empty-title = Zatiaľ žiadne zápasy na zobrazenie
overlays-empty = Mapové prehľady vznikajú z načítaných dem. Najprv otvor nejaké demá.
overlays-skipped = { $count ->
    [one] Vynechal sa { $count } zápas, v ktorom nehráš.
    [few] Vynechali sa { $count } zápasy, v ktorých nehráš.
    [many] Vynechalo sa { $count } zápasu, v ktorých nehráš.
   *[other] Vynechalo sa { $count } zápasov, v ktorých nehráš.
}
overlays-left-out = { $count ->
    [one] Zobrazuje sa najnovších 200 zápasov; { $count } starší zápas sa vynecháva.
    [few] Zobrazuje sa najnovších 200 zápasov; { $count } staršie zápasy sa vynechávajú.
    [many] Zobrazuje sa najnovších 200 zápasov; { $count } staršieho zápasu sa vynecháva.
   *[other] Zobrazuje sa najnovších 200 zápasov; { $count } starších zápasov sa vynecháva.
}
# $n is the round number.
overlays-mark-deaths = Tvoja smrť · kolo { $n }
# $n is the round number.
overlays-mark-kills = Tvoje zabitie · kolo { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · kolo { $n }
overlays-kills-title = Kde stáli tvoje obete
overlays-kind-smoke = Dymové granáty
overlays-kind-flash = Oslepujúce granáty
overlays-kind-he = HE granáty
overlays-kind-fire = Molotovy
overlays-kind-decoy = Klamné granáty

## Downloading Valve demos

matches-download = Stiahnuť demo
matches-download-again = Stiahnuť znova
matches-download-resume = Pokračovať v sťahovaní
matches-download-cancel = Zrušiť sťahovanie
matches-state-resolving = Hľadá sa demo…
matches-state-waiting-host = Čakám na odpoveď servera záznamov od Valve…
matches-state-downloading = Sťahuje sa { $percent }{ "\u00A0" }%
matches-state-downloading-size = Sťahuje sa { $size }
matches-state-checking = Kontroluje sa demo…
matches-state-download-stopped = Sťahovanie zastavené
matches-state-download-damaged = Stiahnutý súbor je poškodený
matches-state-source-gone = Demo už nie je k dispozícii
matches-said-downloaded = Demo stiahnuté: { $map }, { $when }
matches-said-download-failed = Demo sa nepodarilo stiahnuť: { $map }, { $when }. { $reason }
matches-note-download-kept = Uložené: { $received } z { $total }. Pokračuj v sťahovaní a dokonči ho.
matches-note-resolving-long = Hľadanie dema trvá dlhšie ako zvyčajne. Skús to znova.
matches-note-valve-keeps = Valve uchováva demá iba určitý čas. Stiahni si ho, kým je k dispozícii.
matches-note-valve-keeps-until = Valve uchováva toto demo do { $date }. Dovtedy si ho stiahni.
matches-note-source-gone-valve = Valve už toto demo neuchováva. Ak máš súbor, otvor ho ručne.
matches-note-download-quota = Tvoj limit na sťahovanie dem je zatiaľ vyčerpaný. Skús to znova neskôr.
matches-note-download-busy = Služba sťahovania je preťažená. Skús to znova o pár minút.
matches-note-download-unavailable = Toto demo sa teraz nedá stiahnuť.
matches-note-download-stopped-connection = Spojenie so serverom dema zlyhalo. Skontroluj pripojenie na internet a skús to znova.
matches-note-download-stopped-too-large = Demo je väčšie, než spúšťač sťahuje.
matches-note-download-stopped-disk = Demo sa nepodarilo uložiť do tohto počítača. Skontroluj voľné miesto v priečinku s demami.
