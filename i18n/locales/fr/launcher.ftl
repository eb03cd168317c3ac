## Offline, licences and updates

launcher-offline-title = Pas de connexion
launcher-licences = Licences
launcher-licences-title = Licences open source
launcher-licences-intro = Le lanceur utilise des bibliothèques open source dont les licences nous demandent d’afficher les mentions ci-dessous.
launcher-licences-back = Retour au tableau de bord
launcher-licences-english = Les textes des licences sont donnés dans leur version originale anglaise.
launcher-licences-show = Afficher le texte de la licence
launcher-licences-use-window = Dessine la fenêtre du launcher et ses pages.
launcher-licences-use-network = Sert les pages dans le launcher et communique avec le service web par des connexions sécurisées.
launcher-licences-use-text = Met en forme les textes, les nombres et les dates et lit les articles d'aide.
launcher-licences-use-logs = Écrit les journaux du launcher.
launcher-licences-use-secrets = Protège votre connexion et vérifie les signatures des mises à jour.
launcher-licences-use-archives = Compresse et décompresse les journaux, les fichiers du jeu et les téléchargements.
launcher-licences-use-pictures = Lit et écrit les images.
launcher-licences-use-render = Dessine les aperçus des cartes sur la carte graphique.
launcher-licences-use-editor = Dessine la fenêtre de l'éditeur d'arènes.
launcher-licences-use-fonts = Les polices des pages.
launcher-licences-use-styles = La feuille de style des pages.
launcher-offline = Impossible de joindre Marrowfin pour le moment. Vérifiez votre connexion Internet et réessayez.
launcher-offline-local = Rien ne répond sur cet ordinateur à l'adresse où ce lanceur trouve le service Marrowfin : le programme qui le fournit n'est pas lancé. Relancez-le, puis réessayez.
launcher-offline-local-title = Le service Marrowfin ne fonctionne pas
launcher-offline-no-answer = Votre connexion fonctionne, mais Marrowfin ne répond pas pour le moment. Réessayez dans un instant.
launcher-offline-no-answer-title = Marrowfin ne répond pas
launcher-retry = Réessayer
launcher-offline-dashboard = Ouvrir le tableau de bord
launcher-update-required-title = Mise à jour requise
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Cette version du lanceur n’est plus prise en charge. Passez à la version { $min } ou à une version plus récente pour continuer.
launcher-update-required-plain = Cette version du lanceur n’est plus prise en charge. Mettez-la à jour pour continuer.
launcher-update-now = Mettre à jour maintenant
launcher-update-available = Une mise à jour est disponible ({ $version }).
launcher-update-downloading = Téléchargement de la mise à jour…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = { $size } téléchargés
launcher-update-installing = Installation de la mise à jour…
launcher-update-failed = La mise à jour n’a pas pu être installée. Veuillez réessayer.
launcher-update-failed-download = La mise à jour vers la version { $version } n’a pas pu être téléchargée. Vérifiez votre connexion Internet et l’espace libre sur votre disque, puis réessayez.
launcher-update-failed-signature = La mise à jour vers la version { $version } a été téléchargée, mais elle n’a pas passé la vérification de sa signature : rien n’a été installé. Réessayez ; si elle échoue encore, installez la nouvelle version depuis le site de Marrowfin.
launcher-update-failed-start = La mise à jour vers la version { $version } a été téléchargée et vérifiée, mais son programme d’installation n’a pas pu être lancé. Réessayez ; si elle échoue encore, installez la nouvelle version depuis le site de Marrowfin.
launcher-update-retry = Réessayer
launcher-update-off = Les mises à jour sont désactivées dans les versions de développement.
launcher-update-cancel = Annuler
launcher-update-cancelled = La mise à jour a été annulée.
launcher-update-running = La mise à jour est déjà en cours d’installation. Marrowfin redémarrera une fois qu’elle sera terminée.
launcher-download = Télécharger le lanceur

## Signing in through Steam

launcher-steam-creates-account = Pas encore de compte ? La connexion avec Steam en crée un automatiquement.
launcher-steam-waiting-title = Terminez la connexion dans votre navigateur
launcher-steam-waiting = Nous avons ouvert la page de connexion Steam dans votre navigateur. Une fois connecté, vous reviendrez ici automatiquement.
launcher-steam-reopen = Ouvrir à nouveau
launcher-steam-cancel = Annuler
launcher-steam-open-by-hand = Ouvrez cette adresse dans votre navigateur pour vous connecter avec Steam. Une fois connecté, vous reviendrez ici automatiquement.
launcher-steam-open-by-hand-paste = Ouvrez cette adresse dans votre navigateur pour vous connecter avec Steam. Votre bureau ne rendra pas la connexion à Marrowfin de lui-même : une fois connecté là-bas, copiez l’adresse du lien de retour vers Marrowfin (elle commence par tolvo://) et collez-la ici.
launcher-steam-copy = Copier l’adresse
launcher-steam-link-lost = Nous avons ouvert la page de connexion Steam dans votre navigateur, mais votre bureau ne rendra pas la connexion à Marrowfin de lui-même. Une fois connecté là-bas, copiez l’adresse du lien de retour vers Marrowfin (elle commence par tolvo://) et collez-la ici.
launcher-steam-link-label = Le lien du navigateur
launcher-steam-link-finish = Terminer la connexion
launcher-steam-link-unread = Ce n’est pas le lien de connexion du navigateur. Copiez l’adresse de son lien de retour vers Marrowfin, qui commence par tolvo://auth.
launcher-steam-expired = La connexion a pris trop de temps et a expiré. Veuillez vous reconnecter.
launcher-steam-link-used = Vous êtes déjà connecté : ce lien de connexion a déjà servi, rien de plus n’a été fait.
launcher-link-unread = Marrowfin a été ouvert avec un lien qu’il ne comprend pas ; il n’en a rien fait.
launcher-browser-failed = Impossible d’ouvrir le navigateur du système.
launcher-creator-continue-in-browser = Terminez la connexion de votre compte dans le navigateur. Une fois la connexion confirmée, vous reviendrez ici automatiquement.
launcher-vault-unavailable = Vous êtes connecté, mais votre connexion n’a pas pu être enregistrée sur cet ordinateur. Vous devrez vous reconnecter la prochaine fois.
launcher-sign-in-too-long = La connexion n’a pas pu aboutir : Marrowfin a envoyé une connexion plus longue que ce que ce launcher peut conserver. Veuillez vous reconnecter.

## Window title bar

launcher-window-minimize = Réduire
launcher-window-maximize = Agrandir
launcher-window-restore = Restaurer
launcher-window-close = Fermer

## Arena editor

launcher-editor-open = Éditeur
launcher-editor-open-title = Ouvrir l’éditeur d’arènes Marrowfin
launcher-editor-edit-arena = Modifier dans l’éditeur
launcher-editor-edit-arena-title = Ouvrir cette arène dans l’éditeur d’arènes
launcher-editor-missing = L’éditeur d’arènes n’est pas installé sur cet ordinateur.
launcher-editor-failed = Impossible de démarrer l’éditeur d’arènes.
launcher-editor-installing = Téléchargement de l’éditeur d’arènes. Il démarrera tout seul dès qu’il sera prêt.
launcher-editor-install-failed = Impossible de télécharger l’éditeur d’arènes. Vérifiez votre connexion Internet et réessayez.
launcher-editor-ended = L’éditeur d’arènes s’est fermé juste après son démarrage.

## First setup

setup-title = Configuration
setup-step = Configuration · { $step } / 2
setup-later = Plus tard
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Retour
setup-cs2-title = Trouver Counter-Strike 2
setup-cs2-lead = Marrowfin a besoin d’une installation de CS2 pour fonctionner correctement.
setup-file-kept-aside = La configuration enregistrée auparavant n’a pas pu être lue ; elle recommence donc. L’ancien fichier a été conservé sous { $file }.
# The folder follows.
setup-cs2-found = CS2 a été trouvé dans :
setup-cs2-several = Plusieurs installations de CS2 ont été trouvées. Choisissez celle avec laquelle vous jouez.
setup-cs2-updating = Steam télécharge ou met à jour CS2. Attendez la fin — nous vérifions toutes les quelques secondes.
setup-cs2-none = CS2 est introuvable sur cet ordinateur.
setup-cs2-no-steam = Steam est introuvable. Le jeu est lancé via Steam, qui est donc nécessaire.
setup-cs2-install = Installer CS2 via Steam
setup-cs2-recheck = Vérifier à nouveau
setup-cs2-pick = Choisir le dossier…
setup-cs2-dialog-title = Choisissez votre dossier Counter-Strike 2
setup-cs2-not-cs2 = Ce n’est pas un dossier de CS2. Choisissez le dossier « Counter-Strike Global Offensive » de votre bibliothèque Steam.
setup-cs2-continue = Continuer
setup-server-title = Un serveur pour jouer
setup-server-lead = L’entraînement se déroule sur un serveur CS2. Nous pouvons en installer un sur cet ordinateur, ou vous pouvez utiliser le vôtre.
setup-server-local = Installation automatique sur cet ordinateur
setup-server-local-lead = Le lanceur télécharge les modules et prépare un serveur à partir de votre installation de CS2. Il ne modifie aucun fichier du jeu.
setup-server-remote = Je l’héberge moi-même
setup-server-remote-lead = Vous avez votre propre serveur CS2 avec le plugin Marrowfin. Vous indiquez son adresse, son port et son mot de passe RCON.
setup-server-unavailable-layer = Le serveur tourne dans la couche de compatibilité où le jeu est installé, et cette couche ou le CS2 qu’elle contient est introuvable.
setup-server-unavailable-soon = Un serveur sur cet ordinateur n’est pas encore disponible sur ce système.
setup-server-instructions = Comment installer votre propre serveur
setup-remote-host = Adresse
setup-remote-port = Port
setup-remote-rcon = Mot de passe RCON
setup-remote-rcon-required = Saisissez le mot de passe RCON.
setup-remote-port-invalid = Saisissez un port de 1 à 65535.
setup-remote-join = Mot de passe du serveur (s’il en a un)
setup-remote-join-invalid = Le mot de passe du serveur ne peut contenir ni espace, ni point-virgule, ni guillemet.
setup-remote-network = RCON n’est pas chiffré. Utilisez-le uniquement sur votre propre réseau.
setup-remote-public = Cette adresse se trouve en dehors de votre réseau. Le mot de passe et le jeton seront envoyés sans chiffrement. J’ai compris.
setup-remote-test = Tester la connexion
setup-remote-ok = Connecté. Plugin { $version }.
setup-remote-unprotected = Les mots de passe sont enregistrés sans protection : aucun Secret Service (trousseau) n’a pu être joint. Seul votre utilisateur peut lire le fichier ; démarrez un trousseau et enregistrez à nouveau pour les protéger.
setup-finish = Terminer

## Game server states

server-preparing = Préparation du serveur…
server-prepare-download = Téléchargement des modules
server-prepare-verify = Vérification des fichiers
server-prepare-folder = Préparation du dossier du serveur
server-starting = Le serveur démarre…
server-ready = Le serveur est prêt
server-stopped = Le serveur est arrêté
server-stopping = Le serveur s’arrête…
server-waiting-update = En attente de la fin de la mise à jour de CS2 par Steam…
server-not-chosen = Aucun serveur choisi pour le moment

## Short labels of the server pill in the page header

pill-not-chosen = Aucun serveur
pill-unavailable = Indisponible
pill-preparing = Préparation
pill-failed = Erreur
pill-stopped = Arrêté
pill-starting = Démarrage
pill-ready = Prêt
pill-stopping = Arrêt
pill-waiting-update = Mise à jour de CS2
pill-remote-ok = Connecté
pill-remote-problem = Problème
pill-play-working = Lancement
pill-play-connect = Se connecter
pill-play-failed = Échec du lancement
pill-in-game = En jeu
pill-game-running = Jeu ouvert

## Game server card

server-unavailable = Serveur indisponible
server-failed = Le serveur n’a pas pu démarrer
server-remote-ok = Votre serveur répond
server-remote-problem = Votre serveur a un problème
server-start = Démarrer le serveur
server-stop = Arrêter le serveur
server-retry = Réessayer

## Game server failures, one per reason code

server-error-offline = Pas de connexion réseau. Les modules n’ont pas pu être téléchargés.
server-error-no-release = Les modules pour ce système ne sont pas encore disponibles.
server-error-signature = Les fichiers téléchargés n’ont pas passé la vérification. Rien n’a été installé.
server-error-disk-full = Espace disque insuffisant.
server-error-write-denied = Impossible d’écrire dans le dossier du serveur.
server-error-no-links = Ce disque ne permet pas de créer les liens dont le serveur a besoin.
server-error-file-missing = Un fichier du serveur a disparu. Si un antivirus le supprime, ajoutez une exception et réparez l’installation.
server-error-cs2-missing = CS2 ne se trouve plus dans le dossier enregistré.
server-error-cs2-updating = Steam met à jour CS2. Le serveur démarrera après la mise à jour.
server-error-api-unreachable = Impossible de joindre Marrowfin.
server-error-steamclient-missing = Le fichier steamclient.so de Steam est manquant (~/.steam/sdk64). Lancez Steam une fois et réessayez.
server-error-layer-no-drive = La bouteille CrossOver n’a aucun lecteur menant au dossier du serveur. Dans la configuration Wine de la bouteille, sous Lecteurs, ajoutez un lecteur pour « / ».
server-error-signed-out = Connectez-vous pour démarrer le serveur.
server-error-upgrade-required = Ce lanceur est trop ancien. Mettez-le à jour.
server-error-port-busy = Aucun port libre pour le serveur.
# The last lines of the server's log follow.
server-error-exited = Le serveur s’est arrêté pendant son démarrage. Dernières lignes de son journal :
server-error-ended = Le serveur s’est arrêté ({ $how }). Dernières lignes de son journal :
server-error-timeout = Le serveur n’a pas répondu à temps.
server-error-plugin-missing = Le serveur n’a pas le plugin Marrowfin.
server-error-answer-too-large = La réponse du serveur est trop volumineuse pour être lue.
server-error-answer-endless = La réponse du serveur ne se termine jamais.
server-error-download-slow = Le téléchargement des modules était trop lent pour se terminer. Vérifiez votre connexion et réessayez.
server-error-password-overridden = Le serveur de cet ordinateur a refusé son propre mot de passe RCON : un fichier du dossier cfg du jeu (game/csgo/cfg) en définit un autre avec rcon_password. Supprimez cette ligne et redémarrez le serveur.
server-error-newer-program = Une version plus récente du lanceur ou de l’éditeur fait tourner le serveur. Mettez à jour ce lanceur pour utiliser ce serveur.
server-error-token-refused = Le serveur n’a pas accepté le jeton du joueur.
server-error-play-no-session = Le serveur n’a pas de jeton de joueur valide. Réessayez.
server-error-play-denied = Le serveur ne vous a pas autorisé à jouer ceci. Réessayez.
server-error-target-not-found = Cette série ou cette arène est introuvable.
server-error-target-no-map = Le serveur n’a pas la carte de cette arène.
server-error-bad-address = Ce n’est ni une adresse ni un nom d’hôte.
server-error-unreachable = Le serveur ne répond pas à cette adresse sur ce port.
server-error-refused-password = Le serveur a refusé le mot de passe RCON. Corrigez-le avant de réessayer.
server-error-plugin-too-old = Le plugin du serveur est trop ancien pour ce lanceur. Mettez-le à jour.
server-error-launcher-too-old = Le plugin du serveur est plus récent que ce lanceur. Mettez à jour le lanceur.

## Game and server page

game-title = Jeu et serveur
game-cs2-folder = Dossier de CS2
game-server = Serveur
game-server-settings = Paramètres du serveur
game-autostart = Démarrer le serveur avec le lanceur
showcase-setting-title = Images des arènes
showcase-setting-hint = Le lanceur génère les images des arènes et des zeduvas sur cet ordinateur et les conserve pour la prochaine fois.
showcase-setting-on = Générer les images des arènes
showcase-setting-no-device = Cet ordinateur ne peut pas générer les images des arènes : il n’a pas de carte graphique avec laquelle le lanceur peut dessiner (un rendu logiciel ne suffit pas). Les arènes s’affichent sans images.
showcase-setting-off = La génération des images est désactivée. Les arènes s’affichent sans images.
showcase-setting-clear = Supprimer les images enregistrées
showcase-setting-size = Images enregistrées : { $size }
flash-showcase-cleared = Images enregistrées supprimées.
flash-error-game-setting-not-saved = Le réglage n’a pas pu être enregistré. Réessayez.
flash-error-showcase-setting-not-saved = Le réglage n’a pas pu être enregistré et ne vaut que jusqu’à la fermeture du lanceur. Réessayez.
flash-error-game-reset-not-saved = La configuration n’a pas pu être recommencée, car la modification n’a pas pu être enregistrée. Réessayez.
flash-error-language-not-kept = La langue a changé, mais elle n’a pas pu être enregistrée pour le prochain démarrage.
flash-error-data-folder-not-kept = Le dossier du launcher ne peut pas être écrit (le disque est plein ou en lecture seule) : rien de ce que vous changez maintenant n’est conservé après la fermeture du launcher, et aucun journal n’est écrit.
flash-error-state-folder-not-kept = Le dossier de données du launcher ne peut pas être écrit : votre connexion, votre configuration et la langue choisie ne sont pas conservées après la fermeture du launcher.
flash-error-launcher-restarted = Le launcher s’est arrêté de façon inattendue et a été redémarré.
launcher-cannot-start = Le launcher ne peut pas démarrer.
game-repair = Réparer le serveur
game-reset = Recommencer la configuration
game-reset-confirm = Le serveur de jeu est arrêté (si vous y êtes, le jeu perd la connexion) et le dossier de CS2 et le choix du serveur sont oubliés.
game-reset-yes = Arrêter le serveur et recommencer la configuration
game-server-home = Dossier du serveur :
game-setup-unfinished = La configuration n’est pas encore terminée.

## Launching the game

play-starting = Démarrage du serveur et du jeu…
play-starting-game = Lancement du jeu…
play-connect-copy = Copiez la commande de connexion et collez-la dans la console de CS2.
game-launch = Lancer le jeu
game-launch-command = Afficher la commande de connexion
game-join = Rejoindre le serveur
launch-already = Vous êtes déjà sur le serveur.
game-running = CS2 est lancé.
launch-ask-title = Vous n’êtes pas sur le serveur
launch-ask-set = Lancez le jeu pour jouer cette série. Elle démarre toute seule une fois que vous êtes sur le serveur.
launch-ask-arena = Lancez le jeu pour jouer cette arène. Elle démarre toute seule une fois que vous êtes sur le serveur.
launch-ask-zeduva = Lancez le jeu pour vous entraîner sur cette zeduva. Elle démarre toute seule une fois que vous êtes sur le serveur.
launch-ask-command = Steam ne peut pas ouvrir le jeu sur ce serveur depuis ici. Vous obtiendrez une commande à coller dans la console de CS2.
launch-ask-cancel = Pas maintenant
play-sent = Envoyé au jeu. Le lancement a lieu dans un instant.
play-held = Le lancement aura lieu dès que vous serez sur le serveur.
play-sending = Envoi au jeu…
