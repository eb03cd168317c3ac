# Okno
setup-window-title = Inštalátor Marrowfin
setup-minimize = Minimalizovať
setup-close = Zavrieť
setup-steps = Priebeh inštalácie
setup-step-1 = Krok 1 z 3
setup-step-2 = Krok 2 z 3
setup-step-3 = Krok 3 z 3

# Vitajte
setup-welcome-title = Vitajte v Marrowfin
setup-welcome-body = Tréning pre CS2: arény, zeduvy a kurzy hrané na vlastnom serveri v hre.
setup-feature-overlay = Prekrytie v hre
setup-feature-overlay-body = Ctrl+Shift+CapsLock počas zápasu
setup-feature-team = Tímová knižnica
setup-feature-team-body = Zdieľajte sady a zeduvy so svojím tímom
setup-feature-academy = Akadémia
setup-feature-academy-body = Kurzy od základov po úroveň profi
setup-legal-link = Podmienky a súkromie
setup-next = Ďalej
setup-back = Späť

# Možnosti
setup-options-title = Kam nainštalovať Marrowfin?
setup-options-body = tolvo sa inštaluje len pre vás, bez práv správcu.
setup-folder-label = Priečinok inštalácie
setup-folder-change = Zmeniť
setup-folder-space = Treba { $needed } a { $kept } rezervy · voľné { $free }
setup-folder-space-unknown = Treba { $needed } a { $kept } rezervy
setup-folder-appended = Tento priečinok obsahuje iné súbory, preto tolvo pôjde do podpriečinka „tolvo“.
setup-folder-not-writable = Do tohto priečinka nemôžete zapisovať. Vyberte iný.
setup-folder-not-absolute = Vyberte úplnú cestu k priečinku.
setup-folder-no-space = Na tomto disku chýba { $missing }. Uvoľnite miesto alebo vyberte iný priečinok.
setup-shortcut-desktop = Odkaz na ploche
setup-shortcut-desktop-body = Položka v ponuke aplikácií sa vytvorí vždy.
setup-editor-label = Editor arén
setup-editor-body = Vaše vlastné tréningové arény. Bez neho ho launcher stiahne neskôr.
setup-install = Inštalovať

# Priebeh
setup-installing-title = Inštalácia
setup-updating-title = Aktualizácia
setup-repairing-title = Oprava
setup-uninstalling-title = Odinštalovanie
setup-phase-preparing = Príprava…
setup-phase-copying = Kopírovanie súborov…
setup-phase-finishing = Dokončovanie…
setup-phase-removing = Odstraňovanie súborov…
setup-phase-cleaning = Upratovanie…
setup-eta = asi { $seconds } s
setup-tip-label = Tip
setup-tip-overlay = V hre Ctrl+Shift+CapsLock otvorí prekrytie tolvo nad CS2.
setup-tip-deeplink = Odkazy tolvo:// na webe sa otvoria priamo v launcheri.
setup-tip-academy = Prvý kurz akadémie trvá desať minút a funguje na každej mape.
setup-tip-steam = Prihláste sa cez Steam raz; launcher si prihlásenie zapamätá.

# Hotovo
setup-done-title = Všetko pripravené
setup-done-installed = tolvo je nainštalovaný.
setup-done-updated = tolvo je aktualizovaný na verziu { $version }.
setup-done-repaired = tolvo je opravený.
setup-done-editor-kept = Editor arén bol otvorený, preto zostáva v predchádzajúcej verzii. Launcher ho aktualizuje neskôr.
setup-launch = Spustiť tolvo

# Správa
setup-manage-title = tolvo je nainštalovaný
setup-manage-damaged-title = Inštalácia tolvo je poškodená
setup-fact-installed = Nainštalovaná
setup-fact-payload = Tento inštalátor
setup-manage-update = Aktualizovať na { $version }
setup-manage-launch = Spustiť
setup-manage-repair = Opraviť
setup-manage-older = Máte novšiu verziu ako tento inštalátor.
setup-manage-cut-off = Posledná inštalácia bola prerušená pred dokončením.
setup-manage-cut-off-repair = Posledná inštalácia bola prerušená pred dokončením. Oprava to napraví.
setup-manage-cut-off-update = Posledná inštalácia bola prerušená pred dokončením. Aktualizácia to napraví.
setup-damage-launcher = Launcher tejto inštalácie je poškodený.
setup-damage-editor = Editor tejto inštalácie je poškodený.
setup-damage-editor-missing = Editor tejto inštalácie chýba.
setup-mend-repair = Oprava to napraví.
setup-mend-update = Aktualizácia to napraví.
setup-mend-again = Spustite tento inštalátor znova a inštaláciu opravte.
setup-launch-failed = tolvo sa nespustil.
setup-launch-failed-error = tolvo sa nespustil: { $error }
setup-manage-uninstall = Odinštalovať

# Program beží
setup-running-title = Marrowfin beží
setup-running-body = Zatvorte tolvo a pokračujte. Inštalátor pokračuje sám, hneď ako sa aplikácia zatvorí.
setup-running-close = Zatvoriť tolvo za mňa
setup-cancel = Zrušiť

# Odinštalovanie
setup-uninstall-eyebrow = Odinštalovanie
setup-uninstall-title = Odinštalovať Marrowfin?
setup-uninstall-body = Aplikácia a jej odkazy z tohto počítača zmiznú. Váš účet a zeduvy zostávajú na serveri.
setup-uninstall-purge = Odstrániť aj moje údaje: prihlásenie, nastavenia a údaje servera. Zatiaľ neodoslané výsledky tréningu: { $runs }.
setup-uninstall-confirm = Odinštalovať
setup-uninstalled-title = Marrowfin je odinštalovaný
setup-uninstalled-body = Vďaka za tréning. Váš účet na vás počká.
setup-uninstalled-folder-left = Priečinok tolvo { $folder } zostáva: obsahuje súbory, ktoré inštalácia neumiestnila ({ $files }). Ak ich už nepotrebujete, vymažte ich sami.
setup-uninstalled-folder-kept = Priečinok tolvo { $folder } sa nepodarilo odstrániť, preto zostáva. Podrobnosti sú v logu.
setup-not-installed-title = Nie je čo odinštalovať
setup-not-installed-body = tolvo na tomto počítači nie je nainštalovaný.

# Chyby
setup-error-title = Niečo sa pokazilo
setup-error-no-space = Na tomto disku chýba { $missing }. Uvoľnite miesto alebo vyberte iný priečinok.
setup-error-disk-full = Disk sa počas inštalácie zaplnil. Uvoľnite miesto a skúste to znova.
setup-error-not-writable = Do tohto priečinka nemôžete zapisovať. Vyberte iný.
setup-error-corrupt = Tento inštalátor je poškodený. Stiahnite ho znova z webu tolvo.
setup-error-installer = Inštalácia nedobehla (kód { $code }). Skúste to znova alebo otvorte denník.
setup-error-uninstaller = Odinštalovanie nedobehlo (kód { $code }). Skúste to znova alebo otvorte denník.
setup-error-takeover = Predchádzajúcu verziu (Quarro) sa nepodarilo odstrániť, preto sa nič nenainštalovalo. Odstráňte ju odinštalátorom v jej priečinku a skúste to znova, alebo otvorte denník.
setup-error-takeover-left = Predchádzajúcu verziu (Quarro) sa nepodarilo odstrániť celú: niektoré jej súbory sú stále v { $folder }. Zatvorte programy, ktoré ich môžu používať, napríklad antivírus, vymažte tieto súbory a skúste to znova.
setup-error-io = Niečo sa pokazilo. Podrobnosti sú v denníku.
setup-error-editor-not-installed = Launcher { $version } je nainštalovaný, ale editor arén nie.
setup-error-editor-not-updated = Launcher je aktualizovaný na verziu { $version }, ale editor arén zostáva, ako bol.
setup-retry = Skúsiť znova
setup-choose-folder = Vybrať priečinok
setup-download = Stiahnuť inštalátor
setup-open-log = Otvoriť denník
setup-log-place = Protokol je tu: { $path }
setup-log-not-opened = Žiadny program na tomto počítači protokol neotvorí. Otvorte ho textovým editorom: { $path }

# Právne informácie
setup-legal-title = Podmienky a súkromie
setup-legal-body = Inštaláciou tolvo prijímate podmienky služby a zásady ochrany súkromia tolvo.
setup-legal-terms = Podmienky služby
setup-legal-privacy = Zásady ochrany súkromia

# Veľkosti
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
