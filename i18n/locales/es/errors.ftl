## Local status pages

status-request-id = ID de la solicitud
status-home = Volver a la página de inicio
status-not-found-title = Página no encontrada
status-not-found = Esta página no existe o se ha movido.
status-csrf-title = El formulario ha caducado
status-csrf = El formulario ha estado abierto demasiado tiempo o se ha enviado desde otra ventana. Vuelve atrás, actualiza la página e inténtalo de nuevo.
status-unavailable-title = Servicio no disponible temporalmente
status-unavailable = No podemos atender tu solicitud en este momento. Vuelve a intentarlo dentro de un momento.
status-internal-title = Algo ha salido mal
status-internal = Se ha producido un error inesperado. Vuelve a intentarlo dentro de un momento.
status-unreadable-title = No se ha podido leer la respuesta
status-unreadable = Marrowfin ha respondido con algo que este launcher no puede leer. Vuelve a intentarlo dentro de un momento; si sigue pasando, actualiza el launcher.
# The service's address answered with a redirect: a captive portal or a proxy stands in its place.
status-redirected-title = La dirección de Marrowfin lleva a otro sitio
status-redirected = La dirección donde este launcher encuentra Marrowfin lo ha enviado a otro lugar, como hace la página de acceso de una red (el Wi-Fi de un hotel o de una cafetería) o un proxy. Inicia sesión en la red o revisa el proxy y vuelve a intentarlo.
status-too-long = Marrowfin ha enviado una respuesta más larga de lo que este launcher admite. Vuelve a intentarlo dentro de un momento.
status-busy-title = El launcher está ocupado
status-busy = El launcher está recibiendo demasiado de Marrowfin a la vez. Vuelve a intentarlo dentro de un momento.

## Errors of the web service
## Each id is "error-" followed by the service's error code with every "." written as "-".

error-unknown = Algo ha salido mal. Vuelve a intentarlo.
error-internal = Se ha producido un error interno por nuestra parte. Vuelve a intentarlo dentro de un momento.
error-rate_limited = Demasiados intentos. Vuelve a intentarlo dentro de un momento.
error-rate_limited-retry = { $seconds ->
    [one] Demasiados intentos. Vuelve a intentarlo dentro de { $seconds } segundo.
    [many] Demasiados intentos. Vuelve a intentarlo dentro de { $seconds } segundos.
   *[other] Demasiados intentos. Vuelve a intentarlo dentro de { $seconds } segundos.
}
error-client-unknown_key = No se reconoce esta versión del launcher. Actualiza el launcher.
error-auth-unauthenticated = No has iniciado sesión. Inicia sesión y vuelve a intentarlo.
error-auth-banned = Esta cuenta está bloqueada.
error-auth-handoff_invalid = Se ha rechazado el código de inicio de sesión: ha caducado o ya se ha usado. Vuelve a iniciar sesión.
error-client-upgrade_required = Esta versión del launcher es demasiado antigua. Actualízalo para continuar.
error-steam-invalid_assertion = Steam no ha podido confirmar tu inicio de sesión. Vuelve a intentarlo.
error-steam-replayed = Este inicio de sesión de Steam ya se ha usado. Vuelve a iniciar sesión.
error-steam-unavailable = Steam no responde en este momento. Vuelve a intentarlo dentro de un momento.
error-steam-ticket_expired = El inicio de sesión de Steam ha caducado. Vuelve a iniciar sesión.
error-steam-already_linked = Esta cuenta de Steam ya está vinculada a otra cuenta de tolvo.
error-token-invalid = Este enlace no es válido. Solicita uno nuevo.
error-token-expired = Este enlace ha caducado. Solicita uno nuevo.
error-user-email_taken = Otra cuenta ya usa esta dirección de correo electrónico.
error-page-not_found = Esta página no existe.
error-validation-failed = Algunos campos no están bien rellenados. Corrígelos y vuelve a intentarlo.
error-display_name-length = El nombre visible debe tener entre 2 y 32 caracteres.
error-display_name-invalid = Este nombre visible contiene caracteres no permitidos.
error-accept_terms-required = Para continuar, debes aceptar los términos del servicio.
error-email-invalid = Introduce una dirección de correo electrónico válida.
error-email-unchanged = Esta ya es tu dirección de correo electrónico.
error-current_password-invalid = La contraseña actual no es correcta.
error-body-invalid = No se ha podido leer la solicitud. Vuelve a intentarlo.
error-locale-unavailable = Este idioma no está disponible.
error-code-invalid = Un código puede tener de 3 a 20 letras (A–Z, sin tildes) o cifras.
error-code-reserved = Este código no se puede usar. Elige otro.
error-code-taken = Este código ya está en uso. Elige otro.
error-message-length = Tu mensaje puede tener como máximo 500 caracteres.
error-creator-threshold_not_met = Ninguno de tus canales conectados alcanza el umbral.
error-creator-already_applied = Ya has enviado una solicitud o ya formas parte del programa.
error-referral-code_not_found = Este código de referido no existe.
error-lesson-not_found = Esta lección no existe o ya no está disponible.
error-course-not_found = Este curso no existe o ya no está disponible.
error-progress-empty = Todavía no hay progreso que guardar.
error-currency-unknown = Esta moneda no es compatible.
error-set-not_found = Esta serie no existe o ya no está disponible.
error-arena-not_found = Esta arena no existe o ya no está disponible.
error-set-not_owner = Esta serie no es tuya.
error-set-invalid = La serie contiene datos no válidos. Corrígelos y vuelve a intentarlo.
error-set-own = Es tu propia serie: ya está entre tus series.
error-set-unknown_arenas = La serie incluye arenas que no puede mostrar. Publícalas o quítalas de la serie.
error-arena-revision_moved_on = La serie ha cambiado mientras tanto. Tu último cambio no se ha guardado.
error-set-changes_required = Esta serie debe modificarse antes de poder volver a publicarla.
error-arena-not_owner = Esta arena no es tuya.
error-arena-format_mismatch = Esta arena no se puede copiar: está guardada en el formato antiguo, que es de solo lectura.
error-set-too_many_arenas = Esta serie tiene demasiadas arenas para la biblioteca del equipo. Quita algunas y vuelve a intentarlo.
error-arena-in_team_library = Una arena de la biblioteca de un equipo no se puede publicar.
error-set-in_team_library = Una serie de la biblioteca de un equipo no se puede publicar.
error-report-own = No puedes reportar tu propio contenido.
error-report-invalid = El reporte no es válido. Elige un motivo y vuelve a intentarlo.
error-vote-own = No puedes votar tu propia arena ni tu propia serie.
error-vote-not_played = Juégalo primero: solo pueden votar los jugadores que tienen una partida.
error-vote-invalid = No se entendió el voto. Inténtalo de nuevo.
error-valve-auth_code_format = Un código de autenticación tiene el formato XXXX-XXXXX-XXXX: letras mayúsculas y cifras.
error-valve-share_code_format = Un código para compartir tiene el formato CSGO-xxxxx-xxxxx-xxxxx-xxxxx-xxxxx. Cópialo entero.
error-valve-code_rejected = Steam no ha aceptado este código. Compruébalo o genera uno nuevo.
error-valve-share_code_expired = Steam no ha aceptado este código para compartir. Indica el código de tu partida más reciente, de hace menos de un mes.
error-valve-upstream_failed = Steam no responde en este momento. Vuelve a intentarlo dentro de un momento.
error-valve-unavailable = La conexión del historial de partidas de Valve no está disponible en este momento.
error-support-disabled = Los tickets de soporte están desactivados en este momento. Vuelve a intentarlo más tarde.
error-support-ticket_not_found = Este ticket no existe o no es tuyo.
error-support-ticket_locked = Este ticket está cerrado. Ya no puedes responder.
error-support-too_many_open = Tienes demasiados tickets abiertos. Espera una respuesta antes de enviar uno nuevo.
error-support-attachment_too_large = Este archivo es demasiado grande. Una captura de pantalla puede ocupar como máximo 5 MB.
error-support-attachment_type = Este tipo de archivo no es compatible. Adjunta imágenes PNG o JPEG.
error-support-attachment_invalid = No se ha podido leer este archivo. Adjunta otro.
error-support-attachments_disabled = Los archivos adjuntos están desactivados en este momento. Envía el ticket sin archivos.
error-title-empty = Introduce un asunto.
error-title-length = El asunto puede tener como máximo 120 caracteres.
error-title-line = El asunto debe caber en una sola línea.
error-body-empty = Describe el problema o la pregunta.
error-body-length = La descripción puede tener como máximo 5000 caracteres.
error-answer-empty = Escribe tu respuesta.
error-answer-length = La respuesta puede tener como máximo 5000 caracteres.
error-context-launcher_version = No se ha podido leer la versión del launcher. Actualiza el launcher.
error-team-not_found = Ese equipo no existe o no formas parte de él.
error-team-not_owner = Solo el propietario del equipo puede hacer esto.
error-team-member_not_found = Este jugador ya no está en el equipo.
error-team-cannot_remove_owner = El propietario no puede abandonar el equipo. Primero traspásalo a otro miembro.
error-team-already_owner = Este jugador ya es el propietario del equipo.
error-team-owner_has_team = Este jugador ya es propietario de otro equipo, así que no puede hacerse cargo de este.
error-name-invalid = El nombre de un equipo debe tener entre 2 y 32 caracteres.
error-role-invalid = Elige un rol: jugador o entrenador.
error-notice_version-invalid = El aviso para los nuevos miembros ha cambiado. Vuelve a abrir el enlace.
error-team-paused = El enlace de invitación no funciona mientras el equipo está en pausa.
