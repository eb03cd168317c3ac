## Offline, licences and updates

launcher-offline-title = Bez pripojenia
launcher-licences = Licencie
launcher-licences-title = Licencie open source
launcher-licences-intro = Spúšťač používa knižnice s otvoreným zdrojovým kódom, ktorých licencie od nás vyžadujú zobrazenie nasledujúcich oznámení.
launcher-licences-back = Späť na nástenku
launcher-licences-english = Texty licencií sú uvedené v pôvodnom anglickom znení.
launcher-licences-show = Zobraziť text licencie
launcher-licences-use-window = Vykresľuje okno launchera a jeho stránky.
launcher-licences-use-network = Poskytuje stránky vnútri launchera a komunikuje s webovou službou cez zabezpečené spojenia.
launcher-licences-use-text = Formátuje texty, čísla a dátumy a číta články pomocníka.
launcher-licences-use-logs = Zapisuje logy launchera.
launcher-licences-use-secrets = Chráni tvoje prihlásenie a overuje podpisy aktualizácií.
launcher-licences-use-archives = Balí a rozbaľuje logy, herné súbory a stiahnuté súbory.
launcher-licences-use-pictures = Číta a zapisuje obrázky.
launcher-licences-use-render = Vykresľuje náhľady máp na grafickej karte.
launcher-licences-use-editor = Vykresľuje okno editora arén.
launcher-licences-use-fonts = Písma stránok.
launcher-licences-use-styles = Štýly stránok.
launcher-offline = Marrowfin je momentálne nedostupný. Skontroluj internetové pripojenie a skús to znova.
launcher-offline-local = Na tomto počítači nič neodpovedá na adrese, kde tento launcher hľadá službu Marrowfin: program, ktorý ju poskytuje, nebeží. Spusti ho znova a skús to znova.
launcher-offline-local-title = Služba Marrowfin nebeží
launcher-offline-no-answer = Tvoje pripojenie funguje, ale Marrowfin teraz neodpovedá. Skús to o chvíľu znova.
launcher-offline-no-answer-title = Marrowfin neodpovedá
launcher-retry = Skúsiť znova
launcher-offline-dashboard = Otvoriť nástenku
launcher-update-required-title = Vyžaduje sa aktualizácia
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Táto verzia spúšťača už nie je podporovaná. Ak chceš pokračovať, aktualizuj ho na verziu { $min } alebo novšiu.
launcher-update-required-plain = Táto verzia spúšťača už nie je podporovaná. Ak chceš pokračovať, aktualizuj ho.
launcher-update-now = Aktualizovať teraz
launcher-update-available = K dispozícii je aktualizácia ({ $version }).
launcher-update-downloading = Sťahuje sa aktualizácia…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = Stiahnuté: { $size }
launcher-update-installing = Inštaluje sa aktualizácia…
launcher-update-failed = Aktualizáciu sa nepodarilo nainštalovať. Skús to znova.
launcher-update-failed-download = Aktualizáciu na verziu { $version } sa nepodarilo stiahnuť. Skontroluj pripojenie na internet a voľné miesto na disku a skús to znova.
launcher-update-failed-signature = Aktualizácia na verziu { $version } sa stiahla, ale neprešla kontrolou podpisu, takže sa nič nenainštalovalo. Skús to znova; ak sa to znova nepodarí, nainštaluj novú verziu z webu Marrowfin.
launcher-update-failed-start = Aktualizácia na verziu { $version } sa stiahla a prešla kontrolou, ale jej inštalátor sa nepodarilo spustiť. Skús to znova; ak sa to znova nepodarí, nainštaluj novú verziu z webu Marrowfin.
launcher-update-retry = Skúsiť znova
launcher-update-off = Vo vývojových zostavách sú aktualizácie vypnuté.
launcher-update-cancel = Zrušiť
launcher-update-cancelled = Aktualizácia bola zrušená.
launcher-update-running = Aktualizácia sa už inštaluje. Marrowfin sa po jej dokončení znova spustí.
launcher-download = Stiahnuť spúšťač

## Signing in through Steam

launcher-steam-creates-account = Ešte nemáš účet? Prihlásením cez Steam sa vytvorí automaticky.
launcher-steam-waiting-title = Dokonči prihlásenie v prehliadači
launcher-steam-waiting = V prehliadači sme otvorili prihlasovaciu stránku Steamu. Po prihlásení sa sem automaticky vrátiš.
launcher-steam-reopen = Otvoriť znova
launcher-steam-cancel = Zrušiť
launcher-steam-open-by-hand = Otvor túto adresu v prehliadači a prihlás sa cez Steam. Po prihlásení sa sem automaticky vrátiš.
launcher-steam-open-by-hand-paste = Otvor túto adresu v prehliadači a prihlás sa cez Steam. Tvoja plocha sama neodovzdá prihlásenie späť do Marrowfin: keď sa tam prihlásiš, skopíruj adresu odkazu späť do Marrowfin (začína sa tolvo://) a vlož ju sem.
launcher-steam-copy = Skopírovať adresu
launcher-steam-link-lost = Otvorili sme prihlasovaciu stránku Steamu vo vašom prehliadači, ale vaša plocha sama neodovzdá prihlásenie späť do Marrowfin. Keď sa tam prihlásite, skopírujte adresu odkazu späť do Marrowfin (začína sa tolvo://) a vložte ju sem.
launcher-steam-link-label = Odkaz z prehliadača
launcher-steam-link-finish = Dokončiť prihlásenie
launcher-steam-link-unread = To nie je prihlasovací odkaz z prehliadača. Skopírujte adresu jeho odkazu späť do Marrowfin, ktorá sa začína tolvo://auth.
launcher-steam-expired = Prihlásenie trvalo príliš dlho a vypršalo. Prihlás sa znova.
launcher-steam-link-used = Už ste prihlásení: tento prihlasovací odkaz už bol použitý, takže sa nič ďalšie nestalo.
launcher-link-unread = Marrowfin bol otvorený odkazom, ktorému nerozumie, a tak s ním nič neurobil.
launcher-browser-failed = Systémový prehliadač sa nepodarilo otvoriť.
launcher-creator-continue-in-browser = Dokonči pripojenie účtu v prehliadači. Po potvrdení sa sem automaticky vrátiš.
launcher-vault-unavailable = Prihlásenie prebehlo, ale v tomto počítači sa ho nepodarilo uložiť. Nabudúce sa budeš musieť prihlásiť znova.
launcher-sign-in-too-long = Prihlásenie sa nepodarilo dokončiť: Marrowfin poslal dlhšie prihlásenie, než si tento launcher dokáže uložiť. Prihlás sa znova.

## Window title bar

launcher-window-minimize = Minimalizovať
launcher-window-maximize = Maximalizovať
launcher-window-restore = Obnoviť
launcher-window-close = Zavrieť

## Arena editor

launcher-editor-open = Editor
launcher-editor-open-title = Otvoriť editor arén Marrowfin
launcher-editor-edit-arena = Upraviť v editore
launcher-editor-edit-arena-title = Otvoriť túto arénu v editore arén
launcher-editor-missing = Editor arén nie je v tomto počítači nainštalovaný.
launcher-editor-failed = Editor arén sa nepodarilo spustiť.
launcher-editor-installing = Sťahuje sa editor arén. Keď bude pripravený, spustí sa sám.
launcher-editor-install-failed = Editor arén sa nepodarilo stiahnuť. Skontroluj internetové pripojenie a skús to znova.
launcher-editor-ended = Editor arén sa hneď po spustení zavrel.

## First setup

setup-title = Nastavenie
setup-step = Nastavenie · { $step } / 2
setup-later = Neskôr
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Späť
setup-cs2-title = Vyhľadanie hry Counter-Strike 2
setup-cs2-lead = Marrowfin potrebuje na správne fungovanie nainštalovanú hru CS2.
setup-file-kept-aside = Skôr uložené nastavenie sa nepodarilo prečítať, preto sa začína znova. Starý súbor bol odložený ako { $file }.
# The folder follows.
setup-cs2-found = CS2 sa našlo v priečinku:
setup-cs2-several = Našlo sa niekoľko inštalácií CS2. Vyber tú, z ktorej hráš.
setup-cs2-updating = Steam sťahuje alebo aktualizuje CS2. Počkaj, kým skončí – kontrolujeme to každých pár sekúnd.
setup-cs2-none = CS2 sa v tomto počítači nenašlo.
setup-cs2-no-steam = Steam sa nenašiel. Hra sa spúšťa cez Steam, takže je potrebný.
setup-cs2-install = Nainštalovať CS2 cez Steam
setup-cs2-recheck = Skontrolovať znova
setup-cs2-pick = Vybrať priečinok…
setup-cs2-dialog-title = Vyber svoj priečinok hry Counter-Strike 2
setup-cs2-not-cs2 = Toto nie je priečinok CS2. Vyber priečinok „Counter-Strike Global Offensive“ vo svojej knižnici Steam.
setup-cs2-continue = Pokračovať
setup-server-title = Server na hranie
setup-server-lead = Tréning beží na serveri CS2. Môžeme ho pripraviť v tomto počítači, alebo môžeš použiť vlastný.
setup-server-local = Automatické nastavenie v tomto počítači
setup-server-local-lead = Spúšťač stiahne doplnky a pripraví server z tvojej inštalácie CS2. Nezmení žiadny súbor hry.
setup-server-remote = Použijem vlastný server
setup-server-remote-lead = Máš vlastný server CS2 s pluginom Marrowfin. Zadáš jeho adresu, port a heslo RCON.
setup-server-unavailable-layer = Server beží vo vrstve kompatibility, v ktorej je nainštalovaná hra, a táto vrstva alebo CS2 v nej sa nenašli.
setup-server-unavailable-soon = Server v tomto počítači zatiaľ nie je pre tento systém k dispozícii.
setup-server-instructions = Ako nastaviť vlastný server
setup-remote-host = Adresa
setup-remote-port = Port
setup-remote-rcon = Heslo RCON
setup-remote-rcon-required = Zadaj heslo RCON.
setup-remote-port-invalid = Zadaj port od 1 do 65535.
setup-remote-join = Heslo servera (ak ho má)
setup-remote-join-invalid = Heslo servera nesmie obsahovať medzeru, bodkočiarku ani úvodzovky.
setup-remote-network = RCON nie je šifrovaný. Používaj ho iba vo vlastnej sieti.
setup-remote-public = Táto adresa je mimo tvojej siete. Heslo a token sa odošlú nešifrované. Rozumiem.
setup-remote-test = Otestovať pripojenie
setup-remote-ok = Pripojené. Plugin { $version }.
setup-remote-unprotected = Heslá sú uložené bez ochrany: službu Secret Service (kľúčenku) sa nepodarilo zastihnúť. Súbor môže čítať len váš používateľ; spustite kľúčenku a uložte znova, aby ste ich ochránili.
setup-finish = Dokončiť

## Game server states

server-preparing = Pripravuje sa server…
server-prepare-download = Sťahujú sa doplnky
server-prepare-verify = Overujú sa súbory
server-prepare-folder = Pripravuje sa priečinok servera
server-starting = Server sa spúšťa…
server-ready = Server je pripravený
server-stopped = Server je zastavený
server-stopping = Server sa zastavuje…
server-waiting-update = Čaká sa, kým Steam dokončí aktualizáciu CS2…
server-not-chosen = Zatiaľ nie je vybraný žiadny server

## Short labels of the server pill in the page header

pill-not-chosen = Bez servera
pill-unavailable = Nedostupný
pill-preparing = Príprava
pill-failed = Chyba
pill-stopped = Zastavený
pill-starting = Spúšťa sa
pill-ready = Pripravený
pill-stopping = Zastavuje sa
pill-waiting-update = CS2 sa aktualizuje
pill-remote-ok = Pripojený
pill-remote-problem = Problém
pill-play-working = Spúšťa sa hra
pill-play-connect = Pripojiť
pill-play-failed = Spustenie zlyhalo
pill-in-game = V hre
pill-game-running = Hra spustená

## Game server card

server-unavailable = Server je nedostupný
server-failed = Server sa nepodarilo spustiť
server-remote-ok = Tvoj server odpovedá
server-remote-problem = Tvoj server má problém
server-start = Spustiť server
server-stop = Zastaviť server
server-retry = Skúsiť znova

## Game server failures, one per reason code

server-error-offline = Žiadne sieťové pripojenie. Doplnky sa nepodarilo stiahnuť.
server-error-no-release = Doplnky pre tento systém zatiaľ nie sú k dispozícii.
server-error-signature = Stiahnuté súbory neprešli overením. Nič sa nenainštalovalo.
server-error-disk-full = Na disku nie je dosť miesta.
server-error-write-denied = Do priečinka servera sa nedá zapisovať.
server-error-no-links = Na tomto disku sa nedajú vytvoriť odkazy, ktoré server potrebuje.
server-error-file-missing = Chýba súbor servera. Ak ho odstraňuje antivírusový program, pridaj výnimku a oprav inštaláciu.
server-error-cs2-missing = CS2 už nie je v zapamätanom priečinku.
server-error-cs2-updating = Steam aktualizuje CS2. Server sa spustí po aktualizácii.
server-error-api-unreachable = Marrowfin je nedostupný.
server-error-steamclient-missing = Chýba súbor steamclient.so zo Steamu (~/.steam/sdk64). Raz spusti Steam a skús to znova.
server-error-layer-no-drive = Fľaša CrossOver nemá jednotku, ktorá vedie do priečinka servera. V konfigurácii Wine tejto fľaše pridaj v časti Drives jednotku pre „/“.
server-error-signed-out = Ak chceš spustiť server, prihlás sa.
server-error-upgrade-required = Tento spúšťač je príliš starý. Aktualizuj ho.
server-error-port-busy = Pre server nie je voľný žiadny port.
# The last lines of the server's log follow.
server-error-exited = Server sa počas spúšťania ukončil. Posledné riadky jeho protokolu:
server-error-ended = Server sa ukončil ({ $how }). Posledné riadky jeho protokolu:
server-error-timeout = Server neodpovedal včas.
server-error-plugin-missing = Server nemá plugin Marrowfin.
server-error-answer-too-large = Odpoveď servera je príliš veľká na to, aby sa dala prečítať.
server-error-answer-endless = Odpoveď servera nikdy nekončí.
server-error-download-slow = Sťahovanie doplnkov bolo príliš pomalé, aby sa dokončilo. Skontroluj pripojenie a skús to znova.
server-error-password-overridden = Server v tomto počítači odmietol vlastné heslo RCON: súbor v priečinku cfg hry (game/csgo/cfg) nastavuje cez rcon_password iné heslo. Odstráň ten riadok a spusti server znova.
server-error-newer-program = Server prevádzkuje novšia verzia spúšťača alebo editora. Ak chceš tento server používať, aktualizuj tento spúšťač.
server-error-token-refused = Server neprijal token hráča.
server-error-play-no-session = Server nemá platný token hráča. Skús to znova.
server-error-play-denied = Server ti toto nedovolil hrať. Skús to znova.
server-error-target-not-found = Táto sada alebo aréna sa nenašla.
server-error-target-no-map = Server nemá mapu tejto arény.
server-error-bad-address = Toto nie je adresa ani názov hostiteľa.
server-error-unreachable = Server na tejto adrese a porte neodpovedá.
server-error-refused-password = Server odmietol heslo RCON. Pred ďalším pokusom ho oprav.
server-error-plugin-too-old = Plugin na serveri je pre tento spúšťač príliš starý. Aktualizuj ho.
server-error-launcher-too-old = Plugin na serveri je novší ako tento spúšťač. Aktualizuj spúšťač.

## Game and server page

game-title = Hra a server
game-cs2-folder = Priečinok CS2
game-server = Server
game-server-settings = Nastavenia servera
game-autostart = Spúšťať server spolu so spúšťačom
showcase-setting-title = Obrázky arén
showcase-setting-hint = Spúšťač vykresľuje obrázky arén a zeduv v tomto počítači a uchováva ich na ďalšie použitie.
showcase-setting-on = Vykresľovať obrázky arén
showcase-setting-no-device = Tento počítač nevie vykresliť obrázky arén: nemá grafickú kartu, s ktorou by spúšťač mohol kresliť (softvérové vykresľovanie nestačí). Arény sa zobrazujú bez nich.
showcase-setting-off = Vykresľovanie obrázkov je vypnuté. Arény sa zobrazujú bez nich.
showcase-setting-clear = Vymazať uložené obrázky
showcase-setting-size = Uložené obrázky: { $size }
flash-showcase-cleared = Uložené obrázky boli vymazané.
flash-error-game-setting-not-saved = Nastavenie sa nepodarilo uložiť. Skús to znova.
flash-error-showcase-setting-not-saved = Nastavenie sa nepodarilo uložiť a platí len do zatvorenia spúšťača. Skús to znova.
flash-error-game-reset-not-saved = Nastavenie sa nepodarilo spustiť znova, lebo zmenu sa nepodarilo uložiť. Skús to znova.
flash-error-language-not-kept = Jazyk je zmenený, ale pre ďalšie spustenie sa ho nepodarilo uložiť.
flash-error-data-folder-not-kept = Do priečinka launchera nie je možné zapisovať (disk je plný alebo iba na čítanie): nič, čo teraz zmeníte, sa po zatvorení launchera neuloží, a nevzniká žiadny protokol.
flash-error-state-folder-not-kept = Do dátového priečinka launchera nie je možné zapisovať: vaše prihlásenie, nastavenie a zvolený jazyk sa po zatvorení launchera neuložia.
flash-error-launcher-restarted = Launcher sa neočakávane ukončil a bol znova spustený.
launcher-cannot-start = Launcher nie je možné spustiť.
game-repair = Opraviť server
game-reset = Spustiť nastavenie znova
game-reset-confirm = Herný server sa zastaví (ak ste na ňom, hra stratí spojenie) a priečinok CS2 aj voľba servera sa zabudnú.
game-reset-yes = Zastaviť server a začať nastavenie znova
game-server-home = Priečinok servera:
game-setup-unfinished = Nastavenie ešte nie je dokončené.

## Launching the game

play-starting = Spúšťa sa server a hra…
play-starting-game = Spúšťa sa hra…
play-connect-copy = Skopíruj príkaz na pripojenie a vlož ho do konzoly CS2.
game-launch = Spustiť hru
game-launch-command = Zobraziť príkaz na pripojenie
game-join = Pripojiť sa na server
launch-already = Už si na serveri.
game-running = CS2 beží.
launch-ask-title = Nie si na serveri
launch-ask-set = Ak chceš hrať túto sadu, spusti hru. Sada sa spustí sama, keď budeš na serveri.
launch-ask-arena = Ak chceš hrať túto arénu, spusti hru. Aréna sa spustí sama, keď budeš na serveri.
launch-ask-zeduva = Ak chceš trénovať túto zeduvu, spusti hru. Zeduva sa spustí sama, keď budeš na serveri.
launch-ask-command = Steam odtiaľto nevie otvoriť hru na tomto serveri. Dostaneš príkaz, ktorý vložíš do konzoly CS2.
launch-ask-cancel = Teraz nie
play-sent = Odoslané do hry. O chvíľu sa to spustí.
play-held = Spustí sa, keď budeš na serveri.
play-sending = Odosiela sa do hry…
