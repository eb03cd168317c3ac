# Fenêtre
setup-window-title = Installateur Marrowfin
setup-minimize = Réduire
setup-close = Fermer
setup-steps = Progression de l'installation
setup-step-1 = Étape 1 sur 3
setup-step-2 = Étape 2 sur 3
setup-step-3 = Étape 3 sur 3

# Bienvenue
setup-welcome-title = Bienvenue dans Marrowfin
setup-welcome-body = L'entraînement pour CS2 : arènes, zeduvas et cours, joués sur ton propre serveur dans le jeu.
setup-feature-overlay = Overlay en jeu
setup-feature-overlay-body = Ctrl+Maj+Verr.Maj pendant un match
setup-feature-team = Bibliothèque d'équipe
setup-feature-team-body = Partage sets et zeduvas avec ton équipe
setup-feature-academy = Académie
setup-feature-academy-body = Des cours des bases au niveau pro
setup-legal-link = Conditions et confidentialité
setup-next = Suivant
setup-back = Retour

# Options
setup-options-title = Où installer Marrowfin ?
setup-options-body = tolvo s'installe pour toi seul, sans droits d'administrateur.
setup-folder-label = Dossier d'installation
setup-folder-change = Modifier
setup-folder-space = Nécessite { $needed } plus { $kept } de réserve · { $free } libres
setup-folder-space-unknown = Nécessite { $needed } plus { $kept } de réserve
setup-folder-appended = Ce dossier contient d'autres fichiers, tolvo ira donc dans un sous-dossier « tolvo ».
setup-folder-not-writable = Tu ne peux pas écrire dans ce dossier. Choisis-en un autre.
setup-folder-not-absolute = Choisis un chemin de dossier complet.
setup-folder-no-space = Il manque { $missing } sur ce disque. Libère de l'espace ou choisis un autre dossier.
setup-shortcut-desktop = Raccourci sur le bureau
setup-shortcut-desktop-body = L'entrée du menu des applications est toujours créée.
setup-editor-label = Éditeur d'arènes
setup-editor-body = Tes propres arènes d'entraînement. Sans lui, le launcher le téléchargera plus tard.
setup-install = Installer

# Progression
setup-installing-title = Installation
setup-updating-title = Mise à jour
setup-repairing-title = Réparation
setup-uninstalling-title = Désinstallation
setup-phase-preparing = Préparation…
setup-phase-copying = Copie des fichiers…
setup-phase-finishing = Finalisation…
setup-phase-removing = Suppression des fichiers…
setup-phase-cleaning = Nettoyage…
setup-eta = environ { $seconds } s
setup-tip-label = Astuce
setup-tip-overlay = En jeu, Ctrl+Maj+Verr.Maj ouvre l'overlay tolvo par-dessus CS2.
setup-tip-deeplink = Les liens tolvo:// du site s'ouvrent directement dans le launcher.
setup-tip-academy = Le premier cours de l'académie dure dix minutes et marche sur n'importe quelle carte.
setup-tip-steam = Connecte-toi une fois avec Steam ; le launcher te garde connecté.

# Terminé
setup-done-title = Tout est prêt
setup-done-installed = tolvo est installé.
setup-done-updated = tolvo est mis à jour en version { $version }.
setup-done-repaired = tolvo est réparé.
setup-done-editor-kept = L'éditeur d'arènes était ouvert, il reste donc à sa version précédente. Le launcher le mettra à jour plus tard.
setup-launch = Lancer tolvo

# Gérer
setup-manage-title = tolvo est installé
setup-manage-damaged-title = L’installation de tolvo est endommagée
setup-fact-installed = Installée
setup-fact-payload = Cet installateur
setup-manage-update = Mettre à jour vers { $version }
setup-manage-launch = Lancer
setup-manage-repair = Réparer
setup-manage-older = Tu as une version plus récente que cet installateur.
setup-manage-cut-off = La dernière installation a été interrompue avant la fin.
setup-manage-cut-off-repair = La dernière installation a été interrompue avant la fin. Réparer corrige cela.
setup-manage-cut-off-update = La dernière installation a été interrompue avant la fin. La mise à jour corrige cela.
setup-damage-launcher = Le launcher de cette installation est endommagé.
setup-damage-editor = L'éditeur de cette installation est endommagé.
setup-damage-editor-missing = L'éditeur de cette installation est manquant.
setup-mend-repair = Réparer corrige cela.
setup-mend-update = La mise à jour corrige cela.
setup-mend-again = Relance ce programme d'installation et répare l'installation.
setup-launch-failed = tolvo n'a pas démarré.
setup-launch-failed-error = tolvo n'a pas démarré : { $error }
setup-manage-uninstall = Désinstaller

# Programme en cours
setup-running-title = Marrowfin est en cours d'exécution
setup-running-body = Ferme tolvo pour continuer. L'installateur reprend tout seul dès que l'app est fermée.
setup-running-close = Fermer tolvo pour moi
setup-cancel = Annuler

# Désinstallation
setup-uninstall-eyebrow = Désinstallation
setup-uninstall-title = Désinstaller Marrowfin ?
setup-uninstall-body = L'app et ses raccourcis quittent cet ordinateur. Ton compte et tes zeduvas restent sur le serveur.
setup-uninstall-purge = Supprimer aussi mes données : la connexion, les réglages et les données du serveur. Résultats d'entraînement pas encore envoyés : { $runs }.
setup-uninstall-confirm = Désinstaller
setup-uninstalled-title = Marrowfin est désinstallé
setup-uninstalled-body = Merci de t'être entraîné avec nous. Ton compte t'attend à ton retour.
setup-uninstalled-folder-left = Le dossier de tolvo { $folder } reste : il contient des fichiers que l'installation n'a pas placés ({ $files }). Supprime-les toi-même si tu n'en as plus besoin.
setup-uninstalled-folder-kept = Le dossier de tolvo { $folder } n'a pas pu être supprimé, il reste donc. Le journal donne les détails.
setup-not-installed-title = Rien à désinstaller
setup-not-installed-body = tolvo n'est pas installé sur cet ordinateur.

# Erreurs
setup-error-title = Un problème est survenu
setup-error-no-space = Il manque { $missing } sur ce disque. Libère de l'espace ou choisis un autre dossier.
setup-error-disk-full = Le disque s'est rempli pendant l'installation. Libère de l'espace et réessaie.
setup-error-not-writable = Tu ne peux pas écrire dans ce dossier. Choisis-en un autre.
setup-error-corrupt = Cet installateur est endommagé. Télécharge-le à nouveau sur le site de tolvo.
setup-error-installer = L'installation n'a pas abouti (code { $code }). Réessaie ou ouvre le journal.
setup-error-uninstaller = La désinstallation n'a pas abouti (code { $code }). Réessaie ou ouvre le journal.
setup-error-takeover = La version précédente (Quarro) n'a pas pu être supprimée, donc rien n'a été installé. Supprime-la avec le programme de désinstallation de son dossier et réessaie, ou ouvre le journal.
setup-error-takeover-left = La version précédente (Quarro) n'a pas pu être entièrement supprimée : certains de ses fichiers sont encore dans { $folder }. Ferme les programmes qui pourraient les utiliser, comme un antivirus, supprime ces fichiers et réessaie.
setup-error-io = Un problème est survenu. Le journal contient les détails.
setup-error-editor-not-installed = Le launcher { $version } est installé, mais pas l'éditeur d'arènes.
setup-error-editor-not-updated = Le launcher est mis à jour en version { $version }, mais l'éditeur d'arènes reste tel qu'il était.
setup-retry = Réessayer
setup-choose-folder = Choisir un dossier
setup-download = Télécharger l'installateur
setup-open-log = Ouvrir le journal
setup-log-place = Le journal se trouve ici : { $path }
setup-log-not-opened = Aucun programme de cet ordinateur n'ouvre le journal. Ouvre-le avec un éditeur de texte : { $path }

# Mentions légales
setup-legal-title = Conditions et confidentialité
setup-legal-body = En installant tolvo, tu acceptes les conditions d'utilisation et la politique de confidentialité de tolvo.
setup-legal-terms = Conditions d'utilisation
setup-legal-privacy = Politique de confidentialité

# Tailles
setup-size-mb = { $value } Mo
setup-size-gb = { $value } Go
