## Flash messages of signing in and out

flash-signed-out = Du hast dich abgemeldet.
flash-session-expired = Deine Sitzung ist abgelaufen. Bitte melde dich erneut an.
flash-welcome = Willkommen bei tolvo!
flash-email-sent = Wir haben einen Bestätigungslink an deine neue E-Mail-Adresse gesendet.
flash-error-steam-cancelled = Die Anmeldung über Steam wurde abgebrochen.
flash-error-steam-expired = Die Anmeldung über Steam hat zu lange gedauert und ist abgelaufen. Bitte versuche es noch einmal.
flash-error-steam-failed = Die Anmeldung über Steam ist fehlgeschlagen. Bitte versuche es noch einmal.
flash-error-steam-unavailable = Steam antwortet gerade nicht. Bitte versuche es gleich noch einmal.
flash-error-signup-expired = Deine Registrierung ist abgelaufen. Bitte melde dich erneut über Steam an.
flash-referral-applied = Der Empfehlungscode wurde übernommen.

## Sign-in and registration

account-steam-button = Über Steam anmelden
register-title = Konto erstellen
register-lead = Erstelle dein tolvo-Konto und leg mit dem Training los.
register-steam-note = Wir melden dich über dein Steam-Konto an. Dein Steam-Passwort sehen wir nie.
register-have-account = Du hast schon ein Konto?
register-login = Anmelden
login-title = Anmelden
login-session-lost = Die auf diesem Computer gespeicherte Anmeldung konnte nicht gelesen werden. Bitte melde dich erneut an.
login-session-kept-aside = Die alte Datei wurde als { $file } aufbewahrt.

## Completing the account

complete-title = Konto vervollständigen
complete-lead = Nur noch ein paar Angaben, dann kann es losgehen.
complete-steam-id = Steam-ID
complete-display-name = Anzeigename
complete-display-name-hint = Für andere Spieler sichtbar. Du kannst ihn später ändern.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Ich akzeptiere die
complete-terms-link = Nutzungsbedingungen
complete-terms-and = und die
complete-privacy-link = Datenschutzerklärung
complete-marketing = Ich möchte Neuigkeiten und Angebote von tolvo per E-Mail erhalten
complete-submit = Konto erstellen
referral-banner = Du wurdest von einem Freund eingeladen. Der Empfehlungscode wurde bereits für dich eingetragen.
complete-referral-code = Empfehlungscode (optional)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // hallo, spieler
account-hero-title = Dein Server wartet. Ran an die Arbeit.
account-hero-lead = Melde dich an, um Server zu starten, Routinen zu trainieren und deine Akademie-Kurse fortzusetzen.
