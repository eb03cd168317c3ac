## Flash messages of signing in and out

flash-signed-out = Odhlásenie prebehlo úspešne.
flash-session-expired = Tvoja relácia vypršala. Prihlás sa znova.
flash-welcome = Vitaj v tolvo!
flash-email-sent = Na tvoju novú e-mailovú adresu sme poslali potvrdzovací odkaz.
flash-error-steam-cancelled = Prihlásenie cez Steam bolo zrušené.
flash-error-steam-expired = Prihlásenie cez Steam trvalo príliš dlho a vypršalo. Skús to znova.
flash-error-steam-failed = Prihlásenie cez Steam zlyhalo. Skús to znova.
flash-error-steam-unavailable = Steam momentálne neodpovedá. Skús to znova o chvíľu.
flash-error-signup-expired = Tvoja registrácia vypršala. Prihlás sa znova cez Steam.
flash-referral-applied = Odporúčací kód bol uplatnený.

## Sign-in and registration

account-steam-button = Prihlásiť sa cez Steam
register-title = Vytvorenie účtu
register-lead = Vytvor si účet tolvo a začni trénovať.
register-steam-note = Na prihlásenie používame tvoj účet Steam. Tvoje heslo k Steamu nikdy neuvidíme.
register-have-account = Už máš účet?
register-login = Prihlásiť sa
login-title = Prihlásenie
login-session-lost = Prihlásenie uložené v tomto počítači sa nepodarilo prečítať. Prihlás sa znova.
login-session-kept-aside = Starý súbor bol odložený ako { $file }.

## Completing the account

complete-title = Dokonči svoj účet
complete-lead = Ešte pár údajov a môžeš hrať.
complete-steam-id = Steam ID
complete-display-name = Zobrazované meno
complete-display-name-hint = Uvidia ho ostatní hráči. Neskôr ho môžeš zmeniť.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Súhlasím s
complete-terms-link = podmienkami používania
complete-terms-and = a so
complete-privacy-link = zásadami ochrany súkromia
complete-marketing = Chcem dostávať e-mailom novinky a ponuky od tolvo
complete-submit = Vytvoriť účet
referral-banner = Pozval ťa kamarát. Jeho odporúčací kód sme za teba vyplnili.
complete-referral-code = Odporúčací kód (nepovinné)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // ahoj, hráč
account-hero-title = Tvoj server čaká. Poďme na to.
account-hero-lead = Prihlás sa a spúšťaj servery, trénuj rutiny a pokračuj v kurzoch akadémie.
