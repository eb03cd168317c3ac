// Keeps at most one header menu (details[data-header-menu]) open: opening one closes the others and the narrow
// window's drawer, a click outside closes them, and Escape closes the open one, or the open drawer, unless a dialog
// has the key; the focus goes back to the button that opened it. The
// players' pictures (the player's own in the header, the team members' on the team page) lie on the internet: one
// that cannot be shown (the launcher is offline) is taken away, and the player's letters under it show instead.

// The picture may have failed before this script ran, when its error event is gone: a second load of the same
// address (from the cache when the first one worked) tells. A picture without a size of its own (an SVG) loads
// with a natural width of 0, so that width tells nothing.
for (const picture of document.querySelectorAll("img[data-avatar-picture]")) {
  const probe = new Image();
  probe.addEventListener("error", () => picture.remove(), { once: true });
  probe.src = picture.currentSrc || picture.src;
}

const openMenus = () => document.querySelectorAll("details[data-header-menu][open]");

// `toggle` does not bubble, hence the capture phase.
document.addEventListener("toggle", (event) => {
  const menu = event.target;
  if (!(menu instanceof HTMLDetailsElement) || !menu.open || !menu.hasAttribute("data-header-menu")) return;
  for (const other of openMenus()) if (other !== menu) other.open = false;
  for (const drawer of document.querySelectorAll("details.app-drawer[open]")) drawer.open = false;
}, true);

document.addEventListener("click", (event) => {
  for (const menu of openMenus()) if (!menu.contains(event.target)) menu.open = false;
});

document.addEventListener("keydown", (event) => {
  if (event.key !== "Escape" || event.defaultPrevented) return;
  if (document.querySelector("dialog[open]")) return;
  const menu = document.querySelector("details[data-header-menu][open], details.app-drawer[open]");
  if (!menu) return;
  menu.open = false;
  const summary = menu.querySelector("summary");
  if (summary) summary.focus();
  event.preventDefault();
});
