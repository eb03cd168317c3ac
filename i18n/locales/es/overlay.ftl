## In-game overlay

overlay-title = tolvo — superposición
overlay-in-game = CS2 · en partida
overlay-minimized = Juego minimizado: vuelve en cuanto elijas
overlay-close = Cerrar la superposición
# Shown after the key that closes the overlay.
overlay-close-hint = para cerrar
overlay-greeting = ¿Todo listo, { $name }?
overlay-greeting-anonymous = ¿Todo listo?
overlay-eyebrow = Tus suscripciones
overlay-tab-routines = Rutinas
overlay-tab-bootcamps = Bootcamps
overlay-play = Jugar
overlay-by = de { $author }
overlay-minutes = { $count } min
overlay-drills = { $count ->
    [one] { $count } ejercicio
    [many] { $count } ejercicios
   *[other] { $count } ejercicios
}
overlay-bootcamp-day = Día { $day } de { $days }
overlay-bootcamp-today = Hoy
overlay-bootcamp-final = Último día
overlay-empty-routines = Aún no te has suscrito a ninguna rutina.
overlay-empty-bootcamps = Aún no participas en ningún bootcamp.
overlay-empty-cta = Explorar en el launcher

## Connecting to a server

overlay-connect-eyebrow = Iniciando
overlay-connect-kind-routine = Rutina
overlay-connect-kind-bootcamp = Bootcamp · rutina de hoy
overlay-step-find = Buscando un servidor
overlay-step-prepare = Preparando la lista de ejercicios
overlay-step-join = Conectando al servidor
overlay-server = { $region } · { $ping } ms · { $tick } ticks
overlay-connected = Conectado (maqueta)
overlay-back-to-game = Volviendo al juego…
overlay-cancel = Cancelar

## Overlay notices

overlay-signed-out-title = Inicia sesión en el launcher
overlay-signed-out = Las rutinas y los bootcamps aparecerán aquí cuando inicies sesión.
overlay-offline-title = Sin conexión
overlay-offline = No podemos conectar con los servidores de tolvo. Comprueba tu conexión y vuelve a intentarlo.
overlay-offline-local-title = Servicio detenido
overlay-offline-local = Nada responde en este ordenador en la dirección del servicio de tolvo: el programa que lo ofrece no está en marcha. Vuelve a iniciarlo y vuelve a intentarlo.
overlay-update-title = Actualización necesaria
overlay-update = Actualiza el launcher para usar la superposición.
overlay-not-found-title = No encontrado
overlay-not-found = Este elemento ya no está en tus suscripciones.
overlay-error-title = Algo ha salido mal
overlay-error = No se ha podido cargar la superposición. Vuelve a intentarlo o abre el launcher.
overlay-open-launcher = Abrir el launcher
overlay-back = Volver a la lista
flash-error-overlay-shortcut = No se ha podido registrar el atajo de la superposición del juego, así que esta vez no se puede abrir desde CS2. Reinicia CS2 para volver a intentarlo.
