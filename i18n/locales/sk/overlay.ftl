## In-game overlay

overlay-title = tolvo – prekrytie
overlay-in-game = CS2 · v hre
overlay-minimized = Hra je minimalizovaná – vráti sa, keď si vyberieš
overlay-close = Zavrieť prekrytie
# Shown after the key that closes the overlay.
overlay-close-hint = na zatvorenie
overlay-greeting = Ideme na to, { $name }?
overlay-greeting-anonymous = Ideme na to?
overlay-eyebrow = Tvoje odbery
overlay-tab-routines = Rutiny
overlay-tab-bootcamps = Bootcampy
overlay-play = Hrať
overlay-by = autor: { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } cvičenie
    [few] { $count } cvičenia
    [many] { $count } cvičenia
   *[other] { $count } cvičení
}
overlay-bootcamp-day = Deň { $day } z { $days }
overlay-bootcamp-today = Dnes
overlay-bootcamp-final = Finále
overlay-empty-routines = Zatiaľ neodoberáš žiadnu rutinu.
overlay-empty-bootcamps = Zatiaľ sa nezúčastňuješ žiadneho bootcampu.
overlay-empty-cta = Prehliadať v spúšťači

## Connecting to a server

overlay-connect-eyebrow = Spúšťa sa
overlay-connect-kind-routine = Rutina
overlay-connect-kind-bootcamp = Bootcamp · dnešná rutina
overlay-step-find = Hľadá sa server
overlay-step-prepare = Pripravuje sa playlist
overlay-step-join = Pripája sa k serveru
overlay-server = { $region } · { $ping } ms · { $tick } tick
overlay-connected = Pripojené (ukážka)
overlay-back-to-game = Návrat do hry…
overlay-cancel = Zrušiť

## Overlay notices

overlay-signed-out-title = Prihlás sa v spúšťači
overlay-signed-out = Rutiny a bootcampy sa tu zobrazia po prihlásení.
overlay-offline-title = Bez pripojenia
overlay-offline = Servery tolvo sú nedostupné. Skontroluj pripojenie a skús to znova.
overlay-offline-local-title = Služba nebeží
overlay-offline-local = Na tomto počítači nič neodpovedá na adrese služby tolvo: program, ktorý ju poskytuje, nebeží. Spusti ho znova a skús to znova.
overlay-update-title = Vyžaduje sa aktualizácia
overlay-update = Ak chceš používať prekrytie, aktualizuj spúšťač.
overlay-not-found-title = Nenašlo sa
overlay-not-found = Táto položka už nie je medzi tvojimi odbermi.
overlay-error-title = Niečo sa pokazilo
overlay-error = Prekrytie sa nepodarilo načítať. Skús to znova alebo otvor spúšťač.
overlay-open-launcher = Otvoriť spúšťač
overlay-back = Späť na zoznam
flash-error-overlay-shortcut = Klávesovú skratku prekrytia v hre sa nepodarilo zaregistrovať, takže prekrytie sa tentoraz nedá otvoriť z CS2. Ak to chceš skúsiť znova, reštartuj CS2.
