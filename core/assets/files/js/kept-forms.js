// What the player typed survives a failure of the service. As a form is sent, what its fields hold is kept in this
// window's session storage; when the page that answers is one that says the service failed (the error card, the
// offline page) or that the form could not be done yet (a page drawn while the match library's index is read), the
// kept text waits there, and the next time the form's own page opens as itself (its "Try again", the player's own
// way back, the page loading again once the index is read, or at once when the page that says the form was refused
// is itself already) the form gets it back, ready to be sent again. Any other
// answer lets it go: the form went through, or its page said what was wrong and shows what was typed itself.
// Passwords, hidden fields and files are never kept; nothing leaves this computer.

const KEY = "marrowfin.kept-form";

// One form of a page, however often the page is drawn: where it posts, and what names it.
function formId(form) {
  return [form.getAttribute("action") || "", form.id || "", form.getAttribute("aria-labelledby") || ""].join("|");
}

function keptFields(form) {
  const fields = [];
  for (const field of form.elements) {
    if (!field.name || field.disabled) continue;
    const type = (field.type || "").toLowerCase();
    if (["password", "hidden", "file", "submit", "button", "reset", "image"].includes(type)) continue;
    if (type === "checkbox" || type === "radio") fields.push({ name: field.name, value: field.value, checked: field.checked });
    else fields.push({ name: field.name, value: field.value });
  }
  return fields;
}

function read() {
  try {
    return JSON.parse(window.sessionStorage.getItem(KEY) || "null");
  } catch {
    return null;
  }
}

function write(kept) {
  try {
    if (kept) window.sessionStorage.setItem(KEY, JSON.stringify(kept));
    else window.sessionStorage.removeItem(KEY);
  } catch {
    // A window without session storage keeps nothing; the form works as before.
  }
}

document.addEventListener(
  "submit",
  (event) => {
    const form = event.target;
    if (!(form instanceof HTMLFormElement) || (form.method || "").toLowerCase() !== "post") return;
    const fields = keptFields(form);
    if (!fields.some((field) => field.value && !("checked" in field))) return;
    write({ page: location.pathname + location.search, form: formId(form), fields, failed: false });
  },
  true,
);

function giveBack(form, fields) {
  for (const kept of fields) {
    for (const field of form.elements) {
      if (field.name !== kept.name) continue;
      if ("checked" in kept) {
        if (field.value === kept.value) field.checked = kept.checked;
      } else {
        field.value = kept.value;
      }
      field.dispatchEvent(new Event("input", { bubbles: true }));
    }
  }
}

function arrive() {
  const kept = read();
  if (!kept) return;
  if (document.querySelector("[data-service-failed], [data-kept-form-waits]")) {
    if (!kept.failed) write({ ...kept, failed: true });
    return;
  }
  // A page that is itself and says the form was refused with nothing done (the read it waited for ended between the
  // refusal and this page) gives the text back at once: there is no later page for it to wait for.
  if (!kept.failed && !document.querySelector("[data-kept-form-back]")) {
    write(null);
    return;
  }
  if (location.pathname + location.search !== kept.page) return;
  const form = [...document.forms].find((candidate) => formId(candidate) === kept.form);
  if (form) giveBack(form, kept.fields);
  write(null);
}

if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", arrive, { once: true });
else arrive();
