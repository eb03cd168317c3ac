## Match list

matches-lead = Tvoje zápasy a jejich dema, načtená na tomto počítači a připravená k přehrání.
matches-open = Otevřít dema
matches-scan = Zkontrolovat složky
matches-drop-hint = Soubory dem můžeš také přetáhnout do okna launcheru.
matches-progress-reading = Načítání { $name } ({ $number } z { $total })…
matches-progress-copying = Kopírování { $name } ({ $number } z { $total })…
matches-progress-queued = { $count ->
    [one] { $count } demo čeká na načtení
    [few] { $count } dema čekají na načtení
    [many] { $count } dema čeká na načtení
   *[other] { $count } dem čeká na načtení
}
matches-progress-picking = Vyber dema v okně, které se otevřelo…
matches-progress-opening-file = Načítání knihovny…
matches-progress-opening = Načítání knihovny… { $read } z { $total }
matches-opening-not-yet = Dostupné, až bude knihovna načtená.
matches-filter-source = Zdroj
matches-filter-map = Mapa
matches-source-all = Vše
matches-source-other = Ostatní
matches-map-all = Všechny mapy
matches-list-title = Seznam zápasů
matches-count = { $count ->
    [one] { $count } zápas
    [few] { $count } zápasy
    [many] { $count } zápasu
   *[other] { $count } zápasů
}
matches-count-ready = { $count ->
    [one] { $count } připravený k přehrání
    [few] { $count } připravené k přehrání
    [many] { $count } připraveného k přehrání
   *[other] { $count } připravených k přehrání
}
matches-checked-now = zkontrolováno právě teď
matches-checked-minutes = { $count ->
    [one] zkontrolováno před { $count } minutou
    [few] zkontrolováno před { $count } minutami
    [many] zkontrolováno před { $count } minuty
   *[other] zkontrolováno před { $count } minutami
}
matches-checked-hours = { $count ->
    [one] zkontrolováno před { $count } hodinou
    [few] zkontrolováno před { $count } hodinami
    [many] zkontrolováno před { $count } hodiny
   *[other] zkontrolováno před { $count } hodinami
}
matches-col-result = Výsledek
matches-col-state = Stav
matches-empty-filtered = Těmto filtrům neodpovídá žádný zápas.
# An unknown map, or a result that is not known.
matches-unknown = Neznámé
matches-result-won = Výhra
matches-result-lost = Prohra
matches-result-draw = Remíza
# Title of the score of a match the player was not in.
matches-result-teams = Skóre podle týmů
matches-replay = Přehrát

## States of a match in the list

matches-state-queued = Čeká
matches-state-reading = Načítání
matches-state-copying = Kopírování
matches-state-ready = Připraveno
matches-state-not-yours = Není tvůj zápas
matches-state-gone = Demo chybí
matches-state-failed = Nelze načíst
matches-note-queued = Demo bude brzy načteno.
matches-note-reading = Demo se načítá. Chvíli to potrvá.
matches-note-damaged = Kopie tohoto zápasu uložená launcherem byla poškozená; zápas se znovu načítá z jeho dema.
matches-note-not-yours = V tomto zápase nejsi mezi hráči, proto se skóre zobrazuje podle týmů.
matches-note-not-yours-reported = Služba tě v tomto zápase vede, jeho demo ale ne: mapa a skóre zde jsou podle dema.
matches-note-other-match = Služba u tohoto zápasu uvádí jinou mapu nebo jiné skóre: mapa a skóre zde jsou podle dema.
matches-note-gone = Soubor dema byl přesunut nebo smazán. Chceš-li zápas přehrát, otevři ho znovu.
matches-rounds = { $count ->
    [one] { $count } kolo
    [few] { $count } kola
    [many] { $count } kola
   *[other] { $count } kol
}
matches-kda-kills = { $count ->
    [one] { $count } zabití
    [few] { $count } zabití
    [many] { $count } zabití
   *[other] { $count } zabití
}
matches-kda-deaths = { $count ->
    [one] { $count } smrt
    [few] { $count } smrti
    [many] { $count } smrti
   *[other] { $count } smrtí
}
matches-kda-assists = { $count ->
    [one] { $count } asistence
    [few] { $count } asistence
    [many] { $count } asistence
   *[other] { $count } asistencí
}
matches-demo-kept = kopie dema uložena ({ $size })
matches-demo-in-place = demo načteno z jeho vlastní složky
matches-failed-unreadable = Vytvořeno novější verzí hry, nebo poškozeno. Aktualizuj launcher: demo zůstane uložené a po aktualizaci se načte znovu.
matches-failed-unknown-build = Hra byla aktualizována a launcher tuto verzi dem ještě nezná. Aktualizuj launcher: demo zůstane uložené a po aktualizaci se načte znovu.
matches-failed-truncated = Soubor dema je useknutý: stahování nebo kopírování ještě probíhá, nebo se v půlce zastavilo. Launcher ho načte znovu, jakmile se soubor změní.
matches-failed-not-a-demo = Tento soubor není demo.
matches-failed-csgo = Demo z CS:GO. Přehrát lze jen dema z CS2.
matches-failed-no-rounds = Demo neobsahuje žádné odehrané kolo: jen rozcvičku, nebo režim bez kol, například deathmatch.
matches-failed-no-players = V tomto demu nikdo nehraje: žádný hráč nebyl naživu na žádné straně.
matches-failed-io = Soubor dema se nepodařilo přečíst. Otevři ho znovu.
matches-failed-damaged = Uložená kopie tohoto zápasu je poškozená a jeho demo už tu není. Přidej demo znovu a načti ho znovu.
matches-failed-not-written = Zápas byl načten, ale nešel uložit: disk je možná plný. Uvolni místo a pak demo otevři znovu.
matches-failed-no-memory = Zápas se nepodařilo načíst: počítači došla paměť. Načte se znovu při další kontrole složek.
matches-forget = Odebrat ze seznamu
matches-forget-note = Zápas, jeho poznámky a kopie dema v launcheru budou odstraněny. Tvůj vlastní soubor dema zůstane tam, kde je.
matches-forget-confirm = Odebrat
matches-state-no-demo = Zatím bez dema
matches-note-no-demo-faceit = Stáhni demo z místnosti zápasu. Launcher si ho sám vyzvedne ze složky Stažené soubory.
matches-note-no-demo-faceit-drop = Stáhni demo z místnosti zápasu a pak ho sem přetáhni nebo otevři.
matches-note-no-demo-valve = Stáhni demo v CS2 a launcher si ho odtamtud načte.
matches-found-on = Nalezeno { $date }
matches-room = Místnost zápasu

## Getting a Valve demo in the game

matches-get = Získat demo
matches-get-region = Jak získat demo
matches-get-game = Ve hře
matches-get-step-watch = Sledovat
matches-get-step-yours = Tvoje zápasy
matches-get-step-download = Stáhnout
matches-get-game-note = CS2 uloží demo do své vlastní složky, kde ho launcher najde.
matches-get-console = Nebo v konzoli
matches-get-console-note = Vlož tento příkaz do konzole CS2 a demo se stáhne.
matches-copy = Kopírovat
matches-copied = Zkopírováno
matches-copy-failed = Kopírování se nezdařilo. Označ text a zkopíruj ho ručně.
matches-reported-unknown = Tvoje zápasy se teď nepodařilo načíst z tolvo. Zobrazují se jen dema na tomto počítači.
matches-reported-newest = Zobrazují se jen tvoje nejnovější zápasy.

## Sizes and storage

matches-size-mb = { $count } MB
matches-size-gb = { $whole },{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Úložiště
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Kopie dem zabírají
matches-storage-of = z
matches-storage-unlimited = bez limitu
matches-storage-change = Změnit
matches-settings-budget = Místo pro dema (GB)
matches-settings-budget-note = Když kopie zaberou víc, nejstarší se smažou jako první. Načtené zápasy zůstanou a půjde je dál přehrát. 0 znamená bez limitu.
matches-settings-downloads = Automaticky vyzvedávat dema z FACEITu ze složky Stažené soubory
matches-settings-save = Uložit

## Empty library

matches-empty-eyebrow = // tvoje zápasy
matches-empty-title = Přidej svůj první zápas
matches-way-valve-title = Historie zápasů Valve
matches-way-valve = Propoj svou historii zápasů Valve a tvoje zápasy z matchmakingu se tu objeví samy.
matches-way-valve-where = Přejít na propojené účty
matches-way-faceit-title = FACEIT
matches-way-faceit = Propoj FACEIT, stahuj dema z místnosti zápasu a launcher je za tebe načte.
matches-way-faceit-manage = Spravovat propojení
matches-way-file-title = Soubor dema
matches-way-file = Otevři soubor dema ze svého počítače.
matches-drop-title = Přetáhni soubory dem sem
matches-drop-also = Už jsou ve složce?
matches-dialog-title = Otevřít dema
matches-dialog-filter = Dema CS2

## Flash messages of the match list

flash-matches-scanned = Složky zkontrolovány. Nová dema se načítají.
flash-matches-scanned-none = Složky zkontrolovány. Žádná nová dema.
flash-matches-scanned-read-again = Složky zkontrolovány. Zápasy, které se dříve nepodařilo uložit ani načíst, se načítají znovu.
flash-error-matches-folder-not-answering = Složky zkontrolovány, ale tato složka neodpovídá a byla vynechána: { $folder }. Ostatní složky byly zkontrolovány.
flash-error-matches-cs2-gone = Složka CS2 zmizela, takže v ní nešlo zkontrolovat žádná dema. Vyberte složku CS2 znovu v nastavení.
flash-matches-scanned-settling = { $count ->
    [one] Složky zkontrolovány. Jedno demo se ještě zapisuje a načte se, až se zápis dokončí.
    [few] Složky zkontrolovány. { $count } dema se ještě zapisují a načtou se, až se zápis dokončí.
    [many] Složky zkontrolovány. { $count } dema se ještě zapisuje a načtou se, až se zápis dokončí.
   *[other] Složky zkontrolovány. { $count } dem se ještě zapisuje a načtou se, až se zápis dokončí.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Složky zkontrolovány. Nová dema se načítají; další jedno se ještě zapisuje a načte se, až se zápis dokončí.
    [few] Složky zkontrolovány. Nová dema se načítají; další { $count } se ještě zapisují a načtou se, až se zápis dokončí.
    [many] Složky zkontrolovány. Nová dema se načítají; dalších { $count } se ještě zapisuje a načtou se, až se zápis dokončí.
   *[other] Složky zkontrolovány. Nová dema se načítají; dalších { $count } se ještě zapisuje a načtou se, až se zápis dokončí.
}
flash-matches-settings-saved = Nastavení uloženo.
flash-error-matches-settings = Místo pro dema se zadává v celých gigabajtech, 0 znamená bez limitu.
flash-error-matches-settings-not-saved = Nastavení se nepodařilo uložit a platí jen do zavření launcheru. Zkus to znovu.
flash-error-matches-opening = Knihovna se ještě načítá, takže se nic nezměnilo. Zkus to znovu, až bude načtená.
flash-matches-forgotten = Zápas byl odebrán ze seznamu.
flash-error-matches-forget-not-saved = Zápas se nepodařilo odebrat natrvalo a po dalším spuštění launcheru se může vrátit. Zkus to znovu.
flash-error-matches-not-a-demo = Některé soubory nejsou dema (.dem, .dem.zst, .dem.gz, .dem.bz2) a byly vynechány.
flash-error-matches-library-full = Knihovna obsahuje { $count } zápasů, víc jich pojmout nemůže, a dema byla vynechána. Uvolněte místo odebráním zápasů ze seznamu.
flash-matches-already-held = { $count ->
    [one] Toto demo už v knihovně je.
    [few] { $count } z vybraných dem už v knihovně jsou.
    [many] { $count } z vybraných dem už v knihovně je.
   *[other] { $count } z vybraných dem už v knihovně je.
}

## Map overlays

overlays-title = Mapové vrstvy
overlays-lead = Místa tvých smrtí, zabití a dopadů granátů ze všech tvých zápasů na jedné mapě.
overlays-side = Strana
overlays-side-both = Obě
overlays-layers = Vrstvy
overlays-deaths = Smrti
overlays-kills = Zabití
overlays-canvas = Mapa se značkami z tvých zápasů
overlays-loading = Načítání…
overlays-load-failed = Vrstvu se nepodařilo načíst. Obnov stránku.
overlays-none = Na této mapě zatím není co zobrazit.
overlays-no-radar = Pro tuto mapu není k dispozici obrázek radaru. Značky se kreslí na prázdné pozadí.
overlays-hint = Klikni na značku a záznam se otevře v tomto okamžiku.
overlays-empty-title = Zatím žádné zápasy k zobrazení
overlays-empty = Vrstvy vznikají z načtených dem. Nejdřív otevři nějaká dema.
overlays-skipped = { $count ->
    [one] Vynechán { $count } zápas, ve kterém nehraješ.
    [few] Vynechány { $count } zápasy, ve kterých nehraješ.
    [many] Vynecháno { $count } zápasu, ve kterých nehraješ.
   *[other] Vynecháno { $count } zápasů, ve kterých nehraješ.
}
overlays-left-out = { $count ->
    [one] Zobrazuje se nejnovějších 200 zápasů; { $count } starší zápas je vynechán.
    [few] Zobrazuje se nejnovějších 200 zápasů; { $count } starší zápasy jsou vynechány.
    [many] Zobrazuje se nejnovějších 200 zápasů; { $count } staršího zápasu je vynecháno.
   *[other] Zobrazuje se nejnovějších 200 zápasů; { $count } starších zápasů je vynecháno.
}
# $n is the round number.
overlays-mark-deaths = Tvoje smrt · kolo { $n }
# $n is the round number.
overlays-mark-kills = Tvoje zabití · kolo { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · kolo { $n }
overlays-kills-title = Kde stáli tebou zabití hráči
overlays-kind-smoke = Kouřové granáty
overlays-kind-flash = Oslepující granáty
overlays-kind-he = Výbušné granáty
overlays-kind-fire = Molotovy
overlays-kind-decoy = Návnady

## Downloading Valve demos

matches-download = Stáhnout demo
matches-download-again = Stáhnout znovu
matches-download-resume = Pokračovat ve stahování
matches-download-cancel = Zrušit stahování
matches-state-resolving = Hledání dema…
matches-state-waiting-host = Čekám na odpověď serveru záznamů od Valve…
matches-state-downloading = Stahování { $percent }{ "\u00A0" }%
matches-state-downloading-size = Stahování { $size }
matches-state-checking = Kontrola dema…
matches-state-download-stopped = Stahování zastaveno
matches-state-download-damaged = Stahování poškozeno
matches-state-source-gone = Demo už není k dispozici
matches-said-downloaded = Demo staženo: { $map }, { $when }
matches-said-download-failed = Demo se nepodařilo stáhnout: { $map }, { $when }. { $reason }
matches-note-download-kept = Uloženo { $received } z { $total }. Pokračováním stahování dokončíš.
matches-note-resolving-long = Hledání dema trvá déle než obvykle. Zkus to znovu.
matches-note-valve-keeps = Valve uchovává dema jen po omezenou dobu. Stáhni si ho, dokud je k dispozici.
matches-note-valve-keeps-until = Valve uchovává toto demo do { $date }. Stáhni si ho do té doby.
matches-note-source-gone-valve = Valve už toto demo neuchovává. Pokud máš soubor, otevři ho ručně.
matches-note-download-quota = Tvůj limit stahování dem je prozatím vyčerpaný. Zkus to později.
matches-note-download-busy = Služba pro stahování je vytížená. Zkus to za pár minut.
matches-note-download-unavailable = Toto demo teď nelze stáhnout.
matches-note-download-stopped-connection = Spojení se serverem dema selhalo. Zkontroluj připojení k internetu a zkus to znovu.
matches-note-download-stopped-too-large = Demo je větší, než launcher stahuje.
matches-note-download-stopped-disk = Demo se nepodařilo uložit do tohoto počítače. Zkontroluj volné místo ve složce s demy.
