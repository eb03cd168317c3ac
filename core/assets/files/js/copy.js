// Buttons with data-copy put that text on the clipboard. The text is read at click time, so a pill or card swapped
// in later copies its own. Where the asynchronous clipboard is missing or refuses (a page the webview does not
// count as a secure context), the text is selected in a hidden field and copied the older way. A button with
// data-copied (and data-failed) reads that text for a moment after the click, so the player sees that it worked.
const SHOW_FOR = 2000;

function copyBySelection(text) {
  const field = document.createElement("textarea");
  field.value = text;
  field.setAttribute("readonly", "");
  field.style.position = "fixed";
  field.style.opacity = "0";
  document.body.append(field);
  field.select();
  try {
    return document.execCommand("copy");
  } catch {
    return false;
  } finally {
    field.remove();
  }
}

async function copy(text) {
  if (!navigator.clipboard) return copyBySelection(text);
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return copyBySelection(text);
  }
}

document.addEventListener("click", async (event) => {
  const button = event.target instanceof Element ? event.target.closest("[data-copy]") : null;
  if (!button || button.hasAttribute("data-label")) return;
  const text = button.getAttribute("data-copy");
  if (!text) return;
  event.preventDefault();
  const copied = await copy(text);
  const said = button.getAttribute(copied ? "data-copied" : "data-failed");
  if (!said || button.hasAttribute("data-label")) return;
  const own = button.textContent;
  button.setAttribute("data-label", own);
  button.textContent = said;
  setTimeout(() => {
    button.textContent = own;
    button.removeAttribute("data-label");
  }, SHOW_FOR);
});
