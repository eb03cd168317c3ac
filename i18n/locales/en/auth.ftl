## Flash messages of signing in and out

flash-signed-out = You have been signed out. See you soon!
flash-session-expired = Your session has expired. Please sign in again.
flash-welcome = Welcome to tolvo!
flash-email-sent = We have sent a confirmation link to your new email address.
flash-error-steam-cancelled = Signing in with Steam was cancelled.
flash-error-steam-expired = The Steam sign-in took too long and has expired. Please try again.
flash-error-steam-failed = Signing in with Steam failed. Please try again.
flash-error-steam-unavailable = Steam is not responding right now. Please try again in a moment.
flash-error-signup-expired = Your sign-up has expired. Please sign in with Steam again.
flash-referral-applied = The referral code has been applied.

## Sign-in and registration

account-steam-button = Sign in with Steam
register-title = Create an account
register-lead = Create your tolvo account to start training.
register-steam-note = We use your Steam account to sign you in. We never see your Steam password.
register-have-account = Already have an account?
register-login = Sign in
login-title = Sign in
login-session-lost = The sign-in saved on this computer could not be read. Please sign in again.
login-session-kept-aside = The old file was kept as { $file }.

## Completing the account

complete-title = Complete your account
complete-lead = Just a few more details and you are ready to play.
complete-steam-id = Steam ID
complete-display-name = Display name
complete-display-name-hint = Shown to other players. You can change it later.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = I accept the
complete-terms-link = terms of service
complete-terms-and = and the
complete-privacy-link = privacy policy
complete-marketing = Send me news and offers from tolvo by email
complete-submit = Create account
referral-banner = You were invited by a friend. Their referral code has been filled in for you.
complete-referral-code = Referral code (optional)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // hello, player
account-hero-title = Your server is waiting. Let's get to work.
account-hero-lead = Sign in to start servers, practise routines and continue your academy courses.
