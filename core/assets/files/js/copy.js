// Buttons with data-copy put that text on the clipboard. The text is read at click time, so a pill or card swapped
// in later copies its own. Where the asynchronous clipboard is missing or refuses (a page the webview does not
// count as a secure context), the text is selected in a hidden field and copied the older way.
function copyBySelection(text) {
  const field = document.createElement("textarea");
  field.value = text;
  field.setAttribute("readonly", "");
  field.style.position = "fixed";
  field.style.opacity = "0";
  document.body.append(field);
  field.select();
  try {
    document.execCommand("copy");
  } finally {
    field.remove();
  }
}

document.addEventListener("click", (event) => {
  const button = event.target instanceof Element ? event.target.closest("[data-copy]") : null;
  if (!button) return;
  const text = button.getAttribute("data-copy");
  if (!text) return;
  if (!navigator.clipboard) {
    copyBySelection(text);
    return;
  }
  navigator.clipboard.writeText(text).catch(() => copyBySelection(text));
});
