// Keeps the header's server pill (and the game page's game card) fresh: asks the pill's status address again after
// the pill's own interval while the page is visible, and at once when it becomes visible again. A failed, refused
// or redirected answer leaves the page as it is; the next turn tries again. A flash that says a play is being
// started or sent goes once the pill no longer says so, also when the play was over before the page was drawn.

const DEFAULT_WAIT = 30000;
const SHORTEST_WAIT = 250;
let timer = 0;

const currentPill = () => document.querySelector("[data-server-pill]");

function nextWait() {
  const pill = currentPill();
  const wait = pill ? Number(pill.getAttribute("data-poll")) : NaN;
  return Number.isFinite(wait) && wait >= SHORTEST_WAIT ? wait : DEFAULT_WAIT;
}

// "Starting the server and the game…" is stale once the play is over (the player has joined, or it failed).
function dropFinishedPlayNotes() {
  const now = currentPill();
  if (!now || now.hasAttribute("data-play-working")) return;
  for (const note of document.querySelectorAll("[data-play-progress]")) {
    // The layout spaces the notice with a block of its own, which would stay behind as an empty band.
    const holder = note.parentElement;
    note.remove();
    if (holder && holder.tagName !== "MAIN" && !holder.childElementCount && !holder.textContent.trim()) holder.remove();
  }
}

async function refresh() {
  const pill = currentPill();
  if (!pill || document.hidden) return;
  try {
    const address = new URL(pill.getAttribute("data-status-url") || "", window.location.href);
    address.searchParams.set("next", window.location.pathname + window.location.search);
    const answer = await fetch(address, { credentials: "same-origin", redirect: "error" });
    if (!answer.ok) return;
    const fresh = new DOMParser().parseFromString(await answer.text(), "text/html");
    for (const selector of ["[data-server-pill]", "[data-game-card]"]) {
      const incoming = fresh.querySelector(selector);
      const here = document.querySelector(selector);
      if (incoming && here) here.replaceWith(document.importNode(incoming, true));
    }
    dropFinishedPlayNotes();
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
  document.addEventListener("visibilitychange", async () => {
    if (document.hidden) return;
    await refresh();
    loop();
  });
  loop();
}
