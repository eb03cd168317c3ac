// The player's sets page in WebKitGTK, the engine of the launcher's window (driven by
// core/launcher/tests/training_lists_browser_test.cpp under a virtual display), while the batch of cards past the
// first screens does not come: where the batch belongs, the grid says that this part could not be loaded, in a live
// region a screen reader hears, and keeps asking; once the batch comes, the note is gone and every card stands in
// the grid once, in order.
//
//   node later_cards_webkit.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// The test's server fails the built list's later batches (a 502, or the service down) until
// POST /test/later-cards/come, and counts the asks at GET /test/later-cards/asks. Exits 0 when every check passed, 1
// with the failures listed otherwise.
import { failureList, makeOwnSets, scriptArguments } from "./page_checks.mjs";
import { launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("later_cards_webkit.mjs");
const { check, finish } = failureList(language);
const browser = await launchWebKit();

// More than the page sends in place, so that one batch comes later.
const madeSets = 30;
const failedText = "This part of the results could not be loaded.";

// The notes in the built list's grid that say a part failed, with where they stand and whether a screen reader hears
// them (a live region around them).
const notes = (text) => [...document.querySelectorAll("#built-heading ~ .set-grid *")]
  .filter((element) => element.children.length === 0 && element.textContent.trim() === text)
  .map((element) => {
    const live = element.closest("[role=status], [aria-live=polite]");
    const region = live && document.querySelector("#built-heading ~ .set-grid").contains(live) ? live : null;
    const before = (region || element).previousElementSibling;
    return {
      live: region !== null,
      drawn: element.getClientRects().length > 0 && element.getBoundingClientRect().height > 0,
      afterCard: before?.matches(".set-card") === true,
      beforeBatch: (region || element).nextElementSibling?.matches("[data-later-cards]") === true ||
        (region || element).parentElement?.matches("[data-later-cards]") === true,
    };
  });

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  await browser.viewport(1280, 800);

  const made = await makeOwnSets(browser, "Later card", madeSets);
  check(made === madeSets, `my sets: ${made} of ${madeSets} sets made`);

  await browser.goto(origin + "/dashboard/my-sets");
  const shown = await browser.until("the note that a part failed",
    `() => (${notes})(${JSON.stringify(failedText)}).length > 0`, 20000).catch(() => false);
  check(shown, "my sets: a batch that did not come is marked in the grid");
  // Asked again, and still marked once.
  const askedAgain = await browser.until("the batch asked again", async () =>
    Number(await (await fetch("/test/later-cards/asks")).text()) >= 2, 20000).catch(() => false);
  check(askedAgain, "my sets: the batch that did not come is asked again");
  const marked = await browser.run(`() => (${notes})(${JSON.stringify(failedText)})`);
  check(marked.length === 1, `my sets: the failed batch is marked once (${JSON.stringify(marked)})`);
  check(marked.every((note) => note.live), `my sets: the note is in a live region (${JSON.stringify(marked)})`);
  check(marked.every((note) => note.drawn), `my sets: the note is drawn (${JSON.stringify(marked)})`);
  check(marked.every((note) => note.afterCard && note.beforeBatch),
    `my sets: the note stands after the cards that came, where the batch belongs (${JSON.stringify(marked)})`);
  await browser.run(() => {
    document.querySelector("#built-heading ~ .set-grid [data-later-cards]")?.previousElementSibling
      ?.scrollIntoView({ block: "center", behavior: "instant" });
    return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  });
  browser.screenshot(join(shotFolder, "my-sets-batch-failed.png"));

  check(await browser.run(async () => (await fetch("/test/later-cards/come", { method: "POST" })).ok),
    "the test's server lets the batch come");
  const allIn = await browser.until("every card in the grid", () =>
    document.querySelector("[data-later-cards]") === null &&
    performance.getEntriesByName("later-cards-in", "mark").length === 1, 20000).catch(() => false);
  check(allIn, "my sets: the batch is put in once it comes");
  const left = await browser.run(`() => (${notes})(${JSON.stringify(failedText)}).length`);
  check(left === 0, `my sets: the note is gone once the batch came (${left} left)`);
  const order = await browser.run(() => [...document.querySelectorAll("#built-heading ~ .set-grid .set-card .card-title a")]
    .map((title) => title.textContent.trim()).filter((title) => title.startsWith("Later card ")));
  check(order.length === madeSets && order.every((title, i) => title === `Later card ${String(i + 1).padStart(2, "0")}`),
    `my sets: the grid holds the made sets once each, in order (${order.join(", ")})`);
  browser.screenshot(join(shotFolder, "my-sets-batch-came.png"));
} finally {
  await browser.close();
}

finish("a later batch that did not come is said to have failed until it comes");
