## Support tickets: list

tickets-title = Tikety
tickets-lead = Nahlas chybu, nápad nebo dotaz a čti tu odpovědi týmu.
tickets-new = Nový tiket
tickets-back = Všechny tikety
tickets-empty-title = Zatím žádné tikety
tickets-empty = Zatím nemáš žádné tikety. Pokud něco nefunguje nebo máš nápad, napiš nám.
tickets-unread = Nová odpověď
tickets-more = { $count ->
    [one] a ještě { $count } tiket
    [few] a ještě { $count } tikety
    [many] a ještě { $count } tiketu
   *[other] a ještě { $count } tiketů
}
tickets-more-messages = { $count ->
    [one] a ještě { $count } zpráva
    [few] a ještě { $count } zprávy
    [many] a ještě { $count } zprávy
   *[other] a ještě { $count } zpráv
}
tickets-more-attachments = { $count ->
    [one] a ještě { $count } příloha
    [few] a ještě { $count } přílohy
    [many] a ještě { $count } přílohy
   *[other] a ještě { $count } příloh
}
tickets-more-characters = { $count ->
    [one] a ještě { $count } znak
    [few] a ještě { $count } znaky
    [many] a ještě { $count } znaku
   *[other] a ještě { $count } znaků
}
tickets-fixed-in = Opraveno ve verzi { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Chyba
tickets-kind-idea = Nápad
tickets-kind-account = Účet
tickets-kind-question = Dotaz
tickets-status-open = Otevřený
tickets-status-in_progress = Řeší se
tickets-status-waiting_for_player = Čeká na tebe
tickets-status-resolved = Vyřešený
tickets-status-closed = Uzavřený
tickets-status-unknown = Neznámý stav
tickets-attachment-screenshot = Snímek obrazovky
tickets-attachment-logs = Logy launcheru
tickets-attachment-diagnostics = Diagnostika
tickets-author-player = Ty
tickets-author-staff = Tým Marrowfin

## New ticket

tickets-new-lead = Popiš nám, co se stalo. Čím víc podrobností uvedeš, tím rychleji to vyřešíme.
tickets-kind = Typ
tickets-subject = Předmět
tickets-description = Popis
tickets-attach = Co přiložit z tohoto počítače
tickets-attach-logs = Přiložit logy launcheru
tickets-attach-logs-hint = Posledních 2 MB. Tokeny, hesla, e-mailové a IP adresy a tvoje uživatelské jméno v cestách k souborům budou odstraněny.
tickets-attach-diagnostics = Přiložit diagnostiku
tickets-attach-diagnostics-hint = Verze launcheru, systém, stav lokálního serveru a posledních 200 řádků jeho logu. Žádné cesty k souborům.
tickets-preview = Zobrazit, co se odešle
tickets-preview-hint = Přesně tento text bude připojen k tiketu. Dokud tiket neodešleš, nic se neposílá.
tickets-preview-loading = Načítání…
tickets-preview-failed = Náhled se nepodařilo načíst.
# Heading of the logs part in the preview text.
tickets-preview-logs = Logy launcheru
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Diagnostika
tickets-preview-none = Z tohoto počítače se nic nepřiloží.
tickets-send = Odeslat tiket
tickets-sending = Odesílání…
tickets-upload-failed = Přílohy se nepodařilo nahrát. Zkus to znovu.

## A ticket and its replies

tickets-attachments = Přílohy
tickets-answer = Tvoje odpověď
tickets-answer-send = Odeslat odpověď
tickets-locked = Tento tiket je uzavřený déle než 14 dní, takže už na něj nemůžeš odpovědět. Založ nový.
tickets-off-title = Tikety jsou vypnuté
tickets-off = Tikety jsou momentálně vypnuté. Zkus to později.

## Screenshots

tickets-shots = Snímky obrazovky
tickets-shots-hint = PNG nebo JPEG, nejvýše 3 soubory po 5 MB. Obrázek můžeš také vložit ze schránky.
tickets-shots-add = Přidat snímky obrazovky
tickets-shots-type = Snímek obrazovky musí být soubor PNG nebo JPEG.
tickets-shots-size = Snímek obrazovky může mít nejvýše 5 MB.
tickets-shots-count = Můžeš přidat nejvýše 3 snímky obrazovky.
tickets-shots-failed = Snímek obrazovky se nepodařilo nahrát. Zkus to znovu.
tickets-shots-uploading = Nahrávání…
tickets-shots-kept = Snímek obrazovky už je nahraný
tickets-shots-remove = Odebrat
tickets-report-problem = Nahlásit problém
