## Flash messages of signing in and out

flash-signed-out = Has cerrado sesión.
flash-session-expired = Tu sesión ha caducado. Vuelve a iniciar sesión.
flash-welcome = ¡Te damos la bienvenida a tolvo!
flash-email-sent = Hemos enviado un enlace de confirmación a tu nueva dirección de correo electrónico.
flash-error-steam-cancelled = Se ha cancelado el inicio de sesión con Steam.
flash-error-steam-expired = El inicio de sesión con Steam ha tardado demasiado y ha caducado. Vuelve a intentarlo.
flash-error-steam-failed = No se ha podido iniciar sesión con Steam. Vuelve a intentarlo.
flash-error-steam-unavailable = Steam no responde en este momento. Vuelve a intentarlo dentro de un momento.
flash-error-signup-expired = Tu registro ha caducado. Vuelve a iniciar sesión con Steam.
flash-referral-applied = Se ha aplicado el código de referido.

## Sign-in and registration

account-steam-button = Iniciar sesión con Steam
register-title = Crear una cuenta
register-lead = Crea tu cuenta de tolvo para empezar a entrenar.
register-steam-note = Usamos tu cuenta de Steam para iniciar sesión. Nunca vemos tu contraseña de Steam.
register-have-account = ¿Ya tienes una cuenta?
register-login = Iniciar sesión
login-title = Iniciar sesión
login-session-lost = No se pudo leer el inicio de sesión guardado en este equipo. Vuelve a iniciar sesión.
login-session-kept-aside = El archivo anterior se guardó como { $file }.

## Completing the account

complete-title = Completa tu cuenta
complete-lead = Solo faltan unos pocos datos y podrás empezar a jugar.
complete-steam-id = ID de Steam
complete-display-name = Nombre visible
complete-display-name-hint = Lo verán los demás jugadores. Puedes cambiarlo más adelante.
# The sentence reads: complete-terms-before, complete-terms-link, complete-terms-and, complete-privacy-link.
complete-terms-before = Acepto los
complete-terms-link = términos del servicio
complete-terms-and = y la
complete-privacy-link = política de privacidad
complete-marketing = Quiero recibir por correo electrónico novedades y ofertas de tolvo
complete-submit = Crear cuenta
referral-banner = Te ha invitado un amigo. Hemos rellenado su código de referido por ti.
complete-referral-code = Código de referido (opcional)

## Hero block of the account pages

# A short greeting in lower case, introduced by two slashes.
account-hero-eyebrow = // hola, jugador
account-hero-title = Tu servidor te espera. Manos a la obra.
account-hero-lead = Inicia sesión para arrancar servidores, practicar rutinas y seguir con tus cursos de la academia.
