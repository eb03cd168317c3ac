## Flash messages of signing in and out

flash-signed-out = Odhlášení proběhlo úspěšně.
flash-session-expired = Tvoje relace vypršela. Přihlas se prosím znovu.
flash-welcome = Vítej v tolvo!
flash-email-sent = Na tvou novou e-mailovou adresu jsme poslali potvrzovací odkaz.
flash-error-steam-cancelled = Přihlášení přes Steam bylo zrušeno.
flash-error-steam-expired = Přihlášení přes Steam trvalo příliš dlouho a vypršelo. Zkus to prosím znovu.
flash-error-steam-failed = Přihlášení přes Steam se nezdařilo. Zkus to prosím znovu.
flash-error-steam-unavailable = Steam právě neodpovídá. Zkus to prosím za chvíli znovu.
flash-error-signup-expired = Platnost tvé registrace vypršela. Přihlas se prosím znovu přes Steam.
flash-referral-applied = Doporučující kód byl použit.

## Sign-in and registration

account-steam-button = Přihlásit se přes Steam
register-title = Vytvořit účet
register-lead = Vytvoř si účet tolvo a začni trénovat.
register-steam-note = K přihlášení používáme tvůj účet Steam. Tvoje heslo ke Steamu nikdy neuvidíme.
register-have-account = Už máš účet?
register-login = Přihlásit se
login-title = Přihlášení
login-session-lost = Přihlášení uložené v tomto počítači nešlo přečíst. Přihlas se prosím znovu.
login-session-kept-aside = Starý soubor byl uschován jako { $file }.

## Completing the account

complete-title = Dokonči svůj účet
complete-lead = Stačí pár dalších údajů a můžeš hrát.
complete-steam-id = Steam ID
complete-display-name = Zobrazované jméno
complete-display-name-hint = Uvidí ho ostatní hráči. Později ho můžeš změnit.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Souhlasím s
complete-terms-link = podmínkami služby
complete-terms-and = a
complete-privacy-link = zásadami ochrany osobních údajů
complete-marketing = Posílejte mi e-mailem novinky a nabídky od tolvo
complete-submit = Vytvořit účet
referral-banner = Pozval tě kamarád. Jeho doporučující kód jsme za tebe vyplnili.
complete-referral-code = Doporučující kód (nepovinné)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // ahoj, hráči
account-hero-title = Tvůj server čeká. Jdeme na to.
account-hero-lead = Přihlas se a spouštěj servery, trénuj rutiny a pokračuj v kurzech akademie.
