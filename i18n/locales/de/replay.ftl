## Replay page: header and states

replay-your-team = Dein Team
replay-opponents = Gegner
replay-team-a = Team A
replay-team-b = Team B
replay-score-label = Spielstand
replay-radar = Radar
replay-back-to-matches = Zurück zu den Matches
replay-loading = Match wird geladen…
replay-load-failed = Das Match konnte nicht geladen werden.
replay-no-radar = Für diese Map gibt es kein Radarbild. Die Spieler werden auf einem einfarbigen Hintergrund gezeichnet.
replay-canvas-loading = Radar, wird geladen
# $n is the round number.
replay-canvas = Radar, Runde { $n }
replay-queued-title = Wartet auf das Einlesen…
replay-reading-title = Demo wird eingelesen…
replay-reading-note = Wird auf diesem Computer eingelesen. Nichts wird hochgeladen.
replay-damaged-note = Die vom Launcher gespeicherte Kopie dieses Matches war beschädigt; das Match wird erneut aus seiner Demo eingelesen. Wird auf diesem Computer eingelesen. Nichts wird hochgeladen.
replay-failed-title = Diese Demo kann nicht gelesen werden

## Radar tools

replay-show-label = Anzeigen
replay-names = Namen
replay-names-title = Namen der Spieler auf dem Radar anzeigen
replay-view = Sichtfeld
replay-view-short = Sicht
replay-view-title = Anzeigen, wohin jeder Spieler schaut
replay-trails = Spuren
replay-shots = Schüsse
replay-tools-label = Werkzeuge
replay-draw = Zeichnen
replay-draw-title = Auf dem Radar zeichnen
replay-clear = Löschen
replay-clear-title = Deine Zeichnung löschen
replay-zoom-out = Verkleinern
replay-zoom-in = Vergrößern
replay-zoom-reset = Einpassen
replay-zoom-reset-title = Ganze Map anzeigen
replay-level-upper = Obere Ebene
replay-level-lower = Untere Ebene

## Team panels

replay-you = Du
replay-alive = { $alive } von { $total } am Leben
replay-died-at = Gestorben bei { $time }
# A bot steered by a player.
replay-steered-by = Gesteuert von { $name }
replay-away = Getrennt
replay-health = { $hp } HP
replay-armor = Kevlar
replay-armor-helmet = Kevlar und Helm
replay-kit = Kit
replay-kit-title = Entschärfungskit
replay-bomb-carried = Trägt die Bombe
replay-kind-smoke = Smoke
replay-kind-flash = Flashbang
replay-kind-he = HE-Granate
replay-kind-fire = Molotov
replay-kind-decoy = Decoy

## Round clock and kill feed

replay-round-n = Runde { $n }
replay-freeze = Freezetime
replay-bomb-planted = Bombe gelegt
replay-round-over = Runde vorbei
replay-paused = Pausiert
replay-kills = Kills
replay-kills-last = Letzte Kills
replay-headshot = Headshot
replay-wallbang = Durch die Wand
replay-through-smoke = Durch die Smoke
replay-noscope = Noscope
replay-attacker-blind = Angreifer war geblendet

## Rounds bar

replay-rounds = Runden
replay-sides-swap = Die Teams wechseln die Seiten
replay-overtime = Verlängerung { $n }
replay-cell-won = Runde { $n }: gewonnen · { $reason }
replay-cell-lost = Runde { $n }: verloren · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Runde { $n }: { $team } gewinnt · { $reason }
replay-cell-unknown = Runde { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Alle Gegner ausgeschaltet
replay-reason-bomb = Bombe explodiert
replay-reason-defuse = Bombe entschärft
replay-reason-time = Zeit abgelaufen
replay-reason-other = Sonstiges
replay-buy-eco = Eco
replay-buy-force = Force-Buy
replay-buy-full = Full-Buy
replay-buy-pistol = Pistolenrunde

## Round timeline

replay-timeline = Zeitleiste der Runde
replay-seek = Rundenzeit
replay-lane-markers = Momente
replay-lane-clock = Uhr
replay-tl-planted = Bombe gelegt
replay-tl-defuse = Entschärfungsversuch
replay-tl-defused = Bombe entschärft
replay-tl-exploded = Bombe explodiert
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Position kopieren
replay-copied = Kopiert
replay-copy-failed = Kopieren fehlgeschlagen
replay-copy-note = Kopiert eine Konsolenzeile, die dich dorthin versetzt, wo die Granate geworfen wurde, mit derselben Blickrichtung.
replay-copy-needs = benötigt sv_cheats 1

## Review markers

replay-marker-untraded_death = Tod ohne Trade
replay-marker-team_flash = Teammate geflasht
replay-marker-died_with_grenades = Mit Granaten gestorben
replay-marker-lost_advantage = Überzahl verspielt

## Playback controls

replay-controls = Wiedergabesteuerung
replay-playback = Wiedergabe
replay-play = Abspielen
replay-pause = Pause
replay-prev-round = Vorherige Runde
replay-next-round = Nächste Runde
replay-prev-kill = Vorheriger Kill
replay-next-kill = Nächster Kill
replay-step-back = Eine Sekunde zurück
replay-step-forward = Eine Sekunde vor
replay-speed = Wiedergabegeschwindigkeit
replay-follow = Folgen
replay-follow-none = Niemandem
replay-key-play = abspielen
replay-key-step = spulen
replay-key-follow = folgen
replay-key-all = Alle Tastenkürzel

## Keyboard shortcuts dialog

replay-keys-title = Tastenkürzel
replay-keys-play = Abspielen oder pausieren
replay-keys-step = Eine Sekunde zurück oder vor
replay-keys-sample = Ein Bild zurück oder vor
replay-keys-speed = Schneller oder langsamer
replay-keys-round = Vorherige oder nächste Runde
replay-keys-kill = Vorheriger oder nächster Kill
replay-keys-follow = Einem Spieler folgen
replay-keys-unfollow = Nicht mehr folgen
replay-keys-draw = Auf dem Radar zeichnen
replay-keys-zoom = Vergrößern, verkleinern, ganze Map
replay-keys-help = Diese Liste anzeigen
replay-keys-close = Schließen

## Review and notes

replay-side-box = Kills und Analyse
replay-review = Analyse
replay-review-title = Sehenswerte Momente: Markierungen und deine Notizen
replay-review-none = In diesem Match gibt es noch nichts zu analysieren.
replay-note = Notiz
# Short form of a moment: round number and clock.
replay-moment-at = R{ $n } · { $time }
replay-keys-moment = Vorheriger oder nächster Moment
replay-note-add-title = Notiz zu diesem Moment hinzufügen
replay-note-at = Notiz in Runde { $n }, { $time }
replay-note-text = Deine Notiz
replay-note-drawing = Meine Zeichnung mit der Notiz speichern
replay-note-local = Notizen werden nur auf diesem Computer gespeichert.
replay-note-save = Notiz speichern
replay-note-cancel = Abbrechen
replay-note-close = Notiz schließen
replay-note-delete = Löschen
replay-note-delete-sure = Endgültig löschen?
replay-note-delete-failed = Löschen fehlgeschlagen
replay-note-error = Die Notiz konnte nicht gespeichert werden. Versuche es noch einmal.
replay-note-error-empty = Schreib etwas oder zeichne etwas auf das Radar.
replay-note-error-text = Eine Notiz darf höchstens 500 Zeichen lang sein.
replay-note-error-too_many = Dieses Match hat bereits 200 Notizen. Lösche eine, um eine neue hinzuzufügen.
replay-note-error-strokes = Zu viel Zeichnung für eine Notiz. Lösche einen Teil davon und versuche es noch einmal.
replay-notes-unreadable = Die Notizen zu diesem Match konnten nicht gelesen werden. Es wurde nichts verändert.
replay-notes-kept-aside = Die Notizen zu diesem Match waren beschädigt und wurden beiseitegelegt; neue Notizen beginnen leer.
replay-keys-note = Notiz hinzufügen

## Team view

replay-team-view = Teamsicht
replay-team-view-short = Team
replay-team-view-title = Nur zeigen, was das Team des Spielers wissen konnte, dem du folgst
replay-keys-team = Teamsicht ein oder aus

## Practising from a match

replay-practise = Diese Runde trainieren
replay-practise-short = Trainieren
replay-practise-title = Diese Runde im Arena-Editor öffnen, um sie zu trainieren
replay-zeduva = Zeduva erstellen
replay-zeduva-title = Diese Granate im Arena-Editor als Zeduva öffnen
replay-practise-starting = Arena-Editor wird gestartet…
replay-practise-started = Der Arena-Editor wird gestartet.
replay-practise-error = Der Arena-Editor konnte nicht gestartet werden.
replay-practise-error-match = Dieses Match ist nicht mehr in der Bibliothek.
replay-practise-error-demo-gone = Die Demo dieses Matches ist nicht mehr auf dem Datenträger. Füge die Demo erneut hinzu, um damit zu trainieren.
replay-practise-error-demo = Die Demo konnte nicht für den Arena-Editor vorbereitet werden.
replay-practise-error-round = Diese Runde gibt es im Match nicht.
replay-practise-error-player = Dieser Spieler kann nicht gespielt werden.
replay-practise-error-grenade = Diese Granate gibt es in der Runde nicht.

## Watching the demo in the game

replay-game = Im Spiel
replay-game-title = Diesen Moment der Demo in CS2 ansehen
replay-game-heading = In CS2 ansehen
replay-game-lead = Füge diese Zeilen in die CS2-Konsole ein: Die erste öffnet die Demo, die zweite springt zu diesem Moment.
replay-game-copy = Kopieren
