## Flash messages of the dashboard pages

flash-creator-connected = Kontot har anslutits.
flash-creator-disconnected = Kontot har kopplats från.
flash-creator-applied = Ansökan har skickats. Vi meddelar dig vårt beslut.
flash-tickets-sent = Ditt ärende har skickats. Vi återkommer så snart vi kan.
flash-tickets-sent-without-files = Ditt ärende har skickats, men utan bilagor: uppladdning av filer är avstängd just nu.
flash-tickets-answered = Svaret har skickats.
flash-lesson-completed = Lektionen har markerats som klar.
flash-lesson-progress-saved = Framstegen i lektionen har sparats.
flash-error-lesson-progress = Framstegen kunde inte sparas. Försök igen.
flash-error-creator-cancelled = Anslutningen av kontot avbröts.
flash-error-creator-state = Anslutningssessionen har gått ut eller kommer från en annan webbläsare. Försök igen.
flash-error-creator-taken = Det här kontot är redan anslutet till en annan tolvo-spelare.
flash-error-creator-scope = Du gav inte den åtkomst som behövs för att läsa kanalens statistik. Försök igen och godkänn alla behörigheter.
flash-error-creator-platform = Plattformen svarar inte just nu eller är inte tillgänglig än. Försök igen senare.
flash-faceit-connected = FACEIT-kontot har anslutits. Dina första matcher dyker upp inom några minuter.
flash-faceit-disconnected = FACEIT-kontot har kopplats från. Synkade matcher har tagits bort.
flash-error-faceit-not-found = Vi hittade inget FACEIT-konto som är länkat till ditt Steam-konto. Öppna anslutningsinställningarna på FACEIT, länka det här Steam-kontot och försök igen.
flash-error-faceit-taken = Det här FACEIT-kontot är redan anslutet till ett annat tolvo-konto.
flash-error-faceit-already-linked = Du har redan ett FACEIT-konto anslutet.
flash-error-faceit-upstream = FACEIT svarar inte just nu. Försök igen om en liten stund.
flash-error-faceit-unavailable = Anslutning till FACEIT är tillfälligt otillgänglig.
flash-valve-connected = Valves matchhistorik har anslutits. Dina första matcher dyker upp inom några minuter.
flash-valve-disconnected = Valves matchhistorik har kopplats från. Båda koderna har raderats från våra servrar.
flash-team-link-created = En ny länk är klar
flash-team-link-deleted = Länken har inaktiverats
flash-team-member-removed = Lagmedlemmen har tagits bort
flash-team-left = Du har lämnat laget
flash-team-joined = Du har gått med i laget
flash-team-renamed = Lagnamnet har sparats
flash-team-role-changed = Rollen har ändrats
flash-team-handed-over = Laget har lämnats över
flash-team-set-copied = Setet har kopierats till lagets bibliotek
flash-team-arena-copied = Arenan har kopierats till lagets bibliotek
flash-arena-copied-out = Arenan har kopierats till dina arenor

## Dashboard

dashboard-title = Översikt
dashboard-overview-eyebrow = // översikt
dashboard-overview-heading = Redo att träna?
dashboard-steam-id = Steam-ID
dashboard-steam-profile = Steam-profil
# Pill next to a section that is not open yet.
dashboard-soon = kommer snart
section-soon-title = Det här avsnittet är under uppbyggnad
section-soon-lead = Vi arbetar på det. Titta in snart igen – vi meddelar lanseringen i dina aviseringar.
section-soon-back = Tillbaka till översikten

## Lead paragraphs under the section headings

lead-matchmaking = Hitta motståndare på din nivå och spela matcher på tolvos servrar.
lead-coach = Personliga tips utifrån din statistik, med övningar utvalda åt dig.
lead-matches = Dina senaste matcher: öppna ett demo och titta på reprisen på radarn.
lead-sessions = En historik över dina träningspass och hur dina resultat förändras.
lead-community = Set, arenor och zeduvor som spelare har publicerat.
lead-arenas = Enskilda träningsscenarier att spela på din egen server.
lead-sets = Officiella set med arenor, sammanställda av tolvo-teamet.
lead-zeduvas = Rökgranater, flashbangs och molotovs från publicerade arenor, ett klick från träning.
lead-my-sets = Seten du har byggt och de du har sparat.
lead-leaderboards = Se hur dina resultat står sig mot andra spelares.
lead-academy = Videokurser som tar dig från grunderna till avancerat spel.
lead-bootcamp = En träningsplan dag för dag som bygger upp goda vanor.
lead-guide = Allt du behöver veta för att komma igång med tolvo.
lead-support = Svar på vanliga frågor och hjälp med problem.
lead-tickets = Dina frågor och rapporter till tolvo-teamet, med deras svar.
lead-connections = Kontona som är anslutna till din tolvo-profil.
lead-privacy = Bestäm vad du delar och hantera dina data.
lead-team = Bjud in ditt lag, dela zeduvor och träna tillsammans.

## Coach

coach-title = tolvo Coach
coach-about = Om Coach
coach-sample = Exempeldata
coach-strafe = Counter-strafing
coach-spotted = Träffsäkerhet efter upptäckt
coach-recoil = Rekylkontroll
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Ditt genomsnitt i den här kategorin är
coach-better = bättre med
coach-worse = sämre med
coach-tail = än genomsnittet för din rank.
coach-keep = Spela den förberedda övningsserien för att behålla eller förbättra resultatet.
coach-practice = Träna nu
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
coach-yours = Ditt genomsnitt
coach-target = Genomsnitt för ranken
coach-chart = Diagram över de tio senaste passen: ditt genomsnitt och genomsnittet för din rank
dashboard-sets-title = Officiella set
dashboard-sets-all = Alla set

## News

news-title = Nyheter
news-tag-blog = Blogg
news-tag-new = Nytt
news-tag-guide = Guide
news-crosshair-art = Proffsens sikten
news-crosshair-title = De bästa siktena i CS2 [2026]
news-crosshair-lead = Sikten finns i alla former och storlekar, men vilket är bäst? Vi har samlat proffsens sikten, visar hur du importerar dem och hjälper dig att välja ditt eget.
news-crosshair-action = Läs mer
news-team-art = Träna med ditt lag
news-team-title = Bjud in dina vänner till tolvo
news-team-lead = Skapa ett lag, dela ett gemensamt zeduvabibliotek och öva på era lagupplägg tillsammans.
news-team-action = Bjud in vänner
news-changelog-art = Ändringslogg
news-changelog-date = november 2026
news-changelog-title = Ändringslogg – november 2026
news-changelog-lead = En sammanfattning av vad vi har ändrat och lagt till de senaste veckorna. Alla detaljer finns i blogginlägget.
news-changelog-action = Läs
news-zeduvas-art = Förhandsvisning av banan
news-zeduvas-title = Så tränar du granatzeduvor
news-zeduvas-lead = En video steg för steg: hur du hittar en zeduva i biblioteket, kontrollerar granatens bana på din egen server och sparar den i din egen samling.
news-zeduvas-action = Titta

## Profile

profile-title = Profil
profile-email-title = E-postadress
profile-email-current = Nuvarande adress
profile-email-none = Ingen e-postadress än
profile-email-pending = Väntar på bekräftelse
profile-email-new = Ny e-postadress
profile-current-password = Nuvarande lösenord
profile-email-submit = Byt adress

## Creator programme

creator-title = Kreatörsprogram
creator-lead = Kreatörer med tillräckligt stor publik får en egen värvningskod, och nya spelare som registrerar sig med den får rabatt.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] prenumerant
   *[other] prenumeranter
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] följare
   *[other] följare
}
creator-code-title = Din värvningskod
creator-code = Kod
creator-discount = −{ $percent }{ "\u00A0" }% på { $payments ->
    [one] den första betalningen
   *[other] de första { $payments } betalningarna
}
creator-referred-discount = Rabatt för värvade spelare
creator-link = Länk att dela
creator-link-hint = Markera och kopiera länken. Konton som skapas via din länk eller kod får rabatten.
creator-referrals-total = Värvade konton
creator-referrals-30d = Senaste 30 dagarna
creator-chart-label = Värvade konton de senaste 30 dagarna
# A date follows.
creator-below-threshold = Dina kanaler har legat under tröskeln sedan
creator-below-threshold-hint = Efter respitperioden kan en administratör återkalla din kreatörsstatus.
creator-platforms-title = Dina kanaler
creator-more-platforms = { $count ->
    [one] och { $count } plattform till
   *[other] och { $count } plattformar till
}
creator-more-days = { $count ->
    [one] och { $count } dag till
   *[other] och { $count } dagar till
}
creator-threshold = Tröskel
creator-meets = Når tröskeln
creator-below = Under tröskeln
creator-reauth = Plattformen godtar inte längre vår åtkomst. Anslut igen för att hålla uppgifterna aktuella.
# A date follows.
creator-refreshed = Uppdaterad
creator-reconnect = Anslut igen
creator-disconnect = Koppla från
creator-not-connected = Inte ansluten.
# A platform name follows.
creator-connect = Anslut
creator-unavailable = Kommer snart
creator-application-title = Ansökan
# The proposed code follows.
creator-pending = Din ansökan väntar på beslut. Föreslagen kod:
creator-approved = Du är med i kreatörsprogrammet. Tack!
# The reason follows.
creator-rejected = Din ansökan avslogs. Anledning:
# The reason follows.
creator-revoked = Din kreatörsstatus har återkallats. Anledning:
creator-apply-code = Föreslagen kod
creator-apply-code-hint = 3–20 bokstäver (A–Z, utan diakritiska tecken) eller siffror; inga mellanslag eller tecken som “_” eller “-”. En administratör kan ändra den.
creator-apply-message = Meddelande till administratören (valfritt)
creator-apply-submit = Skicka ansökan
creator-not-eligible = Anslut ett konto som når tröskeln (betalande prenumeranter på Twitch eller Kick, eller följare på TikTok) för att ansöka.

## Connected accounts

connections-title = Anslutna konton
connections-steam-title = Steam
connections-steam-id = Steam-ID
connections-steam-open = Öppna profilen
connections-steam-note = Kontot du loggar in med. Det kan inte kopplas från.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Vi ansluter det FACEIT-konto som är länkat till ditt Steam-konto
connections-faceit-lead-after = Dina matcher och din statistik visas på statistikfliken.
connections-faceit-connect = Anslut FACEIT
connections-faceit-soon = Kommer snart
connections-faceit-unavailable = Det blir snart möjligt att ansluta FACEIT.
connections-faceit-error = Vi kunde inte kontrollera din FACEIT-anslutning. Uppdatera sidan om en stund.
connections-faceit-level = Nivå { $level } · { $elo } ELO
connections-faceit-synced = Synkad
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] match
   *[other] matcher
}
connections-faceit-last = senast synkad
connections-faceit-syncing = Första synkningen pågår. Matcherna dyker upp inom några minuter.
connections-faceit-disconnect = Koppla från
connections-faceit-disconnect-note = Synkade matcher tas bort.
connections-faceit-steam-mismatch = Ditt FACEIT-konto är inte längre länkat till ditt Steam-konto. Koppla från det och anslut igen.
connections-faceit-not-found = Vi hittar inte längre det här kontot på FACEIT. Koppla från det och anslut igen.
connections-valve-title = Valves matchhistorik
connections-valve-pill-none = Inte ansluten
connections-valve-pill-syncing = Första kontrollen
connections-valve-pill-active = Aktiv
connections-valve-pill-attention = Kräver åtgärd
connections-valve-lead = Anslut Valves matchhistorik så hittas dina nya matchmaking-matcher åt dig. Du behöver din autentiseringskod för spelet och delningskoden för din senaste match.
connections-valve-auth-code = Autentiseringskod för spelet
connections-valve-share-code = Delningskod för din senaste match
connections-valve-help = Var hittar jag dem? (öppnar Steams hjälpsida)
connections-valve-connect = Anslut
connections-valve-unavailable = Det blir snart möjligt att ansluta Valves matchhistorik.
connections-valve-error = Vi kunde inte kontrollera anslutningen till Valves matchhistorik. Uppdatera sidan om en stund.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] match hittad
   *[other] matcher hittade
}
connections-valve-syncing = Första kontrollen pågår. Matcherna dyker upp inom några minuter.
connections-valve-checked-now = Kontrollerades nyss
connections-valve-checked-minutes = { $count ->
    [one] Kontrollerades för { $count } minut sedan
   *[other] Kontrollerades för { $count } minuter sedan
}
connections-valve-checked-hours = { $count ->
    [one] Kontrollerades för { $count } timme sedan
   *[other] Kontrollerades för { $count } timmar sedan
}
connections-valve-checked-date = Kontrollerades senast { $date }
connections-valve-disconnect = Koppla från
connections-valve-disconnect-note = Båda koderna raderas från våra servrar. Matcher som redan finns på den här datorn blir kvar.
connections-valve-code-rejected = Valve avvisade din autentiseringskod för spelet. Koppla från och anslut igen med en ny kod.
connections-valve-share-code-expired = Din delningskod har gått ut. Koppla från och anslut igen med delningskoden för din senaste match.
connections-valve-kept = { $count ->
    [one] Den { $count } match som hittats hittills blir kvar i din lista. Nya dyker upp igen när länken fungerar.
   *[other] De { $count } matcher som hittats hittills blir kvar i din lista. Nya dyker upp igen när länken fungerar.
}

## Team

team-title = Lag
team-invite-link-label = Inbjudningslänk
team-member-remove = Ta bort från laget
team-leave-link = Lämna laget
team-link-generate-new = Ny länk
team-link-disable = Inaktivera länken
team-link-create = Skapa länk
team-no-team-title = Du har inget lag än
team-confirm-remove-title = Ta bort lagmedlem
team-confirm-remove-prompt = Vill du verkligen ta bort spelaren { $name } från laget?
team-confirm-remove-submit = Ta bort medlem
team-confirm-leave-title = Lämna laget
team-confirm-leave-prompt = Vill du verkligen lämna laget { $team }? Du förlorar åtkomsten till lagets bibliotek. Det du har lagt till där blir kvar hos laget.
team-confirm-leave-submit = Lämna laget
team-confirm-cancel = Avbryt
# Name of a team that has none of its own.
team-unnamed = Lag { $owner }
team-stat-roster = Laguppställning
team-stat-arenas = Arenor
team-stat-sets = Set
team-tab-members = Medlemmar
team-tab-sets = Set
team-tab-arenas = Arenor
team-tab-zeduvas = Zeduvor
team-choose = Lag
team-choose-submit = Visa
team-library-empty = Lagets bibliotek är tomt. Kopiera in ett av dina set eller en av dina arenor, eller skapa ett nytt set här.
team-set-new = Nytt set
team-name-label = Lagnamn
team-name-hint = 2 till 32 tecken. Ett tomt fält tar bort namnet: laget heter då ”{ $fallback }”.
team-name-save = Spara namnet
team-role-player = Spelare
team-role-coach = Coach
team-col-player = Spelare
team-col-role = Roll
team-col-since = Med i laget sedan
team-col-actions = Åtgärder
team-member-owner-badge = Ägare
team-member-you = Du
team-member-menu = Åtgärder: { $name }
team-member-role-link = Ändra roll
team-member-hand-over = Lämna över laget
team-link-hint = Alla som öppnar den här länken går med i ditt lag. När du skapar en ny länk slutar den gamla att fungera.
team-link-copy = Kopiera länken
team-role-label = Roll
team-role-title = Roll för { $name }
team-role-player-hint = Ändrar och raderar sitt eget innehåll i lagets bibliotek.
team-role-coach-hint = Lagets ledarstab, inklusive analytiker och manager. Ändrar och raderar allt i lagets bibliotek.
team-role-save = Spara rollen
team-confirm-hand-over-title = Lämna över laget
team-confirm-hand-over-prompt = Vill du verkligen lämna över laget { $team } till { $name }? { $name } kommer att sköta laguppställningen, namnet och inbjudningslänken. Du är kvar i laget.
team-confirm-hand-over-submit = Lämna över
team-join-title = Gå med i laget
team-join-owner-label = Ägare
team-join-submit = Gå med
team-join-own = Det här är ditt lag
team-join-already-member = Du är redan medlem i det här laget
team-join-inactive = Länken är inaktiv – be ägaren om en ny
team-join-goto-team = Gå till laget
team-join-team-label = Lag
team-join-notice-title = Innan du går med
team-join-notice-members = Lagets medlemmar ser ditt namn, din Steam-bild, din roll och dagen du gick med.
team-join-notice-library = Det du lägger till i lagets bibliotek blir kvar hos laget.
team-join-notice-leaving = När du lämnar laget eller ägaren tar bort dig förlorar du åtkomsten till lagets bibliotek.
team-join-update-needed = Det här laget kräver ett nyare startprogram. Uppdatera startprogrammet och öppna länken igen.

## Currency of prices

profile-currency-title = Valuta
profile-currency-hint = Priserna visas i den här valutan.
profile-currency-auto = Automatisk (utifrån var du befinner dig)
profile-currency-submit = Spara valutan
profile-currency-saved = Valutan har sparats.
team-active-badge = Aktivt
team-paused-badge = Pausat
team-state-paused = Laget är pausat
team-kept-roster = Laguppställningen finns kvar.
team-more-members = { $count ->
    [one] och { $count } medlem till
   *[other] och { $count } medlemmar till
}
team-more-teams = { $count ->
    [one] och { $count } lag till
   *[other] och { $count } lag till
}
team-link-paused = Medan laget är pausat släpper inbjudningslänken inte in någon.
dashboard-account-unavailable = Marrowfin svarar inte just nu, så ditt konto, dina set och aviseringar är inte tillgängliga. Dina matcher, anteckningar och den lokala servern fungerar som vanligt.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Tills dess är ditt konto, dina set och aviseringar inte tillgängliga. Dina matcher, anteckningar och den lokala servern fungerar som vanligt.
