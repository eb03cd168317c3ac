## Flash messages of the dashboard pages

flash-creator-connected = Cuenta conectada.
flash-creator-disconnected = Cuenta desconectada.
flash-creator-applied = Solicitud enviada. Te comunicaremos nuestra decisión.
flash-tickets-sent = Tu ticket se ha enviado. Te responderemos lo antes posible.
flash-tickets-sent-without-files = Tu ticket se ha enviado, pero sin archivos adjuntos: la subida de archivos está desactivada en este momento.
flash-tickets-answered = Respuesta enviada.
flash-lesson-completed = Lección marcada como completada.
flash-lesson-progress-saved = Progreso de la lección guardado.
flash-error-lesson-progress = No se ha podido guardar el progreso. Vuelve a intentarlo.
flash-error-creator-cancelled = Se ha cancelado la conexión de la cuenta.
flash-error-creator-state = La sesión de conexión ha caducado o procede de otro navegador. Vuelve a intentarlo.
flash-error-creator-taken = Esta cuenta ya está conectada a otro jugador de tolvo.
flash-error-creator-scope = No has concedido el acceso necesario para leer las estadísticas de tu canal. Vuelve a intentarlo y acepta todos los permisos.
flash-error-creator-platform = La plataforma no responde en este momento o aún no está disponible. Vuelve a intentarlo más tarde.
flash-faceit-connected = Cuenta de FACEIT conectada. Tus primeras partidas aparecerán en unos minutos.
flash-faceit-disconnected = Cuenta de FACEIT desconectada. Se han eliminado las partidas sincronizadas.
flash-error-faceit-not-found = No hemos encontrado ninguna cuenta de FACEIT vinculada a tu cuenta de Steam. En FACEIT, abre los ajustes de conexiones, vincula esta cuenta de Steam y vuelve a intentarlo.
flash-error-faceit-taken = Esta cuenta de FACEIT ya está conectada a otra cuenta de tolvo.
flash-error-faceit-already-linked = Ya tienes una cuenta de FACEIT conectada.
flash-error-faceit-upstream = FACEIT no responde en este momento. Vuelve a intentarlo en breve.
flash-error-faceit-unavailable = La conexión con FACEIT no está disponible temporalmente.
flash-valve-connected = Historial de partidas de Valve conectado. Tus primeras partidas aparecerán en unos minutos.
flash-valve-disconnected = Historial de partidas de Valve desconectado. Hemos eliminado ambos códigos de nuestros servidores.
flash-team-link-created = Nuevo enlace listo
flash-team-link-deleted = Enlace desactivado
flash-team-member-removed = Miembro expulsado del equipo
flash-team-left = Has abandonado el equipo
flash-team-joined = Te has unido al equipo
flash-team-renamed = Nombre del equipo guardado
flash-team-role-changed = Rol cambiado
flash-team-handed-over = Equipo traspasado
flash-team-set-copied = Serie copiada a la biblioteca del equipo
flash-team-arena-copied = Arena copiada a la biblioteca del equipo
flash-arena-copied-out = Arena copiada a tus arenas

## Dashboard

dashboard-title = Panel
dashboard-overview-eyebrow = // resumen
dashboard-overview-heading = ¿Todo listo para entrenar?
dashboard-steam-id = ID de Steam
dashboard-steam-profile = Perfil de Steam
# Pill next to a section that is not open yet.
dashboard-soon = próximamente
section-soon-title = Esta sección está en construcción
section-soon-lead = Estamos trabajando en ella. Vuelve pronto: anunciaremos el lanzamiento en tus notificaciones.
section-soon-back = Volver al panel

## Lead paragraphs under the section headings

lead-matchmaking = Encuentra rivales de tu nivel y juega partidas en los servidores de tolvo.
lead-coach = Consejos personalizados basados en tus estadísticas, con ejercicios elegidos para ti.
lead-matches = Tus partidas recientes: abre una demo y mira la repetición en el radar.
lead-sessions = El historial de tus sesiones de entrenamiento y la evolución de tus resultados.
lead-community = Series, arenas y zeduvas publicadas por los jugadores.
lead-arenas = Escenarios de entrenamiento individuales para jugar en tu propio servidor.
lead-sets = Series oficiales de arenas, ordenadas por el equipo de tolvo.
lead-zeduvas = Humos, cegadoras y molotovs de arenas publicadas, a un clic de la práctica.
lead-my-sets = Las series que has creado y las que has guardado.
lead-leaderboards = Compara tus resultados con los de otros jugadores.
lead-academy = Cursos en vídeo que te llevan de lo básico al juego avanzado.
lead-bootcamp = Un plan de entrenamiento día a día para crear buenos hábitos.
lead-guide = Todo lo que necesitas saber para empezar con tolvo.
lead-support = Respuestas a preguntas frecuentes y ayuda con problemas.
lead-tickets = Tus preguntas y reportes al equipo de tolvo, con sus respuestas.
lead-connections = Las cuentas conectadas a tu perfil de tolvo.
lead-privacy = Decide qué compartes y gestiona tus datos.
lead-team = Invita a tu equipo, comparte zeduvas y entrenad juntos.

## Coach

coach-title = Entrenador de tolvo
coach-about = Sobre el entrenador
coach-sample = Datos de ejemplo
coach-strafe = Counter-strafe
coach-spotted = Precisión tras detectar al enemigo
coach-recoil = Control del retroceso
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Tu media en esta categoría es de
coach-better = mejor en
coach-worse = peor en
coach-tail = que la media de tu rango.
coach-keep = Para mantener o mejorar este resultado, juega la serie de ejercicios preparada.
coach-practice = Entrenar ahora
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
coach-yours = Tu media
coach-target = Media del rango
coach-chart = Gráfico de las últimas diez sesiones: tu media y la media de tu rango
dashboard-sets-title = Series oficiales
dashboard-sets-all = Todas las series

## News

news-title = Novedades
news-tag-blog = Blog
news-tag-new = Nuevo
news-tag-guide = Guía
news-crosshair-art = Miras de profesionales
news-crosshair-title = Las mejores miras de CS2 [2026]
news-crosshair-lead = Hay miras de todas las formas y tamaños, pero ¿cuál es la mejor? Hemos reunido las miras de los profesionales, te enseñamos a importarlas y te ayudamos a elegir la tuya.
news-crosshair-action = Leer más
news-team-art = Entrena con tu equipo
news-team-title = Invita a tus amigos a tolvo
news-team-lead = Crea un equipo, comparte una biblioteca de zeduvas y practicad juntos vuestras jugadas ensayadas.
news-team-action = Invitar a amigos
news-changelog-art = Registro de cambios
news-changelog-date = Noviembre de 2026
news-changelog-title = Registro de cambios — noviembre de 2026
news-changelog-lead = Un resumen de lo que hemos cambiado y añadido en las últimas semanas. Encontrarás todos los detalles en la entrada del blog.
news-changelog-action = Leer
news-zeduvas-art = Vista previa de la trayectoria
news-zeduvas-title = Cómo practicar zeduvas de granadas
news-zeduvas-lead = Un vídeo paso a paso: cómo encontrar una zeduva en la biblioteca, comprobar la trayectoria de la granada en tu propio servidor y guardarla en tu colección.
news-zeduvas-action = Ver

## Profile

profile-title = Perfil
profile-email-title = Correo electrónico
profile-email-current = Dirección actual
profile-email-none = Aún no hay ninguna dirección de correo
profile-email-pending = Pendiente de confirmación
profile-email-new = Nueva dirección de correo
profile-current-password = Contraseña actual
profile-email-submit = Cambiar dirección

## Creator programme

creator-title = Programa de creadores
creator-lead = Los creadores con una audiencia suficientemente grande obtienen su propio código de referido, y los jugadores nuevos que se registran con él reciben un descuento.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] suscriptor
    [many] suscriptores
   *[other] suscriptores
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] seguidor
    [many] seguidores
   *[other] seguidores
}
creator-code-title = Tu código de referido
creator-code = Código
creator-discount = −{ $percent }{ "\u00A0" }% en { $payments ->
    [one] el primer pago
    [many] los primeros { $payments } pagos
   *[other] los primeros { $payments } pagos
}
creator-referred-discount = Descuento para los jugadores referidos
creator-link = Enlace para compartir
creator-link-hint = Selecciona y copia el enlace. Las cuentas creadas con tu enlace o tu código reciben el descuento.
creator-referrals-total = Cuentas referidas
creator-referrals-30d = Últimos 30 días
creator-chart-label = Cuentas referidas en los últimos 30 días
# A date follows.
creator-below-threshold = Tus canales están por debajo del umbral desde el
creator-below-threshold-hint = Tras el periodo de gracia, un administrador puede retirarte el estatus de creador.
creator-platforms-title = Tus canales
creator-more-platforms = { $count ->
    [one] y { $count } plataforma más
    [many] y { $count } plataformas más
   *[other] y { $count } plataformas más
}
creator-more-days = { $count ->
    [one] y { $count } día más
    [many] y { $count } días más
   *[other] y { $count } días más
}
creator-threshold = Umbral
creator-meets = Alcanza el umbral
creator-below = Por debajo del umbral
creator-reauth = La plataforma ya no acepta nuestro acceso. Vuelve a conectar la cuenta para mantener los datos al día.
# A date follows.
creator-refreshed = Actualizado el
creator-reconnect = Volver a conectar
creator-disconnect = Desconectar
creator-not-connected = No conectado.
# A platform name follows.
creator-connect = Conectar
creator-unavailable = Próximamente
creator-application-title = Solicitud
# The proposed code follows.
creator-pending = Tu solicitud está pendiente de decisión. Código propuesto:
creator-approved = Formas parte del programa de creadores. ¡Gracias!
# The reason follows.
creator-rejected = Tu solicitud ha sido rechazada. Motivo:
# The reason follows.
creator-revoked = Se te ha retirado el estatus de creador. Motivo:
creator-apply-code = Código propuesto
creator-apply-code-hint = De 3 a 20 letras (A–Z, sin tildes) o cifras; sin espacios ni símbolos como “_” o “-”. Un administrador puede cambiarlo.
creator-apply-message = Mensaje para el administrador (opcional)
creator-apply-submit = Enviar solicitud
creator-not-eligible = Para presentar una solicitud, conecta una cuenta que alcance el umbral (suscripciones de pago en Twitch o Kick, o seguidores en TikTok).

## Connected accounts

connections-title = Cuentas conectadas
connections-steam-title = Steam
connections-steam-id = ID de Steam
connections-steam-open = Abrir perfil
connections-steam-note = La cuenta con la que inicias sesión. No se puede desconectar.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = Conectaremos la cuenta de FACEIT vinculada a tu cuenta de Steam
connections-faceit-lead-after = Tus partidas y estadísticas aparecerán en la pestaña de estadísticas.
connections-faceit-connect = Conectar FACEIT
connections-faceit-soon = Próximamente
connections-faceit-unavailable = La conexión con FACEIT estará disponible pronto.
connections-faceit-error = No hemos podido comprobar tu conexión con FACEIT. Actualiza la página dentro de un momento.
connections-faceit-level = Nivel { $level } · { $elo } ELO
connections-faceit-synced = Sincronizado
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] partida
    [many] partidas
   *[other] partidas
}
connections-faceit-last = última sincronización
connections-faceit-syncing = Primera sincronización en curso. Las partidas aparecerán en unos minutos.
connections-faceit-disconnect = Desconectar
connections-faceit-disconnect-note = Se eliminarán las partidas sincronizadas.
connections-faceit-steam-mismatch = Tu cuenta de FACEIT ya no está vinculada a tu cuenta de Steam. Desconéctala y vuelve a conectarla.
connections-faceit-not-found = Ya no encontramos esta cuenta en FACEIT. Desconéctala y vuelve a conectarla.
connections-valve-title = Historial de partidas de Valve
connections-valve-pill-none = No conectado
connections-valve-pill-syncing = Primera comprobación
connections-valve-pill-active = Activo
connections-valve-pill-attention = Requiere atención
connections-valve-lead = Conecta tu historial de partidas de Valve y buscaremos por ti tus nuevas partidas de matchmaking. Necesitas tu código de autenticación del juego y el código para compartir de tu partida más reciente.
connections-valve-auth-code = Código de autenticación del juego
connections-valve-share-code = Código para compartir de tu partida más reciente
connections-valve-help = ¿Dónde los encuentro? (abre la página de ayuda de Steam)
connections-valve-connect = Conectar
connections-valve-unavailable = La conexión del historial de partidas de Valve estará disponible pronto.
connections-valve-error = No hemos podido comprobar la conexión de tu historial de partidas de Valve. Actualiza la página dentro de un momento.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] partida encontrada
    [many] partidas encontradas
   *[other] partidas encontradas
}
connections-valve-syncing = Primera comprobación en curso. Las partidas aparecerán en unos minutos.
connections-valve-checked-now = Última comprobación: ahora mismo
connections-valve-checked-minutes = { $count ->
    [one] Última comprobación: hace { $count } minuto
    [many] Última comprobación: hace { $count } minutos
   *[other] Última comprobación: hace { $count } minutos
}
connections-valve-checked-hours = { $count ->
    [one] Última comprobación: hace { $count } hora
    [many] Última comprobación: hace { $count } horas
   *[other] Última comprobación: hace { $count } horas
}
connections-valve-checked-date = Última comprobación: { $date }
connections-valve-disconnect = Desconectar
connections-valve-disconnect-note = Ambos códigos se eliminan de nuestros servidores. Las partidas que ya están en este ordenador se conservan.
connections-valve-code-rejected = Valve ha rechazado tu código de autenticación del juego. Desconecta y vuelve a conectar con un código nuevo.
connections-valve-share-code-expired = Tu código para compartir ha caducado. Desconecta y vuelve a conectar con el código para compartir de tu partida más reciente.
connections-valve-kept = { $count ->
    [one] { $count } partida encontrada hasta ahora sigue en tu lista. Las nuevas volverán a aparecer cuando la conexión funcione.
    [many] Las { $count } partidas encontradas hasta ahora siguen en tu lista. Las nuevas volverán a aparecer cuando la conexión funcione.
   *[other] Las { $count } partidas encontradas hasta ahora siguen en tu lista. Las nuevas volverán a aparecer cuando la conexión funcione.
}

## Team

team-title = Equipo
team-invite-link-label = Enlace de invitación
team-member-remove = Expulsar del equipo
team-leave-link = Abandonar el equipo
team-link-generate-new = Nuevo enlace
team-link-disable = Desactivar el enlace
team-link-create = Crear enlace
team-no-team-title = Aún no tienes equipo
team-confirm-remove-title = Expulsar a un miembro
team-confirm-remove-prompt = ¿Seguro que quieres expulsar del equipo al jugador { $name }?
team-confirm-remove-submit = Expulsar
team-confirm-leave-title = Abandonar el equipo
team-confirm-leave-prompt = ¿Seguro que quieres abandonar el equipo { $team }? Perderás el acceso a su biblioteca. Lo que hayas añadido se queda en el equipo.
team-confirm-leave-submit = Abandonar el equipo
team-confirm-cancel = Cancelar
# Name of a team that has none of its own.
team-unnamed = equipo de { $owner }
team-stat-roster = Plantilla
team-stat-arenas = Arenas
team-stat-sets = Series
team-tab-members = Miembros
team-tab-sets = Series
team-tab-arenas = Arenas
team-tab-zeduvas = Zeduvas
team-choose = Equipo
team-choose-submit = Mostrar
team-library-empty = La biblioteca del equipo está vacía. Copia en ella alguna de tus series o arenas, o crea aquí una serie nueva.
team-set-new = Nueva serie
team-name-label = Nombre del equipo
team-name-hint = De 2 a 32 caracteres. Si dejas el campo vacío, se quita el nombre y el equipo pasa a llamarse «{ $fallback }».
team-name-save = Guardar el nombre
team-role-player = Jugador
team-role-coach = Entrenador
team-col-player = Jugador
team-col-role = Rol
team-col-since = En el equipo desde
team-col-actions = Acciones
team-member-owner-badge = Propietario
team-member-you = Tú
team-member-menu = Acciones: { $name }
team-member-role-link = Cambiar el rol
team-member-hand-over = Traspasar el equipo
team-link-hint = Cualquiera que abra este enlace se une a tu equipo. Al crear un enlace nuevo, el anterior deja de funcionar.
team-link-copy = Copiar el enlace
team-role-label = Rol
team-role-title = Rol de { $name }
team-role-player-hint = Modifica y elimina lo que ha añadido a la biblioteca del equipo.
team-role-coach-hint = El cuerpo técnico del equipo, incluidos analistas y mánagers. Modifica y elimina cualquier cosa de la biblioteca del equipo.
team-role-save = Guardar el rol
team-confirm-hand-over-title = Traspasar el equipo
team-confirm-hand-over-prompt = ¿Seguro que quieres traspasar el equipo { $team } a { $name }? { $name } gestionará la plantilla, el nombre y el enlace de invitación. Tú sigues en el equipo.
team-confirm-hand-over-submit = Traspasar
team-join-title = Unirse al equipo
team-join-owner-label = Propietario
team-join-submit = Unirse
team-join-own = Este es tu equipo
team-join-already-member = Ya eres miembro de este equipo
team-join-inactive = El enlace no está activo: pide uno nuevo al propietario
team-join-goto-team = Ir al equipo
team-join-team-label = Equipo
team-join-notice-title = Antes de unirte
team-join-notice-members = Los miembros del equipo verán tu nombre, tu imagen de Steam, tu rol y el día en que te uniste.
team-join-notice-library = Lo que añadas a la biblioteca del equipo se queda en el equipo.
team-join-notice-leaving = Si abandonas el equipo o su propietario te expulsa, perderás el acceso a su biblioteca.
team-join-update-needed = Este equipo necesita un launcher más reciente. Actualiza el launcher y vuelve a abrir el enlace.

## Currency of prices

profile-currency-title = Moneda
profile-currency-hint = Los precios se muestran en esta moneda.
profile-currency-auto = Automática (según tu ubicación)
profile-currency-submit = Guardar la moneda
profile-currency-saved = Moneda guardada.
team-active-badge = Activo
team-paused-badge = En pausa
team-state-paused = El equipo está en pausa
team-kept-roster = La plantilla se mantiene.
team-more-members = { $count ->
    [one] y { $count } miembro más
    [many] y { $count } miembros más
   *[other] y { $count } miembros más
}
team-more-teams = { $count ->
    [one] y { $count } equipo más
    [many] y { $count } equipos más
   *[other] y { $count } equipos más
}
team-link-paused = Mientras el equipo esté en pausa, el enlace de invitación no admite a nadie.
dashboard-account-unavailable = Marrowfin no responde en este momento, así que tu cuenta, tus sets y tus avisos no están disponibles. Tus partidas, notas y el servidor local funcionan como siempre.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Hasta entonces, tu cuenta, tus sets y tus avisos no están disponibles. Tus partidas, notas y el servidor local funcionan como siempre.
