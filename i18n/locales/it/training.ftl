## List filters

filters-label = Filtri dell’elenco
filters-search = Cerca
filters-map = Mappa
filters-map-all = Tutte le mappe
filters-category = Categoria
filters-unavailable = Per ora i filtri non sono disponibili: il server non li ha inviati.
filters-more = Altri filtri
filters-tag = Tag
filters-sort = Ordina per
filters-sort-recommended = Consigliati
filters-sort-popular = Più salvati
filters-sort-newest = Più recenti
filters-sort-name = Nome
filters-apply = Applica
filters-clear = Cancella i filtri
play-soon = A breve potrai giocare direttamente dal launcher.
play-failed = Impossibile avviare il gioco. Riprova.
play-needs-server = Scegli prima un server su cui allenarti.

## Set lists

sets-count = { $count ->
    [one] { $count } set
    [many] { $count } set
   *[other] { $count } set
}
sets-empty = Non ci sono ancora set qui.
sets-empty-filtered = Nessun set corrisponde a questi filtri.
sets-page = Pagina { $page } di { $pages }
sets-prev = Precedente
sets-next = Successiva
sets-pager = Pagine dell’elenco
community-build = Crea il tuo set
community-tab-sets = Set
community-tab-arenas = Arene
community-tab-zeduvas = Zeduva

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } arena
    [many] { $count } arene
   *[other] { $count } arene
}
set-saves = { $count ->
    [one] { $count } salvataggio
    [many] { $count } salvataggi
   *[other] { $count } salvataggi
}
set-by = Di { $name }
set-added-by = aggiunto da { $name }
set-official = Ufficiale
set-yours = Il tuo set
arena-yours = La tua arena
set-edit = Modifica
set-private = Privato
set-published = Pubblicato
set-changes-required = Richiede modifiche
set-play = Gioca
set-save = Salva
set-saved = Salvato
set-unsave = Rimuovi dai salvati
set-copy = Crea una copia
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (copia)
set-copy-to-team = Copia nella libreria della squadra
arena-copy-to-team = Copia nella libreria della squadra
arena-copy-to-mine = Copia nelle mie arene
set-empty-tile = Set vuoto
set-how-title = Come si gioca il set
set-order-random = Le arene vengono proposte in ordine casuale.
set-order-fixed = Le arene vengono proposte nell’ordine dell’elenco.
set-repeat = { $count ->
    [one] Ogni arena deve essere completata { $count } volta.
    [many] Ogni arena deve essere completata { $count } volte.
   *[other] Ogni arena deve essere completata { $count } volte.
}
set-endless = Infinito: dopo l’ultima arena il set ricomincia.
set-skip = { $count ->
    [one] Un’arena viene saltata dopo { $count } tentativo fallito.
    [many] Un’arena viene saltata dopo { $count } tentativi falliti.
   *[other] Un’arena viene saltata dopo { $count } tentativi falliti.
}
set-arenas-title = Arene
set-arenas-none = Questo set non ha ancora arene.
set-arenas-missing = { $count ->
    [one] { $count } arena di questo set non è più disponibile.
    [many] { $count } arene di questo set non sono più disponibili.
   *[other] { $count } arene di questo set non sono più disponibili.
}
set-arena-cleared = Completata
set-arena-not-cleared = Non completata
set-arena-not-played = Non giocata
set-arena-play = Gioca
set-arena-add = Aggiungi a un set
set-arena-add-new = Nuovo set
set-flash-saved = Il set è stato salvato. Lo trovi tra i tuoi set.
set-flash-unsaved = Il set è stato rimosso dai set salvati.
set-flash-copied = La copia è pronta. Resta privata finché non la pubblichi.
set-flash-created = È stato creato un nuovo set con questa arena.
set-flash-arena-added = Arena aggiunta al set.
set-flash-arena-already = Questa arena è già in quel set.

## Search

search-title = Cerca
search-label = Cerca nel catalogo
search-placeholder = Cerca set, arene e zeduva
search-clear = Cancella la ricerca
search-submit = Cerca
search-ask = Scrivi cosa stai cercando: un set, un’arena o una zeduva.
search-heading = Risultati per “{ $q }”
search-none = Nessun risultato per “{ $q }”.
search-group-sets = Set
search-group-arenas = Arene
search-group-zeduvas = Zeduva
search-show-all = Mostra tutto
search-all-results = Tutti i risultati
search-group-failed = Impossibile caricare questa parte dei risultati.

## Zeduvas

zeduvas-practise = Allenati
zeduvas-arena = Arena: { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
    [many] { $count } zeduva
   *[other] { $count } zeduva
}
zeduvas-empty = Non ci sono ancora zeduva qui.
zeduvas-empty-filtered = Nessuna zeduva corrisponde a questi filtri.
zeduvas-grenade = Granata
zeduvas-grenade-all = Tutte le granate
zeduvas-throw = Lancio
zeduvas-throw-all = Tutti i lanci
zeduvas-from = Origine
zeduvas-from-published = Ufficiali e community
zeduvas-from-official = Ufficiali
zeduvas-from-community = Community
zeduvas-from-mine = Mie
zeduvas-from-team = Squadra
zeduvas-map-view = Lanci sulla mappa
zeduvas-map-hint = L’anello indica da dove lanci, il punto dove atterra la granata. Fai clic su un lancio per evidenziarlo nell’elenco.
zeduvas-level-upper = Superiore
zeduvas-level-lower = Inferiore

## My sets

my-sets-built = Set che hai creato
my-sets-saved = Set salvati
my-sets-built-empty = Non hai ancora creato nessun set. Crea il primo qui sopra.
my-sets-saved-empty = Non hai ancora salvato nessun set. Salva i set dal catalogo per ritrovarli qui.
my-sets-none-match = Nessun set corrisponde a questi filtri.
my-sets-built-more = { $count ->
    [one] { $count } altro set creato da te non è mostrato qui. Restringi l’elenco con i filtri per trovarlo.
    [many] Altri { $count } set creati da te non sono mostrati qui. Restringi l’elenco con i filtri per trovarli.
   *[other] Altri { $count } set creati da te non sono mostrati qui. Restringi l’elenco con i filtri per trovarli.
}
my-sets-saved-more = { $count ->
    [one] { $count } altro set salvato non è mostrato qui. Restringi l’elenco con i filtri per trovarlo.
    [many] Altri { $count } set salvati non sono mostrati qui. Restringi l’elenco con i filtri per trovarli.
   *[other] Altri { $count } set salvati non sono mostrati qui. Restringi l’elenco con i filtri per trovarli.
}
my-sets-new = Nuovo set
my-sets-new-name = Nome del set
my-sets-create = Crea il set
my-sets-flash-deleted = Il set è stato eliminato.

## Set builder

builder-view-page = Pagina del set
builder-find-title = Trova arene
builder-find-none = Nessuna arena corrisponde alla tua ricerca.
builder-find-section = Sezione
builder-section-published = Ufficiali e community
builder-section-official = Ufficiali
builder-section-community = Community
builder-section-mine = Mie
builder-section-team = Squadra
builder-category-all = Tutte le categorie
builder-add = Aggiungi
builder-in-set = Nel set
builder-items-title = Arene nel set
builder-items-empty = Il set è vuoto. Aggiungi arene dalla ricerca.
builder-map-changes = { $count ->
    [one] Con quest’ordine la mappa cambia { $count } volta.
    [many] Con quest’ordine la mappa cambia { $count } volte.
   *[other] Con quest’ordine la mappa cambia { $count } volte.
}
builder-group = Raggruppa per mappa
builder-up = Sposta su
builder-down = Sposta giù
builder-remove = Rimuovi dal set
builder-drag = Trascina per riordinare
builder-arena-missing = Arena non disponibile
builder-arena-blocked = Non pubblicata
builder-settings-title = Impostazioni
builder-name = Nome
builder-description = Descrizione
builder-description-count = Caratteri: { $count } su { $max }
builder-random = Ordine casuale
builder-repeat = Completamenti richiesti per arena
builder-endless = Infinito: ricomincia dopo l’ultima arena
builder-skip = Salta un’arena dopo questo numero di tentativi falliti (0: mai)
builder-save = Salva
builder-publish-title = Pubblicazione
builder-publish = Pubblica
builder-unpublish = Ritira la pubblicazione
builder-publish-hint = Ogni giocatore può trovare, giocare e salvare un set pubblicato. Anche tutte le sue arene devono essere pubblicate.
builder-delete = Elimina il set
builder-delete-confirm = Eliminare definitivamente questo set? L’operazione non può essere annullata.
builder-delete-yes = Sì, elimina
builder-publish-blocked = Il set non può essere pubblicato: le arene segnate non sono pubblicate. Pubblicale nell’editor o toglile dal set.
builder-changes-required = Lo staff ha ritirato la pubblicazione di questo set. Modificalo prima di pubblicarlo di nuovo.
builder-flash-saved = Salvato.
builder-flash-published = Il set è stato pubblicato.
builder-flash-unpublished = Pubblicazione ritirata. Ora il set è visibile solo a te.
builder-error-name = Il nome deve avere da 1 a 80 caratteri.
builder-error-description = La descrizione può avere al massimo 280 caratteri.
builder-error-repeat = Inserisci un numero da 1 a 99.
builder-error-skip = Inserisci un numero da 0 a 99.

## Reports

report-open = Segnala
report-title-set = Segnala questo set
report-title-arena = Segnala questa arena
report-reason-impossible = Impossibile da completare
report-reason-low_quality = Bassa qualità
report-reason-offensive = Offensivo
report-reason-wrong_category = Categoria sbagliata
report-note = Nota (facoltativa)
report-send = Invia la segnalazione
report-sent = La segnalazione è stata inviata. Grazie.

## Notices from staff

notice-title = Dallo staff
notice-failed = Al momento non è stato possibile caricare gli avvisi dello staff.
notice-unpublished-arena = Lo staff ha ritirato la pubblicazione della tua arena { $name }.
notice-unpublished-set = Lo staff ha ritirato la pubblicazione del tuo set { $name }.
notice-deleted-arena = Lo staff ha eliminato la tua arena { $name }.
notice-deleted-set = Lo staff ha eliminato il tuo set { $name }.
notice-reason = Motivo: { $reason }
notice-arena-hint = Modifica l’arena nell’editor. Potrai pubblicarla di nuovo dopo averla modificata.
notice-dismiss = Ok, capito
notice-dismiss-all = Chiudi tutti
notice-empty = Nessuna nuova notifica
notice-bell = { $count ->
    [one] { $count } nuovo avviso dallo staff
    [many] { $count } nuovi avvisi dallo staff
   *[other] { $count } nuovi avvisi dallo staff
}

## Arenas

filters-sort-voted = Più votate
filters-sort-updated = Aggiornate di recente
arenas-section = Sezione
arenas-section-all = Tutte
arenas-section-official = Ufficiali
arenas-section-community = Community
arenas-count = { $count ->
    [one] { $count } arena
    [many] { $count } arene
   *[other] { $count } arene
}
arenas-empty = Non è ancora stata pubblicata nessuna arena.
arenas-empty-community = I giocatori non hanno ancora pubblicato nessuna arena.
arenas-empty-filtered = Nessuna arena corrisponde a questi filtri.
arena-zeduvas = Zeduva in questa arena
arena-zeduvas-none = Questa arena non ha zeduva.
arena-sets = Set con questa arena
arena-sets-none = Nessun set include ancora questa arena.
arena-sets-more = { $count ->
    [one] { $count } set include questa arena
    [many] { $count } set includono questa arena
   *[other] { $count } set includono questa arena
}
arena-more-tags = { $count ->
    [one] e { $count } altro tag
    [many] e { $count } altri tag
   *[other] e { $count } altri tag
}

## Votes

vote-group = Il tuo voto
vote-up = Bello
vote-down = Così così
vote-up-hint = Bello: da giocare
vote-down-hint = Così così: niente di speciale
vote-withdraw = Il tuo voto: premi per ritirarlo
vote-changed = Modificata dopo il tuo voto
vote-changed-set = Modificato dopo il tuo voto
vote-none = Ancora nessun voto
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }% · { $count } voto
    [many] { $share }% · { $count } voti
   *[other] { $share }% · { $count } voti
}
vote-count = { $count ->
    [one] { $count } voto
    [many] { $count } voti
   *[other] { $count } voti
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] È piaciuto al { $share } per cento dei giocatori, { $count } voto
    [many] È piaciuto al { $share } per cento dei giocatori, { $count } voti
   *[other] È piaciuto al { $share } per cento dei giocatori, { $count } voti
}
vote-off-own-arena = Non puoi votare la tua arena
vote-off-own-set = Non puoi votare il tuo set
vote-off-not-played = Gioca questa arena per votare
vote-off-not-played-set = Gioca una delle sue arene per votare
search-sort-relevance = Più pertinenti

## Arena and zeduva pictures

showcase-gameplay = Gameplay
showcase-still-start = Inizio
showcase-still-overview = Panoramica
showcase-still-view = Vista { $n }
showcase-step-stand = Dove posizionarsi
showcase-step-aim = Dove mirare
showcase-step-landing = Dove atterra
showcase-alt-gameplay = Clip di gameplay dell’arena
showcase-alt-start = Il punto di partenza dell’arena
showcase-alt-overview = Panoramica dell’arena
showcase-alt-stand = Il punto in cui posizionarsi per il lancio
showcase-alt-aim = Il punto a cui mirare per il lancio
showcase-alt-landing = Dove atterra la granata
showcase-alt-zeduva-gameplay = Clip del lancio
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Gameplay · { $shot }
showcase-shot-throw = Lancio
showcase-shot-flight = Volo
showcase-shot-landing = Atterraggio
showcase-caption-solution = Completamento registrato
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Primi { $shown } s di { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } uccisione
    [many] { $count } uccisioni
   *[other] { $count } uccisioni
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Bot: { $name }
showcase-difficulty-easy = Facile
showcase-difficulty-normal = Normale
showcase-difficulty-hard = Difficile
showcase-difficulty-expert = Esperto
showcase-difficulty-nightmare = Incubo
showcase-difficulty-smart = Intelligente
showcase-caption-stills = Solo immagini, nessuna clip di gameplay
showcase-caption-chapter = Arena { $n } di { $count }
showcase-more = +{ $count } altri
showcase-caption-aim = Mira a questo punto e lancia.
showcase-preparing = Preparazione delle immagini…
showcase-paused = Il disegno delle immagini è in pausa mentre CS2 è in esecuzione.
showcase-rendering = Creazione della clip…
showcase-no-install = Le immagini vengono disegnate con CS2, che non è stato trovato su questo computer.
showcase-no-map = La mappa di questa arena non è installata, quindi non è possibile disegnare le immagini.
showcase-no-device = Questo computer non è in grado di disegnare le immagini.
showcase-failed = Impossibile disegnare le immagini.
showcase-owner-no-solution = Registra un completamento di questa arena nell’editor, così i giocatori potranno vedere come si fa.
showcase-landing-unchecked = atterraggio non ancora verificato
showcase-landing-by-hand = vedi la nota del lancio
showcase-play = Riproduci
showcase-pause = Pausa
showcase-fullscreen = Schermo intero
showcase-time = Posizione nella clip

## Zeduva page

zeduva-fact-click = Pulsante
zeduva-fact-arena = Arena
zeduva-click-left = Sinistro
zeduva-click-right = Destro
zeduva-click-both = Entrambi
zeduva-open-arena = Apri l’arena
zeduva-others = Altre zeduva in questa arena
zeduva-on-map = Sulla mappa
