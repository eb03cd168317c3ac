## Flash messages of signing in and out

flash-signed-out = Du har loggats ut.
flash-session-expired = Din session har gått ut. Logga in igen.
flash-welcome = Välkommen till tolvo!
flash-email-sent = Vi har skickat en bekräftelselänk till din nya e-postadress.
flash-error-steam-cancelled = Inloggningen med Steam avbröts.
flash-error-steam-expired = Inloggningen med Steam tog för lång tid och har gått ut. Försök igen.
flash-error-steam-failed = Inloggningen med Steam misslyckades. Försök igen.
flash-error-steam-unavailable = Steam svarar inte just nu. Försök igen om en stund.
flash-error-signup-expired = Din registrering har gått ut. Logga in med Steam igen.
flash-referral-applied = Värvningskoden har lagts till.

## Sign-in and registration

account-steam-button = Logga in med Steam
register-title = Skapa ett konto
register-lead = Skapa ditt tolvo-konto och börja träna.
register-steam-note = Vi använder ditt Steam-konto för att logga in dig. Vi ser aldrig ditt Steam-lösenord.
register-have-account = Har du redan ett konto?
register-login = Logga in
login-title = Logga in
login-session-lost = Inloggningen som sparats på den här datorn kunde inte läsas. Logga in igen.
login-session-kept-aside = Den gamla filen sparades som { $file }.

## Completing the account

complete-title = Slutför ditt konto
complete-lead = Bara några uppgifter till, sedan är du redo att spela.
complete-steam-id = Steam-ID
complete-display-name = Visningsnamn
complete-display-name-hint = Visas för andra spelare. Du kan ändra det senare.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Jag godkänner
complete-terms-link = användarvillkoren
complete-terms-and = och
complete-privacy-link = integritetspolicyn
complete-marketing = Skicka nyheter och erbjudanden från tolvo till mig via e-post
complete-submit = Skapa konto
referral-banner = Du har blivit inbjuden av en vän. Vännens värvningskod har fyllts i åt dig.
complete-referral-code = Värvningskod (valfritt)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // hej, spelare
account-hero-title = Din server väntar. Nu kör vi.
account-hero-lead = Logga in för att starta servrar, träna rutiner och fortsätta dina kurser i akademin.
