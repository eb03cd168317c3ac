## Support tickets: list

tickets-title = Tickets de soporte
tickets-lead = Envíanos un error, una idea o una pregunta, y lee aquí las respuestas del equipo.
tickets-new = Nuevo ticket
tickets-back = Todos los tickets
tickets-empty-title = Aún no hay tickets
tickets-empty = Aún no tienes tickets. Si algo no funciona o tienes una idea, escríbenos.
tickets-unread = Nueva respuesta
tickets-more = { $count ->
    [one] y { $count } ticket más
    [many] y { $count } tickets más
   *[other] y { $count } tickets más
}
tickets-more-messages = { $count ->
    [one] y { $count } mensaje más
    [many] y { $count } mensajes más
   *[other] y { $count } mensajes más
}
tickets-more-attachments = { $count ->
    [one] y { $count } adjunto más
    [many] y { $count } adjuntos más
   *[other] y { $count } adjuntos más
}
tickets-more-characters = { $count ->
    [one] y { $count } carácter más
    [many] y { $count } caracteres más
   *[other] y { $count } caracteres más
}
tickets-fixed-in = Corregido en la versión { $version }

## Kinds, states, attachments and authors, one per wire value

tickets-kind-bug = Error
tickets-kind-idea = Idea
tickets-kind-account = Cuenta
tickets-kind-question = Pregunta
tickets-status-open = Abierto
tickets-status-in_progress = En curso
tickets-status-waiting_for_player = Esperando tu respuesta
tickets-status-resolved = Resuelto
tickets-status-closed = Cerrado
tickets-status-unknown = Estado desconocido
tickets-attachment-screenshot = Captura de pantalla
tickets-attachment-logs = Registros del launcher
tickets-attachment-diagnostics = Diagnóstico
tickets-author-player = Tú
tickets-author-staff = Equipo de Marrowfin

## New ticket

tickets-new-lead = Cuéntanos qué ha pasado. Cuantos más detalles nos des, antes podremos solucionarlo.
tickets-kind = Tipo
tickets-subject = Asunto
tickets-description = Descripción
tickets-attach = Qué adjuntar de este ordenador
tickets-attach-logs = Adjuntar los registros del launcher
tickets-attach-logs-hint = Los últimos 2 MB. Se eliminan los tokens, las contraseñas, las direcciones de correo electrónico e IP y tu nombre de usuario en las rutas de archivo.
tickets-attach-diagnostics = Adjuntar el diagnóstico
tickets-attach-diagnostics-hint = Versión del launcher, sistema, estado del servidor local y las últimas 200 líneas de su registro. Sin rutas de archivo.
tickets-preview = Mostrar lo que se enviará
tickets-preview-hint = Este texto exacto se envía con el ticket. No se envía nada hasta que envíes el ticket.
tickets-preview-loading = Cargando…
tickets-preview-failed = No se ha podido cargar la vista previa.
# Heading of the logs part in the preview text.
tickets-preview-logs = Registros del launcher
# Heading of the diagnostics part in the preview text.
tickets-preview-diagnostics = Diagnóstico
tickets-preview-none = No se adjuntará nada de este ordenador.
tickets-send = Enviar el ticket
tickets-sending = Enviando…
tickets-upload-failed = No se han podido subir los archivos adjuntos. Vuelve a intentarlo.

## A ticket and its replies

tickets-attachments = Archivos adjuntos
tickets-answer = Tu respuesta
tickets-answer-send = Enviar la respuesta
tickets-locked = Este ticket lleva más de 14 días cerrado, así que ya no puedes responder. Abre uno nuevo.
tickets-off-title = Los tickets están desactivados
tickets-off = Los tickets están desactivados en este momento. Vuelve a intentarlo más tarde.

## Screenshots

tickets-shots = Capturas de pantalla
tickets-shots-hint = PNG o JPEG, hasta 3 archivos de 5 MB cada uno. También puedes pegar una imagen.
tickets-shots-add = Añadir capturas de pantalla
tickets-shots-type = Una captura de pantalla debe ser un archivo PNG o JPEG.
tickets-shots-size = Una captura de pantalla puede ocupar como máximo 5 MB.
tickets-shots-count = Puedes añadir como máximo 3 capturas de pantalla.
tickets-shots-failed = No se ha podido subir la captura de pantalla. Vuelve a intentarlo.
tickets-shots-uploading = Subiendo…
tickets-shots-kept = Captura de pantalla ya subida
tickets-shots-remove = Quitar
tickets-report-problem = Informar de un problema
