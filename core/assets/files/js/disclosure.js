// Every disclosure of the pages (a details and its summary: the header menus, the drawer, the filters, the dialog
// panels, the questions and licences) tells a screen reader that its summary is a button and whether it is open,
// also one that a script adds later. The web view gives a bare summary no role, no open or closed state and no
// action that opens it; as a button it has all three, and pressing it opens the details as a click does.

function mark(details) {
  const summary = details.querySelector(":scope > summary");
  if (!summary) return;
  summary.setAttribute("role", "button");
  summary.setAttribute("aria-expanded", details.open ? "true" : "false");
}

function markWithin(root) {
  if (root instanceof HTMLDetailsElement) mark(root);
  for (const details of root.querySelectorAll("details")) mark(details);
}

markWithin(document);

// `toggle` does not bubble, hence the capture phase.
document.addEventListener("toggle", (event) => {
  if (event.target instanceof HTMLDetailsElement) mark(event.target);
}, true);

new MutationObserver((records) => {
  for (const record of records)
    for (const node of record.addedNodes) if (node instanceof Element) markWithin(node);
}).observe(document.body, { childList: true, subtree: true });
