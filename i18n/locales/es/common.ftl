## Flash messages shared by every page

flash-logged-out = Se ha cerrado tu sesión.
flash-error-banned = Esta cuenta está bloqueada.
flash-error-rate-limited = Demasiados intentos. Vuelve a intentarlo dentro de un momento.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Idioma
field-required = Rellena este campo.
field-cut = El texto pegado se ha recortado al límite de este campo, { $max } caracteres.
text-more-characters = { $count ->
    [one] y { $count } carácter más
    [many] y { $count } caracteres más
   *[other] y { $count } caracteres más
}
# Caption next to a language that is only offered as a preview.
locale-preview = vista previa

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin — página de inicio
app-nav-label = Secciones del panel
app-menu = Menú
app-rail-label = Accesos del panel
skip-to-content = Saltar al contenido
titlebar-label = Ventana
app-account-menu = Tu cuenta
app-sign-out = Cerrar sesión

## Badges next to navigation entries

badge-beta = Beta
badge-new = Nuevo

## Navigation

nav-group-play = Jugar
nav-group-train = Entrenar
nav-group-results = Resultados
nav-dashboard = Panel
nav-matchmaking = Matchmaking
nav-coach = Entrenador
nav-matches = Partidas
nav-sessions = Sesiones
nav-community = Comunidad
nav-arenas = Arenas
nav-sets = Series
nav-zeduvas = Zeduvas
nav-my-sets = Mis series
nav-leaderboards = Clasificaciones
nav-academy = Academia
nav-bootcamp = Bootcamp
nav-guide = Cómo usar tolvo
nav-support = Soporte
nav-tickets = Tickets
nav-profile = Perfil
nav-connections = Cuentas conectadas
nav-privacy = Privacidad
nav-team = Mi equipo
nav-main-label = Navegación principal
nav-home-label = Marrowfin — inicio
nav-how = Cómo funciona
nav-features = Funciones
nav-locations = Ubicaciones de los servidores
nav-panel = Panel del jugador
nav-sign-out = Cerrar sesión
nav-sign-in = Iniciar sesión
nav-sign-up = Registrarse
nav-menu = Menú

## Footer

footer-product = Producto
footer-account = Cuenta
footer-disclaimer = Marrowfin no está afiliado a Valve Corporation ni cuenta con su respaldo. CS2 y Steam son marcas comerciales de Valve Corporation.
footer-terms = Términos del servicio
footer-privacy = Política de privacidad
nav-creator = Programa de creadores

## Searchable select

select-search = Buscar opciones…
select-empty = No hay opciones que coincidan
