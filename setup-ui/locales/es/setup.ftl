# Ventana
setup-window-title = Instalador de Marrowfin
setup-minimize = Minimizar
setup-close = Cerrar
setup-steps = Progreso de la instalación
setup-step-1 = Paso 1 de 3
setup-step-2 = Paso 2 de 3
setup-step-3 = Paso 3 de 3

# Bienvenida
setup-welcome-title = Te damos la bienvenida a Marrowfin
setup-welcome-body = Entrenamiento para CS2: arenas, zeduvas y cursos, jugados en tu propio servidor dentro del juego.
setup-feature-overlay = Overlay en el juego
setup-feature-overlay-body = Ctrl+Mayús+BloqMayús durante una partida
setup-feature-team = Biblioteca del equipo
setup-feature-team-body = Comparte sets y zeduvas con tu equipo
setup-feature-academy = Academia
setup-feature-academy-body = Cursos desde lo básico hasta nivel pro
setup-legal-link = Términos y privacidad
setup-next = Siguiente
setup-back = Atrás

# Opciones
setup-options-title = ¿Dónde instalar Marrowfin?
setup-options-body = tolvo se instala solo para ti, sin derechos de administrador.
setup-folder-label = Carpeta de instalación
setup-folder-change = Cambiar
setup-folder-space = Necesita { $needed } más { $kept } de reserva · { $free } libres
setup-folder-space-unknown = Necesita { $needed } más { $kept } de reserva
setup-folder-appended = Esta carpeta tiene otros archivos, así que tolvo va a una subcarpeta «tolvo».
setup-folder-not-writable = No puedes escribir en esta carpeta. Elige otra.
setup-folder-not-absolute = Elige una ruta de carpeta completa.
setup-folder-no-space = A este disco le faltan { $missing }. Libera espacio o elige otra carpeta.
setup-shortcut-desktop = Acceso directo en el escritorio
setup-shortcut-desktop-body = La entrada del menú de aplicaciones se crea siempre.
setup-editor-label = Editor de arenas
setup-editor-body = Tus propias arenas de entrenamiento. Sin él, el launcher lo descarga más tarde.
setup-install = Instalar

# Progreso
setup-installing-title = Instalando
setup-updating-title = Actualizando
setup-repairing-title = Reparando
setup-uninstalling-title = Desinstalando
setup-phase-preparing = Preparando…
setup-phase-copying = Copiando archivos…
setup-phase-finishing = Terminando…
setup-phase-removing = Quitando archivos…
setup-phase-cleaning = Limpiando…
setup-eta = unos { $seconds } s
setup-tip-label = Consejo
setup-tip-overlay = En el juego, Ctrl+Mayús+BloqMayús abre el overlay de tolvo sobre CS2.
setup-tip-deeplink = Los enlaces tolvo:// de la web se abren directamente en el launcher.
setup-tip-academy = El primer curso de la academia dura diez minutos y funciona en cualquier mapa.
setup-tip-steam = Inicia sesión con Steam una vez; el launcher mantiene tu sesión.

# Listo
setup-done-title = Todo listo
setup-done-installed = tolvo está instalado.
setup-done-updated = tolvo se ha actualizado a la versión { $version }.
setup-done-repaired = tolvo está reparado.
setup-done-editor-kept = El editor de arenas estaba abierto, así que se queda en su versión anterior. El launcher lo actualiza más tarde.
setup-launch = Iniciar tolvo

# Gestionar
setup-manage-title = tolvo está instalado
setup-manage-damaged-title = La instalación de tolvo está dañada
setup-fact-installed = Instalada
setup-fact-payload = Este instalador
setup-manage-update = Actualizar a { $version }
setup-manage-launch = Iniciar
setup-manage-repair = Reparar
setup-manage-older = Tienes una versión más nueva que este instalador.
setup-manage-cut-off = La última instalación se interrumpió antes de terminar.
setup-manage-cut-off-repair = La última instalación se interrumpió antes de terminar. Reparar lo soluciona.
setup-manage-cut-off-update = La última instalación se interrumpió antes de terminar. La actualización lo soluciona.
setup-damage-launcher = El launcher de esta instalación está dañado.
setup-damage-editor = El editor de esta instalación está dañado.
setup-damage-editor-missing = Falta el editor de esta instalación.
setup-mend-repair = Reparar lo soluciona.
setup-mend-update = La actualización lo soluciona.
setup-mend-again = Vuelve a abrir este instalador y repara la instalación.
setup-launch-failed = tolvo no se inició.
setup-launch-failed-error = tolvo no se inició: { $error }
setup-manage-uninstall = Desinstalar

# Programa en marcha
setup-running-title = Marrowfin está en marcha
setup-running-body = Cierra tolvo para continuar. El instalador sigue solo en cuanto se cierre la app.
setup-running-close = Cerrar tolvo por mí
setup-cancel = Cancelar

# Desinstalación
setup-uninstall-eyebrow = Desinstalación
setup-uninstall-title = ¿Desinstalar Marrowfin?
setup-uninstall-body = La app y sus accesos directos salen de este equipo. Tu cuenta y tus zeduvas se quedan en el servidor.
setup-uninstall-purge = Quitar también mis datos: el inicio de sesión, los ajustes y los datos del servidor. Resultados de entrenamiento sin subir: { $runs }.
setup-uninstall-confirm = Desinstalar
setup-uninstalled-title = Marrowfin está desinstalado
setup-uninstalled-body = Gracias por entrenar con nosotros. Tu cuenta te espera cuando vuelvas.
setup-uninstalled-folder-left = La carpeta de tolvo { $folder } se queda: contiene archivos que la instalación no puso ({ $files }). Bórralos tú si ya no los necesitas.
setup-uninstalled-folder-kept = No se pudo eliminar la carpeta de tolvo { $folder }, así que se queda. El registro tiene los detalles.
setup-not-installed-title = Nada que desinstalar
setup-not-installed-body = tolvo no está instalado en este equipo.

# Errores
setup-error-title = Algo ha salido mal
setup-error-no-space = A este disco le faltan { $missing }. Libera espacio o elige otra carpeta.
setup-error-disk-full = El disco se llenó durante la instalación. Libera espacio y vuelve a intentarlo.
setup-error-not-writable = No puedes escribir en esta carpeta. Elige otra.
setup-error-corrupt = Este instalador está dañado. Descárgalo de nuevo desde la web de tolvo.
setup-error-installer = La instalación no terminó (código { $code }). Vuelve a intentarlo o abre el registro.
setup-error-uninstaller = La desinstalación no terminó (código { $code }). Vuelve a intentarlo o abre el registro.
setup-error-takeover = No se pudo quitar la versión anterior (Quarro), así que no se instaló nada. Quítala con el desinstalador de su carpeta y vuelve a intentarlo, o abre el registro.
setup-error-takeover-left = No se pudo quitar del todo la versión anterior (Quarro): algunos de sus archivos siguen en { $folder }. Cierra los programas que puedan usarlos, como un antivirus, borra esos archivos y vuelve a intentarlo.
setup-error-io = Algo ha salido mal. El registro tiene los detalles.
setup-error-editor-not-installed = El launcher { $version } está instalado, pero el editor de arenas no.
setup-error-editor-not-updated = El launcher se ha actualizado a la versión { $version }, pero el editor de arenas se queda como estaba.
setup-retry = Reintentar
setup-choose-folder = Elegir una carpeta
setup-download = Descargar el instalador
setup-open-log = Abrir el registro
setup-log-place = El registro está en { $path }
setup-log-not-opened = Ningún programa de este equipo abre el registro. Ábrelo con un editor de texto: { $path }

# Legal
setup-legal-title = Términos y privacidad
setup-legal-body = Al instalar tolvo, aceptas los términos del servicio y la política de privacidad de tolvo.
setup-legal-terms = Términos del servicio
setup-legal-privacy = Política de privacidad

# Tamaños
setup-size-mb = { $value } MB
setup-size-gb = { $value } GB
