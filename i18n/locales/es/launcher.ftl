## Offline, licences and updates

launcher-offline-title = Sin conexión
launcher-licences = Licencias
launcher-licences-title = Licencias de código abierto
launcher-licences-intro = El launcher usa bibliotecas de código abierto cuyas licencias nos piden mostrar los avisos siguientes.
launcher-licences-back = Volver al panel
launcher-licences-english = Los textos de las licencias se muestran en su inglés original.
launcher-licences-show = Mostrar el texto de la licencia
launcher-licences-use-window = Dibuja la ventana del launcher y sus páginas.
launcher-licences-use-network = Sirve las páginas dentro del launcher y habla con el servicio web mediante conexiones seguras.
launcher-licences-use-text = Da formato a textos, números y fechas y lee los artículos de ayuda.
launcher-licences-use-logs = Escribe los registros del launcher.
launcher-licences-use-secrets = Protege tu inicio de sesión y comprueba las firmas de las actualizaciones.
launcher-licences-use-archives = Comprime y descomprime registros, archivos del juego y descargas.
launcher-licences-use-pictures = Lee y escribe imágenes.
launcher-licences-use-render = Dibuja las vistas previas de los mapas en la tarjeta gráfica.
launcher-licences-use-editor = Dibuja la ventana del editor de arenas.
launcher-licences-use-fonts = Las tipografías de las páginas.
launcher-licences-use-styles = La hoja de estilos de las páginas.
launcher-offline = No se puede conectar con Marrowfin en este momento. Comprueba tu conexión a internet y vuelve a intentarlo.
launcher-offline-local = Nada responde en este ordenador en la dirección donde este lanzador busca el servicio de Marrowfin: el programa que lo ofrece no está en marcha. Vuelve a iniciarlo y vuelve a intentarlo.
launcher-offline-local-title = El servicio de Marrowfin no está en marcha
launcher-offline-no-answer = Tu conexión funciona, pero Marrowfin no responde en este momento. Vuelve a intentarlo en un momento.
launcher-offline-no-answer-title = Marrowfin no responde
launcher-retry = Reintentar
launcher-offline-dashboard = Abrir el panel
launcher-update-required-title = Actualización necesaria
# $min is the lowest launcher version the service still accepts.
launcher-update-required = Esta versión del launcher ya no es compatible. Actualiza a la versión { $min } o posterior para continuar.
launcher-update-required-plain = Esta versión del launcher ya no es compatible. Actualízalo para continuar.
launcher-update-now = Actualizar ahora
launcher-update-available = Hay una actualización disponible ({ $version }).
launcher-update-downloading = Descargando la actualización…
# $size is the amount downloaded so far, already formatted (for example "12.5 MB").
launcher-update-downloaded = { $size } descargados
launcher-update-installing = Instalando la actualización…
launcher-update-failed = No se ha podido instalar la actualización. Vuelve a intentarlo.
launcher-update-failed-download = No se ha podido descargar la actualización a la versión { $version }. Comprueba tu conexión a internet y el espacio libre en el disco y vuelve a intentarlo.
launcher-update-failed-signature = La actualización a la versión { $version } se ha descargado, pero no ha superado la comprobación de su firma, así que no se ha instalado nada. Vuelve a intentarlo; si vuelve a fallar, instala la nueva versión desde la web de Marrowfin.
launcher-update-failed-start = La actualización a la versión { $version } se ha descargado y comprobado, pero no se ha podido iniciar su instalador. Vuelve a intentarlo; si vuelve a fallar, instala la nueva versión desde la web de Marrowfin.
launcher-update-retry = Volver a intentarlo
launcher-update-off = Las actualizaciones están desactivadas en las versiones de desarrollo.
launcher-update-cancel = Cancelar
launcher-update-cancelled = Se ha cancelado la actualización.
launcher-update-running = La actualización ya se está instalando. Marrowfin se abrirá de nuevo cuando termine.
launcher-download = Descargar el launcher

## Signing in through Steam

launcher-steam-creates-account = ¿Aún no tienes cuenta? Al iniciar sesión con Steam se crea una automáticamente.
launcher-steam-waiting-title = Termina de iniciar sesión en el navegador
launcher-steam-waiting = Hemos abierto la página de inicio de sesión de Steam en tu navegador. Cuando inicies sesión, volverás aquí automáticamente.
launcher-steam-reopen = Volver a abrir
launcher-steam-cancel = Cancelar
launcher-steam-open-by-hand = Abre esta dirección en tu navegador para iniciar sesión con Steam. Cuando inicies sesión, volverás aquí automáticamente.
launcher-steam-open-by-hand-paste = Abre esta dirección en tu navegador para iniciar sesión con Steam. Tu escritorio no devolverá el inicio de sesión a Marrowfin por sí solo: cuando hayas iniciado sesión allí, copia la dirección del enlace de vuelta a Marrowfin (empieza por tolvo://) y pégala aquí.
launcher-steam-copy = Copiar la dirección
launcher-steam-link-lost = Hemos abierto la página de inicio de sesión de Steam en tu navegador, pero tu escritorio no devolverá el inicio de sesión a Marrowfin por sí solo. Cuando hayas iniciado sesión allí, copia la dirección del enlace de vuelta a Marrowfin (empieza por tolvo://) y pégala aquí.
launcher-steam-link-label = El enlace del navegador
launcher-steam-link-finish = Terminar el inicio de sesión
launcher-steam-link-unread = Ese no es el enlace de inicio de sesión del navegador. Copia la dirección de su enlace de vuelta a Marrowfin, que empieza por tolvo://auth.
launcher-steam-expired = El inicio de sesión ha tardado demasiado y ha caducado. Vuelve a iniciar sesión.
launcher-steam-link-used = Ya has iniciado sesión: ese enlace de inicio de sesión ya se usó, así que no se hizo nada más.
launcher-link-unread = Marrowfin se abrió con un enlace que no entiende, así que no hizo nada con él.
launcher-browser-failed = No se ha podido abrir el navegador del sistema.
launcher-creator-continue-in-browser = Termina de conectar tu cuenta en el navegador. Cuando lo confirmes, volverás aquí automáticamente.
launcher-vault-unavailable = Has iniciado sesión, pero no se ha podido guardar la sesión en este ordenador. La próxima vez tendrás que volver a iniciar sesión.
launcher-sign-in-too-long = No se ha podido completar el inicio de sesión: Marrowfin ha enviado un inicio de sesión más largo de lo que este launcher puede guardar. Vuelve a iniciar sesión.

## Window title bar

launcher-window-minimize = Minimizar
launcher-window-maximize = Maximizar
launcher-window-restore = Restaurar
launcher-window-close = Cerrar

## Arena editor

launcher-editor-open = Editor
launcher-editor-open-title = Abrir el editor de arenas de Marrowfin
launcher-editor-edit-arena = Editar en el editor
launcher-editor-edit-arena-title = Abrir esta arena en el editor de arenas
launcher-editor-missing = El editor de arenas no está instalado en este ordenador.
launcher-editor-failed = No se ha podido iniciar el editor de arenas.
launcher-editor-installing = Descargando el editor de arenas. Se iniciará solo cuando esté listo.
launcher-editor-install-failed = No se ha podido descargar el editor de arenas. Comprueba tu conexión a internet y vuelve a intentarlo.
launcher-editor-ended = El editor de arenas se cerró justo después de iniciarse.

## First setup

setup-title = Configuración
setup-step = Configuración · { $step } / 2
setup-later = Más tarde
# The way to the set-up step before this one; an arrow is drawn before it.
setup-back = Atrás
setup-cs2-title = Buscar Counter-Strike 2
setup-cs2-lead = Marrowfin necesita CS2 instalado para funcionar correctamente.
setup-file-kept-aside = No se pudo leer la configuración guardada antes, así que empieza de nuevo. El archivo anterior se guardó como { $file }.
# The folder follows.
setup-cs2-found = CS2 se ha encontrado en:
setup-cs2-several = Se han encontrado varias instalaciones de CS2. Elige la que usas para jugar.
setup-cs2-updating = Steam está descargando o actualizando CS2. Espera a que termine: lo comprobamos cada pocos segundos.
setup-cs2-none = No se ha encontrado CS2 en este ordenador.
setup-cs2-no-steam = No se ha encontrado Steam. El juego se inicia a través de Steam, así que es necesario.
setup-cs2-install = Instalar CS2 a través de Steam
setup-cs2-recheck = Volver a comprobar
setup-cs2-pick = Elegir la carpeta…
setup-cs2-dialog-title = Elige tu carpeta de Counter-Strike 2
setup-cs2-not-cs2 = Esta no es una carpeta de CS2. Elige la carpeta «Counter-Strike Global Offensive» de tu biblioteca de Steam.
setup-cs2-continue = Continuar
setup-server-title = Un servidor donde jugar
setup-server-lead = El entrenamiento se hace en un servidor de CS2. Podemos configurar uno en este ordenador o puedes usar el tuyo.
setup-server-local = Configuración automática en este ordenador
setup-server-local-lead = El launcher descarga los complementos y prepara un servidor a partir de tu instalación de CS2. No modifica ningún archivo del juego.
setup-server-remote = Lo alojaré yo mismo
setup-server-remote-lead = Tienes tu propio servidor de CS2 con el plugin de Marrowfin. Indicas su dirección, su puerto y su contraseña RCON.
setup-server-unavailable-layer = El servidor se ejecuta en la capa de compatibilidad donde está instalado el juego, y no se ha encontrado la capa o el CS2 que contiene.
setup-server-unavailable-soon = Un servidor en este ordenador aún no está disponible para este sistema.
setup-server-instructions = Cómo configurar tu propio servidor
setup-remote-host = Dirección
setup-remote-port = Puerto
setup-remote-rcon = Contraseña RCON
setup-remote-rcon-required = Introduce la contraseña RCON.
setup-remote-port-invalid = Introduce un puerto del 1 al 65535.
setup-remote-join = Contraseña del servidor (si tiene)
setup-remote-join-invalid = La contraseña del servidor no puede contener espacios, puntos y coma ni comillas.
setup-remote-network = RCON no está cifrado. Úsalo solo en tu propia red.
setup-remote-public = Esta dirección está fuera de tu red. La contraseña y el token se enviarán sin cifrar. Lo entiendo.
setup-remote-test = Probar la conexión
setup-remote-ok = Conectado. Plugin { $version }.
setup-remote-unprotected = Las contraseñas se han guardado sin protección: no se ha podido contactar con ningún Secret Service (llavero). Solo tu usuario puede leer el archivo; inicia un llavero y vuelve a guardar para protegerlas.
setup-finish = Finalizar

## Game server states

server-preparing = Preparando el servidor…
server-prepare-download = Descargando los complementos
server-prepare-verify = Verificando los archivos
server-prepare-folder = Preparando la carpeta del servidor
server-starting = El servidor se está iniciando…
server-ready = El servidor está listo
server-stopped = El servidor está detenido
server-stopping = El servidor se está deteniendo…
server-waiting-update = Esperando a que Steam termine de actualizar CS2…
server-not-chosen = Aún no se ha elegido ningún servidor

## Short labels of the server pill in the page header

pill-not-chosen = Sin servidor
pill-unavailable = No disponible
pill-preparing = Preparando
pill-failed = Error
pill-stopped = Detenido
pill-starting = Iniciando
pill-ready = Listo
pill-stopping = Deteniendo
pill-waiting-update = Actualizando CS2
pill-remote-ok = Conectado
pill-remote-problem = Problema
pill-play-working = Lanzando
pill-play-connect = Conectar
pill-play-failed = Error al lanzar
pill-in-game = En partida
pill-game-running = Juego abierto

## Game server card

server-unavailable = Servidor no disponible
server-failed = No se ha podido iniciar el servidor
server-remote-ok = Tu servidor responde
server-remote-problem = Tu servidor tiene un problema
server-start = Iniciar el servidor
server-stop = Detener el servidor
server-retry = Reintentar

## Game server failures, one per reason code

server-error-offline = No hay conexión de red. No se han podido descargar los complementos.
server-error-no-release = Los complementos para este sistema aún no están disponibles.
server-error-signature = Los archivos descargados no han superado la verificación. No se ha instalado nada.
server-error-disk-full = No hay suficiente espacio en el disco.
server-error-write-denied = No se puede escribir en la carpeta del servidor.
server-error-no-links = Este disco no admite los enlaces que necesita el servidor.
server-error-file-missing = Falta un archivo del servidor. Si lo elimina un antivirus, añade una excepción y repara la instalación.
server-error-cs2-missing = CS2 ya no está en la carpeta guardada.
server-error-cs2-updating = Steam está actualizando CS2. El servidor se iniciará después de la actualización.
server-error-api-unreachable = No se puede conectar con Marrowfin.
server-error-steamclient-missing = Falta el archivo steamclient.so de Steam (~/.steam/sdk64). Inicia Steam una vez y vuelve a intentarlo.
server-error-layer-no-drive = La botella de CrossOver no tiene ninguna unidad que lleve a la carpeta del servidor. En la configuración de Wine de la botella, en Unidades, añade una unidad para «/».
server-error-signed-out = Inicia sesión para arrancar el servidor.
server-error-upgrade-required = Este launcher es demasiado antiguo. Actualízalo.
server-error-port-busy = No hay ningún puerto libre para el servidor.
# The last lines of the server's log follow.
server-error-exited = El servidor se ha cerrado durante el arranque. Últimas líneas de su registro:
server-error-ended = El servidor se ha cerrado ({ $how }). Últimas líneas de su registro:
server-error-timeout = El servidor no ha respondido a tiempo.
server-error-plugin-missing = El servidor no tiene el plugin de Marrowfin.
server-error-answer-too-large = La respuesta del servidor es demasiado grande para leerla.
server-error-answer-endless = La respuesta del servidor no termina nunca.
server-error-download-slow = La descarga de los complementos fue demasiado lenta para terminar. Comprueba tu conexión y vuelve a intentarlo.
server-error-password-overridden = El servidor de este ordenador ha rechazado su propia contraseña RCON: un archivo de la carpeta cfg del juego (game/csgo/cfg) establece otra con rcon_password. Elimina esa línea y vuelve a iniciar el servidor.
server-error-newer-program = Una versión más reciente del launcher o del editor está ejecutando el servidor. Actualiza este launcher para usar ese servidor.
server-error-token-refused = El servidor no ha aceptado el token del jugador.
server-error-play-no-session = El servidor no tiene un token de jugador válido. Vuelve a intentarlo.
server-error-play-denied = El servidor no te ha permitido jugar esto. Vuelve a intentarlo.
server-error-target-not-found = No se ha encontrado esta serie o arena.
server-error-target-no-map = El servidor no tiene el mapa de esta arena.
server-error-bad-address = Esto no es una dirección ni un nombre de host.
server-error-unreachable = El servidor no responde en esta dirección y este puerto.
server-error-refused-password = El servidor ha rechazado la contraseña RCON. Corrígela antes de volver a intentarlo.
server-error-plugin-too-old = El plugin del servidor es demasiado antiguo para este launcher. Actualízalo.
server-error-launcher-too-old = El plugin del servidor es más reciente que este launcher. Actualiza el launcher.

## Game and server page

game-title = Juego y servidor
game-cs2-folder = Carpeta de CS2
game-server = Servidor
game-server-settings = Ajustes del servidor
game-autostart = Iniciar el servidor junto con el launcher
showcase-setting-title = Imágenes de las arenas
showcase-setting-hint = El launcher genera imágenes de arenas y zeduvas en este ordenador y las guarda para la próxima vez.
showcase-setting-on = Generar imágenes de las arenas
showcase-setting-no-device = Este equipo no puede generar imágenes de las arenas: no tiene una tarjeta gráfica con la que el launcher pueda dibujar (un renderizador por software no basta). Las arenas se muestran sin ellas.
showcase-setting-off = La generación de imágenes está desactivada. Las arenas se muestran sin ellas.
showcase-setting-clear = Eliminar las imágenes guardadas
showcase-setting-size = Imágenes guardadas: { $size }
flash-showcase-cleared = Imágenes guardadas eliminadas.
flash-error-game-setting-not-saved = No se ha podido guardar el ajuste. Vuelve a intentarlo.
flash-error-showcase-setting-not-saved = No se ha podido guardar el ajuste: solo vale hasta que se cierre el launcher. Vuelve a intentarlo.
flash-error-game-reset-not-saved = No se ha podido volver a empezar la configuración porque no se pudo guardar el cambio. Vuelve a intentarlo.
flash-error-language-not-kept = El idioma ha cambiado, pero no se ha podido guardar para el próximo inicio.
flash-error-data-folder-not-kept = No se puede escribir en la carpeta del launcher (el disco está lleno o es de solo lectura): nada de lo que cambies ahora se guardará al cerrar el launcher, y no se escribe ningún registro.
flash-error-state-folder-not-kept = No se puede escribir en la carpeta de datos del launcher: tu inicio de sesión, tu configuración y el idioma elegido no se guardarán al cerrar el launcher.
flash-error-launcher-restarted = El launcher se detuvo inesperadamente y se volvió a iniciar.
launcher-cannot-start = El launcher no puede iniciarse.
game-repair = Reparar el servidor
game-reset = Volver a empezar la configuración
game-reset-confirm = El servidor de juego se detiene (si estás en él, el juego pierde la conexión) y se olvidan la carpeta de CS2 y la elección de servidor.
game-reset-yes = Detener el servidor y empezar la configuración de nuevo
game-server-home = Carpeta del servidor:
game-setup-unfinished = La configuración aún no ha terminado.

## Launching the game

play-starting = Iniciando el servidor y el juego…
play-starting-game = Iniciando el juego…
play-connect-copy = Copia el comando de conexión y pégalo en la consola de CS2.
game-launch = Iniciar el juego
game-launch-command = Mostrar el comando de conexión
game-join = Unirse al servidor
launch-already = Ya estás en el servidor.
game-running = CS2 está abierto.
launch-ask-title = No estás en el servidor
launch-ask-set = Inicia el juego para jugar esta serie. Empezará sola en cuanto estés en el servidor.
launch-ask-arena = Inicia el juego para jugar esta arena. Empezará sola en cuanto estés en el servidor.
launch-ask-zeduva = Inicia el juego para practicar esta zeduva. Empezará sola en cuanto estés en el servidor.
launch-ask-command = Steam no puede abrir el juego en este servidor desde aquí. Recibirás un comando para pegarlo en la consola de CS2.
launch-ask-cancel = Ahora no
play-sent = Enviado al juego. Empezará en un momento.
play-held = Empezará en cuanto estés en el servidor.
play-sending = Enviando al juego…
