## Offline, licences and updates

launcher-offline-title = Ingen anslutning
launcher-licences = Licenser
launcher-licences-title = Licenser för öppen källkod
launcher-licences-intro = Startprogrammet använder bibliotek med öppen källkod vars licenser kräver att vi visar meddelandena nedan.
launcher-licences-back = Tillbaka till översikten
launcher-licences-english = Licenstexterna visas på originalspråket engelska.
launcher-licences-show = Visa licenstexten
launcher-licences-use-window = Ritar launcherns fönster och dess sidor.
launcher-licences-use-network = Levererar sidorna i launchern och pratar med webbtjänsten över säkra anslutningar.
launcher-licences-use-text = Formaterar texter, tal och datum och läser hjälpartiklarna.
launcher-licences-use-logs = Skriver launcherns loggar.
launcher-licences-use-secrets = Skyddar din inloggning och kontrollerar uppdateringarnas signaturer.
launcher-licences-use-archives = Packar och packar upp loggar, spelfiler och nedladdningar.
launcher-licences-use-pictures = Läser och skriver bilder.
launcher-licences-use-render = Ritar förhandsvisningar av kartor på grafikkortet.
launcher-licences-use-editor = Ritar arenaredigerarens fönster.
launcher-licences-use-fonts = Sidornas typsnitt.
launcher-licences-use-styles = Sidornas stilmall.
launcher-offline = Det går inte att nå Marrowfin just nu. Kontrollera din internetanslutning och försök igen.
launcher-offline-local = Ingenting svarar på den här datorn på adressen där startprogrammet hittar Marrowfins tjänst: programmet som tillhandahåller den körs inte. Starta det igen och försök sedan igen.
launcher-offline-local-title = Marrowfins tjänst körs inte
launcher-offline-no-answer = Din anslutning fungerar, men Marrowfin svarar inte just nu. Försök igen om en stund.
launcher-offline-no-answer-title = Marrowfin svarar inte
launcher-retry = Försök igen
launcher-offline-dashboard = Öppna översikten
launcher-update-required-title = Uppdatering krävs
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Den här versionen av startprogrammet stöds inte längre. Uppdatera till version { $min } eller senare för att fortsätta.
launcher-update-required-plain = Den här versionen av startprogrammet stöds inte längre. Uppdatera det för att fortsätta.
launcher-update-now = Uppdatera nu
launcher-update-available = En uppdatering finns tillgänglig ({ $version }).
launcher-update-downloading = Laddar ner uppdateringen…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = { $size } nedladdat
launcher-update-installing = Installerar uppdateringen…
launcher-update-failed = Uppdateringen kunde inte installeras. Försök igen.
launcher-update-failed-download = Uppdateringen till version { $version } kunde inte laddas ned. Kontrollera din internetanslutning och det lediga utrymmet på disken och försök sedan igen.
launcher-update-failed-signature = Uppdateringen till version { $version } laddades ned men klarade inte signaturkontrollen, så ingenting installerades. Försök igen; om det misslyckas en gång till, installera den nya versionen från Marrowfins webbplats.
launcher-update-failed-start = Uppdateringen till version { $version } laddades ned och kontrollerades, men dess installationsprogram kunde inte startas. Försök igen; om det misslyckas en gång till, installera den nya versionen från Marrowfins webbplats.
launcher-update-retry = Försök igen
launcher-update-off = Uppdateringar är avstängda i utvecklingsversioner.
launcher-update-cancel = Avbryt
launcher-update-cancelled = Uppdateringen avbröts.
launcher-update-running = Uppdateringen installeras redan. Marrowfin startar igen när den är klar.
launcher-download = Ladda ner startprogrammet

## Signing in through Steam

launcher-steam-creates-account = Inget konto än? När du loggar in med Steam skapas ett automatiskt.
launcher-steam-waiting-title = Slutför inloggningen i webbläsaren
launcher-steam-waiting = Vi har öppnat Steams inloggningssida i din webbläsare. När du har loggat in kommer du automatiskt tillbaka hit.
launcher-steam-reopen = Öppna igen
launcher-steam-cancel = Avbryt
launcher-steam-open-by-hand = Öppna den här adressen i din webbläsare för att logga in med Steam. När du har loggat in kommer du automatiskt tillbaka hit.
launcher-steam-open-by-hand-paste = Öppna den här adressen i din webbläsare för att logga in med Steam. Ditt skrivbord lämnar inte tillbaka inloggningen till Marrowfin av sig självt: när du har loggat in där kopierar du adressen till länken tillbaka till Marrowfin (den börjar med tolvo://) och klistrar in den här.
launcher-steam-copy = Kopiera adressen
launcher-steam-link-lost = Vi har öppnat Steams inloggningssida i din webbläsare, men ditt skrivbord lämnar inte tillbaka inloggningen till Marrowfin av sig självt. När du har loggat in där kopierar du adressen till länken tillbaka till Marrowfin (den börjar med tolvo://) och klistrar in den här.
launcher-steam-link-label = Länken från webbläsaren
launcher-steam-link-finish = Slutför inloggningen
launcher-steam-link-unread = Det är inte inloggningslänken från webbläsaren. Kopiera adressen till dess länk tillbaka till Marrowfin, som börjar med tolvo://auth.
launcher-steam-expired = Inloggningen tog för lång tid och har gått ut. Logga in igen.
launcher-steam-link-used = Du är redan inloggad: den inloggningslänken har redan använts, så inget mer gjordes.
launcher-link-unread = Marrowfin öppnades med en länk som det inte förstår, så inget gjordes med den.
launcher-browser-failed = Det gick inte att öppna systemets webbläsare.
launcher-creator-continue-in-browser = Slutför anslutningen av ditt konto i webbläsaren. När du har bekräftat kommer du automatiskt tillbaka hit.
launcher-vault-unavailable = Du är inloggad, men inloggningen kunde inte sparas på den här datorn. Du måste logga in igen nästa gång.
launcher-sign-in-too-long = Inloggningen kunde inte slutföras: Marrowfin skickade en längre inloggning än den här launchern kan spara. Logga in igen.

## Window title bar

launcher-window-minimize = Minimera
launcher-window-maximize = Maximera
launcher-window-restore = Återställ
launcher-window-close = Stäng

## Arena editor

launcher-editor-open = Editor
launcher-editor-open-title = Öppna Marrowfins arenaeditor
launcher-editor-edit-arena = Redigera i editorn
launcher-editor-edit-arena-title = Öppna den här arenan i arenaeditorn
launcher-editor-missing = Arenaeditorn är inte installerad på den här datorn.
launcher-editor-failed = Det gick inte att starta arenaeditorn.
launcher-editor-installing = Laddar ner arenaeditorn. Den startar av sig själv när den är klar.
launcher-editor-install-failed = Det gick inte att ladda ner arenaeditorn. Kontrollera din internetanslutning och försök igen.
launcher-editor-ended = Arenaeditorn stängdes direkt efter att den startade.

## First setup

setup-title = Konfiguration
setup-step = Konfiguration · { $step } / 2
setup-later = Senare
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Tillbaka
setup-cs2-title = Hitta Counter-Strike 2
setup-cs2-lead = Marrowfin behöver en installation av CS2 för att fungera ordentligt.
setup-file-kept-aside = Den tidigare sparade konfigurationen kunde inte läsas, så den börjar om. Den gamla filen sparades som { $file }.
# The folder follows.
setup-cs2-found = CS2 hittades i:
setup-cs2-several = Flera installationer av CS2 hittades. Välj den du spelar från.
setup-cs2-updating = Steam laddar ner eller uppdaterar CS2. Vänta tills det är klart – vi kontrollerar med några sekunders mellanrum.
setup-cs2-none = CS2 hittades inte på den här datorn.
setup-cs2-no-steam = Steam hittades inte. Spelet startas via Steam, så det behövs.
setup-cs2-install = Installera CS2 via Steam
setup-cs2-recheck = Kontrollera igen
setup-cs2-pick = Välj mappen…
setup-cs2-dialog-title = Välj din Counter-Strike 2-mapp
setup-cs2-not-cs2 = Det här är ingen CS2-mapp. Välj mappen ”Counter-Strike Global Offensive” i ditt Steam-bibliotek.
setup-cs2-continue = Fortsätt
setup-server-title = En server att spela på
setup-server-lead = Träningen körs på en CS2-server. Vi kan sätta upp en på den här datorn, eller så använder du din egen.
setup-server-local = Automatisk konfiguration på den här datorn
setup-server-local-lead = Startprogrammet laddar ner tilläggen och förbereder en server utifrån din CS2-installation. Inga av spelets filer ändras.
setup-server-remote = Jag kör servern själv
setup-server-remote-lead = Du har en egen CS2-server med Marrowfin-pluginet. Du anger dess adress, port och RCON-lösenord.
setup-server-unavailable-layer = Servern körs i kompatibilitetslagret där spelet är installerat, och lagret eller CS2 i det hittades inte.
setup-server-unavailable-soon = En server på den här datorn är inte tillgänglig på det här systemet än.
setup-server-instructions = Så sätter du upp en egen server
setup-remote-host = Adress
setup-remote-port = Port
setup-remote-rcon = RCON-lösenord
setup-remote-rcon-required = Ange RCON-lösenordet.
setup-remote-port-invalid = Ange en port från 1 till 65535.
setup-remote-join = Serverlösenord (om servern har ett)
setup-remote-join-invalid = Serverlösenordet får inte innehålla mellanslag, semikolon eller citattecken.
setup-remote-network = RCON är inte krypterat. Använd det bara i ditt eget nätverk.
setup-remote-public = Den här adressen ligger utanför ditt nätverk. Lösenordet och token skickas okrypterade. Jag förstår.
setup-remote-test = Testa anslutningen
setup-remote-ok = Ansluten. Plugin { $version }.
setup-remote-unprotected = Lösenorden sparades utan skydd: ingen Secret Service (nyckelring) kunde nås. Bara din användare kan läsa filen; starta en nyckelring och spara igen för att skydda dem.
setup-finish = Slutför

## Game server states

server-preparing = Förbereder servern…
server-prepare-download = Laddar ner tilläggen
server-prepare-verify = Verifierar filerna
server-prepare-folder = Förbereder servermappen
server-starting = Servern startar…
server-ready = Servern är redo
server-stopped = Servern är stoppad
server-stopping = Servern stoppas…
server-waiting-update = Väntar på att Steam ska bli klart med uppdateringen av CS2…
server-not-chosen = Ingen server vald än

## Short labels of the server pill in the page header

pill-not-chosen = Ingen server
pill-unavailable = Otillgänglig
pill-preparing = Förbereder
pill-failed = Fel
pill-stopped = Stoppad
pill-starting = Startar
pill-ready = Redo
pill-stopping = Stoppas
pill-waiting-update = CS2 uppdateras
pill-remote-ok = Ansluten
pill-remote-problem = Problem
pill-play-working = Startar spelet
pill-play-connect = Anslut
pill-play-failed = Starten misslyckades
pill-in-game = I spelet
pill-game-running = Spelet är öppet

## Game server card

server-unavailable = Servern är otillgänglig
server-failed = Servern kunde inte startas
server-remote-ok = Din server svarar
server-remote-problem = Din server har ett problem
server-start = Starta servern
server-stop = Stoppa servern
server-retry = Försök igen

## Game server failures, one per reason code

server-error-offline = Ingen nätverksanslutning. Tilläggen kunde inte laddas ner.
server-error-no-release = Tilläggen för det här systemet är inte tillgängliga än.
server-error-signature = De nedladdade filerna klarade inte verifieringen. Inget installerades.
server-error-disk-full = Inte tillräckligt med diskutrymme.
server-error-write-denied = Det går inte att skriva till serverns mapp.
server-error-no-links = Den här disken kan inte skapa de länkar som servern behöver.
server-error-file-missing = En serverfil saknas. Om ett antivirusprogram tar bort den, lägg till ett undantag och reparera installationen.
server-error-cs2-missing = CS2 finns inte längre i den sparade mappen.
server-error-cs2-updating = Steam uppdaterar CS2. Servern startar efter uppdateringen.
server-error-api-unreachable = Det går inte att nå Marrowfin.
server-error-steamclient-missing = Steams steamclient.so saknas (~/.steam/sdk64). Starta Steam en gång och försök igen.
server-error-layer-no-drive = CrossOver-flaskan har ingen enhet som leder till serverns mapp. Lägg till en enhet för ”/” under Enheter i flaskans Wine-konfiguration.
server-error-signed-out = Logga in för att starta servern.
server-error-upgrade-required = Det här startprogrammet är för gammalt. Uppdatera det.
server-error-port-busy = Ingen ledig port för servern.
# The last lines of the server's log follow.
server-error-exited = Servern avslutades under starten. De sista raderna i dess logg:
server-error-ended = Servern avslutades ({ $how }). De sista raderna i dess logg:
server-error-timeout = Servern svarade inte i tid.
server-error-plugin-missing = Servern har inget Marrowfin-plugin.
server-error-answer-too-large = Serverns svar är för stort för att läsas.
server-error-answer-endless = Serverns svar tar aldrig slut.
server-error-download-slow = Nedladdningen av tilläggen gick för långsamt för att bli klar. Kontrollera anslutningen och försök igen.
server-error-password-overridden = Servern på den här datorn avvisade sitt eget RCON-lösenord: en fil i spelets cfg-mapp (game/csgo/cfg) sätter ett annat med rcon_password. Ta bort den raden och starta servern igen.
server-error-newer-program = En nyare version av startprogrammet eller editorn kör servern. Uppdatera det här startprogrammet för att använda den servern.
server-error-token-refused = Servern godtog inte spelartoken.
server-error-play-no-session = Servern har ingen giltig spelartoken. Försök igen.
server-error-play-denied = Servern lät dig inte spela det här. Försök igen.
server-error-target-not-found = Det här setet eller den här arenan hittades inte.
server-error-target-no-map = Servern har inte kartan för den här arenan.
server-error-bad-address = Det här är varken en adress eller ett värdnamn.
server-error-unreachable = Servern svarar inte på den här adressen och porten.
server-error-refused-password = Servern avvisade RCON-lösenordet. Rätta det innan du försöker igen.
server-error-plugin-too-old = Pluginet på servern är för gammalt för det här startprogrammet. Uppdatera det.
server-error-launcher-too-old = Pluginet på servern är nyare än det här startprogrammet. Uppdatera startprogrammet.

## Game and server page

game-title = Spel och server
game-cs2-folder = CS2-mapp
game-server = Server
game-server-settings = Serverinställningar
game-autostart = Starta servern tillsammans med startprogrammet
showcase-setting-title = Arenabilder
showcase-setting-hint = Startprogrammet ritar bilder av arenor och zeduvor på den här datorn och sparar dem till nästa gång.
showcase-setting-on = Rita arenabilder
showcase-setting-no-device = Den här datorn kan inte rita arenabilder: den har inget grafikkort som startprogrammet kan rita med (en mjukvarurenderare räcker inte). Arenor visas utan bilder.
showcase-setting-off = Bildritning är avstängd. Arenor visas utan bilder.
showcase-setting-clear = Radera sparade bilder
showcase-setting-size = Sparade bilder: { $size }
flash-showcase-cleared = De sparade bilderna har raderats.
flash-error-game-setting-not-saved = Inställningen kunde inte sparas. Försök igen.
flash-error-showcase-setting-not-saved = Inställningen kunde inte sparas och gäller bara tills startprogrammet stängs. Försök igen.
flash-error-game-reset-not-saved = Konfigurationen kunde inte startas igen eftersom ändringen inte kunde sparas. Försök igen.
flash-error-language-not-kept = Språket är ändrat, men det kunde inte sparas till nästa start.
flash-error-data-folder-not-kept = Det går inte att skriva i launcherns mapp (disken är full eller skrivskyddad): inget du ändrar nu sparas när launchern stängs, och ingen logg skrivs.
flash-error-state-folder-not-kept = Det går inte att skriva i launcherns datamapp: din inloggning, din konfiguration och det valda språket sparas inte när launchern stängs.
flash-error-launcher-restarted = Launchern avslutades oväntat och startades igen.
launcher-cannot-start = Launchern kan inte starta.
game-repair = Reparera servern
game-reset = Starta konfigurationen igen
game-reset-confirm = Spelservern stoppas (är du på den tappar spelet anslutningen) och CS2-mappen och servervalet glöms.
game-reset-yes = Stoppa servern och börja om inställningen
game-server-home = Servermapp:
game-setup-unfinished = Konfigurationen är inte klar än.

## Launching the game

play-starting = Startar servern och spelet…
play-starting-game = Startar spelet…
play-connect-copy = Kopiera anslutningskommandot och klistra in det i CS2-konsolen.
game-launch = Starta spelet
game-launch-command = Visa anslutningskommandot
game-join = Anslut till servern
launch-already = Du är redan på servern.
game-running = CS2 är igång.
launch-ask-title = Du är inte på servern
launch-ask-set = Starta spelet för att spela det här setet. Det startar av sig självt när du är på servern.
launch-ask-arena = Starta spelet för att spela den här arenan. Den startar av sig själv när du är på servern.
launch-ask-zeduva = Starta spelet för att träna på den här zeduvan. Den startar av sig själv när du är på servern.
launch-ask-command = Steam kan inte öppna spelet på den här servern härifrån. Du får ett kommando att klistra in i CS2-konsolen.
launch-ask-cancel = Inte nu
play-sent = Skickat till spelet. Det startar om en stund.
play-held = Det startar när du är på servern.
play-sending = Skickar till spelet…
