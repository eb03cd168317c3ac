## Support tickets: list

tickets-title = Ärenden
tickets-lead = Rapportera en bugg, en idé eller en fråga och läs teamets svar här.
tickets-new = Nytt ärende
tickets-back = Alla ärenden
tickets-empty-title = Inga ärenden än
tickets-empty = Du har inga ärenden än. Skriv till oss om något är trasigt eller om du har en idé.
tickets-unread = Nytt svar
tickets-more = { $count ->
    [one] och { $count } ärende till
   *[other] och { $count } ärenden till
}
tickets-more-messages = { $count ->
    [one] och { $count } meddelande till
   *[other] och { $count } meddelanden till
}
tickets-more-attachments = { $count ->
    [one] och { $count } bilaga till
   *[other] och { $count } bilagor till
}
tickets-more-characters = { $count ->
    [one] och { $count } tecken till
   *[other] och { $count } tecken till
}
tickets-fixed-in = Åtgärdat i { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Bugg
tickets-kind-idea = Idé
tickets-kind-account = Konto
tickets-kind-question = Fråga
tickets-status-open = Öppet
tickets-status-in_progress = Pågår
tickets-status-waiting_for_player = Väntar på dig
tickets-status-resolved = Löst
tickets-status-closed = Stängt
tickets-status-unknown = Okänd status
tickets-attachment-screenshot = Skärmbild
tickets-attachment-logs = Startprogrammets loggar
tickets-attachment-diagnostics = Diagnostik
tickets-author-player = Du
tickets-author-staff = Marrowfin-teamet

## New ticket

tickets-new-lead = Berätta vad som hände. Ju fler detaljer du ger, desto snabbare kan vi lösa det.
tickets-kind = Typ
tickets-subject = Ämne
tickets-description = Beskrivning
tickets-attach = Vad som ska bifogas från den här datorn
tickets-attach-logs = Bifoga startprogrammets loggar
tickets-attach-logs-hint = De senaste 2 MB. Tokens, lösenord, e-post- och IP-adresser samt ditt användarnamn i filsökvägar tas bort.
tickets-attach-diagnostics = Bifoga diagnostik
tickets-attach-diagnostics-hint = Startprogrammets version, system, den lokala serverns status och de sista 200 raderna i dess logg. Inga filsökvägar.
tickets-preview = Visa vad som skickas
tickets-preview-hint = Exakt den här texten skickas med ärendet. Inget skickas förrän du skickar ärendet.
tickets-preview-loading = Laddar…
tickets-preview-failed = Det gick inte att ladda förhandsvisningen.
# Heading of the logs part in the preview text.
tickets-preview-logs = Startprogrammets loggar
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Diagnostik
tickets-preview-none = Inget från den här datorn bifogas.
tickets-send = Skicka ärendet
tickets-sending = Skickar…
tickets-upload-failed = Det gick inte att ladda upp bilagorna. Försök igen.

## A ticket and its replies

tickets-attachments = Bilagor
tickets-answer = Ditt svar
tickets-answer-send = Skicka svar
tickets-locked = Det här ärendet har varit stängt i mer än 14 dagar, så du kan inte längre svara. Öppna ett nytt.
tickets-off-title = Ärenden är avstängda
tickets-off = Ärenden är avstängda just nu. Försök igen senare.

## Screenshots

tickets-shots = Skärmbilder
tickets-shots-hint = PNG eller JPEG, upp till 3 filer på högst 5 MB vardera. Du kan också klistra in en bild.
tickets-shots-add = Lägg till skärmbilder
tickets-shots-type = En skärmbild måste vara en PNG- eller JPEG-fil.
tickets-shots-size = En skärmbild får vara högst 5 MB.
tickets-shots-count = Du kan lägga till högst 3 skärmbilder.
tickets-shots-failed = Det gick inte att ladda upp skärmbilden. Försök igen.
tickets-shots-uploading = Laddar upp…
tickets-shots-kept = Skärmbilden är redan uppladdad
tickets-shots-remove = Ta bort
tickets-report-problem = Rapportera ett problem
