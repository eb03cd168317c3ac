// Brings a part of the page to what a fresh answer of the server says about it, in place: only the attributes, texts
// and children that differ change, so that the control that holds the focus keeps it.

const sameKind = (a, b) => a.nodeType === b.nodeType && a.nodeName === b.nodeName;

// Brings `here` to what `fresh` (a node of the answer) says, changing only the attributes, texts and children that
// differ. A child is kept when the answer has one of its kind at its place, so that a line that comes or goes (a
// hint, an address) does not replace its neighbours; a focused button whose label or form changed stays the same
// node and keeps the focus.
export function morph(here, fresh) {
  if (!sameKind(here, fresh)) {
    here.replaceWith(document.importNode(fresh, true));
    return;
  }
  if (here.nodeType !== Node.ELEMENT_NODE) {
    if (here.nodeValue !== fresh.nodeValue) here.nodeValue = fresh.nodeValue;
    return;
  }
  for (const { name } of [...here.attributes]) if (!fresh.hasAttribute(name)) here.removeAttribute(name);
  for (const { name, value } of [...fresh.attributes]) if (here.getAttribute(name) !== value) here.setAttribute(name, value);
  let at = here.firstChild;
  for (const node of [...fresh.childNodes]) {
    let match = at;
    // A text (most often the white space between two elements) is taken only where it stands: looked for further on,
    // it would pass over the element that stands here and drop it, with the focus it holds.
    if (node.nodeType === Node.ELEMENT_NODE) while (match && !sameKind(match, node)) match = match.nextSibling;
    else if (match && !sameKind(match, node)) match = null;
    if (!match) {
      here.insertBefore(document.importNode(node, true), at);
      continue;
    }
    // What lies between is gone from the answer.
    while (at !== match) {
      const gone = at;
      at = at.nextSibling;
      gone.remove();
    }
    morph(match, node);
    at = match.nextSibling;
  }
  while (at) {
    const gone = at;
    at = at.nextSibling;
    gone.remove();
  }
}

// Updates `here` from `fresh`; when the control that held the focus inside it went (the Stop button once the
// server is stopped), the focus stays in the part: on its first control, else on the part itself.
export function update(here, fresh) {
  const held = here.contains(document.activeElement) && document.activeElement !== document.body;
  morph(here, fresh);
  if (!held || (document.activeElement && document.activeElement !== document.body)) return;
  // The part itself stays (only its insides change): the pill is a link, the card takes the focus by its tabindex.
  const control = here.querySelector("button:not([disabled]), a[href]") || here;
  control.focus({ preventScroll: true });
}
