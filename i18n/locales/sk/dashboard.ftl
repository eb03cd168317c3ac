## Flash messages of the dashboard pages

flash-creator-connected = Účet bol pripojený.
flash-creator-disconnected = Účet bol odpojený.
flash-creator-applied = Prihláška bola odoslaná. O našom rozhodnutí ti dáme vedieť.
flash-tickets-sent = Tvoja požiadavka bola odoslaná. Ozveme sa ti čo najskôr.
flash-tickets-sent-without-files = Tvoja požiadavka bola odoslaná, ale bez príloh: nahrávanie súborov je momentálne vypnuté.
flash-tickets-answered = Odpoveď bola odoslaná.
flash-lesson-completed = Lekcia bola označená ako dokončená.
flash-lesson-progress-saved = Postup v lekcii bol uložený.
flash-error-lesson-progress = Postup sa nepodarilo uložiť. Skús to znova.
flash-error-creator-cancelled = Pripojenie účtu bolo zrušené.
flash-error-creator-state = Relácia pripájania vypršala alebo pochádza z iného prehliadača. Skús to znova.
flash-error-creator-taken = Tento účet je už pripojený k inému hráčovi tolvo.
flash-error-creator-scope = Chýba prístup potrebný na čítanie štatistík tvojho kanála. Skús to znova a povoľ všetky oprávnenia.
flash-error-creator-platform = Platforma momentálne neodpovedá alebo ešte nie je dostupná. Skús to znova neskôr.
flash-faceit-connected = Účet FACEIT bol pripojený. Tvoje prvé zápasy sa zobrazia o pár minút.
flash-faceit-disconnected = Účet FACEIT bol odpojený. Synchronizované zápasy boli odstránené.
flash-error-faceit-not-found = Nenašli sme účet FACEIT prepojený s tvojím účtom Steam. Vo FACEIT otvor nastavenia prepojení, prepoj tento účet Steam a skús to znova.
flash-error-faceit-taken = Tento účet FACEIT je už pripojený k inému účtu tolvo.
flash-error-faceit-already-linked = Už máš pripojený účet FACEIT.
flash-error-faceit-upstream = FACEIT momentálne neodpovedá. Skús to znova o chvíľu.
flash-error-faceit-unavailable = Pripojenie k FACEIT je dočasne nedostupné.
flash-valve-connected = História zápasov Valve bola pripojená. Tvoje prvé zápasy sa zobrazia o pár minút.
flash-valve-disconnected = História zápasov Valve bola odpojená. Oba kódy boli vymazané z našich serverov.
flash-team-link-created = Nový odkaz je pripravený
flash-team-link-deleted = Odkaz bol deaktivovaný
flash-team-member-removed = Člen tímu bol odstránený
flash-team-left = Už nie si členom tímu
flash-team-joined = Teraz si členom tímu
flash-team-renamed = Názov tímu bol uložený
flash-team-role-changed = Rola bola zmenená
flash-team-handed-over = Tím bol odovzdaný
flash-team-set-copied = Sada bola skopírovaná do knižnice tímu
flash-team-arena-copied = Aréna bola skopírovaná do knižnice tímu
flash-arena-copied-out = Aréna bola skopírovaná medzi tvoje arény

## Dashboard

dashboard-title = Nástenka
dashboard-overview-eyebrow = // prehľad
dashboard-overview-heading = Ideme trénovať?
dashboard-steam-id = Steam ID
dashboard-steam-profile = Profil na Steame
# Pill next to a section that is not open yet.
dashboard-soon = už čoskoro
section-soon-title = Táto sekcia sa pripravuje
section-soon-lead = Pracujeme na nej. Čoskoro sa sem vráť – spustenie oznámime v tvojich upozorneniach.
section-soon-back = Späť na nástenku

## Lead paragraphs under the section headings

lead-matchmaking = Nájdi súperov na svojej úrovni a hraj zápasy na serveroch tolvo.
lead-coach = Osobné tipy podľa tvojich štatistík s cvičeniami vybranými pre teba.
lead-matches = Tvoje posledné zápasy: otvor demo a pozri si záznam na radare.
lead-sessions = História tvojich tréningov a vývoj tvojich výsledkov.
lead-community = Sady, arény a zeduvy zverejnené hráčmi.
lead-arenas = Samostatné tréningové scenáre, ktoré si zahráš na vlastnom serveri.
lead-sets = Oficiálne sady arén zostavené tímom tolvo.
lead-zeduvas = Smoky, flashe a molotovy zo zverejnených arén – na jedno kliknutie od tréningu.
lead-my-sets = Tvoje vlastné a uložené sady.
lead-leaderboards = Porovnaj svoje výsledky s ostatnými hráčmi.
lead-academy = Videokurzy, ktoré ťa prevedú od základov až po pokročilú hru.
lead-bootcamp = Tréningový plán na každý deň, ktorý buduje správne návyky.
lead-guide = Všetko, čo potrebuješ vedieť na začiatok s tolvo.
lead-support = Odpovede na časté otázky a pomoc s problémami.
lead-tickets = Tvoje otázky a hlásenia pre tím tolvo aj s odpoveďami.
lead-connections = Účty prepojené s tvojím profilom tolvo.
lead-privacy = Rozhodni, čo zdieľaš, a spravuj svoje údaje.
lead-team = Pozvi svoj tím, zdieľajte zeduvy a trénujte spolu.

## Coach

coach-title = Tréner tolvo
coach-about = O Trénerovi
coach-sample = Ukážkové údaje
coach-strafe = Counter-strafing
coach-spotted = Presnosť po spozorovaní
coach-recoil = Kontrola spätného rázu
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Tvoj priemer v tejto kategórii je
coach-better = lepší o
coach-worse = horší o
coach-tail = ako priemer tvojej hodnosti.
coach-keep = Ak si chceš tento výsledok udržať alebo ho zlepšiť, zahraj si pripravenú sadu cvičení.
coach-practice = Trénovať teraz
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
coach-yours = Tvoj priemer
coach-target = Priemer hodnosti
coach-chart = Graf posledných desiatich tréningov: tvoj priemer a priemer tvojej hodnosti
dashboard-sets-title = Oficiálne sady
dashboard-sets-all = Všetky sady

## News

news-title = Novinky
news-tag-blog = Blog
news-tag-new = Novinka
news-tag-guide = Návod
news-crosshair-art = Zameriavače profíkov
news-crosshair-title = Najlepšie zameriavače v CS2 [2026]
news-crosshair-lead = Zameriavače majú všetky možné tvary a veľkosti, ale ktorý je najlepší? Zozbierali sme zameriavače profíkov, ukážeme ti, ako ich importovať, a pomôžeme ti vybrať si vlastný.
news-crosshair-action = Čítať ďalej
news-team-art = Trénuj so svojím tímom
news-team-title = Pozvi kamarátov do tolvo
news-team-lead = Vytvor tím, zdieľajte jednu knižnicu zeduv a spoločne si nacvičte svoje akcie.
news-team-action = Pozvať kamarátov
news-changelog-art = Zoznam zmien
news-changelog-date = November 2026
news-changelog-title = Zoznam zmien – november 2026
news-changelog-lead = Prehľad toho, čo sme za posledné týždne zmenili a pridali. Všetky podrobnosti nájdeš v článku na blogu.
news-changelog-action = Čítať
news-zeduvas-art = Náhľad trajektórie
news-zeduvas-title = Ako trénovať zeduvy s granátmi
news-zeduvas-lead = Video krok za krokom: ako nájsť zeduvu v knižnici, overiť trajektóriu granátu na vlastnom serveri a uložiť si ju do vlastnej zbierky.
news-zeduvas-action = Pozrieť

## Profile

profile-title = Profil
profile-email-title = E-mailová adresa
profile-email-current = Aktuálna adresa
profile-email-none = Zatiaľ bez e-mailovej adresy
profile-email-pending = Čaká na potvrdenie
profile-email-new = Nová e-mailová adresa
profile-current-password = Aktuálne heslo
profile-email-submit = Zmeniť adresu

## Creator programme

creator-title = Program pre tvorcov
creator-lead = Tvorcovia s dostatočne veľkým publikom dostanú vlastný odporúčací kód a noví hráči, ktorí sa s ním zaregistrujú, získajú zľavu.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] predplatiteľ
    [few] predplatitelia
    [many] predplatiteľa
   *[other] predplatiteľov
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] sledujúci
    [few] sledujúci
    [many] sledujúceho
   *[other] sledujúcich
}
creator-code-title = Tvoj odporúčací kód
creator-code = Kód
creator-discount = −{ $percent }{ "\u00A0" }% na { $payments ->
    [one] prvú platbu
    [few] prvé { $payments } platby
    [many] prvých { $payments } platby
   *[other] prvých { $payments } platieb
}
creator-referred-discount = Zľava pre odporúčaných hráčov
creator-link = Odkaz na zdieľanie
creator-link-hint = Označ a skopíruj odkaz. Účty vytvorené cez tvoj odkaz alebo kód získajú zľavu.
creator-referrals-total = Odporúčané účty
creator-referrals-30d = Posledných 30 dní
creator-chart-label = Odporúčané účty za posledných 30 dní
# A date follows.
creator-below-threshold = Tvoje kanály sú pod hranicou od
creator-below-threshold-hint = Po uplynutí ochrannej lehoty ti môže administrátor odobrať status tvorcu.
creator-platforms-title = Tvoje kanály
creator-more-platforms = { $count ->
    [one] a ešte { $count } platforma
    [few] a ešte { $count } platformy
    [many] a ešte { $count } platformy
   *[other] a ešte { $count } platforiem
}
creator-more-days = { $count ->
    [one] a ešte { $count } deň
    [few] a ešte { $count } dni
    [many] a ešte { $count } dňa
   *[other] a ešte { $count } dní
}
creator-threshold = Hranica
creator-meets = Spĺňa hranicu
creator-below = Pod hranicou
creator-reauth = Platforma už neprijíma náš prístup. Pripoj účet znova, aby údaje zostali aktuálne.
# A date follows.
creator-refreshed = Obnovené
creator-reconnect = Znova pripojiť
creator-disconnect = Odpojiť
creator-not-connected = Nepripojené.
# A platform name follows.
creator-connect = Pripojiť
creator-unavailable = Už čoskoro
creator-application-title = Prihláška
# The proposed code follows.
creator-pending = Tvoja prihláška čaká na rozhodnutie. Navrhovaný kód:
creator-approved = Si v programe pre tvorcov. Ďakujeme!
# The reason follows.
creator-rejected = Tvoja prihláška bola zamietnutá. Dôvod:
# The reason follows.
creator-revoked = Tvoj status tvorcu bol odobratý. Dôvod:
creator-apply-code = Navrhovaný kód
creator-apply-code-hint = 3–20 písmen (A–Z, bez diakritiky) alebo číslic; bez medzier a symbolov ako “_” alebo “-”. Administrátor ho môže zmeniť.
creator-apply-message = Správa pre administrátora (nepovinné)
creator-apply-submit = Odoslať prihlášku
creator-not-eligible = Ak sa chceš prihlásiť, pripoj účet, ktorý spĺňa hranicu (platení predplatitelia na Twitchi alebo Kicku, prípadne sledujúci na TikToku).

## Connected accounts

connections-title = Prepojené účty
connections-steam-title = Steam
connections-steam-id = Steam ID
connections-steam-open = Otvoriť profil
connections-steam-note = Účet, ktorým sa prihlasuješ. Nedá sa odpojiť.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Pripojíme účet FACEIT prepojený s tvojím účtom Steam
connections-faceit-lead-after = Tvoje zápasy a štatistiky sa zobrazia na karte štatistík.
connections-faceit-connect = Pripojiť FACEIT
connections-faceit-soon = Už čoskoro
connections-faceit-unavailable = Pripojenie FACEIT bude čoskoro k dispozícii.
connections-faceit-error = Nepodarilo sa overiť tvoje pripojenie k FACEIT. O chvíľu obnov stránku.
connections-faceit-level = Úroveň { $level } · { $elo } ELO
connections-faceit-synced = Synchronizované
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] zápas
    [few] zápasy
    [many] zápasu
   *[other] zápasov
}
connections-faceit-last = naposledy synchronizované
connections-faceit-syncing = Prebieha prvá synchronizácia. Zápasy sa zobrazia o pár minút.
connections-faceit-disconnect = Odpojiť
connections-faceit-disconnect-note = Synchronizované zápasy sa odstránia.
connections-faceit-steam-mismatch = Tvoj účet FACEIT už nie je prepojený s tvojím účtom Steam. Odpoj ho a pripoj znova.
connections-faceit-not-found = Tento účet už na FACEIT nevieme nájsť. Odpoj ho a pripoj znova.
connections-valve-title = História zápasov Valve
connections-valve-pill-none = Nepripojené
connections-valve-pill-syncing = Prvá kontrola
connections-valve-pill-active = Aktívne
connections-valve-pill-attention = Vyžaduje pozornosť
connections-valve-lead = Pripoj svoju históriu zápasov Valve a tvoje nové zápasy z matchmakingu sa nájdu samy. Potrebuješ overovací kód hry a kód na zdieľanie tvojho posledného zápasu.
connections-valve-auth-code = Overovací kód hry
connections-valve-share-code = Kód na zdieľanie tvojho posledného zápasu
connections-valve-help = Kde ich nájdem? (otvorí stránku pomoci Steamu)
connections-valve-connect = Pripojiť
connections-valve-unavailable = Pripojenie histórie zápasov Valve bude čoskoro k dispozícii.
connections-valve-error = Nepodarilo sa overiť pripojenie tvojej histórie zápasov Valve. O chvíľu obnov stránku.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] nájdený zápas
    [few] nájdené zápasy
    [many] nájdeného zápasu
   *[other] nájdených zápasov
}
connections-valve-syncing = Prebieha prvá kontrola. Zápasy sa zobrazia o pár minút.
connections-valve-checked-now = Naposledy skontrolované práve teraz
connections-valve-checked-minutes = { $count ->
    [one] Naposledy skontrolované pred { $count } minútou
    [few] Naposledy skontrolované pred { $count } minútami
    [many] Naposledy skontrolované pred { $count } minúty
   *[other] Naposledy skontrolované pred { $count } minútami
}
connections-valve-checked-hours = { $count ->
    [one] Naposledy skontrolované pred { $count } hodinou
    [few] Naposledy skontrolované pred { $count } hodinami
    [many] Naposledy skontrolované pred { $count } hodiny
   *[other] Naposledy skontrolované pred { $count } hodinami
}
connections-valve-checked-date = Naposledy skontrolované { $date }
connections-valve-disconnect = Odpojiť
connections-valve-disconnect-note = Oba kódy sa vymažú z našich serverov. Zápasy, ktoré už sú v tomto počítači, zostanú.
connections-valve-code-rejected = Valve odmietlo tvoj overovací kód hry. Odpoj sa a pripoj znova s novým kódom.
connections-valve-share-code-expired = Platnosť tvojho kódu na zdieľanie vypršala. Odpoj sa a pripoj znova s kódom na zdieľanie tvojho posledného zápasu.
connections-valve-kept = { $count ->
    [one] { $count } doteraz nájdený zápas zostáva v tvojom zozname. Nové sa znova zobrazia, keď prepojenie začne fungovať.
    [few] { $count } doteraz nájdené zápasy zostávajú v tvojom zozname. Nové sa znova zobrazia, keď prepojenie začne fungovať.
    [many] { $count } doteraz nájdeného zápasu zostáva v tvojom zozname. Nové sa znova zobrazia, keď prepojenie začne fungovať.
   *[other] { $count } doteraz nájdených zápasov zostáva v tvojom zozname. Nové sa znova zobrazia, keď prepojenie začne fungovať.
}

## Team

team-title = Tím
team-invite-link-label = Pozývací odkaz
team-member-remove = Odstrániť z tímu
team-leave-link = Opustiť tím
team-link-generate-new = Nový odkaz
team-link-disable = Deaktivovať odkaz
team-link-create = Vytvoriť odkaz
team-no-team-title = Zatiaľ nemáš tím
team-confirm-remove-title = Odstrániť člena tímu
team-confirm-remove-prompt = Naozaj chceš odstrániť hráča { $name } z tímu?
team-confirm-remove-submit = Odstrániť člena
team-confirm-leave-title = Opustiť tím
team-confirm-leave-prompt = Naozaj chceš opustiť tím { $team }? Stratíš prístup k jeho knižnici. Tvoje príspevky v nej zostanú tímu.
team-confirm-leave-submit = Opustiť tím
team-confirm-cancel = Zrušiť
# Name of a team that has none of its own.
team-unnamed = tím hráča { $owner }
team-stat-roster = Súpiska
team-stat-arenas = Arény
team-stat-sets = Sady
team-tab-members = Členovia
team-tab-sets = Sady
team-tab-arenas = Arény
team-tab-zeduvas = Zeduvy
team-choose = Tím
team-choose-submit = Zobraziť
team-library-empty = Knižnica tímu je prázdna. Skopíruj do nej niektorú zo svojich sád alebo arén, alebo tu vytvor novú sadu.
team-set-new = Nová sada
team-name-label = Názov tímu
team-name-hint = 2 až 32 znakov. Prázdne pole názov odstráni: tím sa potom bude volať „{ $fallback }“.
team-name-save = Uložiť názov
team-role-player = Hráč
team-role-coach = Tréner
team-col-player = Hráč
team-col-role = Rola
team-col-since = V tíme od
team-col-actions = Akcie
team-member-owner-badge = Vlastník
team-member-you = Ty
team-member-menu = Akcie: { $name }
team-member-role-link = Zmeniť rolu
team-member-hand-over = Odovzdať tím
team-link-hint = Každý, kto otvorí tento odkaz, sa pridá k tvojmu tímu. Vytvorením nového odkazu sa starý deaktivuje.
team-link-copy = Kopírovať odkaz
team-role-label = Rola
team-role-title = Rola hráča { $name }
team-role-player-hint = Mení a maže to, čo sám pridal do knižnice tímu.
team-role-coach-hint = Realizačný tím vrátane analytika či manažéra. Mení a maže čokoľvek v knižnici tímu.
team-role-save = Uložiť rolu
team-confirm-hand-over-title = Odovzdať tím
team-confirm-hand-over-prompt = Naozaj chceš odovzdať tím { $team } hráčovi { $name }? { $name } bude spravovať súpisku, názov a pozývací odkaz. Ty v tíme zostaneš.
team-confirm-hand-over-submit = Odovzdať
team-join-title = Pridať sa k tímu
team-join-owner-label = Vlastník
team-join-submit = Pridať sa
team-join-own = Toto je tvoj tím
team-join-already-member = V tomto tíme už si
team-join-inactive = Odkaz je neaktívny – požiadaj vlastníka o nový
team-join-goto-team = Prejsť na tím
team-join-team-label = Tím
team-join-notice-title = Skôr než sa pridáš
team-join-notice-members = Členovia tímu uvidia tvoje meno, tvoj obrázok zo Steamu, tvoju rolu a dátum tvojho vstupu do tímu.
team-join-notice-library = To, čo pridáš do knižnice tímu, zostane tímu.
team-join-notice-leaving = Keď tím opustíš alebo ťa z neho vlastník odstráni, stratíš prístup k jeho knižnici.
team-join-update-needed = Tento tím potrebuje novší spúšťač. Aktualizuj spúšťač a otvor odkaz znova.

## Currency of prices

profile-currency-title = Mena
profile-currency-hint = Ceny sa zobrazujú v tejto mene.
profile-currency-auto = Automaticky (podľa tvojej polohy)
profile-currency-submit = Uložiť menu
profile-currency-saved = Mena bola uložená.
team-active-badge = Aktívny
team-paused-badge = Pozastavený
team-state-paused = Tím je pozastavený
team-kept-roster = Súpiska zostáva.
team-more-members = { $count ->
    [one] a ešte { $count } člen
    [few] a ešte { $count } členovia
    [many] a ešte { $count } člena
   *[other] a ešte { $count } členov
}
team-more-teams = { $count ->
    [one] a ešte { $count } tím
    [few] a ešte { $count } tímy
    [many] a ešte { $count } tímu
   *[other] a ešte { $count } tímov
}
team-link-paused = Kým je tím pozastavený, odkaz s pozvánkou nikoho nepustí.
dashboard-account-unavailable = Marrowfin teraz neodpovedá, preto tvoj účet, sady a upozornenia nie sú dostupné. Tvoje zápasy, poznámky a lokálny server fungujú ako obvykle.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Dovtedy tvoj účet, sady a upozornenia nie sú dostupné. Tvoje zápasy, poznámky a lokálny server fungujú ako obvykle.
