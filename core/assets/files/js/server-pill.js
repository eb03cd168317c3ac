// Keeps the header's server pill and play button (and the game page's game card) fresh: asks the pill's status
// address again after the pill's own interval while the page is visible, and at once when it becomes visible again.
// A fresh answer changes only what differs from the page, in place, so that the control that holds the focus keeps
// it; a server state that changed is spoken.
// A failed, refused or redirected answer leaves the page as it is; the next turn tries again. A flash that says a
// play is being started or sent goes once the pill no longer says so, also when the play was over before the page
// was drawn. The flash that says the editor is being downloaded goes once it no longer is; the notice of an editor
// that ended right after it started comes with an answer once and takes the notice's place on the page.

import { announce } from "./arrival.js";

const DEFAULT_WAIT = 30000;
// Every open page asks; a wait under a second is taken for a slip of the page, not a reason to ask that often.
const SHORTEST_WAIT = 1000;
let timer = 0;

const currentPill = () => document.querySelector("[data-server-pill]");

function nextWait() {
  const pill = currentPill();
  const wait = pill ? Number(pill.getAttribute("data-poll")) : NaN;
  return Number.isFinite(wait) && wait >= SHORTEST_WAIT ? wait : DEFAULT_WAIT;
}

const REPLACED = ["[data-server-pill]", "[data-game-card]", "[data-play-button]"];

const sameKind = (a, b) => a.nodeType === b.nodeType && a.nodeName === b.nodeName;

// Brings `here` to what `fresh` (a node of the answer) says, changing only the attributes, texts and children that
// differ. A child is kept when the answer has one of its kind at its place, so that a line that comes or goes (a
// hint, an address) does not replace its neighbours; a focused button whose label or form changed stays the same
// node and keeps the focus.
function morph(here, fresh) {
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
    while (match && !sameKind(match, node)) match = match.nextSibling;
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
function update(here, fresh) {
  const held = here.contains(document.activeElement) && document.activeElement !== document.body;
  morph(here, fresh);
  if (!held || (document.activeElement && document.activeElement !== document.body)) return;
  // The part itself stays (only its insides change): the pill is a link, the card takes the focus by its tabindex.
  const control = here.querySelector("button:not([disabled]), a[href]") || here;
  control.focus({ preventScroll: true });
}

// "Downloading the arena editor…" is stale once the download is over (the editor started) or the editor ended.
function showEditorNotice(fresh) {
  const here = document.querySelector("[data-editor-notice]");
  if (!here) return;
  // An empty notice in an answer says only that nothing new ended; the one shown stays.
  if (fresh && fresh.childElementCount > 0) here.replaceWith(document.importNode(fresh, true));
  const ended = document.querySelector("[data-editor-notice]").childElementCount > 0;
  const installing = (fresh || here).hasAttribute("data-editor-installing");
  if (ended || !installing)
    for (const note of document.querySelectorAll("[data-editor-progress]")) dropNote(note);
}

// The layout spaces a notice with a block of its own, which would stay behind as an empty band.
function dropNote(note) {
  const holder = note.parentElement;
  note.remove();
  if (holder && holder.tagName !== "MAIN" && !holder.childElementCount && !holder.textContent.trim()) holder.remove();
}

// "Starting the server and the game…" is stale once the play is over (the player has joined, or it failed).
function dropFinishedPlayNotes() {
  const now = currentPill();
  if (!now || now.hasAttribute("data-play-working")) return;
  for (const note of document.querySelectorAll("[data-play-progress]")) dropNote(note);
}

async function refresh() {
  const pill = currentPill();
  if (!pill || document.hidden) return;
  try {
    const address = new URL(pill.getAttribute("data-status-url") || "", window.location.href);
    address.searchParams.set("next", window.location.pathname + window.location.search);
    const answer = await fetch(address, { credentials: "same-origin", redirect: "error", headers: { "x-page-script": "1" } });
    if (!answer.ok) return;
    const fresh = new DOMParser().parseFromString(await answer.text(), "text/html");
    const before = currentPill()?.getAttribute("data-state");
    for (const selector of REPLACED) {
      const incoming = fresh.querySelector(selector);
      const here = document.querySelector(selector);
      if (incoming && here) update(here, incoming);
    }
    const now = currentPill();
    if (now && now.getAttribute("data-state") !== before) announce(now.getAttribute("title"));
    dropFinishedPlayNotes();
    showEditorNotice(fresh.querySelector("[data-editor-notice]"));
  } catch (error) {
    // Network failures, refused redirects and unreadable answers are all retried on the next turn.
  }
}

function loop() {
  window.clearTimeout(timer);
  timer = window.setTimeout(async () => {
    await refresh();
    loop();
  }, nextWait());
}

if (currentPill()) {
  dropFinishedPlayNotes();
  showEditorNotice(null);
  document.addEventListener("visibilitychange", async () => {
    if (document.hidden) return;
    await refresh();
    loop();
  });
  loop();
}
