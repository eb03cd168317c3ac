// Shows dialogs over the page while the page-drawn title bar stays usable: only the content under the title bar
// becomes inert, a backdrop is drawn below the title bar, Tab and Shift+Tab go round the dialog's own controls, and
// Escape, the dialog's own close() or a form with method "dialog" close it and undo everything. Also decides on
// which side a dialog panel (details.dialog) opens, closes an open panel or confirmation on Escape, and fills an
// add-to-set menu from its page's shared list of choices.

// Dialog -> { opener, inerted, backdrop, onClose }, in opening order.
const opened = new Map();

const FOCUSABLE = "button, [href], input, select, textarea, [tabindex]:not([tabindex='-1'])";

function makeInert(dialog) {
  const limit = dialog.closest(".page-scroll") || document.body;
  const inerted = [];
  for (let node = dialog; node && node !== limit && node.parentElement; node = node.parentElement) {
    for (const sibling of node.parentElement.children) {
      if (sibling === node || sibling.inert || sibling.tagName === "SCRIPT") continue;
      sibling.inert = true;
      inerted.push(sibling);
    }
  }
  return inerted;
}

function canTakeFocus(element) {
  return element instanceof HTMLElement && element.isConnected && element !== document.body &&
    typeof element.focus === "function";
}

function show(dialog) {
  if (!dialog || dialog.open) return;
  const opener = document.activeElement;
  const inerted = makeInert(dialog);
  const backdrop = document.createElement("div");
  backdrop.className = "dialog-backdrop";
  backdrop.setAttribute("aria-hidden", "true");
  dialog.before(backdrop);
  dialog.setAttribute("data-dialog", "");
  dialog.show();
  const first = dialog.querySelector("[autofocus]") || dialog.querySelector(FOCUSABLE);
  if (first) first.focus();
  const onClose = () => {
    // A close queued before the dialog was shown again arrives late and must not undo the new opening.
    if (dialog.open || !opened.has(dialog)) return;
    const entry = opened.get(dialog);
    dialog.removeEventListener("close", entry.onClose);
    opened.delete(dialog);
    for (const element of entry.inerted) element.inert = false;
    entry.backdrop.remove();
    dialog.removeAttribute("data-dialog");
    if (canTakeFocus(entry.opener)) entry.opener.focus();
  };
  opened.set(dialog, { opener, inerted, backdrop, onClose });
  dialog.addEventListener("close", onClose);
}

document.addEventListener("keydown", (event) => {
  if (event.key !== "Escape" || event.defaultPrevented || opened.size === 0) return;
  const last = [...opened.keys()].pop();
  const cancel = new Event("cancel", { cancelable: true });
  if (last.dispatchEvent(cancel)) last.close();
  event.preventDefault();
});

// The focus stays in the dialog shown last: the title bar and the page behind the backdrop are out of the keyboard's
// way (the title bar stays usable with the pointer). From the dialog's last control Tab goes to its first, from the
// first Shift+Tab to the last, and a focus that goes out of it all the same (an engine that moves it before the
// key reaches the page) comes back: to its last control when it left from the first, else to the first.
function controlsOf(dialog) {
  return [...dialog.querySelectorAll(FOCUSABLE)].filter((element) =>
    !element.disabled && element.tabIndex >= 0 && element.getClientRects().length > 0 && !element.closest("[inert]"));
}

document.addEventListener("keydown", (event) => {
  if (event.key !== "Tab" || event.defaultPrevented || opened.size === 0) return;
  const last = [...opened.keys()].pop();
  const controls = controlsOf(last);
  const focus = document.activeElement;
  if (controls.length === 0) {
    event.preventDefault();
    return;
  }
  const first = controls[0];
  const end = controls[controls.length - 1];
  if (!last.contains(focus)) {
    event.preventDefault();
    (event.shiftKey ? end : first).focus();
  } else if (event.shiftKey && (focus === first || focus === last)) {
    event.preventDefault();
    end.focus();
  } else if (!event.shiftKey && focus === end) {
    event.preventDefault();
    first.focus();
  }
});

let focusedInside = null;
document.addEventListener("focusin", (event) => {
  if (opened.size === 0) return;
  const last = [...opened.keys()].pop();
  if (last.contains(event.target)) {
    focusedInside = event.target;
    return;
  }
  const controls = controlsOf(last);
  if (controls.length === 0) return;
  (focusedInside === controls[0] && controls.length > 1 ? controls[controls.length - 1] : controls[0]).focus();
});

// A panel that holds a confirmation or a question (a `details` holding an element of role dialog or alertdialog)
// closes on Escape as a dialog panel does.
function isPanel(details) {
  return details.classList.contains("dialog") || details.querySelector("[role=dialog], [role=alertdialog]") !== null;
}

// A dialog panel (details.dialog, or a panel as above) closes on Escape as a dialog does, whether the focus is still
// on the summary that opened it or already inside: the panel that holds the focus, else the one opened last in the
// page; the focus goes to its summary, or to the button that opened a panel whose summary is hidden (the matches'
// forget question). A shown dialog keeps Escape for itself, and the header menus and the drawer have theirs in
// header-menus.js.
document.addEventListener("keydown", (event) => {
  if (event.key !== "Escape" || event.defaultPrevented || opened.size > 0) return;
  if (document.querySelector("dialog[open]")) return;
  const panels = [...document.querySelectorAll("details[open]")].filter(isPanel);
  if (panels.length === 0) return;
  const focus = document.activeElement;
  const holding = panels.filter((candidate) => candidate.contains(focus)).pop();
  const panel = holding || panels[panels.length - 1];
  panel.open = false;
  const summary = panel.querySelector(":scope > summary");
  const before = panel.previousElementSibling;
  if (summary && summary.getClientRects().length > 0) summary.focus();
  else if (before instanceof HTMLButtonElement && before.hasAttribute("aria-expanded")) before.focus();
  event.preventDefault();
});

// A page of arena rows writes the sets their add-to-set menus offer once for all of them, as the text of a data
// block (script[data-set-choices], which no browser runs) named by each menu's form (data-set-choices): the page's
// parse makes no elements of the hundreds of buttons a player's sets come to. A list is parsed the first time a
// menu opens that offers it, and the menu takes its copy of the buttons, after the form's hidden fields and before
// its "new set" button.
const choiceLists = new Map();

function choiceList(key) {
  if (!choiceLists.has(key)) {
    const block = document.querySelector(`script[type="text/html"][data-set-choices="${CSS.escape(key)}"]`);
    let list = null;
    if (block) {
      list = document.createElement("template");
      list.innerHTML = block.textContent;
    }
    choiceLists.set(key, list);
  }
  return choiceLists.get(key);
}

function fillChoices(panel) {
  for (const form of panel.querySelectorAll("form[data-set-choices]:not([data-set-choices-filled])")) {
    form.setAttribute("data-set-choices-filled", "");
    const list = choiceList(form.dataset.setChoices);
    if (!list) continue;
    const hidden = form.querySelectorAll("input[type=hidden]");
    const after = hidden[hidden.length - 1];
    if (after) after.after(list.content.cloneNode(true));
    else form.prepend(list.content.cloneNode(true));
  }
}

// `toggle` does not bubble, hence the capture phase.
document.addEventListener("toggle", (event) => {
  const details = event.target;
  if (!(details instanceof HTMLDetailsElement) || !details.classList.contains("dialog") || !details.open) return;
  const panel = [...details.children].find((child) => child.tagName === "DIV");
  if (!panel) return;
  fillChoices(panel);
  details.classList.remove("dialog-start");
  const column = details.closest("main") || document.body;
  if (panel.getBoundingClientRect().left < column.getBoundingClientRect().left) details.classList.add("dialog-start");
}, true);

window.tolvoDialog = Object.freeze({ show });
