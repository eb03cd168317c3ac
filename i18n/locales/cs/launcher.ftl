## Offline, licences and updates

launcher-offline-title = Žádné připojení
launcher-licences = Licence
launcher-licences-title = Licence open source
launcher-licences-intro = Launcher používá knihovny s otevřeným zdrojovým kódem, jejichž licence vyžadují zobrazení níže uvedených upozornění.
launcher-licences-back = Zpět na nástěnku
launcher-licences-english = Texty licencí jsou uvedeny v původním anglickém znění.
launcher-licences-show = Zobrazit text licence
launcher-licences-use-window = Vykresluje okno launcheru a jeho stránky.
launcher-licences-use-network = Poskytuje stránky uvnitř launcheru a komunikuje s webovou službou přes zabezpečená spojení.
launcher-licences-use-text = Formátuje texty, čísla a data a čte články nápovědy.
launcher-licences-use-logs = Zapisuje logy launcheru.
launcher-licences-use-secrets = Chrání tvé přihlášení a ověřuje podpisy aktualizací.
launcher-licences-use-archives = Balí a rozbaluje logy, herní soubory a stažené soubory.
launcher-licences-use-pictures = Čte a zapisuje obrázky.
launcher-licences-use-render = Vykresluje náhledy map na grafické kartě.
launcher-licences-use-editor = Vykresluje okno editoru arén.
launcher-licences-use-fonts = Písma stránek.
launcher-licences-use-styles = Styly stránek.
launcher-offline = Marrowfin teď není dostupný. Zkontroluj připojení k internetu a zkus to znovu.
launcher-offline-local = Na tomto počítači nic neodpovídá na adrese, kde tento launcher hledá službu Marrowfin: program, který ji poskytuje, neběží. Spusť ho znovu a zkus to znovu.
launcher-offline-local-title = Služba Marrowfin neběží
launcher-offline-no-answer = Tvoje připojení funguje, ale Marrowfin teď neodpovídá. Zkus to za chvíli znovu.
launcher-offline-no-answer-title = Marrowfin neodpovídá
launcher-retry = Zkusit znovu
launcher-offline-dashboard = Otevřít nástěnku
launcher-update-required-title = Vyžadována aktualizace
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Tato verze launcheru už není podporována. Chceš-li pokračovat, aktualizuj na verzi { $min } nebo novější.
launcher-update-required-plain = Tato verze launcheru už není podporována. Chceš-li pokračovat, aktualizuj ho.
launcher-update-now = Aktualizovat teď
launcher-update-available = Je k dispozici aktualizace ({ $version }).
launcher-update-downloading = Stahování aktualizace…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = Staženo { $size }
launcher-update-installing = Instalace aktualizace…
launcher-update-failed = Aktualizaci se nepodařilo nainstalovat. Zkus to prosím znovu.
launcher-update-failed-download = Aktualizaci na verzi { $version } se nepodařilo stáhnout. Zkontroluj připojení k internetu a volné místo na disku a zkus to znovu.
launcher-update-failed-signature = Aktualizace na verzi { $version } se stáhla, ale neprošla kontrolou podpisu, takže se nic nenainstalovalo. Zkus to znovu; pokud se to znovu nepovede, nainstaluj novou verzi z webu Marrowfin.
launcher-update-failed-start = Aktualizace na verzi { $version } se stáhla a prošla kontrolou, ale její instalátor se nepodařilo spustit. Zkus to znovu; pokud se to znovu nepovede, nainstaluj novou verzi z webu Marrowfin.
launcher-update-retry = Zkusit znovu
launcher-update-off = Aktualizace jsou ve vývojových sestaveních vypnuté.
launcher-update-cancel = Zrušit
launcher-update-cancelled = Aktualizace byla zrušena.
launcher-update-running = Aktualizace se už instaluje. Marrowfin se po jejím dokončení znovu spustí.
launcher-download = Stáhnout launcher

## Signing in through Steam

launcher-steam-creates-account = Ještě nemáš účet? Přihlášením přes Steam se vytvoří automaticky.
launcher-steam-waiting-title = Dokonči přihlášení v prohlížeči
launcher-steam-waiting = V prohlížeči jsme otevřeli přihlašovací stránku Steamu. Po přihlášení se sem automaticky vrátíš.
launcher-steam-reopen = Otevřít znovu
launcher-steam-cancel = Zrušit
launcher-steam-open-by-hand = Otevři tuto adresu v prohlížeči a přihlas se přes Steam. Po přihlášení se sem automaticky vrátíš.
launcher-steam-open-by-hand-paste = Otevři tuto adresu v prohlížeči a přihlas se přes Steam. Tvoje plocha sama nepředá přihlášení zpět do Marrowfin: jakmile se tam přihlásíš, zkopíruj adresu odkazu zpět do Marrowfin (začíná tolvo://) a vlož ji sem.
launcher-steam-copy = Zkopírovat adresu
launcher-steam-link-lost = Otevřeli jsme přihlašovací stránku Steamu ve vašem prohlížeči, ale vaše plocha sama nepředá přihlášení zpět do Marrowfin. Jakmile se tam přihlásíte, zkopírujte adresu odkazu zpět do Marrowfin (začíná tolvo://) a vložte ji sem.
launcher-steam-link-label = Odkaz z prohlížeče
launcher-steam-link-finish = Dokončit přihlášení
launcher-steam-link-unread = To není přihlašovací odkaz z prohlížeče. Zkopírujte adresu jeho odkazu zpět do Marrowfin, která začíná tolvo://auth.
launcher-steam-expired = Přihlášení trvalo příliš dlouho a vypršelo. Přihlas se prosím znovu.
launcher-steam-link-used = Už jste přihlášeni: tento přihlašovací odkaz už byl použit, takže se nic dalšího nestalo.
launcher-link-unread = Marrowfin byl otevřen odkazem, kterému nerozumí, a tak s ním nic neudělal.
launcher-browser-failed = Systémový prohlížeč se nepodařilo otevřít.
launcher-creator-continue-in-browser = Dokonči propojení účtu v prohlížeči. Po potvrzení se sem automaticky vrátíš.
launcher-vault-unavailable = Přihlášení proběhlo, ale na tomto počítači se ho nepodařilo uložit. Příště se budeš muset přihlásit znovu.
launcher-sign-in-too-long = Přihlášení nešlo dokončit: Marrowfin poslal delší přihlášení, než si tento launcher dokáže uložit. Přihlas se prosím znovu.

## Window title bar

launcher-window-minimize = Minimalizovat
launcher-window-maximize = Maximalizovat
launcher-window-restore = Obnovit
launcher-window-close = Zavřít

## Arena editor

launcher-editor-open = Editor
launcher-editor-open-title = Otevřít editor arén Marrowfin
launcher-editor-edit-arena = Upravit v editoru
launcher-editor-edit-arena-title = Otevřít tuto arénu v editoru arén
launcher-editor-missing = Editor arén není na tomto počítači nainstalovaný.
launcher-editor-failed = Editor arén se nepodařilo spustit.
launcher-editor-installing = Stahuje se editor arén. Až bude připravený, spustí se sám.
launcher-editor-install-failed = Editor arén se nepodařilo stáhnout. Zkontroluj připojení k internetu a zkus to znovu.
launcher-editor-ended = Editor arén se hned po spuštění zavřel.

## First setup

setup-title = Nastavení
setup-step = Nastavení · { $step } / 2
setup-later = Později
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Zpět
setup-cs2-title = Najít Counter-Strike 2
setup-cs2-lead = Aby Marrowfin správně fungoval, potřebuje nainstalované CS2.
setup-file-kept-aside = Dříve uložené nastavení nešlo přečíst, proto začíná znovu. Starý soubor byl uschován jako { $file }.
# The folder follows.
setup-cs2-found = CS2 bylo nalezeno ve složce:
setup-cs2-several = Bylo nalezeno několik instalací CS2. Vyber tu, ze které hraješ.
setup-cs2-updating = Steam stahuje nebo aktualizuje CS2. Počkej, až skončí — kontrolujeme to každých pár sekund.
setup-cs2-none = CS2 se na tomto počítači nenašlo.
setup-cs2-no-steam = Steam se nenašel. Hra se spouští přes Steam, takže je potřeba.
setup-cs2-install = Nainstalovat CS2 přes Steam
setup-cs2-recheck = Zkontrolovat znovu
setup-cs2-pick = Vybrat složku…
setup-cs2-dialog-title = Vyber svou složku hry Counter-Strike 2
setup-cs2-not-cs2 = Tohle není složka CS2. Vyber složku „Counter-Strike Global Offensive“ ve své knihovně Steam.
setup-cs2-continue = Pokračovat
setup-server-title = Server pro hraní
setup-server-lead = Trénink běží na serveru CS2. Můžeme ho připravit na tomto počítači, nebo můžeš použít vlastní.
setup-server-local = Automatické nastavení na tomto počítači
setup-server-local-lead = Launcher stáhne doplňky a připraví server z tvé instalace CS2. Nezmění žádný soubor hry.
setup-server-remote = Použiju vlastní server
setup-server-remote-lead = Máš vlastní server CS2 s pluginem Marrowfin. Zadáš jeho adresu, port a heslo RCON.
setup-server-unavailable-layer = Server běží ve vrstvě kompatibility, ve které je hra nainstalovaná, a tato vrstva nebo CS2 v ní nebyly nalezeny.
setup-server-unavailable-soon = Server na tomto počítači zatím není v tomto systému k dispozici.
setup-server-instructions = Jak nastavit vlastní server
setup-remote-host = Adresa
setup-remote-port = Port
setup-remote-rcon = Heslo RCON
setup-remote-rcon-required = Zadej heslo RCON.
setup-remote-port-invalid = Zadej port od 1 do 65535.
setup-remote-join = Heslo serveru (pokud ho má)
setup-remote-join-invalid = Heslo serveru nesmí obsahovat mezeru, středník ani uvozovky.
setup-remote-network = RCON není šifrovaný. Používej ho jen ve své vlastní síti.
setup-remote-public = Tato adresa je mimo tvou síť. Heslo a token budou odeslány nešifrovaně. Rozumím.
setup-remote-test = Otestovat připojení
setup-remote-ok = Připojeno. Plugin { $version }.
setup-remote-unprotected = Hesla jsou uložena bez ochrany: službu Secret Service (klíčenku) se nepodařilo zastihnout. Soubor může číst jen váš uživatel; spusťte klíčenku a uložte znovu, abyste je ochránili.
setup-finish = Dokončit

## Game server states

server-preparing = Příprava serveru…
server-prepare-download = Stahování doplňků
server-prepare-verify = Ověřování souborů
server-prepare-folder = Příprava složky serveru
server-starting = Server se spouští…
server-ready = Server je připravený
server-stopped = Server je zastavený
server-stopping = Server se zastavuje…
server-waiting-update = Čekání, až Steam dokončí aktualizaci CS2…
server-not-chosen = Zatím není vybrán žádný server

## Short labels of the server pill in the page header

pill-not-chosen = Žádný server
pill-unavailable = Nedostupný
pill-preparing = Příprava
pill-failed = Chyba
pill-stopped = Zastavený
pill-starting = Spouštění
pill-ready = Připravený
pill-stopping = Zastavování
pill-waiting-update = Aktualizace CS2
pill-remote-ok = Připojený
pill-remote-problem = Problém
pill-play-working = Spouštění
pill-play-connect = Připojit
pill-play-failed = Spuštění selhalo
pill-in-game = Ve hře
pill-game-running = Hra spuštěná

## Game server card

server-unavailable = Server není dostupný
server-failed = Server se nepodařilo spustit
server-remote-ok = Tvůj server odpovídá
server-remote-problem = Tvůj server má problém
server-start = Spustit server
server-stop = Zastavit server
server-retry = Zkusit znovu

## Game server failures, one per reason code

server-error-offline = Žádné připojení k síti. Doplňky se nepodařilo stáhnout.
server-error-no-release = Doplňky pro tento systém zatím nejsou k dispozici.
server-error-signature = Stažené soubory neprošly ověřením. Nic nebylo nainstalováno.
server-error-disk-full = Na disku není dost místa.
server-error-write-denied = Do složky serveru nelze zapisovat.
server-error-no-links = Na tomto disku nelze vytvořit odkazy, které server potřebuje.
server-error-file-missing = Chybí soubor serveru. Pokud ho odstraňuje antivirus, přidej výjimku a oprav instalaci.
server-error-cs2-missing = CS2 už není v uložené složce.
server-error-cs2-updating = Steam aktualizuje CS2. Server se spustí po aktualizaci.
server-error-api-unreachable = Marrowfin není dostupný.
server-error-steamclient-missing = Chybí soubor steamclient.so ze Steamu (~/.steam/sdk64). Jednou spusť Steam a zkus to znovu.
server-error-layer-no-drive = Lahev CrossOver nemá žádnou jednotku, která vede do složky serveru. V konfiguraci Wine dané lahve přidej na kartě Jednotky jednotku pro „/“.
server-error-signed-out = Chceš-li spustit server, přihlas se.
server-error-upgrade-required = Tento launcher je příliš starý. Aktualizuj ho.
server-error-port-busy = Pro server není volný žádný port.
# The last lines of the server's log follow.
server-error-exited = Server se během spouštění ukončil. Poslední řádky jeho logu:
server-error-ended = Server se ukončil ({ $how }). Poslední řádky jeho logu:
server-error-timeout = Server neodpověděl včas.
server-error-plugin-missing = Server nemá plugin Marrowfin.
server-error-answer-too-large = Odpověď serveru je příliš velká na to, aby se dala přečíst.
server-error-answer-endless = Odpověď serveru nikdy nekončí.
server-error-download-slow = Stahování doplňků bylo příliš pomalé, než aby skončilo. Zkontroluj připojení a zkus to znovu.
server-error-password-overridden = Server na tomto počítači odmítl své vlastní heslo RCON: soubor ve složce cfg hry (game/csgo/cfg) nastavuje pomocí rcon_password jiné. Odstraň tento řádek a spusť server znovu.
server-error-newer-program = Server spravuje novější verze launcheru nebo editoru. Chceš-li tento server používat, aktualizuj tento launcher.
server-error-token-refused = Server nepřijal token hráče.
server-error-play-no-session = Server nemá platný token hráče. Zkus to znovu.
server-error-play-denied = Server ti nedovolil tohle hrát. Zkus to znovu.
server-error-target-not-found = Tato sada nebo aréna nebyla nalezena.
server-error-target-no-map = Server nemá mapu této arény.
server-error-bad-address = Tohle není adresa ani název hostitele.
server-error-unreachable = Server na této adrese a portu neodpovídá.
server-error-refused-password = Server odmítl heslo RCON. Než to zkusíš znovu, oprav ho.
server-error-plugin-too-old = Plugin na serveru je pro tento launcher příliš starý. Aktualizuj ho.
server-error-launcher-too-old = Plugin na serveru je novější než tento launcher. Aktualizuj launcher.

## Game and server page

game-title = Hra a server
game-cs2-folder = Složka CS2
game-server = Server
game-server-settings = Nastavení serveru
game-autostart = Spouštět server spolu s launcherem
showcase-setting-title = Obrázky arén
showcase-setting-hint = Launcher vykresluje obrázky arén a zeduv na tomto počítači a uchovává je pro příště.
showcase-setting-on = Vykreslovat obrázky arén
showcase-setting-no-device = Tento počítač neumí vykreslit obrázky arén: nemá grafickou kartu, se kterou by launcher mohl kreslit (softwarové vykreslování nestačí). Arény se zobrazují bez nich.
showcase-setting-off = Vykreslování obrázků je vypnuté. Arény se zobrazují bez nich.
showcase-setting-clear = Smazat uložené obrázky
showcase-setting-size = Uložené obrázky: { $size }
flash-showcase-cleared = Uložené obrázky byly smazány.
flash-error-game-setting-not-saved = Nastavení se nepodařilo uložit. Zkus to znovu.
flash-error-showcase-setting-not-saved = Nastavení se nepodařilo uložit a platí jen do zavření launcheru. Zkus to znovu.
flash-error-game-reset-not-saved = Nastavení nelze spustit znovu, protože se změnu nepodařilo uložit. Zkus to znovu.
flash-error-language-not-kept = Jazyk je změněn, ale pro příští spuštění se ho nepodařilo uložit.
flash-error-data-folder-not-kept = Do složky launcheru nelze zapisovat (disk je plný nebo jen pro čtení): nic, co teď změníte, se po zavření launcheru neuloží, a nevzniká žádný protokol.
flash-error-state-folder-not-kept = Do datové složky launcheru nelze zapisovat: vaše přihlášení, nastavení a zvolený jazyk se po zavření launcheru neuloží.
flash-error-launcher-restarted = Launcher se neočekávaně ukončil a byl znovu spuštěn.
launcher-cannot-start = Launcher nelze spustit.
game-repair = Opravit server
game-reset = Spustit nastavení znovu
game-reset-confirm = Herní server se zastaví (pokud na něm jste, hra ztratí spojení) a složka CS2 i volba serveru se zapomenou.
game-reset-yes = Zastavit server a začít nastavení znovu
game-server-home = Složka serveru:
game-setup-unfinished = Nastavení ještě není dokončené.

## Launching the game

play-starting = Spouštění serveru a hry…
play-starting-game = Spouští se hra…
play-connect-copy = Zkopíruj příkaz connect a vlož ho do konzole CS2.
game-launch = Spustit hru
game-launch-command = Zobrazit příkaz connect
game-join = Připojit se k serveru
launch-already = Už jsi na serveru.
game-running = CS2 běží.
launch-ask-title = Nejsi na serveru
launch-ask-set = Chceš-li hrát tuto sadu, spusť hru. Sada se spustí sama, jakmile budeš na serveru.
launch-ask-arena = Chceš-li hrát tuto arénu, spusť hru. Aréna se spustí sama, jakmile budeš na serveru.
launch-ask-zeduva = Chceš-li trénovat tuto zeduvu, spusť hru. Zeduva se spustí sama, jakmile budeš na serveru.
launch-ask-command = Odsud nemůže Steam otevřít hru na tomto serveru. Dostaneš příkaz, který vložíš do konzole CS2.
launch-ask-cancel = Teď ne
play-sent = Odesláno do hry. Za chvíli se spustí.
play-held = Spustí se, jakmile budeš na serveru.
play-sending = Odesílání do hry…
