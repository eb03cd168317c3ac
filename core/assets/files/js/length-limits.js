// Fields with a maxlength cut what is pasted or dropped into them at that length without a word; a short note
// after the field says so (the body's data-field-cut text, "{max}" standing for the field's limit). The note goes
// as soon as the field changes again. It lies over what is below the field instead of pushing it down: the buttons
// under the pointer stay where they were, and a field in a row (the top search) keeps its width.

const template = document.body.dataset.fieldCut || "";

function dropNote(field) {
  const note = field.nextElementSibling;
  if (note && note.hasAttribute("data-field-cut")) note.remove();
}

function showNote(field) {
  dropNote(field);
  const note = document.createElement("p");
  note.className = "field-hint field-cut";
  note.dataset.fieldCut = "";
  note.setAttribute("role", "status");
  note.textContent = template.replace("{max}", field.maxLength.toLocaleString(document.documentElement.lang));
  field.after(note);
  place(note, field);
}

// Just below the field's box (the search box's frame where the field sits in one). The field's holder becomes the
// note's positioned ancestor, so the note scrolls with the field.
function place(note, field) {
  const holder = field.parentElement;
  if (getComputedStyle(holder).position === "static") holder.style.position = "relative";
  const framed = holder.classList.contains("top-search");
  const left = framed ? -holder.clientLeft : field.offsetLeft;
  const bottom = framed ? holder.clientTop + holder.clientHeight : field.offsetTop + field.offsetHeight;
  note.style.left = `${left}px`;
  note.style.top = `${bottom + 4}px`;
  note.style.width = "max-content";
  note.style.maxWidth = `${Math.max(framed ? holder.offsetWidth : field.offsetWidth, 160)}px`;
}

function limited(target) {
  return (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) && target.maxLength > 0;
}

// The room the insertion has: the limit less what stays of the text (a selection is replaced).
function cuts(field, text) {
  const kept = field.value.length - Math.abs((field.selectionEnd ?? 0) - (field.selectionStart ?? 0));
  return kept + text.replace(/\r\n?/g, "\n").length > field.maxLength;
}

function watch(event, text) {
  const field = event.target;
  if (!limited(field) || !template || !text || !cuts(field, text)) return;
  // The insertion happens after this event; the note follows it, past the input event that clears old notes.
  setTimeout(() => showNote(field), 0);
}

document.addEventListener("paste", (event) => watch(event, event.clipboardData?.getData("text") ?? ""), true);
document.addEventListener("drop", (event) => watch(event, event.dataTransfer?.getData("text") ?? ""), true);
document.addEventListener(
  "input",
  (event) => {
    if (limited(event.target)) dropNote(event.target);
  },
  true,
);
