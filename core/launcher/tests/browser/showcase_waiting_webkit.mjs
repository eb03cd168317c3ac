// The arenas list's poster slots in WebKitGTK, the engine of the launcher's window, while their pictures are still
// to be drawn: a slot without its picture shows a sign that one is coming and says so to a screen reader; the
// arena whose pictures are in the cache gets its poster in the sign's place; the arena whose pictures cannot be
// drawn says why instead of waiting for ever. The set cards of the sets list say the same of their posters.
//
//   node showcase_waiting_webkit.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// The arena whose pictures are in the cache is named by SHOWCASE_READY, the one that cannot be drawn by
// SHOWCASE_FAILED. Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, scriptArguments } from "./page_checks.mjs";
import { launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("showcase_waiting_webkit.mjs");
const { check, finish } = failureList(language);
const ready = process.env.SHOWCASE_READY;
const failed = process.env.SHOWCASE_FAILED;
const browser = await launchWebKit();

// Each slot of the page whose key starts with `kind`: what a screen reader is told of it (its text outside the
// parts hidden from one), whether a picture is drawn in it, and whether the eye sees more in it than the map's
// label: a drawn box of its own inside the slot's tile or art.
function slots(kind) {
  const out = {};
  for (const slot of document.querySelectorAll(`[data-showcase-slot^='${kind}']`)) {
    const told = [];
    const walker = document.createTreeWalker(slot, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.parentElement.closest("[aria-hidden='true']")) continue;
      const style = getComputedStyle(node.parentElement);
      if (style.display === "none" || style.visibility === "hidden") continue;
      told.push(node.textContent.trim());
    }
    const image = slot.querySelector("img");
    const tile = slot.querySelector(".media-thumb--tile, a");
    const marks = tile ? [...tile.querySelectorAll("*")].filter((mark) => {
      const box = mark.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(mark).visibility !== "hidden";
    }).length : 0;
    out[slot.dataset.showcaseSlot.slice(kind.length)] = {
      told: told.filter((text) => text !== "").join(" "),
      picture: !!image && image.complete && image.naturalWidth > 0,
      marks,
      status: slot.dataset.showcaseStatus,
    };
  }
  return out;
}

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  await browser.viewport(1280, 800);
  await browser.goto(`${origin}/dashboard/arenas`);
  await browser.until("the arenas' poster slots", () => document.querySelectorAll("[data-showcase-slot^='arena:']").length > 0);
  const first = await browser.run(slots, "arena:");
  browser.screenshot(join(shotFolder, `${language}-webkit-arenas-waiting.png`));
  const waiting = Object.entries(first).filter(([, slot]) => !slot.picture && slot.status !== "unavailable");
  check(waiting.length >= 2, `at first: ${waiting.length} slots wait for their pictures: ${JSON.stringify(first)}`);
  for (const [arena, slot] of waiting) {
    check(slot.told === "Preparing the pictures…", `at first: the slot of ${arena} tells a screen reader "${slot.told}"`);
    check(slot.marks > 0, `at first: the slot of ${arena} shows its map's label alone, nothing that says a picture is coming`);
  }

  // The cached arena's poster takes the sign's place; the arena that cannot be drawn says why.
  const told = `The map of this arena is not installed, so the pictures cannot be drawn.`;
  const arrived = `() => {
    const poster = document.querySelector(${JSON.stringify(`[data-showcase-slot="arena:${ready}"] img`)});
    const failure = document.querySelector(${JSON.stringify(`[data-showcase-slot="arena:${failed}"]`)});
    return !!poster && poster.complete && poster.naturalWidth > 0 && !!failure && failure.textContent.includes(${JSON.stringify(told)});
  }`;
  await browser.until("the poster and the failure", arrived, 30000).catch((error) => check(false, String(error)));
  const after = await browser.run(slots, "arena:");
  browser.screenshot(join(shotFolder, `${language}-webkit-arenas-after.png`));
  check(after[ready]?.picture && after[ready].told === "", `after: the cached arena's slot is ${JSON.stringify(after[ready])}`);
  check(after[failed]?.told === told, `after: the slot of the arena that cannot be drawn tells "${after[failed]?.told}"`);
  check(after[failed]?.status === "unavailable", `after: the slot of the arena that cannot be drawn is ${after[failed]?.status}`);
  for (const [arena, slot] of Object.entries(after)) {
    if (arena === ready || arena === failed) continue;
    check(slot.told === "Preparing the pictures…" && slot.marks > 0, `after: the waiting slot of ${arena} is ${JSON.stringify(slot)}`);
  }

  // A set card's poster is its first arena's.
  await browser.goto(`${origin}/dashboard/sets`);
  await browser.until("the sets' poster slots", () => document.querySelectorAll("[data-showcase-slot^='set:']").length > 0);
  // A slot that is ready has its poster's image, which may still be loading: judged before it is drawn, the slot
  // would show neither a picture nor the sign. One that is never drawn fails here.
  await browser.until("the sets' ready posters drawn", () =>
    [...document.querySelectorAll("[data-showcase-slot^='set:'][data-showcase-status='ready']")].every((slot) => {
      const image = slot.querySelector("img");
      return !!image && image.complete && image.naturalWidth > 0;
    }), 30000).catch((error) => check(false, String(error)));
  const sets = await browser.run(slots, "set:");
  // The window is drawn a moment after the page.
  await browser.run(() => new Promise((done) => setTimeout(done, 300)));
  browser.screenshot(join(shotFolder, `${language}-webkit-sets-waiting.png`));
  const lines = ["Preparing the pictures…", told];
  for (const [set, slot] of Object.entries(sets)) {
    if (slot.picture) continue;
    check(lines.includes(slot.told) && slot.marks > 0, `sets: the slot of ${set} without its picture is ${JSON.stringify(slot)}`);
  }
} catch (error) {
  check(false, `the run stopped: ${error.stack ?? error}`);
} finally {
  await browser.close();
}
finish(`the arenas' poster slots say what is coming in WebKit ${browser.version}`);
