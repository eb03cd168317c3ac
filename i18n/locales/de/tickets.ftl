## Support tickets: list

tickets-title = Tickets
tickets-lead = Melde einen Fehler, eine Idee oder eine Frage und lies hier die Antworten des Teams.
tickets-new = Neues Ticket
tickets-back = Alle Tickets
tickets-empty-title = Noch keine Tickets
tickets-empty = Du hast noch keine Tickets. Wenn etwas nicht funktioniert oder du eine Idee hast, schreib uns.
tickets-unread = Neue Antwort
tickets-more = { $count ->
    [one] und { $count } weiteres Ticket
   *[other] und { $count } weitere Tickets
}
tickets-more-messages = { $count ->
    [one] und { $count } weitere Nachricht
   *[other] und { $count } weitere Nachrichten
}
tickets-more-attachments = { $count ->
    [one] und { $count } weiterer Anhang
   *[other] und { $count } weitere Anhänge
}
tickets-more-characters = { $count ->
    [one] und { $count } weiteres Zeichen
   *[other] und { $count } weitere Zeichen
}
tickets-fixed-in = Behoben in { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Fehler
tickets-kind-idea = Idee
tickets-kind-account = Konto
tickets-kind-question = Frage
tickets-status-open = Offen
tickets-status-in_progress = In Bearbeitung
tickets-status-waiting_for_player = Wartet auf dich
tickets-status-resolved = Gelöst
tickets-status-closed = Geschlossen
tickets-status-unknown = Unbekannter Status
tickets-attachment-screenshot = Screenshot
tickets-attachment-logs = Launcher-Logs
tickets-attachment-diagnostics = Diagnosedaten
tickets-author-player = Du
tickets-author-staff = Marrowfin-Team

## New ticket

tickets-new-lead = Erzähl uns, was passiert ist. Je mehr Details du angibst, desto schneller können wir helfen.
tickets-kind = Art
tickets-subject = Betreff
tickets-description = Beschreibung
tickets-attach = Was von diesem Computer angehängt wird
tickets-attach-logs = Logs des Launchers anhängen
tickets-attach-logs-hint = Die letzten 2 MB. Tokens, Passwörter, E-Mail- und IP-Adressen sowie dein Benutzername in Dateipfaden werden entfernt.
tickets-attach-diagnostics = Diagnosedaten anhängen
tickets-attach-diagnostics-hint = Launcher-Version, System, Status des lokalen Servers und die letzten 200 Zeilen seines Logs. Keine Dateipfade.
tickets-preview = Anzeigen, was gesendet wird
tickets-preview-hint = Genau dieser Text wird mit dem Ticket gesendet. Nichts wird übertragen, bevor du das Ticket absendest.
tickets-preview-loading = Wird geladen…
tickets-preview-failed = Die Vorschau konnte nicht geladen werden.
# Heading of the logs part in the preview text.
tickets-preview-logs = Launcher-Logs
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Diagnosedaten
tickets-preview-none = Von diesem Computer wird nichts angehängt.
tickets-send = Ticket senden
tickets-sending = Wird gesendet…
tickets-upload-failed = Die Anhänge konnten nicht hochgeladen werden. Versuche es noch einmal.

## A ticket and its replies

tickets-attachments = Anhänge
tickets-answer = Deine Antwort
tickets-answer-send = Antwort senden
tickets-locked = Dieses Ticket ist seit mehr als 14 Tagen geschlossen, daher kannst du nicht mehr antworten. Eröffne ein neues.
tickets-off-title = Tickets sind deaktiviert
tickets-off = Tickets sind derzeit deaktiviert. Versuche es später noch einmal.

## Screenshots

tickets-shots = Screenshots
tickets-shots-hint = PNG oder JPEG, bis zu 3 Dateien mit je 5 MB. Du kannst auch ein Bild einfügen.
tickets-shots-add = Screenshots hinzufügen
tickets-shots-type = Ein Screenshot muss eine PNG- oder JPEG-Datei sein.
tickets-shots-size = Ein Screenshot darf höchstens 5 MB groß sein.
tickets-shots-count = Du kannst höchstens 3 Screenshots hinzufügen.
tickets-shots-failed = Der Screenshot konnte nicht hochgeladen werden. Versuche es noch einmal.
tickets-shots-uploading = Wird hochgeladen…
tickets-shots-kept = Screenshot bereits hochgeladen
tickets-shots-remove = Entfernen
tickets-report-problem = Problem melden
