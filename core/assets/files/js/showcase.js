// Follows the showcase's work for the posters of a page and for its viewer: every poster slot carries its ask; they
// are posted to /showcase/states while any of them is on its way, and a slot whose poster is drawn gets its
// picture. A viewer carries its asks and the states it was drawn from, and the page is drawn again once an answer
// differs from them (the pictures arrived, or the entry became unavailable). The pace
// is a second while pictures are being prepared, five while the game runs (paused); a failure backs off, doubling
// up to a minute. A session the service refused reloads the page, which then leads to the sign-in.
const slots = Array.from(document.querySelectorAll("[data-showcase-poster]"));
const waiting = new Set(["preparing", "rendering", "paused"]);
let backoff = 1000;

// The answer to the asks, or null when the launcher could not be reached.
async function postStates(asks) {
  try {
    return await fetch("/showcase/states", {
      method: "POST",
      headers: { "content-type": "application/json", accept: "application/json" },
      body: JSON.stringify({ items: asks }),
    });
  } catch (error) {
    return null;
  }
}

function segment(text) {
  return encodeURIComponent(text);
}

function picture(ask, row) {
  if (!row.key || !row.poster)
    return null;
  const drawn = (row.stills || []).some((still) => still.id === row.poster && still.done);
  if (!drawn)
    return null;
  const base = ask.zeduva
    ? `/showcase/zeduva/${segment(ask.arena)}/${segment(ask.zeduva)}/`
    : `/showcase/arena/${segment(ask.arena)}/`;
  return `${base}${segment(row.key)}/${segment(row.poster)}.thumb.jpg`;
}

function show(slot, address) {
  const image = document.createElement("img");
  image.className = "media-thumb";
  image.width = 96;
  image.height = 54;
  image.alt = "";
  image.src = address;
  slot.replaceChildren(image);
  slot.dataset.showcaseReady = "true";
}

async function poll() {
  const open = slots.filter((slot) => slot.dataset.showcaseReady !== "true");
  if (open.length === 0)
    return;
  const asks = open.map((slot) => JSON.parse(slot.dataset.showcasePoster));
  const answer = await postStates(asks);
  if (answer && answer.status === 401) {
    window.location.reload();
    return;
  }
  if (!answer || !answer.ok) {
    setTimeout(poll, backoff);
    backoff = Math.min(backoff * 2, 60000);
    return;
  }
  backoff = 1000;
  const rows = (await answer.json()).items || [];
  let paused = false;
  let more = false;
  rows.forEach((row, i) => {
    const slot = open[i];
    if (!slot)
      return;
    slot.dataset.showcaseStatus = row.status;
    const address = picture(asks[i], row);
    if (address)
      show(slot, address);
    else if (waiting.has(row.status))
      more = true;
    if (row.status === "paused")
      paused = true;
  });
  if (more)
    setTimeout(poll, paused ? 5000 : 1000);
}

if (slots.length > 0)
  poll();

const viewer = document.querySelector("[data-showcase-viewer]");
let viewerBackoff = 1000;

function changed(row, drawn) {
  return row.status !== drawn.status || row.key !== drawn.key || row.poster !== drawn.poster ||
    (row.status === "ready" && viewer.dataset.showcaseDrawing !== undefined);
}

async function followViewer(config) {
  const answer = await postStates(config.asks);
  if (answer && answer.status === 401) {
    window.location.reload();
    return;
  }
  if (!answer || !answer.ok) {
    setTimeout(() => followViewer(config), viewerBackoff);
    viewerBackoff = Math.min(viewerBackoff * 2, 60000);
    return;
  }
  viewerBackoff = 1000;
  const rows = (await answer.json()).items || [];
  if (rows.some((row, i) => config.states[i] && changed(row, config.states[i]))) {
    window.location.reload();
    return;
  }
  const paused = rows.some((row) => row.status === "paused");
  if (rows.some((row) => waiting.has(row.status)) || viewer.dataset.showcaseDrawing !== undefined)
    setTimeout(() => followViewer(config), paused ? 5000 : 1000);
}

if (viewer) {
  const config = JSON.parse(viewer.dataset.showcaseViewer || "{}");
  if (Array.isArray(config.asks) && config.asks.length > 0 &&
      (config.states.some((state) => waiting.has(state.status)) || viewer.dataset.showcaseDrawing !== undefined))
    followViewer(config);
}
