## Local status pages

status-request-id = ID požiadavky
status-home = Späť na domovskú stránku
status-not-found-title = Stránka sa nenašla
status-not-found = Táto stránka neexistuje alebo bola presunutá.
status-csrf-title = Platnosť formulára vypršala
status-csrf = Formulár bol otvorený príliš dlho alebo bol odoslaný z iného okna. Vráť sa späť, obnov stránku a skús to znova.
status-unavailable-title = Služba je dočasne nedostupná
status-unavailable = Tvoju požiadavku teraz nemôžeme spracovať. Skús to znova o chvíľu.
status-internal-title = Niečo sa pokazilo
status-internal = Vyskytla sa neočakávaná chyba. Skús to znova o chvíľu.
status-unreadable-title = Odpoveď sa nedá prečítať
status-unreadable = Marrowfin odpovedal niečím, čo tento launcher nevie prečítať. Skús to znova o chvíľu; ak sa to opakuje, aktualizuj launcher.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = Adresa Marrowfinu vedie inam
status-redirected = Adresa, na ktorej tento launcher hľadá Marrowfin, ho poslala inam, ako to robí prihlasovacia stránka siete (Wi-Fi v hoteli alebo kaviarni) alebo proxy. Prihlás sa do siete alebo skontroluj proxy a skús to znova.
status-too-long = Marrowfin poslal dlhšiu odpoveď, než tento launcher prijme. Skús to znova o chvíľu.
status-busy-title = Launcher je zaneprázdnený
status-busy = Launcher teraz od Marrowfinu prijíma príliš veľa naraz. Skús to znova o chvíľu.

## Errors of the web service
## Each id is "error-" followed by the service's error code with every "." written as "-".

error-unknown = Niečo sa pokazilo. Skús to znova.
error-internal = Na našej strane sa vyskytla interná chyba. Skús to znova o chvíľu.
error-rate_limited = Príliš veľa pokusov. Skús to znova o chvíľu.
error-rate_limited-retry = { $seconds ->
    [one] Príliš veľa pokusov. Skús to znova o { $seconds } sekundu.
    [few] Príliš veľa pokusov. Skús to znova o { $seconds } sekundy.
    [many] Príliš veľa pokusov. Skús to znova o { $seconds } sekundy.
   *[other] Príliš veľa pokusov. Skús to znova o { $seconds } sekúnd.
}
error-client-unknown_key = Táto verzia spúšťača nie je rozpoznaná. Aktualizuj spúšťač.
error-auth-unauthenticated = Najprv sa prihlás a potom to skús znova.
error-auth-banned = Tento účet je zablokovaný.
error-auth-handoff_invalid = Prihlasovací kód bol odmietnutý: vypršal alebo už bol použitý. Prihlás sa znova.
error-client-upgrade_required = Táto verzia spúšťača je príliš stará. Ak chceš pokračovať, aktualizuj ho.
error-steam-invalid_assertion = Steam nedokázal potvrdiť tvoje prihlásenie. Skús to znova.
error-steam-replayed = Toto prihlásenie cez Steam už bolo použité. Prihlás sa znova.
error-steam-unavailable = Steam momentálne neodpovedá. Skús to znova o chvíľu.
error-steam-ticket_expired = Prihlásenie cez Steam vypršalo. Prihlás sa znova.
error-steam-already_linked = Tento účet Steam je už prepojený s iným účtom tolvo.
error-token-invalid = Tento odkaz je neplatný. Vyžiadaj si nový.
error-token-expired = Platnosť tohto odkazu vypršala. Vyžiadaj si nový.
error-user-email_taken = Túto e-mailovú adresu už používa iný účet.
error-page-not_found = Táto stránka neexistuje.
error-validation-failed = Niektoré polia nie sú vyplnené správne. Oprav ich a skús to znova.
error-display_name-length = Zobrazované meno musí mať 2 až 32 znakov.
error-display_name-invalid = Toto zobrazované meno obsahuje nepovolené znaky.
error-accept_terms-required = Ak chceš pokračovať, musíš prijať podmienky používania.
error-email-invalid = Zadaj platnú e-mailovú adresu.
error-email-unchanged = Toto už je tvoja e-mailová adresa.
error-current_password-invalid = Aktuálne heslo je nesprávne.
error-body-invalid = Požiadavku sa nepodarilo prečítať. Skús to znova.
error-locale-unavailable = Tento jazyk nie je k dispozícii.
error-code-invalid = Kód môže mať 3–20 písmen (A–Z, bez diakritiky) alebo číslic.
error-code-reserved = Tento kód sa nedá použiť. Vyber si iný.
error-code-taken = Tento kód je už obsadený. Vyber si iný.
error-message-length = Tvoja správa môže mať najviac 500 znakov.
error-creator-threshold_not_met = Žiadny z tvojich pripojených kanálov nespĺňa hranicu.
error-creator-already_applied = Tvoju prihlášku už máme alebo už si v programe.
error-referral-code_not_found = Tento odporúčací kód neexistuje.
error-lesson-not_found = Táto lekcia neexistuje alebo už nie je k dispozícii.
error-course-not_found = Tento kurz neexistuje alebo už nie je k dispozícii.
error-progress-empty = Zatiaľ nie je čo uložiť.
error-currency-unknown = Táto mena nie je podporovaná.
error-set-not_found = Táto sada neexistuje alebo už nie je k dispozícii.
error-arena-not_found = Táto aréna neexistuje alebo už nie je k dispozícii.
error-set-not_owner = Táto sada nie je tvoja.
error-set-invalid = Sada obsahuje neplatné údaje. Oprav ich a skús to znova.
error-set-own = Toto je tvoja vlastná sada: už je medzi tvojimi sadami.
error-set-unknown_arenas = Sada obsahuje arény, ktoré nesmie zobrazovať. Zverejni ich alebo ich zo sady odstráň.
error-arena-revision_moved_on = Sada sa medzitým zmenila. Tvoja posledná zmena sa neuložila.
error-set-changes_required = Túto sadu treba upraviť, aby sa dala znova zverejniť.
error-arena-not_owner = Toto nie je tvoja aréna.
error-arena-format_mismatch = Túto arénu nie je možné skopírovať: je uložená v starom formáte, ktorý je iba na čítanie.
error-set-too_many_arenas = Táto sada má príliš veľa arén pre knižnicu tímu. Niektoré odstráň a skús to znova.
error-arena-in_team_library = Arénu z knižnice tímu nie je možné zverejniť.
error-set-in_team_library = Sadu z knižnice tímu nie je možné zverejniť.
error-report-own = Nemôžeš nahlásiť vlastný obsah.
error-report-invalid = Hlásenie nie je platné. Vyber dôvod a skús to znova.
error-vote-own = Nemôžeš hlasovať o vlastnej aréne ani o vlastnej sade.
error-vote-not_played = Najprv si to zahraj: hlasovať môžu len hráči, ktorí majú prechod.
error-vote-invalid = Hlasu sme nerozumeli. Skús to znova.
error-valve-auth_code_format = Overovací kód vyzerá ako XXXX-XXXXX-XXXX: veľké písmená a číslice.
error-valve-share_code_format = Kód na zdieľanie vyzerá ako CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Skopíruj ho celý.
error-valve-code_rejected = Steam tento kód neprijal. Skontroluj ho alebo vygeneruj nový.
error-valve-share_code_expired = Steam tento kód na zdieľanie neprijal. Zadaj kód svojho najnovšieho zápasu, nie starší ako mesiac.
error-valve-upstream_failed = Steam momentálne neodpovedá. Skús to znova o chvíľu.
error-valve-unavailable = Pripojenie histórie zápasov Valve momentálne nie je k dispozícii.
error-support-disabled = Požiadavky na podporu sú momentálne vypnuté. Skús to znova neskôr.
error-support-ticket_not_found = Táto požiadavka neexistuje alebo nie je tvoja.
error-support-ticket_locked = Táto požiadavka je uzavretá. Už na ňu nemôžeš odpovedať.
error-support-too_many_open = Máš príliš veľa otvorených požiadaviek. Pred odoslaním novej počkaj na odpoveď.
error-support-attachment_too_large = Tento súbor je príliš veľký. Snímka obrazovky môže mať najviac 5 MB.
error-support-attachment_type = Tento typ súboru nie je podporovaný. Prilož obrázky PNG alebo JPEG.
error-support-attachment_invalid = Tento súbor sa nepodarilo prečítať. Prilož iný.
error-support-attachments_disabled = Prílohy sú momentálne vypnuté. Odošli požiadavku bez súborov.
error-title-empty = Zadaj predmet.
error-title-length = Predmet môže mať najviac 120 znakov.
error-title-line = Predmet sa musí zmestiť do jedného riadka.
error-body-empty = Opíš problém alebo otázku.
error-body-length = Popis môže mať najviac 5000 znakov.
error-answer-empty = Napíš odpoveď.
error-answer-length = Odpoveď môže mať najviac 5000 znakov.
error-context-launcher_version = Verziu spúšťača sa nepodarilo zistiť. Aktualizuj spúšťač.
error-team-not_found = Taký tím neexistuje alebo v ňom nie si.
error-team-not_owner = Toto môže urobiť iba vlastník tímu.
error-team-member_not_found = Tento hráč už nie je v tíme.
error-team-cannot_remove_owner = Vlastník nemôže opustiť tím. Najprv ho odovzdaj inému členovi.
error-team-already_owner = Tento hráč už je vlastníkom tímu.
error-team-owner_has_team = Tento hráč už vlastní iný tím, preto nemôže prevziať tento.
error-name-invalid = Názov tímu musí mať 2 až 32 znakov.
error-role-invalid = Vyber rolu: hráč alebo tréner.
error-notice_version-invalid = Upozornenie pre nových členov sa zmenilo. Otvor odkaz znova.
error-team-paused = Odkaz s pozvánkou nefunguje, kým je tím pozastavený.
