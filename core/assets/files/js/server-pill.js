// Keeps the header's server pill and play button (and the game page's game card) fresh: asks the pill's status
// address again after the pill's own interval while the page is visible, and at once when it becomes visible again.
// A fresh answer changes only what differs from the page, in place, so that the control that holds the focus keeps
// it; a server state or a game's presence that changed is spoken.
// A failed, refused or redirected answer leaves the page as it is; the next turn tries again. A flash that says a
// play is being started or sent goes once the pill no longer says so, also when the play was over before the page
// was drawn. The flash that says the editor is being downloaded goes once it no longer is; the notice of an editor
// that ended right after it started comes with an answer once and takes the notice's place on the page.

import { announce } from "./arrival.js";
import { update } from "./morph.js";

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
    // What the pill says: the server's state, or beside a ready server the game's (started, on the server).
    const said = (pill) => pill && `${pill.getAttribute("data-state")}\u0000${pill.getAttribute("data-presence") ?? ""}`;
    const before = said(currentPill());
    for (const selector of REPLACED) {
      const incoming = fresh.querySelector(selector);
      const here = document.querySelector(selector);
      if (incoming && here) update(here, incoming);
    }
    const now = currentPill();
    if (now && said(now) !== before) announce(now.getAttribute("title"));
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
