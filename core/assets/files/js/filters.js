// The catalogue search shortcut and the filter bars of the list pages: "/" typed outside a field focuses the top
// search, and a filter form marked data-auto-submit is sent as soon as one of its choices changes.

function typingTarget(element) {
  if (!(element instanceof Element)) return false;
  return element.closest("input, textarea, select, [contenteditable=''], [contenteditable='true']") !== null;
}

document.addEventListener("keydown", (event) => {
  if (event.key !== "/" || event.ctrlKey || event.metaKey || event.altKey || event.defaultPrevented) return;
  if (typingTarget(event.target)) return;
  const search = document.querySelector("[data-top-search]");
  if (!search) return;
  event.preventDefault();
  search.focus();
});

document.addEventListener("change", (event) => {
  const field = event.target;
  if (!(field instanceof HTMLSelectElement || (field instanceof HTMLInputElement &&
      (field.type === "checkbox" || field.type === "radio")))) return;
  const form = field.form;
  if (!form || !form.hasAttribute("data-auto-submit")) return;
  if (typeof form.requestSubmit === "function") form.requestSubmit();
  else form.submit();
});
