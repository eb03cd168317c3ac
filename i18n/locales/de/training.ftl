## List filters

filters-label = Listenfilter
filters-search = Suche
filters-map = Map
filters-map-all = Alle Maps
filters-category = Kategorie
filters-unavailable = Filter sind vorerst nicht verfügbar: Der Server hat sie nicht gesendet.
filters-more = Weitere Filter
filters-tag = Tags
filters-sort = Sortierung
filters-sort-recommended = Empfohlen
filters-sort-popular = Am häufigsten gespeichert
filters-sort-newest = Neueste
filters-sort-name = Name
filters-apply = Anwenden
filters-clear = Filter zurücksetzen
play-soon = Das Spielen direkt aus dem Launcher kommt bald.
play-failed = Das Spiel konnte nicht gestartet werden. Versuche es noch einmal.
play-needs-server = Wähle zuerst einen Server, auf dem du trainierst.

## Set lists

sets-count = { $count ->
    [one] { $count } Set
   *[other] { $count } Sets
}
sets-empty = Hier gibt es noch keine Sets.
sets-empty-filtered = Kein Set passt zu diesen Filtern.
sets-page = Seite { $page } von { $pages }
sets-prev = Zurück
sets-next = Weiter
sets-pager = Listenseiten
community-build = Eigenes Set bauen
community-tab-sets = Sets
community-tab-arenas = Arenen
community-tab-zeduvas = Zeduvas

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } Arena
   *[other] { $count } Arenen
}
set-saves = { $count ->
    [one] { $count }-mal gespeichert
   *[other] { $count }-mal gespeichert
}
set-by = Von { $name }
set-added-by = hinzugefügt von { $name }
set-official = Offiziell
set-yours = Dein Set
arena-yours = Deine Arena
set-edit = Bearbeiten
set-private = Privat
set-published = Veröffentlicht
set-changes-required = Änderungen nötig
set-play = Spielen
set-save = Speichern
set-saved = Gespeichert
set-unsave = Aus den gespeicherten entfernen
set-copy = Kopie erstellen
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (Kopie)
set-copy-to-team = In die Bibliothek des Teams kopieren
arena-copy-to-team = In die Bibliothek des Teams kopieren
arena-copy-to-mine = In meine Arenen kopieren
set-empty-tile = Leeres Set
set-how-title = So läuft das Set ab
set-order-random = Die Arenen kommen in zufälliger Reihenfolge.
set-order-fixed = Die Arenen kommen in der Reihenfolge der Liste.
set-repeat = { $count ->
    [one] Jede Arena muss { $count }-mal geschafft werden.
   *[other] Jede Arena muss { $count }-mal geschafft werden.
}
set-endless = Endlos: Nach der letzten Arena beginnt das Set von vorn.
set-skip = { $count ->
    [one] Eine Arena wird nach { $count } Fehlversuch übersprungen.
   *[other] Eine Arena wird nach { $count } Fehlversuchen übersprungen.
}
set-arenas-title = Arenen
set-arenas-none = Dieses Set hat noch keine Arenen.
set-arenas-missing = { $count ->
    [one] { $count } Arena dieses Sets ist nicht mehr verfügbar.
   *[other] { $count } Arenen dieses Sets sind nicht mehr verfügbar.
}
set-arena-cleared = Geschafft
set-arena-not-cleared = Nicht geschafft
set-arena-not-played = Nicht gespielt
set-arena-play = Spielen
set-arena-add = Zu einem Set hinzufügen
set-arena-add-new = Neues Set
set-flash-saved = Das Set ist gespeichert. Du findest es bei deinen Sets.
set-flash-unsaved = Das Set wurde aus deinen gespeicherten Sets entfernt.
set-flash-copied = Die Kopie ist fertig. Sie bleibt privat, bis du sie veröffentlichst.
set-flash-created = Ein neues Set mit dieser Arena wurde erstellt.
set-flash-arena-added = Arena zum Set hinzugefügt.
set-flash-arena-already = Diese Arena ist bereits in diesem Set.

## Search

search-title = Suche
search-label = Katalog durchsuchen
search-placeholder = Sets, Arenen und Zeduvas suchen
search-clear = Suche leeren
search-submit = Suchen
search-ask = Gib ein, wonach du suchst: ein Set, eine Arena oder eine Zeduva.
search-heading = Ergebnisse für „{ $q }“
search-none = Nichts gefunden für „{ $q }“.
search-group-sets = Sets
search-group-arenas = Arenen
search-group-zeduvas = Zeduvas
search-show-all = Alle anzeigen
search-all-results = Alle Ergebnisse
search-group-failed = Dieser Teil der Ergebnisse konnte nicht geladen werden.

## Zeduvas

zeduvas-practise = Trainieren
zeduvas-arena = Arena: { $name }
zeduvas-count = { $count ->
    [one] { $count } Zeduva
   *[other] { $count } Zeduvas
}
zeduvas-empty = Hier gibt es noch keine Zeduvas.
zeduvas-empty-filtered = Keine Zeduva passt zu diesen Filtern.
zeduvas-grenade = Granate
zeduvas-grenade-all = Alle Granaten
zeduvas-throw = Wurf
zeduvas-throw-all = Alle Würfe
zeduvas-from = Quelle
zeduvas-from-published = Offiziell und Community
zeduvas-from-official = Offiziell
zeduvas-from-community = Community
zeduvas-from-mine = Meine
zeduvas-from-team = Team
zeduvas-map-view = Würfe auf der Map
zeduvas-map-hint = Der Ring zeigt, von wo du wirfst, der Punkt, wo die Granate landet. Klicke auf einen Wurf, um ihn in der Liste hervorzuheben.
zeduvas-level-upper = Oben
zeduvas-level-lower = Unten

## My sets

my-sets-built = Von dir gebaute Sets
my-sets-saved = Gespeicherte Sets
my-sets-built-empty = Du hast noch kein Set gebaut. Erstelle oben dein erstes.
my-sets-saved-empty = Du hast noch kein Set gespeichert. Speichere Sets aus dem Katalog, um sie hier zu finden.
my-sets-none-match = Kein Set passt zu diesen Filtern.
my-sets-built-more = { $count ->
    [one] { $count } weiteres von dir gebautes Set wird hier nicht gezeigt. Grenze die Liste mit den Filtern ein, um es zu finden.
   *[other] { $count } weitere von dir gebaute Sets werden hier nicht gezeigt. Grenze die Liste mit den Filtern ein, um sie zu finden.
}
my-sets-saved-more = { $count ->
    [one] { $count } weiteres gespeichertes Set wird hier nicht gezeigt. Grenze die Liste mit den Filtern ein, um es zu finden.
   *[other] { $count } weitere gespeicherte Sets werden hier nicht gezeigt. Grenze die Liste mit den Filtern ein, um sie zu finden.
}
my-sets-new = Neues Set
my-sets-new-name = Name des Sets
my-sets-create = Set erstellen
my-sets-flash-deleted = Das Set wurde gelöscht.

## Set builder

builder-view-page = Seite des Sets
builder-find-title = Arenen finden
builder-find-none = Keine Arena passt zu deiner Suche.
builder-find-section = Bereich
builder-section-published = Offiziell und Community
builder-section-official = Offiziell
builder-section-community = Community
builder-section-mine = Meine
builder-section-team = Team
builder-category-all = Alle Kategorien
builder-add = Hinzufügen
builder-in-set = Im Set
builder-items-title = Arenen im Set
builder-items-empty = Das Set ist leer. Füge Arenen aus der Suche hinzu.
builder-map-changes = { $count ->
    [one] Bei dieser Reihenfolge wechselt die Map { $count }-mal.
   *[other] Bei dieser Reihenfolge wechselt die Map { $count }-mal.
}
builder-group = Nach Map gruppieren
builder-up = Nach oben
builder-down = Nach unten
builder-remove = Aus dem Set entfernen
builder-drag = Zum Umsortieren ziehen
builder-arena-missing = Arena nicht verfügbar
builder-arena-blocked = Nicht veröffentlicht
builder-settings-title = Einstellungen
builder-name = Name
builder-description = Beschreibung
builder-description-count = { $count } von { $max } Zeichen
builder-random = Zufällige Reihenfolge
builder-repeat = Nötige Erfolge pro Arena
builder-endless = Endlos: nach der letzten Arena von vorn beginnen
builder-skip = Arena nach so vielen Fehlversuchen überspringen (0: nie)
builder-save = Speichern
builder-publish-title = Veröffentlichung
builder-publish = Veröffentlichen
builder-unpublish = Veröffentlichung zurücknehmen
builder-publish-hint = Jeder Spieler kann ein veröffentlichtes Set finden, spielen und speichern. Alle seine Arenen müssen ebenfalls veröffentlicht sein.
builder-delete = Set löschen
builder-delete-confirm = Dieses Set endgültig löschen? Das kann nicht rückgängig gemacht werden.
builder-delete-yes = Ja, löschen
builder-publish-blocked = Das Set kann nicht veröffentlicht werden: Die markierten Arenen sind nicht veröffentlicht. Veröffentliche sie im Editor oder nimm sie aus dem Set.
builder-changes-required = Die Moderation hat die Veröffentlichung dieses Sets zurückgenommen. Ändere es, bevor du es erneut veröffentlichst.
builder-flash-saved = Gespeichert.
builder-flash-published = Das Set ist veröffentlicht.
builder-flash-unpublished = Veröffentlichung zurückgenommen. Jetzt siehst nur du das Set.
builder-error-name = Der Name hat 1 bis 80 Zeichen.
builder-error-description = Die Beschreibung hat höchstens 280 Zeichen.
builder-error-repeat = Gib eine Zahl von 1 bis 99 ein.
builder-error-skip = Gib eine Zahl von 0 bis 99 ein.

## Reports

report-open = Melden
report-title-set = Dieses Set melden
report-title-arena = Diese Arena melden
report-reason-impossible = Nicht schaffbar
report-reason-low_quality = Schlechte Qualität
report-reason-offensive = Anstößig
report-reason-wrong_category = Falsche Kategorie
report-note = Anmerkung (optional)
report-send = Meldung senden
report-sent = Die Meldung wurde gesendet. Danke!

## Notices from staff

notice-title = Von der Moderation
notice-failed = Die Mitteilungen der Moderation konnten gerade nicht geladen werden.
notice-unpublished-arena = Die Moderation hat die Veröffentlichung deiner Arena { $name } zurückgenommen.
notice-unpublished-set = Die Moderation hat die Veröffentlichung deines Sets { $name } zurückgenommen.
notice-deleted-arena = Die Moderation hat deine Arena { $name } gelöscht.
notice-deleted-set = Die Moderation hat dein Set { $name } gelöscht.
notice-reason = Grund: { $reason }
notice-arena-hint = Ändere die Arena im Editor. Sobald sie geändert ist, kannst du sie erneut veröffentlichen.
notice-dismiss = Verstanden
notice-dismiss-all = Alle ausblenden
notice-empty = Keine neuen Benachrichtigungen
notice-bell = { $count ->
    [one] { $count } neue Mitteilung der Moderation
   *[other] { $count } neue Mitteilungen der Moderation
}

## Arenas

filters-sort-voted = Am besten bewertet
filters-sort-updated = Zuletzt aktualisiert
arenas-section = Bereich
arenas-section-all = Alle
arenas-section-official = Offiziell
arenas-section-community = Community
arenas-count = { $count ->
    [one] { $count } Arena
   *[other] { $count } Arenen
}
arenas-empty = Es ist noch keine Arena veröffentlicht.
arenas-empty-community = Spieler haben noch keine Arena veröffentlicht.
arenas-empty-filtered = Keine Arena passt zu diesen Filtern.
arena-zeduvas = Zeduvas in dieser Arena
arena-zeduvas-none = Diese Arena hat keine Zeduvas.
arena-sets = Sets mit dieser Arena
arena-sets-none = Noch kein Set enthält diese Arena.
arena-sets-more = { $count ->
    [one] { $count } Set enthält diese Arena
   *[other] { $count } Sets enthalten diese Arena
}
arena-more-tags = { $count ->
    [one] und { $count } weiteres Tag
   *[other] und { $count } weitere Tags
}

## Votes

vote-group = Deine Bewertung
vote-up = Gut
vote-down = Nicht so gut
vote-up-hint = Gut: lohnt sich
vote-down-hint = Nicht so gut: eher schwach
vote-withdraw = Deine Bewertung: zum Zurückziehen drücken
vote-changed = Seit deiner Bewertung geändert
vote-changed-set = Seit deiner Bewertung geändert
vote-none = Noch keine Bewertungen
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }{ "\u00A0" }% · { $count } Bewertung
   *[other] { $share }{ "\u00A0" }% · { $count } Bewertungen
}
vote-count = { $count ->
    [one] { $count } Bewertung
   *[other] { $count } Bewertungen
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] { $share } Prozent der Spieler fanden es gut, { $count } Bewertung
   *[other] { $share } Prozent der Spieler fanden es gut, { $count } Bewertungen
}
vote-off-own-arena = Du kannst deine eigene Arena nicht bewerten
vote-off-own-set = Du kannst dein eigenes Set nicht bewerten
vote-off-not-played = Spiel diese Arena, um sie zu bewerten
vote-off-not-played-set = Spiel eine seiner Arenen, um es zu bewerten
search-sort-relevance = Beste Treffer

## Arena and zeduva pictures

showcase-gameplay = Gameplay
showcase-still-start = Start
showcase-still-overview = Übersicht
showcase-still-view = Ansicht { $n }
showcase-step-stand = Wo du stehst
showcase-step-aim = Wohin du zielst
showcase-step-landing = Wo sie landet
showcase-alt-gameplay = Gameplay-Clip der Arena
showcase-alt-start = Startpunkt der Arena
showcase-alt-overview = Übersicht der Arena
showcase-alt-stand = Die Stelle, an der du für den Wurf stehst
showcase-alt-aim = Der Punkt, auf den du für den Wurf zielst
showcase-alt-landing = Wo die Granate landet
showcase-alt-zeduva-gameplay = Clip des Wurfs
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Gameplay · { $shot }
showcase-shot-throw = Wurf
showcase-shot-flight = Flug
showcase-shot-landing = Landung
showcase-caption-solution = Aufgezeichneter Durchlauf
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Die ersten { $shown } s von { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } Kill
   *[other] { $count } Kills
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Bots: { $name }
showcase-difficulty-easy = Leicht
showcase-difficulty-normal = Normal
showcase-difficulty-hard = Schwer
showcase-difficulty-expert = Experte
showcase-difficulty-nightmare = Albtraum
showcase-difficulty-smart = Schlau
showcase-caption-stills = Nur Bilder, kein Gameplay-Clip
showcase-caption-chapter = Arena { $n } von { $count }
showcase-more = +{ $count } weitere
showcase-caption-aim = Ziele auf diesen Punkt und wirf.
showcase-preparing = Bilder werden vorbereitet…
showcase-paused = Das Erstellen der Bilder ist pausiert, solange CS2 läuft.
showcase-rendering = Clip wird erstellt…
showcase-no-install = Die Bilder werden mit CS2 erstellt, das auf diesem Computer nicht gefunden wurde.
showcase-no-map = Die Map dieser Arena ist nicht installiert, daher können die Bilder nicht erstellt werden.
showcase-no-device = Dieser Computer kann die Bilder nicht erstellen.
showcase-failed = Die Bilder konnten nicht erstellt werden.
showcase-owner-no-solution = Zeichne im Editor einen erfolgreichen Durchlauf dieser Arena auf, damit Spieler sehen, wie es geht.
showcase-landing-unchecked = Landepunkt noch nicht geprüft
showcase-landing-by-hand = siehe Hinweis zum Wurf
showcase-play = Abspielen
showcase-pause = Pause
showcase-fullscreen = Vollbild
showcase-time = Position im Clip

## Zeduva page

zeduva-fact-click = Maustaste
zeduva-fact-arena = Arena
zeduva-click-left = Links
zeduva-click-right = Rechts
zeduva-click-both = Beide
zeduva-open-arena = Arena öffnen
zeduva-others = Weitere Zeduvas in dieser Arena
zeduva-on-map = Auf der Map
