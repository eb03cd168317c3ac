## List filters

filters-label = Filtros de la lista
filters-search = Buscar
filters-map = Mapa
filters-map-all = Todos los mapas
filters-category = Categoría
filters-unavailable = Los filtros no están disponibles por ahora: el servidor no los ha enviado.
filters-more = Más filtros
filters-tag = Etiquetas
filters-sort = Orden
filters-sort-recommended = Recomendados
filters-sort-popular = Más guardados
filters-sort-newest = Más recientes
filters-sort-name = Nombre
filters-apply = Aplicar
filters-clear = Borrar los filtros
play-soon = Pronto podrás jugar desde el launcher.
play-failed = No se ha podido iniciar el juego. Vuelve a intentarlo.
play-needs-server = Primero elige un servidor en el que practicar.

## Set lists

sets-count = { $count ->
    [one] { $count } serie
    [many] { $count } series
   *[other] { $count } series
}
sets-empty = Aún no hay series aquí.
sets-empty-filtered = Ninguna serie coincide con estos filtros.
sets-page = Página { $page } de { $pages }
sets-prev = Anterior
sets-next = Siguiente
sets-pager = Páginas de la lista
community-build = Crea tu propia serie
community-tab-sets = Series
community-tab-arenas = Arenas
community-tab-zeduvas = Zeduvas

## Set cards and the set page

set-arenas = { $count ->
    [one] { $count } arena
    [many] { $count } arenas
   *[other] { $count } arenas
}
set-saves = { $count ->
    [one] Guardada { $count } vez
    [many] Guardada { $count } veces
   *[other] Guardada { $count } veces
}
set-by = De { $name }
set-added-by = añadida por { $name }
set-official = Oficial
set-yours = Tu serie
arena-yours = Tu arena
set-edit = Editar
set-private = Privada
set-published = Publicada
set-changes-required = Requiere cambios
set-play = Jugar
set-save = Guardar
set-saved = Guardada
set-unsave = Quitar de guardadas
set-copy = Hacer una copia
# Name of a copy of a set; $name is the name of the original set.
set-copy-name = { $name } (copia)
set-copy-to-team = Copiar a la biblioteca del equipo
arena-copy-to-team = Copiar a la biblioteca del equipo
arena-copy-to-mine = Copiar a mis arenas
set-empty-tile = Serie vacía
set-how-title = Cómo se juega la serie
set-order-random = Las arenas aparecen en orden aleatorio.
set-order-fixed = Las arenas aparecen en el orden de la lista.
set-repeat = { $count ->
    [one] Cada arena debe superarse { $count } vez.
    [many] Cada arena debe superarse { $count } veces.
   *[other] Cada arena debe superarse { $count } veces.
}
set-endless = Sin fin: tras la última arena, la serie vuelve a empezar.
set-skip = { $count ->
    [one] Una arena se salta tras { $count } intento fallido.
    [many] Una arena se salta tras { $count } intentos fallidos.
   *[other] Una arena se salta tras { $count } intentos fallidos.
}
set-arenas-title = Arenas
set-arenas-none = Esta serie aún no tiene arenas.
set-arenas-missing = { $count ->
    [one] { $count } arena de esta serie ya no está disponible.
    [many] { $count } arenas de esta serie ya no están disponibles.
   *[other] { $count } arenas de esta serie ya no están disponibles.
}
set-arena-cleared = Superada
set-arena-not-cleared = No superada
set-arena-not-played = Sin jugar
set-arena-play = Jugar
set-arena-add = Añadir a una serie
set-arena-add-new = Nueva serie
set-flash-saved = Serie guardada. La encontrarás en tus series.
set-flash-unsaved = La serie se ha quitado de tus series guardadas.
set-flash-copied = La copia está lista. Seguirá siendo privada hasta que la publiques.
set-flash-created = Se ha creado una serie nueva con esta arena.
set-flash-arena-added = Arena añadida a la serie.
set-flash-arena-already = Esta arena ya está en esa serie.

## Search

search-title = Búsqueda
search-label = Buscar en el catálogo
search-placeholder = Buscar series, arenas y zeduvas
search-clear = Borrar la búsqueda
search-submit = Buscar
search-ask = Escribe lo que buscas: una serie, una arena o una zeduva.
search-heading = Resultados de «{ $q }»
search-none = No se ha encontrado nada para «{ $q }».
search-group-sets = Series
search-group-arenas = Arenas
search-group-zeduvas = Zeduvas
search-show-all = Mostrar todo
search-all-results = Todos los resultados
search-group-failed = No se ha podido cargar esta parte de los resultados.

## Zeduvas

zeduvas-practise = Practicar
zeduvas-arena = Arena: { $name }
zeduvas-count = { $count ->
    [one] { $count } zeduva
    [many] { $count } zeduvas
   *[other] { $count } zeduvas
}
zeduvas-empty = Aún no hay zeduvas aquí.
zeduvas-empty-filtered = Ninguna zeduva coincide con estos filtros.
zeduvas-grenade = Granada
zeduvas-grenade-all = Todas las granadas
zeduvas-throw = Lanzamiento
zeduvas-throw-all = Todos los lanzamientos
zeduvas-from = Origen
zeduvas-from-published = Oficiales y de la comunidad
zeduvas-from-official = Oficiales
zeduvas-from-community = De la comunidad
zeduvas-from-mine = Mías
zeduvas-from-team = Del equipo
zeduvas-map-view = Lanzamientos en el mapa
zeduvas-map-hint = El anillo es desde donde lanzas y el punto es donde cae la granada. Haz clic en un lanzamiento para resaltarlo en la lista.
zeduvas-level-upper = Superior
zeduvas-level-lower = Inferior

## My sets

my-sets-built = Series que has creado
my-sets-saved = Series guardadas
my-sets-built-empty = Aún no has creado ninguna serie. Crea la primera arriba.
my-sets-saved-empty = Aún no has guardado ninguna serie. Guarda series del catálogo para encontrarlas aquí.
my-sets-none-match = Ninguna serie coincide con estos filtros.
my-sets-built-more = { $count ->
    [one] { $count } serie más creada por ti no se muestra aquí. Acota la lista con los filtros para encontrarla.
    [many] { $count } series más creadas por ti no se muestran aquí. Acota la lista con los filtros para encontrarlas.
   *[other] { $count } series más creadas por ti no se muestran aquí. Acota la lista con los filtros para encontrarlas.
}
my-sets-saved-more = { $count ->
    [one] { $count } serie guardada más no se muestra aquí. Acota la lista con los filtros para encontrarla.
    [many] { $count } series guardadas más no se muestran aquí. Acota la lista con los filtros para encontrarlas.
   *[other] { $count } series guardadas más no se muestran aquí. Acota la lista con los filtros para encontrarlas.
}
my-sets-new = Nueva serie
my-sets-new-name = Nombre de la serie
my-sets-create = Crear la serie
my-sets-flash-deleted = La serie se ha eliminado.

## Set builder

builder-view-page = Página de la serie
builder-find-title = Buscar arenas
builder-find-none = Ninguna arena coincide con tu búsqueda.
builder-find-section = Sección
builder-section-published = Oficiales y de la comunidad
builder-section-official = Oficiales
builder-section-community = De la comunidad
builder-section-mine = Mías
builder-section-team = Del equipo
builder-category-all = Todas las categorías
builder-add = Añadir
builder-in-set = En la serie
builder-items-title = Arenas de la serie
builder-items-empty = La serie está vacía. Añade arenas desde la búsqueda.
builder-map-changes = { $count ->
    [one] Este orden cambia de mapa { $count } vez.
    [many] Este orden cambia de mapa { $count } veces.
   *[other] Este orden cambia de mapa { $count } veces.
}
builder-group = Agrupar por mapa
builder-up = Subir
builder-down = Bajar
builder-remove = Quitar de la serie
builder-drag = Arrastra para reordenar
builder-arena-missing = Arena no disponible
builder-arena-blocked = No publicada
builder-settings-title = Ajustes
builder-name = Nombre
builder-description = Descripción
builder-description-count = { $count } de { $max } caracteres
builder-random = Orden aleatorio
builder-repeat = Superaciones necesarias por arena
builder-endless = Sin fin: volver a empezar tras la última arena
builder-skip = Saltar una arena tras este número de intentos fallidos (0: nunca)
builder-save = Guardar
builder-publish-title = Publicación
builder-publish = Publicar
builder-unpublish = Retirar la publicación
builder-publish-hint = Cualquier jugador puede encontrar, jugar y guardar una serie publicada. Todas sus arenas también deben estar publicadas.
builder-delete = Eliminar la serie
builder-delete-confirm = ¿Eliminar esta serie definitivamente? No se puede deshacer.
builder-delete-yes = Sí, eliminar
builder-publish-blocked = La serie no se puede publicar: las arenas marcadas no están publicadas. Publícalas en el editor o quítalas de la serie.
builder-changes-required = La moderación ha retirado la publicación de esta serie. Modifícala antes de volver a publicarla.
builder-flash-saved = Guardado.
builder-flash-published = La serie está publicada.
builder-flash-unpublished = Publicación retirada. Ahora solo tú ves la serie.
builder-error-name = El nombre debe tener entre 1 y 80 caracteres.
builder-error-description = La descripción puede tener como máximo 280 caracteres.
builder-error-repeat = Introduce un número del 1 al 99.
builder-error-skip = Introduce un número del 0 al 99.

## Reports

report-open = Reportar
report-title-set = Reportar esta serie
report-title-arena = Reportar esta arena
report-reason-impossible = Imposible de completar
report-reason-low_quality = Baja calidad
report-reason-offensive = Contenido ofensivo
report-reason-wrong_category = Categoría incorrecta
report-note = Nota (opcional)
report-send = Enviar el reporte
report-sent = Reporte enviado. Gracias.

## Notices from staff

notice-title = De la moderación
notice-failed = No se han podido cargar los avisos de la moderación en este momento.
notice-unpublished-arena = La moderación ha retirado la publicación de tu arena { $name }.
notice-unpublished-set = La moderación ha retirado la publicación de tu serie { $name }.
notice-deleted-arena = La moderación ha eliminado tu arena { $name }.
notice-deleted-set = La moderación ha eliminado tu serie { $name }.
notice-reason = Motivo: { $reason }
notice-arena-hint = Modifica la arena en el editor. Podrás volver a publicarla cuando haya cambiado.
notice-dismiss = Entendido
notice-dismiss-all = Descartar todos
notice-empty = No hay notificaciones nuevas
notice-bell = { $count ->
    [one] { $count } aviso nuevo de la moderación
    [many] { $count } avisos nuevos de la moderación
   *[other] { $count } avisos nuevos de la moderación
}

## Arenas

filters-sort-voted = Mejor valorados
filters-sort-updated = Actualizados recientemente
arenas-section = Sección
arenas-section-all = Todas
arenas-section-official = Oficiales
arenas-section-community = De la comunidad
arenas-count = { $count ->
    [one] { $count } arena
    [many] { $count } arenas
   *[other] { $count } arenas
}
arenas-empty = Aún no hay ninguna arena publicada.
arenas-empty-community = Los jugadores aún no han publicado ninguna arena.
arenas-empty-filtered = Ninguna arena coincide con estos filtros.
arena-zeduvas = Zeduvas de esta arena
arena-zeduvas-none = Esta arena no tiene zeduvas.
arena-sets = Series con esta arena
arena-sets-none = Aún no hay ninguna serie con esta arena.
arena-sets-more = { $count ->
    [one] { $count } serie incluye esta arena
    [many] { $count } series incluyen esta arena
   *[other] { $count } series incluyen esta arena
}
arena-more-tags = { $count ->
    [one] y { $count } etiqueta más
    [many] y { $count } etiquetas más
   *[other] y { $count } etiquetas más
}

## Votes

vote-group = Tu voto
vote-up = Buena
vote-down = Mejorable
vote-up-hint = Buena: merece la pena jugarla
vote-down-hint = Mejorable: bastante floja
vote-withdraw = Tu voto: pulsa para retirarlo
vote-changed = Ha cambiado desde tu voto
vote-changed-set = Ha cambiado desde tu voto
vote-none = Aún no hay votos
# $share is the percentage of up-votes.
vote-result = { $count ->
    [one] { $share }{ "\u00A0" }% · { $count } voto
    [many] { $share }{ "\u00A0" }% · { $count } votos
   *[other] { $share }{ "\u00A0" }% · { $count } votos
}
vote-count = { $count ->
    [one] { $count } voto
    [many] { $count } votos
   *[other] { $count } votos
}
# Read by screen readers in place of vote-result.
vote-result-label = { $count ->
    [one] Ha gustado al { $share } por ciento de los jugadores, { $count } voto
    [many] Ha gustado al { $share } por ciento de los jugadores, { $count } votos
   *[other] Ha gustado al { $share } por ciento de los jugadores, { $count } votos
}
vote-off-own-arena = No puedes votar tu propia arena
vote-off-own-set = No puedes votar tu propia serie
vote-off-not-played = Juega esta arena para votar
vote-off-not-played-set = Juega una de sus arenas para votar
search-sort-relevance = Más relevantes

## Arena and zeduva pictures

showcase-gameplay = Vídeo de juego
showcase-still-start = Inicio
showcase-still-overview = Vista general
showcase-still-view = Vista { $n }
showcase-step-stand = Dónde colocarse
showcase-step-aim = Dónde apuntar
showcase-step-landing = Dónde cae
showcase-alt-gameplay = Vídeo de juego de la arena
showcase-alt-start = Punto de partida de la arena
showcase-alt-overview = Vista general de la arena
showcase-alt-stand = El sitio donde colocarse para el lanzamiento
showcase-alt-aim = El punto al que apuntar para el lanzamiento
showcase-alt-landing = Dónde cae la granada
showcase-alt-zeduva-gameplay = Vídeo del lanzamiento
# $shot is one of showcase-shot-throw, showcase-shot-flight, showcase-shot-landing.
showcase-gameplay-shot = Vídeo de juego · { $shot }
showcase-shot-throw = Lanzamiento
showcase-shot-flight = Vuelo
showcase-shot-landing = Caída
showcase-caption-solution = Superación grabada
showcase-caption-seconds = { $seconds } s
# The clip shows only the first $shown seconds of $seconds.
showcase-caption-first = Primeros { $shown } s de { $seconds } s
showcase-caption-kills = { $count ->
    [one] { $count } baja
    [many] { $count } bajas
   *[other] { $count } bajas
}
# $name is one of the showcase-difficulty- texts.
showcase-caption-level = Bots: { $name }
showcase-difficulty-easy = Fácil
showcase-difficulty-normal = Normal
showcase-difficulty-hard = Difícil
showcase-difficulty-expert = Experto
showcase-difficulty-nightmare = Pesadilla
showcase-difficulty-smart = Inteligente
showcase-caption-stills = Solo imágenes, sin vídeo de juego
showcase-caption-chapter = Arena { $n } de { $count }
showcase-more = +{ $count } más
showcase-caption-aim = Apunta a este punto y lanza.
showcase-preparing = Preparando las imágenes…
showcase-paused = La generación de imágenes está en pausa mientras CS2 está abierto.
showcase-rendering = Generando el vídeo…
showcase-no-install = Las imágenes se generan con CS2, que no se ha encontrado en este ordenador.
showcase-no-map = El mapa de esta arena no está instalado, así que no se pueden generar las imágenes.
showcase-no-device = Este ordenador no puede generar las imágenes.
showcase-failed = No se han podido generar las imágenes.
showcase-owner-no-solution = Graba una superación de esta arena en el editor para que los jugadores vean cómo se hace.
showcase-landing-unchecked = caída aún sin comprobar
showcase-landing-by-hand = consulta la nota del lanzamiento
showcase-play = Reproducir
showcase-pause = Pausa
showcase-fullscreen = Pantalla completa
showcase-time = Posición en el vídeo

## Zeduva page

zeduva-fact-click = Botón
zeduva-fact-arena = Arena
zeduva-click-left = Izquierdo
zeduva-click-right = Derecho
zeduva-click-both = Ambos
zeduva-open-arena = Abrir la arena
zeduva-others = Otras zeduvas de esta arena
zeduva-on-map = En el mapa
