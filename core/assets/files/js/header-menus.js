// Keeps at most one header menu (details[data-header-menu]) open: opening one closes the others and the narrow
// window's drawer, a click outside closes them, and Escape closes the open one unless a dialog has the key.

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
  const menu = document.querySelector("details[data-header-menu][open]");
  if (!menu) return;
  menu.open = false;
  const summary = menu.querySelector("summary");
  if (summary) summary.focus();
  event.preventDefault();
});
