// The filter bars of the list pages and the catalogue search shortcut. A filter form marked data-auto-submit sends
// itself as soon as a choice changes, so its Apply button (data-auto-submit-hide) is hidden; "/" typed outside a
// field focuses the top search, whose clear button shows while it holds text. Without this script the Apply button
// stays and submits the form, and the clear button stays hidden.

for (const form of document.querySelectorAll("form[data-auto-submit]")) {
  for (const element of form.querySelectorAll("[data-auto-submit-hide]")) element.hidden = true;
  form.addEventListener("change", (event) => {
    const field = event.target;
    const choice = field instanceof HTMLSelectElement ||
      (field instanceof HTMLInputElement && field.type === "checkbox");
    // requestSubmit fires the form's submit event and runs its validation, unlike submit().
    if (choice) form.requestSubmit();
  });
}

function editable(element) {
  if (!(element instanceof HTMLElement)) return false;
  return element.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(element.tagName);
}

document.addEventListener("keydown", (event) => {
  if (event.key !== "/" || event.ctrlKey || event.metaKey || event.altKey) return;
  if (editable(event.target)) return;
  const search = document.querySelector("[data-top-search]");
  if (!search) return;
  event.preventDefault();
  search.focus();
});

const topSearch = document.querySelector("[data-top-search]");
const topClear = document.querySelector("[data-top-search-clear]");
if (topSearch && topClear) {
  const follow = () => { topClear.hidden = topSearch.value === ""; };
  follow();
  topSearch.addEventListener("input", follow);
  topClear.addEventListener("click", () => {
    topSearch.value = "";
    // The cut note and anything else that follows the field's text hear of the change.
    topSearch.dispatchEvent(new Event("input", { bubbles: true }));
    topSearch.focus();
  });
}
