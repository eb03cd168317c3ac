## Flash messages of signing in and out

flash-signed-out = Vous êtes déconnecté.
flash-session-expired = Votre session a expiré. Veuillez vous reconnecter.
flash-welcome = Bienvenue sur tolvo !
flash-email-sent = Nous avons envoyé un lien de confirmation à votre nouvelle adresse e-mail.
flash-error-steam-cancelled = La connexion avec Steam a été annulée.
flash-error-steam-expired = La connexion avec Steam a pris trop de temps et a expiré. Veuillez réessayer.
flash-error-steam-failed = La connexion avec Steam a échoué. Veuillez réessayer.
flash-error-steam-unavailable = Steam ne répond pas pour le moment. Réessayez dans un instant.
flash-error-signup-expired = Votre inscription a expiré. Reconnectez-vous avec Steam.
flash-referral-applied = Le code de parrainage a été appliqué.

## Sign-in and registration

account-steam-button = Se connecter avec Steam
register-title = Créer un compte
register-lead = Créez votre compte tolvo pour commencer à vous entraîner.
register-steam-note = Nous utilisons votre compte Steam pour vous connecter. Nous ne voyons jamais votre mot de passe Steam.
register-have-account = Vous avez déjà un compte ?
register-login = Se connecter
login-title = Connexion
login-session-lost = La connexion enregistrée sur cet ordinateur n’a pas pu être lue. Reconnecte-toi.
login-session-kept-aside = L’ancien fichier a été conservé sous { $file }.

## Completing the account

complete-title = Finalisez votre compte
complete-lead = Encore quelques détails et vous pourrez jouer.
complete-steam-id = Identifiant Steam
complete-display-name = Pseudo
complete-display-name-hint = Visible par les autres joueurs. Vous pourrez le modifier plus tard.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = J’accepte les
complete-terms-link = conditions d’utilisation
complete-terms-and = et la
complete-privacy-link = politique de confidentialité
complete-marketing = Recevoir par e-mail les actualités et les offres de tolvo
complete-submit = Créer le compte
referral-banner = Vous avez été invité par un ami. Son code de parrainage a été saisi pour vous.
complete-referral-code = Code de parrainage (facultatif)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // salut, joueur
account-hero-title = Votre serveur vous attend. Au travail !
account-hero-lead = Connectez-vous pour lancer des serveurs, pratiquer vos routines et poursuivre vos cours de l’académie.
