// Buttons with data-copy put that text on the clipboard. The text is read at click time, so a pill or card swapped
// in later copies its own.
document.addEventListener("click", (event) => {
  const button = event.target instanceof Element ? event.target.closest("[data-copy]") : null;
  if (!button) return;
  const text = button.getAttribute("data-copy");
  if (!text || !navigator.clipboard) return;
  navigator.clipboard.writeText(text).catch(() => {});
});
