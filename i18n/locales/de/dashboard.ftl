## Flash messages of the dashboard pages

flash-creator-connected = Konto verbunden.
flash-creator-disconnected = Konto getrennt.
flash-creator-applied = Bewerbung gesendet. Wir teilen dir unsere Entscheidung mit.
flash-tickets-sent = Dein Ticket wurde gesendet. Wir melden uns so schnell wie möglich.
flash-tickets-sent-without-files = Dein Ticket wurde gesendet, aber ohne Anhänge: Das Hochladen von Dateien ist derzeit deaktiviert.
flash-tickets-answered = Antwort gesendet.
flash-lesson-completed = Lektion als abgeschlossen markiert.
flash-lesson-progress-saved = Fortschritt in der Lektion gespeichert.
flash-error-lesson-progress = Der Fortschritt konnte nicht gespeichert werden. Bitte versuche es noch einmal.
flash-error-creator-cancelled = Das Verbinden des Kontos wurde abgebrochen.
flash-error-creator-state = Die Verbindungssitzung ist abgelaufen oder stammt aus einem anderen Browser. Bitte versuche es noch einmal.
flash-error-creator-taken = Dieses Konto ist bereits mit einem anderen tolvo-Spieler verbunden.
flash-error-creator-scope = Du hast nicht den Zugriff erteilt, der zum Lesen deiner Kanalstatistiken nötig ist. Bitte versuche es noch einmal und akzeptiere alle Berechtigungen.
flash-error-creator-platform = Die Plattform antwortet gerade nicht oder ist noch nicht verfügbar. Bitte versuche es später noch einmal.
flash-faceit-connected = FACEIT-Konto verbunden. Deine ersten Matches erscheinen in wenigen Minuten.
flash-faceit-disconnected = FACEIT-Konto getrennt. Synchronisierte Matches wurden entfernt.
flash-error-faceit-not-found = Wir konnten kein FACEIT-Konto finden, das mit deinem Steam-Konto verknüpft ist. Öffne auf FACEIT deine Verbindungseinstellungen, verknüpfe dieses Steam-Konto und versuche es noch einmal.
flash-error-faceit-taken = Dieses FACEIT-Konto ist bereits mit einem anderen tolvo-Konto verbunden.
flash-error-faceit-already-linked = Du hast bereits ein FACEIT-Konto verbunden.
flash-error-faceit-upstream = FACEIT antwortet gerade nicht. Bitte versuche es gleich noch einmal.
flash-error-faceit-unavailable = Das Verbinden mit FACEIT ist vorübergehend nicht verfügbar.
flash-valve-connected = Valve-Matchverlauf verbunden. Deine ersten Matches erscheinen in wenigen Minuten.
flash-valve-disconnected = Valve-Matchverlauf getrennt. Beide Codes wurden von unseren Servern gelöscht.
flash-team-link-created = Neuer Link bereit
flash-team-link-deleted = Link deaktiviert
flash-team-member-removed = Teammitglied entfernt
flash-team-left = Du hast das Team verlassen
flash-team-joined = Du bist dem Team beigetreten
flash-team-renamed = Teamname gespeichert
flash-team-role-changed = Rolle geändert
flash-team-handed-over = Team übergeben
flash-team-set-copied = Set in die Bibliothek des Teams kopiert
flash-team-arena-copied = Arena in die Bibliothek des Teams kopiert
flash-arena-copied-out = Arena in deine Arenen kopiert

## Dashboard

dashboard-title = Dashboard
dashboard-overview-eyebrow = // übersicht
dashboard-overview-heading = Bereit zum Training?
dashboard-steam-id = Steam-ID
dashboard-steam-profile = Steam-Profil
# Pill next to a section that is not open yet.
dashboard-soon = demnächst
section-soon-title = Dieser Bereich ist im Aufbau
section-soon-lead = Wir arbeiten daran. Schau bald wieder vorbei – den Start kündigen wir in deinen Benachrichtigungen an.
section-soon-back = Zurück zum Dashboard

## Lead paragraphs under the section headings

lead-matchmaking = Finde Gegner auf deinem Niveau und spiele Matches auf tolvo-Servern.
lead-coach = Persönliche Tipps auf Basis deiner Statistiken, mit Übungen, die für dich ausgewählt wurden.
lead-matches = Deine letzten Matches: Öffne eine Demo und sieh dir das Replay auf dem Radar an.
lead-sessions = Ein Verlauf deiner Trainingseinheiten und wie sich deine Ergebnisse entwickeln.
lead-community = Sets, Arenen und Zeduvas, die von Spielern veröffentlicht wurden.
lead-arenas = Einzelne Trainingsszenarien zum Spielen auf deinem eigenen Server.
lead-sets = Offizielle Arena-Sets, zusammengestellt vom tolvo-Team.
lead-zeduvas = Smokes, Flashes und Molotovs aus veröffentlichten Arenen, nur einen Klick vom Training entfernt.
lead-my-sets = Die Sets, die du gebaut hast, und die, die du gespeichert hast.
lead-leaderboards = Vergleiche deine Ergebnisse mit denen anderer Spieler.
lead-academy = Videokurse, die dich von den Grundlagen bis zum fortgeschrittenen Spiel bringen.
lead-bootcamp = Ein Trainingsplan für jeden Tag, der dir gute Gewohnheiten antrainiert.
lead-guide = Alles, was du für den Einstieg in tolvo wissen musst.
lead-support = Antworten auf häufige Fragen und Hilfe bei Problemen.
lead-tickets = Deine Fragen und Meldungen an das tolvo-Team, mit den Antworten.
lead-connections = Die Konten, die mit deinem tolvo-Profil verbunden sind.
lead-privacy = Entscheide, was du teilst, und verwalte deine Daten.
lead-team = Lade dein Team ein, teilt Zeduvas und trainiert gemeinsam.

## Coach

coach-title = tolvo Coach
coach-about = Über den Coach
coach-sample = Beispieldaten
coach-strafe = Counter-Strafing
coach-spotted = Treffsicherheit nach dem Entdecken
coach-recoil = Rückstoßkontrolle
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Dein Durchschnitt in dieser Kategorie ist
coach-better = besser um
coach-worse = schlechter um
coach-tail = als der Durchschnitt deines Rangs.
coach-keep = Um dieses Ergebnis zu halten oder zu verbessern, spiele die vorbereiteten Übungen.
coach-practice = Jetzt trainieren
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
coach-yours = Dein Durchschnitt
coach-target = Rangdurchschnitt
coach-chart = Diagramm der letzten zehn Trainings: dein Durchschnitt und der Durchschnitt deines Rangs
dashboard-sets-title = Offizielle Sets
dashboard-sets-all = Alle Sets

## News

news-title = Neuigkeiten
news-tag-blog = Blog
news-tag-new = Neu
news-tag-guide = Anleitung
news-crosshair-art = Pro-Crosshairs
news-crosshair-title = Die besten CS2-Crosshairs [2026]
news-crosshair-lead = Crosshairs gibt es in allen Formen und Größen, aber welches ist das beste? Wir haben die Crosshairs der Profis gesammelt, zeigen dir, wie du sie importierst, und helfen dir, dein eigenes zu finden.
news-crosshair-action = Weiterlesen
news-team-art = Trainiere mit deinem Team
news-team-title = Lade deine Freunde zu tolvo ein
news-team-lead = Gründe ein Team, teilt eine gemeinsame Zeduva-Bibliothek und trainiert eure Spielzüge zusammen.
news-team-action = Freunde einladen
news-changelog-art = Changelog
news-changelog-date = November 2026
news-changelog-title = Changelog – November 2026
news-changelog-lead = Eine Übersicht darüber, was wir in den letzten Wochen geändert und hinzugefügt haben. Alle Details findest du im Blogbeitrag.
news-changelog-action = Lesen
news-zeduvas-art = Flugbahn-Vorschau
news-zeduvas-title = So trainierst du Granaten-Zeduvas
news-zeduvas-lead = Ein Schritt-für-Schritt-Video: wie du eine Zeduva in der Bibliothek findest, die Flugbahn der Granate auf deinem eigenen Server prüfst und sie in deiner eigenen Sammlung speicherst.
news-zeduvas-action = Ansehen

## Profile

profile-title = Profil
profile-email-title = E-Mail-Adresse
profile-email-current = Aktuelle Adresse
profile-email-none = Noch keine E-Mail-Adresse
profile-email-pending = Wartet auf Bestätigung
profile-email-new = Neue E-Mail-Adresse
profile-current-password = Aktuelles Passwort
profile-email-submit = Adresse ändern

## Creator programme

creator-title = Creator-Programm
creator-lead = Creator mit ausreichend großem Publikum erhalten einen eigenen Empfehlungscode, und neue Spieler, die sich damit registrieren, bekommen einen Rabatt.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] Sub
   *[other] Subs
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] Follower
   *[other] Follower
}
creator-code-title = Dein Empfehlungscode
creator-code = Code
creator-discount = −{ $percent }{ "\u00A0" }% auf { $payments ->
    [one] die erste Zahlung
   *[other] die ersten { $payments } Zahlungen
}
creator-referred-discount = Rabatt für geworbene Spieler
creator-link = Link zum Teilen
creator-link-hint = Markiere und kopiere den Link. Konten, die über deinen Link oder Code erstellt werden, erhalten den Rabatt.
creator-referrals-total = Geworbene Konten
creator-referrals-30d = Letzte 30 Tage
creator-chart-label = Geworbene Konten in den letzten 30 Tagen
# A date follows.
creator-below-threshold = Unter dem Schwellenwert liegen deine Kanäle seit dem
creator-below-threshold-hint = Nach Ablauf der Kulanzfrist kann ein Administrator deinen Creator-Status entziehen.
creator-platforms-title = Deine Kanäle
creator-more-platforms = { $count ->
    [one] und { $count } weitere Plattform
   *[other] und { $count } weitere Plattformen
}
creator-more-days = { $count ->
    [one] und { $count } weiterer Tag
   *[other] und { $count } weitere Tage
}
creator-threshold = Schwellenwert
creator-meets = Erreicht den Schwellenwert
creator-below = Unter dem Schwellenwert
creator-reauth = Die Plattform akzeptiert unseren Zugriff nicht mehr. Verbinde dich neu, damit die Daten aktuell bleiben.
# A date follows.
creator-refreshed = Aktualisiert am
creator-reconnect = Neu verbinden
creator-disconnect = Trennen
creator-not-connected = Nicht verbunden.
# A platform name follows.
creator-connect = Verbinden mit
creator-unavailable = Demnächst
creator-application-title = Bewerbung
# The proposed code follows.
creator-pending = Über deine Bewerbung wurde noch nicht entschieden. Vorgeschlagener Code:
creator-approved = Du bist im Creator-Programm. Danke!
# The reason follows.
creator-rejected = Deine Bewerbung wurde abgelehnt. Grund:
# The reason follows.
creator-revoked = Dein Creator-Status wurde entzogen. Grund:
creator-apply-code = Vorgeschlagener Code
creator-apply-code-hint = 3–20 Buchstaben (A–Z, ohne Umlaute und Akzente) oder Ziffern; keine Leerzeichen oder Zeichen wie “_” oder “-”. Ein Administrator kann ihn ändern.
creator-apply-message = Nachricht an den Administrator (optional)
creator-apply-submit = Bewerbung senden
creator-not-eligible = Verbinde ein Konto, das den Schwellenwert erreicht (bezahlte Subs auf Twitch oder Kick oder Follower auf TikTok), um dich zu bewerben.

## Connected accounts

connections-title = Verknüpfte Konten
connections-steam-title = Steam
connections-steam-id = Steam-ID
connections-steam-open = Profil öffnen
connections-steam-note = Das Konto, mit dem du dich anmeldest. Es kann nicht getrennt werden.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Wir verbinden das FACEIT-Konto, das mit diesem Steam-Konto verknüpft ist:
connections-faceit-lead-after = Deine Matches und Statistiken erscheinen im Statistik-Tab.
connections-faceit-connect = FACEIT verbinden
connections-faceit-soon = Demnächst
connections-faceit-unavailable = Das Verbinden mit FACEIT ist bald verfügbar.
connections-faceit-error = Wir konnten deine FACEIT-Verbindung nicht prüfen. Lade die Seite gleich neu.
connections-faceit-level = Level { $level } · { $elo } ELO
connections-faceit-synced = Synchronisiert
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] Match
   *[other] Matches
}
connections-faceit-last = zuletzt synchronisiert
connections-faceit-syncing = Erste Synchronisierung läuft. Die Matches erscheinen in wenigen Minuten.
connections-faceit-disconnect = Trennen
connections-faceit-disconnect-note = Synchronisierte Matches werden entfernt.
connections-faceit-steam-mismatch = Dein FACEIT-Konto ist nicht mehr mit deinem Steam-Konto verknüpft. Trenne es und verbinde es erneut.
connections-faceit-not-found = Wir finden dieses Konto auf FACEIT nicht mehr. Trenne es und verbinde es erneut.
connections-valve-title = Valve-Matchverlauf
connections-valve-pill-none = Nicht verbunden
connections-valve-pill-syncing = Erste Prüfung
connections-valve-pill-active = Aktiv
connections-valve-pill-attention = Handlungsbedarf
connections-valve-lead = Verbinde deinen Valve-Matchverlauf, dann werden deine neuen Matchmaking-Matches für dich gefunden. Du brauchst dazu deinen Authentifizierungscode für das Spiel und den Share-Code deines letzten Matches.
connections-valve-auth-code = Authentifizierungscode für das Spiel
connections-valve-share-code = Share-Code deines letzten Matches
connections-valve-help = Wo finde ich die? (öffnet die Hilfeseite von Steam)
connections-valve-connect = Verbinden
connections-valve-unavailable = Das Verbinden des Valve-Matchverlaufs ist bald verfügbar.
connections-valve-error = Wir konnten die Verbindung zu deinem Valve-Matchverlauf nicht prüfen. Lade die Seite gleich neu.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] Match gefunden
   *[other] Matches gefunden
}
connections-valve-syncing = Erste Prüfung läuft. Die Matches erscheinen in wenigen Minuten.
connections-valve-checked-now = Gerade eben geprüft
connections-valve-checked-minutes = { $count ->
    [one] Zuletzt vor { $count } Minute geprüft
   *[other] Zuletzt vor { $count } Minuten geprüft
}
connections-valve-checked-hours = { $count ->
    [one] Zuletzt vor { $count } Stunde geprüft
   *[other] Zuletzt vor { $count } Stunden geprüft
}
connections-valve-checked-date = Zuletzt geprüft am { $date }
connections-valve-disconnect = Trennen
connections-valve-disconnect-note = Beide Codes werden von unseren Servern gelöscht. Matches, die schon auf diesem Computer sind, bleiben erhalten.
connections-valve-code-rejected = Valve hat deinen Authentifizierungscode abgelehnt. Trenne die Verbindung und verbinde dich mit einem neuen Code erneut.
connections-valve-share-code-expired = Dein Share-Code ist abgelaufen. Trenne die Verbindung und verbinde dich erneut mit dem Share-Code deines letzten Matches.
connections-valve-kept = { $count ->
    [one] Das bisher gefundene { $count } Match bleibt in deiner Liste. Neue erscheinen wieder, sobald die Verbindung funktioniert.
   *[other] Die bisher gefundenen { $count } Matches bleiben in deiner Liste. Neue erscheinen wieder, sobald die Verbindung funktioniert.
}

## Team

team-title = Team
team-invite-link-label = Einladungslink
team-member-remove = Aus dem Team entfernen
team-leave-link = Team verlassen
team-link-generate-new = Neuer Link
team-link-disable = Link deaktivieren
team-link-create = Link erstellen
team-no-team-title = Du hast noch kein Team
team-confirm-remove-title = Teammitglied entfernen
team-confirm-remove-prompt = Möchtest du den Spieler { $name } wirklich aus dem Team entfernen?
team-confirm-remove-submit = Mitglied entfernen
team-confirm-leave-title = Team verlassen
team-confirm-leave-prompt = Möchtest du das Team { $team } wirklich verlassen? Du verlierst den Zugriff auf seine Bibliothek. Was du hinzugefügt hast, bleibt beim Team.
team-confirm-leave-submit = Team verlassen
team-confirm-cancel = Abbrechen
# Name of a team that has none of its own.
team-unnamed = Team von { $owner }
team-stat-roster = Kader
team-stat-arenas = Arenen
team-stat-sets = Sets
team-tab-members = Mitglieder
team-tab-sets = Sets
team-tab-arenas = Arenen
team-tab-zeduvas = Zeduvas
team-choose = Team
team-choose-submit = Anzeigen
team-library-empty = Die Bibliothek des Teams ist leer. Kopiere eines deiner Sets oder eine deiner Arenen hinein oder erstelle hier ein neues Set.
team-set-new = Neues Set
team-name-label = Teamname
team-name-hint = 2 bis 32 Zeichen. Ein leeres Feld entfernt den Namen: Das Team heißt dann „{ $fallback }“.
team-name-save = Namen speichern
team-role-player = Spieler
team-role-coach = Coach
team-col-player = Spieler
team-col-role = Rolle
team-col-since = Im Team seit
team-col-actions = Aktionen
team-member-owner-badge = Besitzer
team-member-you = Du
team-member-menu = Aktionen: { $name }
team-member-role-link = Rolle ändern
team-member-hand-over = Team übergeben
team-link-hint = Wer diesen Link öffnet, tritt deinem Team bei. Ein neuer Link deaktiviert den alten.
team-link-copy = Link kopieren
team-role-label = Rolle
team-role-title = Rolle von { $name }
team-role-player-hint = Ändert und löscht die eigenen Beiträge in der Bibliothek des Teams.
team-role-coach-hint = Der Stab des Teams, auch Analysten und Manager. Ändert und löscht alles in der Bibliothek des Teams.
team-role-save = Rolle speichern
team-confirm-hand-over-title = Team übergeben
team-confirm-hand-over-prompt = Möchtest du das Team { $team } wirklich an { $name } übergeben? { $name } verwaltet dann den Kader, den Namen und den Einladungslink. Du bleibst im Team.
team-confirm-hand-over-submit = Übergeben
team-join-title = Team beitreten
team-join-owner-label = Besitzer
team-join-submit = Beitreten
team-join-own = Das ist dein Team
team-join-already-member = Du bist bereits Mitglied dieses Teams
team-join-inactive = Der Link ist inaktiv – bitte den Besitzer um einen neuen
team-join-goto-team = Zum Team
team-join-team-label = Team
team-join-notice-title = Bevor du beitrittst
team-join-notice-members = Die Mitglieder des Teams sehen deinen Namen, dein Steam-Bild, deine Rolle und den Tag deines Beitritts.
team-join-notice-library = Was du zur Bibliothek des Teams hinzufügst, bleibt beim Team.
team-join-notice-leaving = Wenn du das Team verlässt oder der Besitzer dich entfernt, verlierst du den Zugriff auf seine Bibliothek.
team-join-update-needed = Dieses Team benötigt einen neueren Launcher. Aktualisiere den Launcher und öffne den Link noch einmal.

## Currency of prices

profile-currency-title = Währung
profile-currency-hint = Preise werden in dieser Währung angezeigt.
profile-currency-auto = Automatisch (nach deinem Standort)
profile-currency-submit = Währung speichern
profile-currency-saved = Währung gespeichert.
team-active-badge = Aktiv
team-paused-badge = Pausiert
team-state-paused = Das Team ist pausiert
team-kept-roster = Der Kader bleibt.
team-more-members = { $count ->
    [one] und { $count } weiteres Mitglied
   *[other] und { $count } weitere Mitglieder
}
team-more-teams = { $count ->
    [one] und { $count } weiteres Team
   *[other] und { $count } weitere Teams
}
team-link-paused = Solange das Team pausiert ist, lässt der Einladungslink niemanden beitreten.
dashboard-account-unavailable = Marrowfin antwortet gerade nicht, deshalb sind dein Konto, deine Sets und Hinweise nicht verfügbar. Deine Matches, Notizen und der lokale Server funktionieren wie gewohnt.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Bis dahin sind dein Konto, deine Sets und Hinweise nicht verfügbar. Deine Matches, Notizen und der lokale Server funktionieren wie gewohnt.
