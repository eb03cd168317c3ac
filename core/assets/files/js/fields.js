// Messages at the fields of a form marked data-field-messages, written into the page rather than left to the
// browser: the launcher's window moves the focus to an empty required field and shows nothing more. A field the
// browser refuses gets a line of class "field-error" inside its label (a span, since a label holds no paragraph):
// the form's data-msg-required text when it is empty, its title when it does not match its pattern, else the
// browser's own text. The line goes away as soon as the field is changed. After a refused send the first field
// with a message of the server is scrolled into view and focused, so that a message below the fold is seen.

function messageFor(control, form) {
  if (control.validity.valueMissing && form.dataset.msgRequired) return form.dataset.msgRequired;
  if (control.validity.patternMismatch && control.title) return control.title;
  return control.validationMessage;
}

function clearMessage(control) {
  const holder = control.closest("label") || control.parentElement;
  for (const old of holder.querySelectorAll("span.field-error[data-client]")) old.remove();
  control.removeAttribute("aria-invalid");
}

function showMessage(control, text) {
  clearMessage(control);
  const holder = control.closest("label") || control.parentElement;
  const line = document.createElement("span");
  line.className = "field-error";
  line.dataset.client = "";
  line.textContent = text;
  holder.append(line);
  control.setAttribute("aria-invalid", "true");
}

for (const form of document.querySelectorAll("form[data-field-messages]")) {
  let first = true;
  form.addEventListener("submit", () => {
    first = true;
  });
  // The invalid events of one attempt to send come one per refused field, in document order.
  form.addEventListener(
    "invalid",
    (event) => {
      const control = event.target;
      showMessage(control, messageFor(control, form));
      if (first) {
        first = false;
        control.scrollIntoView({ block: "center" });
        setTimeout(() => (first = true), 0);
      }
    },
    true,
  );
  for (const control of form.querySelectorAll("input, textarea, select")) {
    const clear = () => clearMessage(control);
    control.addEventListener("input", clear);
    control.addEventListener("change", clear);
  }
  const served = form.querySelector("span.field-error:not([data-client])");
  if (served) {
    const holder = served.closest("label");
    const control = holder && holder.querySelector("input, textarea, select");
    (control || served).scrollIntoView({ block: "center" });
    if (control) control.focus({ preventScroll: true });
  }
}

// A counter of the characters of a field: <span data-char-count="…{count}…" data-for="name"> shows the template
// with the number of characters of the field of that name in the same form, counted as the launcher counts them
// when it saves (a sign outside the basic plane is one character, though two UTF-16 units).
for (const counter of document.querySelectorAll("[data-char-count]")) {
  const form = counter.closest("form");
  const field = form && form.elements.namedItem(counter.dataset.for || "");
  if (!field) continue;
  const template = counter.dataset.charCount;
  const update = () => {
    const count = [...field.value].length;
    counter.textContent = template.replace("{count}", count.toLocaleString(document.documentElement.lang));
  };
  field.addEventListener("input", update);
}
