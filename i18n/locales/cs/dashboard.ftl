## Flash messages of the dashboard pages

flash-creator-connected = Účet propojen.
flash-creator-disconnected = Účet odpojen.
flash-creator-applied = Přihláška odeslána. O našem rozhodnutí ti dáme vědět.
flash-tickets-sent = Tvůj tiket byl odeslán. Ozveme se ti co nejdřív.
flash-tickets-sent-without-files = Tvůj tiket byl odeslán, ale bez příloh: nahrávání souborů je teď vypnuté.
flash-tickets-answered = Odpověď odeslána.
flash-lesson-completed = Lekce označena jako dokončená.
flash-lesson-progress-saved = Postup v lekci byl uložen.
flash-error-lesson-progress = Postup se nepodařilo uložit. Zkus to prosím znovu.
flash-error-creator-cancelled = Propojení účtu bylo zrušeno.
flash-error-creator-state = Relace propojení vypršela nebo pochází z jiného prohlížeče. Zkus to prosím znovu.
flash-error-creator-taken = Tento účet už je propojený s jiným hráčem tolvo.
flash-error-creator-scope = Nebyl udělen přístup potřebný ke čtení statistik tvého kanálu. Zkus to prosím znovu a povol všechna oprávnění.
flash-error-creator-platform = Platforma teď neodpovídá nebo ještě není dostupná. Zkus to prosím později.
flash-faceit-connected = Účet FACEIT propojen. Tvoje první zápasy se objeví během několika minut.
flash-faceit-disconnected = Účet FACEIT odpojen. Synchronizované zápasy byly odstraněny.
flash-error-faceit-not-found = Nenašli jsme účet FACEIT propojený s tvým účtem Steam. Na FACEITu otevři nastavení propojení, propoj tento účet Steam a zkus to znovu.
flash-error-faceit-taken = Tento účet FACEIT už je propojený s jiným účtem tolvo.
flash-error-faceit-already-linked = Už máš propojený účet FACEIT.
flash-error-faceit-upstream = FACEIT teď neodpovídá. Zkus to prosím za chvíli.
flash-error-faceit-unavailable = Propojení s FACEITem je dočasně nedostupné.
flash-valve-connected = Historie zápasů Valve propojena. Tvoje první zápasy se objeví během několika minut.
flash-valve-disconnected = Historie zápasů Valve odpojena. Oba kódy byly smazány z našich serverů.
flash-team-link-created = Nový odkaz je připravený
flash-team-link-deleted = Odkaz deaktivován
flash-team-member-removed = Člen týmu odebrán
flash-team-left = Už nejsi členem týmu
flash-team-joined = Teď jsi členem týmu
flash-team-renamed = Název týmu uložen
flash-team-role-changed = Role změněna
flash-team-handed-over = Tým předán
flash-team-set-copied = Sada zkopírována do knihovny týmu
flash-team-arena-copied = Aréna zkopírována do knihovny týmu
flash-arena-copied-out = Aréna zkopírována do tvých arén

## Dashboard

dashboard-title = Nástěnka
dashboard-overview-eyebrow = // přehled
dashboard-overview-heading = Pustíme se do tréninku?
dashboard-steam-id = Steam ID
dashboard-steam-profile = Profil Steam
# Pill next to a section that is not open yet.
dashboard-soon = již brzy
section-soon-title = Na této sekci se pracuje
section-soon-lead = Pracujeme na ní. Brzy se sem vrať – spuštění ohlásíme v tvých oznámeních.
section-soon-back = Zpět na nástěnku

## Lead paragraphs under the section headings

lead-matchmaking = Najdi soupeře na své úrovni a hraj zápasy na serverech tolvo.
lead-coach = Osobní tipy podle tvých statistik a cvičení vybraná přímo pro tebe.
lead-matches = Tvoje nedávné zápasy: otevři demo a sleduj záznam na radaru.
lead-sessions = Historie tvých tréninků a vývoj tvých výsledků.
lead-community = Sady, arény a zeduvy zveřejněné hráči.
lead-arenas = Samostatné tréninkové scénáře pro tvůj vlastní server.
lead-sets = Oficiální sady arén, které sestavil tým tolvo.
lead-zeduvas = Kouřové a oslepující granáty i molotovy z publikovaných arén, jen jedno kliknutí od tréninku.
lead-my-sets = Tvoje vlastní sady a sady, které máš uložené.
lead-leaderboards = Porovnej své výsledky s ostatními hráči.
lead-academy = Videokurzy, které tě provedou od základů až po pokročilou hru.
lead-bootcamp = Tréninkový plán den po dni, který buduje dobré návyky.
lead-guide = Vše, co potřebuješ vědět, než s tolvo začneš.
lead-support = Odpovědi na časté dotazy a pomoc s problémy.
lead-tickets = Tvoje dotazy a hlášení pro tým tolvo a jejich odpovědi.
lead-connections = Účty propojené s tvým profilem tolvo.
lead-privacy = Rozhodni, co sdílíš, a spravuj svá data.
lead-team = Pozvi svůj tým, sdílejte zeduvy a trénujte společně.

## Coach

coach-title = Trenér tolvo
coach-about = O Trenérovi
coach-sample = Ukázková data
coach-strafe = Counter-strafing
coach-spotted = Přesnost po spatření soupeře
coach-recoil = Kontrola zpětného rázu
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Tvůj průměr v této kategorii je
coach-better = lepší o
coach-worse = horší o
coach-tail = než průměr tvé hodnosti.
coach-keep = Chceš-li tento výsledek udržet nebo zlepšit, zahraj si připravenou sadu cvičení.
coach-practice = Trénovat teď
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
coach-yours = Tvůj průměr
coach-target = Průměr hodnosti
coach-chart = Graf posledních deseti tréninků: tvůj průměr a průměr tvé hodnosti
dashboard-sets-title = Oficiální sady
dashboard-sets-all = Všechny sady

## News

news-title = Novinky
news-tag-blog = Blog
news-tag-new = Novinka
news-tag-guide = Návod
news-crosshair-art = Zaměřovače profíků
news-crosshair-title = Nejlepší zaměřovače v CS2 [2026]
news-crosshair-lead = Zaměřovače mají nejrůznější tvary a velikosti, ale který je nejlepší? Posbírali jsme zaměřovače profíků, ukážeme ti, jak je importovat, a pomůžeme ti vybrat si ten svůj.
news-crosshair-action = Číst dál
news-team-art = Trénuj se svým týmem
news-team-title = Pozvi kamarády do tolvo
news-team-lead = Založ tým, sdílejte jednu knihovnu zeduv a trénujte společně své nacvičené akce.
news-team-action = Pozvat kamarády
news-changelog-art = Seznam změn
news-changelog-date = Listopad 2026
news-changelog-title = Seznam změn — listopad 2026
news-changelog-lead = Shrnutí toho, co jsme za posledních pár týdnů změnili a přidali. Všechny podrobnosti najdeš v příspěvku na blogu.
news-changelog-action = Číst
news-zeduvas-art = Náhled dráhy
news-zeduvas-title = Jak trénovat zeduvy s granáty
news-zeduvas-lead = Video krok za krokem: jak najít zeduvu v knihovně, ověřit dráhu granátu na vlastním serveru a uložit ji do své sbírky.
news-zeduvas-action = Přehrát

## Profile

profile-title = Profil
profile-email-title = E-mailová adresa
profile-email-current = Současná adresa
profile-email-none = Zatím žádná e-mailová adresa
profile-email-pending = Čeká na potvrzení
profile-email-new = Nová e-mailová adresa
profile-current-password = Současné heslo
profile-email-submit = Změnit adresu

## Creator programme

creator-title = Program pro tvůrce
creator-lead = Tvůrci s dostatečně velkým publikem dostanou vlastní doporučující kód a noví hráči, kteří se s ním zaregistrují, získají slevu.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] předplatitel
    [few] předplatitelé
    [many] předplatitele
   *[other] předplatitelů
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] sledující
    [few] sledující
    [many] sledujícího
   *[other] sledujících
}
creator-code-title = Tvůj doporučující kód
creator-code = Kód
creator-discount = −{ $percent }{ "\u00A0" }% na { $payments ->
    [one] první platbu
    [few] první { $payments } platby
    [many] prvních { $payments } platby
   *[other] prvních { $payments } plateb
}
creator-referred-discount = Sleva pro doporučené hráče
creator-link = Odkaz ke sdílení
creator-link-hint = Označ odkaz a zkopíruj ho. Účty vytvořené přes tvůj odkaz nebo kód získají slevu.
creator-referrals-total = Doporučené účty
creator-referrals-30d = Posledních 30 dní
creator-chart-label = Doporučené účty za posledních 30 dní
# A date follows.
creator-below-threshold = Tvoje kanály jsou pod limitem od
creator-below-threshold-hint = Po uplynutí ochranné lhůty ti může administrátor status tvůrce odebrat.
creator-platforms-title = Tvoje kanály
creator-more-platforms = { $count ->
    [one] a ještě { $count } platforma
    [few] a ještě { $count } platformy
    [many] a ještě { $count } platformy
   *[other] a ještě { $count } platforem
}
creator-more-days = { $count ->
    [one] a ještě { $count } den
    [few] a ještě { $count } dny
    [many] a ještě { $count } dne
   *[other] a ještě { $count } dní
}
creator-threshold = Limit
creator-meets = Splňuje limit
creator-below = Pod limitem
creator-reauth = Platforma už nepřijímá náš přístup. Propoj účet znovu, aby data zůstala aktuální.
# A date follows.
creator-refreshed = Aktualizováno
creator-reconnect = Znovu propojit
creator-disconnect = Odpojit
creator-not-connected = Nepropojeno.
# A platform name follows.
creator-connect = Propojit
creator-unavailable = Již brzy
creator-application-title = Přihláška
# The proposed code follows.
creator-pending = Tvoje přihláška čeká na rozhodnutí. Navržený kód:
creator-approved = Jsi v programu pro tvůrce. Děkujeme!
# The reason follows.
creator-rejected = Tvoje přihláška byla zamítnuta. Důvod:
# The reason follows.
creator-revoked = Tvůj status tvůrce byl odebrán. Důvod:
creator-apply-code = Navržený kód
creator-apply-code-hint = 3–20 písmen (A–Z, bez diakritiky) nebo číslic; bez mezer a symbolů jako “_” nebo “-”. Administrátor ho může změnit.
creator-apply-message = Zpráva pro administrátora (nepovinné)
creator-apply-submit = Odeslat přihlášku
creator-not-eligible = Chceš-li se přihlásit, propoj účet, který splňuje limit (placení předplatitelé na Twitchi nebo Kicku, nebo sledující na TikToku).

## Connected accounts

connections-title = Propojené účty
connections-steam-title = Steam
connections-steam-id = Steam ID
connections-steam-open = Otevřít profil
connections-steam-note = Účet, přes který se přihlašuješ. Nelze ho odpojit.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Propojíme účet FACEIT, který je propojený s tvým účtem Steam
connections-faceit-lead-after = Tvoje zápasy a statistiky se objeví na kartě statistik.
connections-faceit-connect = Propojit FACEIT
connections-faceit-soon = Již brzy
connections-faceit-unavailable = Propojení s FACEITem bude brzy k dispozici.
connections-faceit-error = Nepodařilo se ověřit tvé propojení s FACEITem. Za chvíli obnov stránku.
connections-faceit-level = Úroveň { $level } · { $elo } ELO
connections-faceit-synced = Synchronizováno
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] zápas
    [few] zápasy
    [many] zápasu
   *[other] zápasů
}
connections-faceit-last = poslední synchronizace
connections-faceit-syncing = Probíhá první synchronizace. Zápasy se objeví během několika minut.
connections-faceit-disconnect = Odpojit
connections-faceit-disconnect-note = Synchronizované zápasy budou odstraněny.
connections-faceit-steam-mismatch = Tvůj účet FACEIT už není propojený s tvým účtem Steam. Odpoj ho a propoj znovu.
connections-faceit-not-found = Tento účet už na FACEITu nemůžeme najít. Odpoj ho a propoj znovu.
connections-valve-title = Historie zápasů Valve
connections-valve-pill-none = Nepropojeno
connections-valve-pill-syncing = První kontrola
connections-valve-pill-active = Aktivní
connections-valve-pill-attention = Vyžaduje pozornost
connections-valve-lead = Propoj svou historii zápasů Valve a tvoje nové zápasy z matchmakingu se najdou samy. Budeš potřebovat ověřovací kód hry a kód pro sdílení svého posledního zápasu.
connections-valve-auth-code = Ověřovací kód hry
connections-valve-share-code = Kód pro sdílení posledního zápasu
connections-valve-help = Kde je najdu? (otevře stránku nápovědy Steamu)
connections-valve-connect = Propojit
connections-valve-unavailable = Propojení historie zápasů Valve bude brzy k dispozici.
connections-valve-error = Nepodařilo se ověřit propojení historie zápasů Valve. Za chvíli obnov stránku.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] nalezený zápas
    [few] nalezené zápasy
    [many] nalezeného zápasu
   *[other] nalezených zápasů
}
connections-valve-syncing = Probíhá první kontrola. Zápasy se objeví během několika minut.
connections-valve-checked-now = Naposledy zkontrolováno právě teď
connections-valve-checked-minutes = { $count ->
    [one] Naposledy zkontrolováno před { $count } minutou
    [few] Naposledy zkontrolováno před { $count } minutami
    [many] Naposledy zkontrolováno před { $count } minuty
   *[other] Naposledy zkontrolováno před { $count } minutami
}
connections-valve-checked-hours = { $count ->
    [one] Naposledy zkontrolováno před { $count } hodinou
    [few] Naposledy zkontrolováno před { $count } hodinami
    [many] Naposledy zkontrolováno před { $count } hodiny
   *[other] Naposledy zkontrolováno před { $count } hodinami
}
connections-valve-checked-date = Naposledy zkontrolováno { $date }
connections-valve-disconnect = Odpojit
connections-valve-disconnect-note = Oba kódy budou smazány z našich serverů. Zápasy, které už jsou v tomto počítači, zůstanou.
connections-valve-code-rejected = Valve odmítlo tvůj ověřovací kód hry. Odpoj se a propoj znovu s novým kódem.
connections-valve-share-code-expired = Platnost tvého kódu pro sdílení vypršela. Odpoj se a propoj znovu s kódem pro sdílení svého posledního zápasu.
connections-valve-kept = { $count ->
    [one] { $count } dosud nalezený zápas zůstává ve tvém seznamu. Nové se znovu objeví, jakmile bude propojení fungovat.
    [few] { $count } dosud nalezené zápasy zůstávají ve tvém seznamu. Nové se znovu objeví, jakmile bude propojení fungovat.
    [many] { $count } dosud nalezeného zápasu zůstává ve tvém seznamu. Nové se znovu objeví, jakmile bude propojení fungovat.
   *[other] { $count } dosud nalezených zápasů zůstává ve tvém seznamu. Nové se znovu objeví, jakmile bude propojení fungovat.
}

## Team

team-title = Tým
team-invite-link-label = Pozvánkový odkaz
team-member-remove = Odebrat z týmu
team-leave-link = Opustit tým
team-link-generate-new = Nový odkaz
team-link-disable = Deaktivovat odkaz
team-link-create = Vytvořit odkaz
team-no-team-title = Zatím nemáš žádný tým
team-confirm-remove-title = Odebrat člena týmu
team-confirm-remove-prompt = Opravdu chceš odebrat hráče { $name } z týmu?
team-confirm-remove-submit = Odebrat člena
team-confirm-leave-title = Opustit tým
team-confirm-leave-prompt = Opravdu chceš opustit tým { $team }? Ztratíš přístup k jeho knihovně. Tvé příspěvky v ní zůstanou týmu.
team-confirm-leave-submit = Opustit tým
team-confirm-cancel = Zrušit
# Name of a team that has none of its own.
team-unnamed = tým hráče { $owner }
team-stat-roster = Sestava
team-stat-arenas = Arény
team-stat-sets = Sady
team-tab-members = Členové
team-tab-sets = Sady
team-tab-arenas = Arény
team-tab-zeduvas = Zeduvy
team-choose = Tým
team-choose-submit = Zobrazit
team-library-empty = Knihovna týmu je prázdná. Zkopíruj do ní některou ze svých sad nebo arén, nebo tady vytvoř novou sadu.
team-set-new = Nová sada
team-name-label = Název týmu
team-name-hint = 2 až 32 znaků. Prázdné pole název odstraní: tým se pak bude jmenovat „{ $fallback }“.
team-name-save = Uložit název
team-role-player = Hráč
team-role-coach = Trenér
team-col-player = Hráč
team-col-role = Role
team-col-since = V týmu od
team-col-actions = Akce
team-member-owner-badge = Vlastník
team-member-you = Ty
team-member-menu = Akce: { $name }
team-member-role-link = Změnit roli
team-member-hand-over = Předat tým
team-link-hint = Kdokoli otevře tento odkaz, připojí se k tvému týmu. Vytvořením nového odkazu se starý deaktivuje.
team-link-copy = Zkopírovat odkaz
team-role-label = Role
team-role-title = Role hráče { $name }
team-role-player-hint = Upravuje a maže to, co do knihovny týmu sám přidal.
team-role-coach-hint = Realizační tým včetně analytika nebo manažera. Upravuje a maže cokoli v knihovně týmu.
team-role-save = Uložit roli
team-confirm-hand-over-title = Předat tým
team-confirm-hand-over-prompt = Opravdu chceš předat tým { $team } hráči { $name }? { $name } bude spravovat sestavu, název a pozvánkový odkaz. Ty v týmu zůstaneš.
team-confirm-hand-over-submit = Předat
team-join-title = Připojit se k týmu
team-join-owner-label = Vlastník
team-join-submit = Připojit se
team-join-own = Tohle je tvůj tým
team-join-already-member = Už jsi členem tohoto týmu
team-join-inactive = Odkaz není aktivní — požádej vlastníka o nový
team-join-goto-team = Přejít na tým
team-join-team-label = Tým
team-join-notice-title = Než se připojíš
team-join-notice-members = Členové týmu uvidí tvé jméno, tvůj obrázek ze Steamu, tvou roli a den tvého připojení.
team-join-notice-library = Co přidáš do knihovny týmu, zůstane týmu.
team-join-notice-leaving = Když tým opustíš nebo tě jeho vlastník odebere, ztratíš přístup k jeho knihovně.
team-join-update-needed = Tento tým vyžaduje novější launcher. Aktualizuj launcher a otevři odkaz znovu.

## Currency of prices

profile-currency-title = Měna
profile-currency-hint = Ceny se zobrazují v této měně.
profile-currency-auto = Automaticky (podle tvé polohy)
profile-currency-submit = Uložit měnu
profile-currency-saved = Měna uložena.
team-active-badge = Aktivní
team-paused-badge = Pozastavený
team-state-paused = Tým je pozastaven
team-kept-roster = Sestava zůstává.
team-more-members = { $count ->
    [one] a ještě { $count } člen
    [few] a ještě { $count } členové
    [many] a ještě { $count } člena
   *[other] a ještě { $count } členů
}
team-more-teams = { $count ->
    [one] a ještě { $count } tým
    [few] a ještě { $count } týmy
    [many] a ještě { $count } týmu
   *[other] a ještě { $count } týmů
}
team-link-paused = Dokud je tým pozastaven, odkaz s pozvánkou nikoho nepustí.
dashboard-account-unavailable = Marrowfin teď neodpovídá, proto tvůj účet, sady a upozornění nejsou dostupné. Tvoje zápasy, poznámky a místní server fungují jako obvykle.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Do té doby tvůj účet, sady a upozornění nejsou dostupné. Tvoje zápasy, poznámky a místní server fungují jako obvykle.
