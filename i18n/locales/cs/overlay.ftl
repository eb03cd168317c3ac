## In-game overlay

overlay-title = tolvo — překryvná vrstva
overlay-in-game = CS2 · ve hře
overlay-minimized = Hra je minimalizovaná — vrátí se, jakmile si vybereš
overlay-close = Zavřít překryvnou vrstvu
# Shown after the key that closes the overlay.
overlay-close-hint = pro zavření
overlay-greeting = Jdeme na to, { $name }?
overlay-greeting-anonymous = Jdeme na to?
overlay-eyebrow = Tvoje odběry
overlay-tab-routines = Rutiny
overlay-tab-bootcamps = Bootcampy
overlay-play = Hrát
overlay-by = autor: { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } cvičení
    [few] { $count } cvičení
    [many] { $count } cvičení
   *[other] { $count } cvičení
}
overlay-bootcamp-day = Den { $day } z { $days }
overlay-bootcamp-today = Dnes
overlay-bootcamp-final = Finále
overlay-empty-routines = Zatím neodebíráš žádnou rutinu.
overlay-empty-bootcamps = Zatím se neúčastníš žádného bootcampu.
overlay-empty-cta = Procházet v launcheru

## Connecting to a server

overlay-connect-eyebrow = Spouštění
overlay-connect-kind-routine = Rutina
overlay-connect-kind-bootcamp = Bootcamp · dnešní rutina
overlay-step-find = Hledání serveru
overlay-step-prepare = Příprava playlistu
overlay-step-join = Připojování k serveru
overlay-server = { $region } · { $ping } ms · tickrate { $tick }
overlay-connected = Připojeno (maketa)
overlay-back-to-game = Návrat do hry…
overlay-cancel = Zrušit

## Overlay notices

overlay-signed-out-title = Přihlas se v launcheru
overlay-signed-out = Rutiny a bootcampy se tu zobrazí, jakmile se přihlásíš.
overlay-offline-title = Žádné připojení
overlay-offline = Nemůžeme se spojit se servery tolvo. Zkontroluj připojení a zkus to znovu.
overlay-offline-local-title = Služba neběží
overlay-offline-local = Na tomto počítači nic neodpovídá na adrese služby tolvo: program, který ji poskytuje, neběží. Spusť ho znovu a zkus to znovu.
overlay-update-title = Vyžadována aktualizace
overlay-update = Chceš-li používat překryvnou vrstvu, aktualizuj launcher.
overlay-not-found-title = Nenalezeno
overlay-not-found = Tato položka už mezi tvými odběry není.
overlay-error-title = Něco se pokazilo
overlay-error = Překryvnou vrstvu se nepodařilo načíst. Zkus to znovu nebo otevři launcher.
overlay-open-launcher = Otevřít launcher
overlay-back = Zpět na seznam
flash-error-overlay-shortcut = Klávesovou zkratku překryvné vrstvy ve hře se nepodařilo zaregistrovat, takže ji tentokrát nepůjde z CS2 otevřít. Chceš-li to zkusit znovu, restartuj CS2.
