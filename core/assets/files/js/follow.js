// A page that shows work under way (the server being prepared, the search for the CS2 folder, a download of the
// launcher's update) follows it in place: it asks its own address again after the wait its marker gives, and brings
// its content and title to the answer without loading a new page, so that the focus stays where it is and a screen
// reader is not handed the same page anew every few seconds. The work is over when the answer no longer carries the
// marker: the page then says what the work came to, once; meanwhile its lines are said as they change, at the pace a
// listener can bear. An answer that sends the player elsewhere (the work ended
// on another page, with its flash) or that failed is followed as a load of the page, which takes the flash and is
// said as it arrives.
//
//   <meta name="marrowfin-follow" content="<wait in ms>">   in the page's head while the work goes on
//   data-follow-outcome                                       on the line that says what the work came to

import { announceProgress, progressHeard } from "./arrival.js";
import { update } from "./morph.js";

// A wait under half a second is taken for a slip of the page: a page that asks that often holds the launcher busy.
const SHORTEST_WAIT = 500;
const DEFAULT_WAIT = 2000;

const marker = (root) => root.querySelector("meta[name='marrowfin-follow']");

function waitOf(root) {
  const wait = Number(marker(root)?.getAttribute("content"));
  return Number.isFinite(wait) && wait >= SHORTEST_WAIT ? wait : DEFAULT_WAIT;
}

// What the page says it came to: the line it marks as the outcome, else its status lines, else its heading.
function outcome(root) {
  const main = root.getElementById("content");
  if (!main) return "";
  const marked = main.querySelector("[data-follow-outcome]");
  if (marked) return marked.textContent.replace(/\s+/g, " ").trim();
  const lines = [...main.querySelectorAll("[role='status'], [role='alert']")]
    .filter((line) => !line.hidden && !line.closest("[hidden]"))
    .map((line) => line.textContent.replace(/\s+/g, " ").trim())
    .filter(Boolean);
  if (lines.length) return lines.join(" ");
  return (main.querySelector("h1")?.textContent || "").replace(/\s+/g, " ").trim();
}

async function turn() {
  let answer;
  try {
    // Marked as the page's own asking, so that its answer leaves a flash for the page the window shows next; and a
    // redirect is not followed here: the page it leads to is loaded by the window, flash and all.
    answer = await fetch(window.location.href,
                         { credentials: "same-origin", redirect: "manual", headers: { "x-page-script": "1" } });
  } catch (error) {
    // The launcher did not answer (it is busy, or restarting for its update): the next turn asks again.
    return true;
  }
  // An answer that sends the player elsewhere, or says the page failed (its error card), is the window's to show,
  // as the reload this script stands for would show it; kept here, the page would go on saying the work is under way.
  if (answer.type === "opaqueredirect" || !answer.ok) {
    window.location.reload();
    return false;
  }
  const fresh = new DOMParser().parseFromString(await answer.text(), "text/html");
  const here = document.getElementById("content");
  const incoming = fresh.getElementById("content");
  if (!here || !incoming) {
    window.location.reload();
    return false;
  }
  update(here, incoming);
  if (fresh.title && fresh.title !== document.title) document.title = fresh.title;
  // The work goes on: its lines as they change, at a listener's pace (the page's first ones were said as it
  // arrived); its end at once.
  if (marker(fresh)) {
    announceProgress(outcome(document));
    return true;
  }
  marker(document)?.remove();
  announceProgress(outcome(document), true);
  return false;
}

function follow() {
  window.setTimeout(async () => {
    if (await turn()) follow();
  }, waitOf(document));
}

if (marker(document)) {
  progressHeard(outcome(document));
  follow();
}
