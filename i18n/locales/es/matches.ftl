## Match list

matches-lead = Tus partidas con sus demos, leídas en este ordenador y listas para ver la repetición.
matches-open = Abrir demos
matches-scan = Revisar carpetas
matches-drop-hint = También puedes soltar archivos de demo en la ventana del launcher.
matches-progress-reading = Leyendo { $name } ({ $number } de { $total })…
matches-progress-copying = Copiando { $name } ({ $number } de { $total })…
matches-progress-queued = { $count ->
    [one] { $count } demo pendiente de lectura
    [many] { $count } demos pendientes de lectura
   *[other] { $count } demos pendientes de lectura
}
matches-progress-picking = Elige las demos en la ventana que se ha abierto…
matches-progress-opening-file = Leyendo la biblioteca…
matches-progress-opening = Leyendo la biblioteca… { $read } de { $total }
matches-opening-not-yet = Disponible cuando termine de leerse la biblioteca.
matches-filter-source = Origen
matches-filter-map = Mapa
matches-source-all = Todos
matches-source-other = Otros
matches-map-all = Todos los mapas
matches-list-title = Lista de partidas
matches-count = { $count ->
    [one] { $count } partida
    [many] { $count } partidas
   *[other] { $count } partidas
}
matches-count-ready = { $count ->
    [one] { $count } lista para ver
    [many] { $count } listas para ver
   *[other] { $count } listas para ver
}
matches-checked-now = revisado hace un momento
matches-checked-minutes = { $count ->
    [one] revisado hace { $count } minuto
    [many] revisado hace { $count } minutos
   *[other] revisado hace { $count } minutos
}
matches-checked-hours = { $count ->
    [one] revisado hace { $count } hora
    [many] revisado hace { $count } horas
   *[other] revisado hace { $count } horas
}
matches-col-result = Resultado
matches-col-state = Estado
matches-empty-filtered = Ninguna partida coincide con estos filtros.
# An unknown map, or a result that is not known.
matches-unknown = Desconocido
matches-result-won = Victoria
matches-result-lost = Derrota
matches-result-draw = Empate
# Title of the score of a match the player was not in.
matches-result-teams = Marcador por equipos
matches-replay = Ver repetición

## States of a match in the list

matches-state-queued = En espera
matches-state-reading = Leyendo
matches-state-copying = Copiando
matches-state-ready = Lista
matches-state-not-yours = No es tu partida
matches-state-gone = Demo no encontrada
matches-state-failed = No se pudo leer
matches-note-queued = La demo se leerá en breve.
matches-note-reading = Se está leyendo la demo. Tardará un momento.
matches-note-damaged = La copia de esta partida guardada por el lanzador estaba dañada; la partida se vuelve a leer desde su demo.
matches-note-not-yours = No jugaste esta partida, así que el marcador se muestra por equipos.
matches-note-not-yours-reported = El servicio te incluye en esta partida, pero su demo no: el mapa y el marcador que ves son los de la demo.
matches-note-other-match = El servicio da esta partida en otro mapa o con otro marcador: el mapa y el marcador que ves son los de la demo.
matches-note-gone = El archivo de la demo se ha movido o eliminado. Vuelve a abrirlo para ver la repetición de la partida.
matches-rounds = { $count ->
    [one] { $count } ronda
    [many] { $count } rondas
   *[other] { $count } rondas
}
matches-kda-kills = { $count ->
    [one] { $count } baja
    [many] { $count } bajas
   *[other] { $count } bajas
}
matches-kda-deaths = { $count ->
    [one] { $count } muerte
    [many] { $count } muertes
   *[other] { $count } muertes
}
matches-kda-assists = { $count ->
    [one] { $count } asistencia
    [many] { $count } asistencias
   *[other] { $count } asistencias
}
matches-demo-kept = copia de la demo guardada ({ $size })
matches-demo-in-place = demo leída desde su propia carpeta
matches-failed-unreadable = Creada con una versión más reciente del juego, o dañada. Actualiza el launcher: la demo se conserva y se volverá a leer tras la actualización.
matches-failed-unknown-build = El juego se ha actualizado y el launcher aún no conoce esta versión de las demos. Actualiza el launcher: la demo se conserva y se volverá a leer tras la actualización.
matches-failed-truncated = El archivo de la demo está cortado: una descarga o una copia sigue en curso o se detuvo a medias. El launcher volverá a leerlo cuando el archivo cambie.
matches-failed-not-a-demo = Este archivo no es una demo.
matches-failed-csgo = Es una demo de CS:GO. Solo se pueden reproducir demos de CS2.
matches-failed-no-rounds = La demo no contiene ninguna ronda jugada: solo un calentamiento, o un modo sin rondas como el deathmatch.
matches-failed-no-players = En esta demo no juega nadie: ningún jugador estuvo vivo en un bando.
matches-failed-io = No se ha podido leer el archivo de la demo. Vuelve a abrirlo.
matches-failed-damaged = La copia guardada de esta partida está dañada y su demo ya no está. Vuelve a añadir la demo para leerla de nuevo.
matches-failed-not-written = La partida se leyó pero no se pudo guardar: puede que el disco esté lleno. Libera espacio y vuelve a abrir la demo.
matches-failed-no-memory = No se ha podido leer la partida: el ordenador se quedó sin memoria. Se volverá a leer en la próxima revisión de las carpetas.
matches-forget = Quitar de la lista
matches-forget-note = Se eliminan la partida, sus notas y la copia de su demo que guarda el launcher. Tu propio archivo de demo se queda donde está.
matches-forget-confirm = Quitar
matches-state-no-demo = Aún sin demo
matches-note-no-demo-faceit = Descarga la demo desde la sala de la partida. El launcher la recoge automáticamente de tu carpeta de Descargas.
matches-note-no-demo-faceit-drop = Descarga la demo desde la sala de la partida y después suéltala aquí o ábrela.
matches-note-no-demo-valve = Descarga la demo en CS2 y el launcher la leerá desde allí.
matches-found-on = Encontrada el { $date }
matches-room = Sala de la partida

## Getting a Valve demo in the game

matches-get = Obtener la demo
matches-get-region = Cómo obtener la demo
matches-get-game = En el juego
matches-get-step-watch = Ver
matches-get-step-yours = Tus partidas
matches-get-step-download = Descargar
matches-get-game-note = CS2 guarda la demo en su propia carpeta, donde el launcher la encuentra.
matches-get-console = O en la consola
matches-get-console-note = Pega este comando en la consola de CS2 para descargar la demo.
matches-copy = Copiar
matches-copied = Copiado
matches-copy-failed = No se ha podido copiar. Selecciona el texto y cópialo tú mismo.
matches-reported-unknown = No se han podido cargar tus partidas desde tolvo en este momento. Solo se muestran las demos de este ordenador.
matches-reported-newest = Solo se muestran tus partidas más recientes.

## Sizes and storage

matches-size-mb = { $count } MB
matches-size-gb = { $whole },{ $tenth } GB
matches-size-gb-whole = { $whole } GB
matches-storage = Almacenamiento
# Followed by the space used, then "of" and the limit, or "no limit".
matches-storage-kept = Las copias de demos ocupan
matches-storage-of = de
matches-storage-unlimited = sin límite
matches-storage-change = Cambiar
matches-settings-budget = Espacio para demos (GB)
matches-settings-budget-note = Cuando las copias ocupan más, se eliminan primero las más antiguas. Las partidas leídas se conservan y se pueden seguir viendo. 0 significa sin límite.
matches-settings-downloads = Recoger automáticamente las demos de FACEIT de la carpeta de Descargas
matches-settings-save = Guardar

## Empty library

matches-empty-eyebrow = // tus partidas
matches-empty-title = Añade tu primera partida
matches-way-valve-title = Historial de partidas de Valve
matches-way-valve = Conecta tu historial de partidas de Valve y tus partidas de matchmaking aparecerán aquí automáticamente.
matches-way-valve-where = Ir a las cuentas conectadas
matches-way-faceit-title = FACEIT
matches-way-faceit = Conecta FACEIT, descarga las demos desde la sala de la partida y el launcher las leerá por ti.
matches-way-faceit-manage = Gestionar las conexiones
matches-way-file-title = Archivo de demo
matches-way-file = Abre un archivo de demo de tu ordenador.
matches-drop-title = Suelta aquí los archivos de demo
matches-drop-also = ¿Ya están en una carpeta?
matches-dialog-title = Abrir demos
matches-dialog-filter = Demos de CS2

## Flash messages of the match list

flash-matches-scanned = Carpetas revisadas. Se están leyendo las demos nuevas.
flash-matches-scanned-none = Carpetas revisadas. No hay demos nuevas.
flash-matches-scanned-read-again = Carpetas revisadas. Las partidas que antes no se pudieron guardar ni leer se vuelven a leer.
flash-error-matches-folder-not-answering = Carpetas revisadas, pero esta carpeta no responde y se ha omitido: { $folder }. Las demás carpetas se han revisado.
flash-error-matches-cs2-gone = La carpeta de CS2 ya no está, así que no se pudieron revisar demos allí. Elige de nuevo la carpeta de CS2 en la configuración.
flash-matches-scanned-settling = { $count ->
    [one] Carpetas revisadas. Una demo aún se está escribiendo y se leerá cuando termine.
    [many] Carpetas revisadas. { $count } demos aún se están escribiendo y se leerán cuando terminen.
   *[other] Carpetas revisadas. { $count } demos aún se están escribiendo y se leerán cuando terminen.
}
flash-matches-scanned-more-settling = { $count ->
    [one] Carpetas revisadas. Se están leyendo las demos nuevas; otra aún se está escribiendo y se leerá cuando termine.
    [many] Carpetas revisadas. Se están leyendo las demos nuevas; otras { $count } aún se están escribiendo y se leerán cuando terminen.
   *[other] Carpetas revisadas. Se están leyendo las demos nuevas; otras { $count } aún se están escribiendo y se leerán cuando terminen.
}
flash-matches-settings-saved = Ajustes guardados.
flash-error-matches-settings = El espacio para demos debe ser un número entero de gigabytes, o 0 para no poner límite.
flash-error-matches-settings-not-saved = No se han podido guardar los ajustes: solo valen hasta que se cierre el launcher. Vuelve a intentarlo.
flash-error-matches-opening = La biblioteca aún se está leyendo, así que no se ha cambiado nada. Vuelve a intentarlo cuando termine de leerse.
flash-matches-forgotten = La partida se ha quitado de la lista.
flash-error-matches-forget-not-saved = No se ha podido quitar la partida de forma definitiva y puede volver a aparecer al abrir de nuevo el launcher. Vuelve a intentarlo.
flash-error-matches-not-a-demo = Algunos archivos no son demos (.dem, .dem.zst, .dem.gz, .dem.bz2) y se han omitido.
flash-error-matches-library-full = La biblioteca tiene { $count } partidas, el máximo que admite, y las demos se han omitido. Quita partidas de la lista para hacer sitio.
flash-matches-already-held = { $count ->
    [one] Esa demo ya está en la biblioteca.
    [many] { $count } de las demos ya están en la biblioteca.
   *[other] { $count } de las demos ya están en la biblioteca.
}

## Map overlays

overlays-title = Superposiciones del mapa
overlays-lead = Dónde moriste, dónde conseguiste tus bajas y dónde cayeron tus granadas, en todas tus partidas en un mapa.
overlays-side = Bando
overlays-side-both = Ambos
overlays-layers = Capas
overlays-deaths = Muertes
overlays-kills = Bajas
overlays-canvas = Mapa con las marcas de tus partidas
overlays-loading = Cargando…
overlays-load-failed = No se ha podido cargar la superposición. Actualiza la página.
overlays-none = Aún no hay nada que mostrar en este mapa.
overlays-no-radar = No hay imagen de radar para este mapa. Las marcas se dibujan sobre un fondo liso.
overlays-hint = Haz clic en una marca para abrir la repetición en ese momento.
overlays-empty-title = Aún no hay partidas que mostrar
overlays-empty = Las superposiciones se crean a partir de las demos que has leído. Abre primero algunas demos.
overlays-skipped = { $count ->
    [one] Se ha omitido { $count } partida en la que no juegas.
    [many] Se han omitido { $count } partidas en las que no juegas.
   *[other] Se han omitido { $count } partidas en las que no juegas.
}
overlays-left-out = { $count ->
    [one] Se muestran las 200 partidas más recientes; se ha omitido { $count } más antigua.
    [many] Se muestran las 200 partidas más recientes; se han omitido { $count } más antiguas.
   *[other] Se muestran las 200 partidas más recientes; se han omitido { $count } más antiguas.
}
# $n is the round number.
overlays-mark-deaths = Moriste aquí · ronda { $n }
# $n is the round number.
overlays-mark-kills = Tu baja · ronda { $n }
# $kind is the grenade's name, $n the round number.
overlays-mark-grenade = { $kind } · ronda { $n }
overlays-kills-title = Dónde estaban los jugadores que eliminaste
overlays-kind-smoke = Humos
overlays-kind-flash = Cegadoras
overlays-kind-he = Granadas explosivas
overlays-kind-fire = Molotovs
overlays-kind-decoy = Señuelos

## Downloading Valve demos

matches-download = Descargar la demo
matches-download-again = Volver a descargar
matches-download-resume = Reanudar la descarga
matches-download-cancel = Cancelar la descarga
matches-state-resolving = Buscando la demo…
matches-state-waiting-host = Esperando respuesta del servidor de repeticiones de Valve…
matches-state-downloading = Descargando: { $percent }{ "\u00A0" }%
matches-state-downloading-size = Descargando: { $size }
matches-state-checking = Comprobando la demo…
matches-state-download-stopped = Descarga detenida
matches-state-download-damaged = Descarga dañada
matches-state-source-gone = La demo ya no está disponible
matches-said-downloaded = Demo descargada: { $map }, { $when }
matches-said-download-failed = No se pudo descargar la demo: { $map }, { $when }. { $reason }
matches-note-download-kept = Se conservan { $received } de { $total }. Reanuda la descarga para terminarla.
matches-note-resolving-long = La búsqueda de la demo está tardando más de lo habitual. Vuelve a intentarlo.
matches-note-valve-keeps = Valve solo conserva las demos durante un tiempo. Descárgala mientras siga disponible.
matches-note-valve-keeps-until = Valve conserva esta demo hasta el { $date }. Descárgala antes de esa fecha.
matches-note-source-gone-valve = Valve ya no conserva esta demo. Si tienes el archivo, ábrelo tú mismo.
matches-note-download-quota = Has alcanzado tu límite de descargas de demos por ahora. Vuelve a intentarlo más tarde.
matches-note-download-busy = El servicio de descargas está saturado. Vuelve a intentarlo en unos minutos.
matches-note-download-unavailable = Esta demo no se puede descargar en este momento.
matches-note-download-stopped-connection = Falló la conexión con el servidor de la demo. Comprueba tu conexión a internet y vuelve a intentarlo.
matches-note-download-stopped-too-large = La demo es más grande de lo que descarga el launcher.
matches-note-download-stopped-disk = No se pudo guardar la demo en este equipo. Comprueba el espacio libre de la carpeta de demos.
