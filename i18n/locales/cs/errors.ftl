## Local status pages

status-request-id = ID požadavku
status-home = Zpět na domovskou stránku
status-not-found-title = Stránka nenalezena
status-not-found = Tato stránka neexistuje nebo byla přesunuta.
status-csrf-title = Platnost formuláře vypršela
status-csrf = Formulář byl otevřený příliš dlouho nebo byl odeslán z jiného okna. Vrať se zpět, obnov stránku a zkus to znovu.
status-unavailable-title = Služba je dočasně nedostupná
status-unavailable = Tvůj požadavek teď nemůžeme zpracovat. Zkus to prosím za chvíli znovu.
status-internal-title = Něco se pokazilo
status-internal = Došlo k neočekávané chybě. Zkus to prosím za chvíli znovu.
status-unreadable-title = Odpověď nelze přečíst
status-unreadable = Marrowfin odpověděl něčím, co tento launcher neumí přečíst. Zkus to prosím za chvíli znovu; pokud se to opakuje, aktualizuj launcher.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = Adresa Marrowfinu vede jinam
status-redirected = Adresa, na které tento launcher hledá Marrowfin, ho poslala jinam, jak to dělá přihlašovací stránka sítě (Wi-Fi v hotelu nebo kavárně) nebo proxy. Přihlas se do sítě nebo zkontroluj proxy a zkus to znovu.
status-too-long = Marrowfin poslal delší odpověď, než tento launcher přijme. Zkus to prosím za chvíli znovu.
status-busy-title = Launcher je zaneprázdněný
status-busy = Launcher teď od Marrowfinu přijímá příliš mnoho najednou. Zkus to prosím za chvíli znovu.

## Errors of the web service
## Each id is "error-" followed by the service's error code with every "." written as "-".

error-unknown = Něco se pokazilo. Zkus to prosím znovu.
error-internal = Na naší straně došlo k interní chybě. Zkus to prosím za chvíli znovu.
error-rate_limited = Příliš mnoho pokusů. Zkus to prosím za chvíli znovu.
error-rate_limited-retry = { $seconds ->
    [one] Příliš mnoho pokusů. Zkus to prosím znovu za { $seconds } sekundu.
    [few] Příliš mnoho pokusů. Zkus to prosím znovu za { $seconds } sekundy.
    [many] Příliš mnoho pokusů. Zkus to prosím znovu za { $seconds } sekundy.
   *[other] Příliš mnoho pokusů. Zkus to prosím znovu za { $seconds } sekund.
}
error-client-unknown_key = Tuto verzi launcheru nerozpoznáváme. Aktualizuj prosím launcher.
error-auth-unauthenticated = Tato akce vyžaduje přihlášení. Přihlas se prosím a zkus to znovu.
error-auth-banned = Tento účet je zablokovaný.
error-auth-handoff_invalid = Přihlašovací kód byl odmítnut: vypršel nebo už byl použit. Přihlas se prosím znovu.
error-client-upgrade_required = Tato verze launcheru je příliš stará. Chceš-li pokračovat, aktualizuj ho.
error-steam-invalid_assertion = Steam nedokázal potvrdit tvé přihlášení. Zkus to prosím znovu.
error-steam-replayed = Toto přihlášení přes Steam už bylo použito. Přihlas se prosím znovu.
error-steam-unavailable = Steam právě neodpovídá. Zkus to prosím za chvíli znovu.
error-steam-ticket_expired = Přihlášení přes Steam vypršelo. Přihlas se prosím znovu.
error-steam-already_linked = Tento účet Steam už je propojený s jiným účtem tolvo.
error-token-invalid = Tento odkaz je neplatný. Vyžádej si prosím nový.
error-token-expired = Platnost tohoto odkazu vypršela. Vyžádej si prosím nový.
error-user-email_taken = Tuto e-mailovou adresu už používá jiný účet.
error-page-not_found = Tato stránka neexistuje.
error-validation-failed = Některá pole nejsou vyplněna správně. Oprav je a zkus to znovu.
error-display_name-length = Zobrazované jméno musí mít 2 až 32 znaků.
error-display_name-invalid = Toto zobrazované jméno obsahuje nepovolené znaky.
error-accept_terms-required = Chceš-li pokračovat, musíš přijmout podmínky služby.
error-email-invalid = Zadej platnou e-mailovou adresu.
error-email-unchanged = Tohle už je tvoje e-mailová adresa.
error-current_password-invalid = Současné heslo není správné.
error-body-invalid = Požadavek se nepodařilo přečíst. Zkus to prosím znovu.
error-locale-unavailable = Tento jazyk není k dispozici.
error-code-invalid = Kód může mít 3–20 písmen (A–Z, bez diakritiky) nebo číslic.
error-code-reserved = Tento kód nelze použít. Vyber si jiný.
error-code-taken = Tento kód už je obsazený. Vyber si jiný.
error-message-length = Tvoje zpráva může mít nejvýše 500 znaků.
error-creator-threshold_not_met = Žádný z tvých propojených kanálů nesplňuje limit.
error-creator-already_applied = Tvoje přihláška už byla odeslána, nebo už jsi v programu.
error-referral-code_not_found = Tento doporučující kód neexistuje.
error-lesson-not_found = Tato lekce neexistuje nebo už není k dispozici.
error-course-not_found = Tento kurz neexistuje nebo už není k dispozici.
error-progress-empty = Zatím není co uložit.
error-currency-unknown = Tato měna není podporována.
error-set-not_found = Tato sada neexistuje nebo už není k dispozici.
error-arena-not_found = Tato aréna neexistuje nebo už není k dispozici.
error-set-not_owner = Tato sada ti nepatří.
error-set-invalid = Sada obsahuje neplatná data. Oprav je a zkus to znovu.
error-set-own = Tohle je tvoje vlastní sada: už ji máš mezi svými sadami.
error-set-unknown_arenas = Sada obsahuje arény, které v ní nemohou být zobrazeny. Publikuj je, nebo je ze sady odeber.
error-arena-revision_moved_on = Sada se mezitím změnila. Tvoje poslední změna nebyla uložena.
error-set-changes_required = Tuto sadu je před dalším publikováním nutné upravit.
error-arena-not_owner = Tohle není tvoje aréna.
error-arena-format_mismatch = Tuto arénu nelze zkopírovat: je uložená ve starém formátu, který je jen pro čtení.
error-set-too_many_arenas = Tato sada má na knihovnu týmu příliš mnoho arén. Některé odeber a zkus to znovu.
error-arena-in_team_library = Arénu z knihovny týmu nelze publikovat.
error-set-in_team_library = Sadu z knihovny týmu nelze publikovat.
error-report-own = Nemůžeš nahlásit vlastní obsah.
error-report-invalid = Hlášení není platné. Vyber důvod a zkus to znovu.
error-vote-own = Nemůžeš hlasovat o vlastní aréně ani o vlastní sadě.
error-vote-not_played = Nejdřív si to zahraj: hlasovat mohou jen hráči, kteří mají průchod.
error-vote-invalid = Hlasu jsme nerozuměli. Zkus to znovu.
error-valve-auth_code_format = Ověřovací kód vypadá takto: XXXX-XXXXX-XXXX – velká písmena a číslice.
error-valve-share_code_format = Kód pro sdílení vypadá takto: CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Zkopíruj ho celý.
error-valve-code_rejected = Steam tento kód nepřijal. Zkontroluj ho nebo vygeneruj nový.
error-valve-share_code_expired = Steam tento kód pro sdílení nepřijal. Zadej kód svého nejnovějšího zápasu, ne starší než měsíc.
error-valve-upstream_failed = Steam momentálně neodpovídá. Zkus to za chvíli znovu.
error-valve-unavailable = Propojení historie zápasů Valve teď není k dispozici.
error-support-disabled = Tikety podpory jsou momentálně vypnuté. Zkus to prosím později.
error-support-ticket_not_found = Tento tiket neexistuje nebo ti nepatří.
error-support-ticket_locked = Tento tiket je uzavřený. Už na něj nemůžeš odpovědět.
error-support-too_many_open = Máš příliš mnoho otevřených tiketů. Než pošleš nový, počkej na odpověď.
error-support-attachment_too_large = Tento soubor je příliš velký. Snímek obrazovky může mít nejvýše 5 MB.
error-support-attachment_type = Tento typ souboru není podporován. Přilož obrázky PNG nebo JPEG.
error-support-attachment_invalid = Tento soubor se nepodařilo přečíst. Přilož jiný.
error-support-attachments_disabled = Přílohy jsou momentálně vypnuté. Pošli tiket bez souborů.
error-title-empty = Zadej předmět.
error-title-length = Předmět může mít nejvýše 120 znaků.
error-title-line = Předmět se musí vejít na jeden řádek.
error-body-empty = Popiš problém nebo otázku.
error-body-length = Popis může mít nejvýše 5000 znaků.
error-answer-empty = Napiš odpověď.
error-answer-length = Odpověď může mít nejvýše 5000 znaků.
error-context-launcher_version = Verzi launcheru se nepodařilo zjistit. Aktualizuj prosím launcher.
error-team-not_found = Takový tým neexistuje nebo v něm nejsi.
error-team-not_owner = Tohle může udělat jen vlastník týmu.
error-team-member_not_found = Tento hráč už v týmu není.
error-team-cannot_remove_owner = Vlastník nemůže tým opustit. Nejdřív ho předej jinému členovi.
error-team-already_owner = Tento hráč už je vlastníkem týmu.
error-team-owner_has_team = Tento hráč už vlastní jiný tým, takže tento převzít nemůže.
error-name-invalid = Název týmu musí mít 2 až 32 znaků.
error-role-invalid = Vyber roli: hráč, nebo trenér.
error-notice_version-invalid = Upozornění pro nové členy se změnilo. Otevři odkaz znovu.
error-team-paused = Odkaz s pozvánkou nefunguje, dokud je tým pozastaven.
