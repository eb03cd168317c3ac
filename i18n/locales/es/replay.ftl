## Replay page: header and states

replay-your-team = Tu equipo
replay-opponents = Rivales
replay-team-a = Equipo A
replay-team-b = Equipo B
replay-score-label = Marcador
replay-radar = Radar
replay-back-to-matches = Volver a las partidas
replay-loading = Cargando la partida…
replay-load-failed = No se ha podido cargar la partida.
replay-no-radar = No hay imagen de radar para este mapa. Los jugadores se dibujan sobre un fondo liso.
replay-canvas-loading = Radar, cargando
# $n is the round number.
replay-canvas = Radar, ronda { $n }
replay-queued-title = En espera de lectura…
replay-reading-title = Leyendo la demo…
replay-reading-note = Se lee en este ordenador. No se sube nada.
replay-damaged-note = La copia de esta partida guardada por el lanzador estaba dañada; la partida se vuelve a leer desde su demo. Se lee en este ordenador. No se sube nada.
replay-failed-title = Esta demo no se puede leer

## Radar tools

replay-show-label = Mostrar
replay-names = Nombres
replay-names-title = Mostrar los nombres de los jugadores en el radar
replay-view = Campo de visión
replay-view-short = Visión
replay-view-title = Mostrar hacia dónde mira cada jugador
replay-trails = Rastros
replay-shots = Disparos
replay-tools-label = Herramientas
replay-draw = Dibujar
replay-draw-title = Dibujar en el radar
replay-clear = Borrar
replay-clear-title = Borrar tu dibujo
replay-zoom-out = Alejar
replay-zoom-in = Acercar
replay-zoom-reset = Ajustar
replay-zoom-reset-title = Mostrar el mapa completo
replay-level-upper = Nivel superior
replay-level-lower = Nivel inferior

## Team panels

replay-you = Tú
replay-alive = { $alive } de { $total } con vida
replay-died-at = Muerte: { $time }
# A bot steered by a player.
replay-steered-by = Controlado por { $name }
replay-away = Desconectado
replay-health = { $hp } PS
replay-armor = Kevlar
replay-armor-helmet = Kevlar y casco
replay-kit = Kit
replay-kit-title = Kit de desactivación
replay-bomb-carried = Lleva la bomba
replay-kind-smoke = Humo
replay-kind-flash = Granada cegadora
replay-kind-he = Granada explosiva
replay-kind-fire = Molotov
replay-kind-decoy = Señuelo

## Round clock and kill feed

replay-round-n = Ronda { $n }
replay-freeze = Tiempo de congelación
replay-bomb-planted = Bomba plantada
replay-round-over = Ronda terminada
replay-paused = En pausa
replay-kills = Bajas
replay-kills-last = Últimas bajas
replay-headshot = Tiro a la cabeza
replay-wallbang = A través de una pared
replay-through-smoke = A través del humo
replay-noscope = Sin mirilla
replay-attacker-blind = El atacante estaba cegado

## Rounds bar

replay-rounds = Rondas
replay-sides-swap = Los equipos cambian de bando
replay-overtime = Prórroga { $n }
replay-cell-won = Ronda { $n }: ganada · { $reason }
replay-cell-lost = Ronda { $n }: perdida · { $reason }
# $team is the label of the team that won the round.
replay-cell-team = Ronda { $n }: ganada por { $team } · { $reason }
replay-cell-unknown = Ronda { $n } · { $reason }
# The teams' labels with what each of them bought.
replay-cell-buys = { $left }: { $left_buy } · { $right }: { $right_buy }
replay-reason-elimination = Todos los enemigos eliminados
replay-reason-bomb = La bomba ha explotado
replay-reason-defuse = Bomba desactivada
replay-reason-time = Se acabó el tiempo
replay-reason-other = Otro motivo
replay-buy-eco = Ronda eco
replay-buy-force = Compra forzada
replay-buy-full = Compra completa
replay-buy-pistol = Ronda de pistolas

## Round timeline

replay-timeline = Cronología de la ronda
replay-seek = Tiempo de la ronda
replay-lane-markers = Momentos
replay-lane-clock = Reloj
replay-tl-planted = Bomba plantada
replay-tl-defuse = Intento de desactivación
replay-tl-defused = Bomba desactivada
replay-tl-exploded = La bomba ha explotado
# Copies a console line that puts you where the grenade was thrown.
replay-copy = Copiar la posición
replay-copied = Copiado
replay-copy-failed = No se ha podido copiar
replay-copy-note = Copia una línea de consola que te coloca donde se lanzó la granada, mirando en la misma dirección.
replay-copy-needs = requiere sv_cheats 1

## Review markers

replay-marker-untraded_death = Muerte sin intercambio
replay-marker-team_flash = Cegó a un compañero
replay-marker-died_with_grenades = Murió con granadas
replay-marker-lost_advantage = Perdió una ventaja numérica

## Playback controls

replay-controls = Controles de la repetición
replay-playback = Reproducción
replay-play = Reproducir
replay-pause = Pausa
replay-prev-round = Ronda anterior
replay-next-round = Ronda siguiente
replay-prev-kill = Baja anterior
replay-next-kill = Baja siguiente
replay-step-back = Retroceder un segundo
replay-step-forward = Avanzar un segundo
replay-speed = Velocidad de reproducción
replay-follow = Seguir
replay-follow-none = Nadie
replay-key-play = reproducir
replay-key-step = avanzar
replay-key-follow = seguir
replay-key-all = Todos los atajos

## Keyboard shortcuts dialog

replay-keys-title = Atajos de teclado
replay-keys-play = Reproducir o pausar
replay-keys-step = Un segundo atrás o adelante
replay-keys-sample = Un fotograma atrás o adelante
replay-keys-speed = Más rápido o más lento
replay-keys-round = Ronda anterior o siguiente
replay-keys-kill = Baja anterior o siguiente
replay-keys-follow = Seguir a un jugador
replay-keys-unfollow = Dejar de seguir
replay-keys-draw = Dibujar en el radar
replay-keys-zoom = Acercar, alejar, mapa completo
replay-keys-help = Mostrar esta lista
replay-keys-close = Cerrar

## Review and notes

replay-side-box = Bajas y revisión
replay-review = Revisión
replay-review-title = Momentos que merecen un vistazo: marcas y tus notas
replay-review-none = Aún no hay nada que revisar en esta partida.
replay-note = Nota
# Short form of a moment: round number and clock.
replay-moment-at = R{ $n } · { $time }
replay-keys-moment = Momento anterior o siguiente
replay-note-add-title = Añadir una nota en este momento
replay-note-at = Nota en la ronda { $n }, { $time }
replay-note-text = Tu nota
replay-note-drawing = Guardar mi dibujo con la nota
replay-note-local = Las notas solo se guardan en este ordenador.
replay-note-save = Guardar la nota
replay-note-cancel = Cancelar
replay-note-close = Cerrar la nota
replay-note-delete = Eliminar
replay-note-delete-sure = ¿Eliminar definitivamente?
replay-note-delete-failed = No se ha podido eliminar
replay-note-error = No se ha podido guardar la nota. Vuelve a intentarlo.
replay-note-error-empty = Escribe algo o dibuja algo en el radar.
replay-note-error-text = Una nota admite como máximo 500 caracteres.
replay-note-error-too_many = Esta partida ya tiene 200 notas. Elimina una para añadir otra.
replay-note-error-strokes = Demasiado dibujo para una sola nota. Borra una parte y vuelve a intentarlo.
replay-notes-unreadable = No se han podido leer las notas de esta partida. No se ha cambiado nada.
replay-notes-kept-aside = Las notas de esta partida estaban dañadas y se han guardado aparte; las notas nuevas empiezan de cero.
replay-keys-note = Añadir una nota

## Team view

replay-team-view = Vista del equipo
replay-team-view-short = Equipo
replay-team-view-title = Mostrar solo lo que podía saber el equipo del jugador seguido
replay-keys-team = Activar o desactivar la vista del equipo

## Practising from a match

replay-practise = Practicar esta ronda
replay-practise-short = Practicar
replay-practise-title = Abrir esta ronda en el editor de arenas para practicarla
replay-zeduva = Crear una zeduva
replay-zeduva-title = Abrir esta granada en el editor de arenas como zeduva
replay-practise-starting = Iniciando el editor de arenas…
replay-practise-started = El editor de arenas se está iniciando.
replay-practise-error = No se ha podido iniciar el editor de arenas.
replay-practise-error-match = Esta partida ya no está en la biblioteca.
replay-practise-error-demo-gone = La demo de esta partida ya no está en el disco. Vuelve a añadir la demo para practicar con ella.
replay-practise-error-demo = No se ha podido preparar la demo para el editor de arenas.
replay-practise-error-round = La partida no tiene esa ronda.
replay-practise-error-player = No se puede jugar como este jugador.
replay-practise-error-grenade = La ronda no tiene esa granada.

## Watching the demo in the game

replay-game = En el juego
replay-game-title = Ver este momento de la demo en CS2
replay-game-heading = Ver en CS2
replay-game-lead = Pega estas líneas en la consola de CS2: la primera abre la demo y la segunda salta a este momento.
replay-game-copy = Copiar
