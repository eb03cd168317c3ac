## Support tickets: list

tickets-title = Požiadavky
tickets-lead = Nahlás chybu, nápad alebo otázku a tu si prečítaj odpovede tímu.
tickets-new = Nová požiadavka
tickets-back = Všetky požiadavky
tickets-empty-title = Zatiaľ žiadne požiadavky
tickets-empty = Zatiaľ nemáš žiadne požiadavky. Ak niečo nefunguje alebo máš nápad, napíš nám.
tickets-unread = Nová odpoveď
tickets-more = { $count ->
    [one] a ešte { $count } požiadavka
    [few] a ešte { $count } požiadavky
    [many] a ešte { $count } požiadavky
   *[other] a ešte { $count } požiadaviek
}
tickets-more-messages = { $count ->
    [one] a ešte { $count } správa
    [few] a ešte { $count } správy
    [many] a ešte { $count } správy
   *[other] a ešte { $count } správ
}
tickets-more-attachments = { $count ->
    [one] a ešte { $count } príloha
    [few] a ešte { $count } prílohy
    [many] a ešte { $count } prílohy
   *[other] a ešte { $count } príloh
}
tickets-more-characters = { $count ->
    [one] a ešte { $count } znak
    [few] a ešte { $count } znaky
    [many] a ešte { $count } znaku
   *[other] a ešte { $count } znakov
}
tickets-fixed-in = Opravené vo verzii { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Chyba
tickets-kind-idea = Nápad
tickets-kind-account = Účet
tickets-kind-question = Otázka
tickets-status-open = Otvorená
tickets-status-in_progress = Rieši sa
tickets-status-waiting_for_player = Čaká na teba
tickets-status-resolved = Vyriešená
tickets-status-closed = Uzavretá
tickets-status-unknown = Neznámy stav
tickets-attachment-screenshot = Snímka obrazovky
tickets-attachment-logs = Protokoly spúšťača
tickets-attachment-diagnostics = Diagnostika
tickets-author-player = Ty
tickets-author-staff = Tím Marrowfin

## New ticket

tickets-new-lead = Napíš nám, čo sa stalo. Čím viac podrobností uvedieš, tým rýchlejšie to vyriešime.
tickets-kind = Typ
tickets-subject = Predmet
tickets-description = Popis
tickets-attach = Čo priložiť z tohto počítača
tickets-attach-logs = Priložiť protokoly spúšťača
tickets-attach-logs-hint = Posledné 2 MB. Tokeny, heslá, e-mailové a IP adresy a tvoje používateľské meno v cestách k súborom sa odstránia.
tickets-attach-diagnostics = Priložiť diagnostiku
tickets-attach-diagnostics-hint = Verzia spúšťača, systém, stav lokálneho servera a posledných 200 riadkov jeho protokolu. Žiadne cesty k súborom.
tickets-preview = Zobraziť, čo sa odošle
tickets-preview-hint = Presne tento text sa pripojí k požiadavke. Nič sa neodošle, kým požiadavku neodošleš.
tickets-preview-loading = Načítava sa…
tickets-preview-failed = Náhľad sa nepodarilo načítať.
# Heading of the logs part in the preview text.
tickets-preview-logs = Protokoly spúšťača
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Diagnostika
tickets-preview-none = Z tohto počítača sa nepriloží nič.
tickets-send = Odoslať požiadavku
tickets-sending = Odosiela sa…
tickets-upload-failed = Prílohy sa nepodarilo nahrať. Skús to znova.

## A ticket and its replies

tickets-attachments = Prílohy
tickets-answer = Tvoja odpoveď
tickets-answer-send = Odoslať odpoveď
tickets-locked = Táto požiadavka je uzavretá viac ako 14 dní, takže na ňu už nemôžeš odpovedať. Vytvor novú.
tickets-off-title = Požiadavky sú vypnuté
tickets-off = Požiadavky sú momentálne vypnuté. Skús to znova neskôr.

## Screenshots

tickets-shots = Snímky obrazovky
tickets-shots-hint = PNG alebo JPEG, najviac 3 súbory po 5 MB. Obrázok môžeš aj vložiť zo schránky.
tickets-shots-add = Pridať snímky obrazovky
tickets-shots-type = Snímka obrazovky musí byť súbor PNG alebo JPEG.
tickets-shots-size = Snímka obrazovky môže mať najviac 5 MB.
tickets-shots-count = Môžeš pridať najviac 3 snímky obrazovky.
tickets-shots-failed = Snímku obrazovky sa nepodarilo nahrať. Skús to znova.
tickets-shots-uploading = Nahráva sa…
tickets-shots-kept = Snímka obrazovky je už nahraná
tickets-shots-remove = Odstrániť
tickets-report-problem = Nahlásiť problém
