// Fields with a maxlength cut what is pasted or dropped into them at that length without a word; a short note
// after the field says so (the body's data-field-cut text, "{max}" standing for the field's limit). The note goes
// as soon as the field changes again. It lies over what is below the field instead of pushing it down: the buttons
// under the pointer stay where they were, and a field in a row (the top search) keeps its width.
//
// A field's limit counts characters, as the launcher counts them when it saves: a sign outside the basic plane is
// one, where the browser's own maxlength counts it as two UTF-16 units and would stop the field at half its room.
// Each limited field is given twice its limit in units, in which its characters always fit, and is held to its limit
// in characters here: what goes past it is the end of what was just put in.

const template = document.body.dataset.fieldCut || "";

const characters = (text) => [...text].length;

function limitOf(field) {
  const limit = Number(field.dataset.maxChars);
  return Number.isInteger(limit) && limit > 0 ? limit : field.maxLength;
}

function adopt(field) {
  if (field.dataset.maxChars || !(field.maxLength > 0)) return;
  field.dataset.maxChars = String(field.maxLength);
  field.maxLength = field.maxLength * 2;
}

// The characters of each field before the change under way: only what the change put in may go. A text already
// past the limit (a refused form shown again as it was sent) keeps what it had, as at the browser's own limit.
const before = new WeakMap();

function hold(field) {
  const count = characters(field.value);
  const excess = Math.min(count - limitOf(field), count - (before.get(field) ?? 0));
  if (excess <= 0) return;
  // A field without a caret (an e-mail address) loses its end.
  const caret = field.selectionEnd ?? field.value.length;
  const ahead = [...field.value.slice(0, caret)];
  const kept = ahead.slice(0, Math.max(0, ahead.length - excess)).join("");
  // Put in at the very start, more than the text before the caret: the rest goes from the end.
  const behind = [...field.value.slice(caret)];
  const rest = Math.max(0, excess - ahead.length);
  field.value = kept + behind.slice(0, behind.length - rest).join("");
  if (field.selectionEnd !== null) field.setSelectionRange(kept.length, kept.length);
}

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
  note.textContent = template.replace("{max}", limitOf(field).toLocaleString(document.documentElement.lang));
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
  const start = Math.min(field.selectionStart ?? 0, field.selectionEnd ?? 0);
  const end = Math.max(field.selectionStart ?? 0, field.selectionEnd ?? 0);
  const kept = characters(field.value.slice(0, start)) + characters(field.value.slice(end));
  return kept + characters(text.replace(/\r\n?/g, "\n")) > limitOf(field);
}

function watch(event, text) {
  const field = event.target;
  if (!limited(field)) return;
  adopt(field);
  if (!template || !text || !cuts(field, text)) return;
  // The insertion happens after this event; the note follows it, past the input event that clears old notes.
  setTimeout(() => showNote(field), 0);
}

document.addEventListener("paste", (event) => watch(event, event.clipboardData?.getData("text") ?? ""), true);
document.addEventListener("drop", (event) => watch(event, event.dataTransfer?.getData("text") ?? ""), true);
document.addEventListener(
  "input",
  (event) => {
    if (!limited(event.target)) return;
    dropNote(event.target);
    // A word being composed is held once it is done.
    if (!event.isComposing) hold(event.target);
  },
  true,
);
const remember = (field) => limited(field) && before.set(field, characters(field.value));
// A word being composed changes the field many times: it is measured from before its first change.
document.addEventListener("beforeinput", (event) => event.isComposing || remember(event.target), true);
document.addEventListener("compositionstart", (event) => remember(event.target), true);
document.addEventListener("compositionend", (event) => limited(event.target) && hold(event.target), true);
// A field put in the page later takes its room when it is first used.
document.addEventListener("focusin", (event) => limited(event.target) && adopt(event.target), true);
for (const field of document.querySelectorAll("input[maxlength], textarea[maxlength]")) adopt(field);
