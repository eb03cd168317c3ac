// A page of arena rows in WebKitGTK, the engine of the launcher's window (driven by
// core/launcher/tests/training_lists_browser_test.cpp under a virtual display, with enough published arenas in the
// web API stand-in for a full page): the rows past the window's first screen have no box in the page's first
// drawing, the rows drawn first fill that screen, and once the page is drawn every row is shown, in the list's
// order, found by the page search, reached by Tab and drawn when scrolled to; a page opened at a later row's vote
// form (the way back from a vote) shows that row. A page of a few rows holds them all.
//
//   node arena_rows_webkit.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, scriptArguments } from "./page_checks.mjs";
import { launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("arena_rows_webkit.mjs");
const { check, finish } = failureList(language);
const browser = await launchWebKit();

const tab = "\uE004";
const pageRows = 24;
const firstRows = 8;

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  await browser.viewport(1280, 800);

  // The answer as it came: the rows past the first screen are marked, and so is their list while they wait.
  const sent = await browser.run(async () => {
    const answer = await fetch("/dashboard/community/arenas");
    const page = new DOMParser().parseFromString(await answer.text(), "text/html");
    const rows = [...page.querySelectorAll("ul.app-card > li[data-arena]")];
    return {
      rows: rows.length,
      later: rows.map((row) => row.hasAttribute("data-later-row")),
      waiting: page.querySelector("ul.app-card")?.hasAttribute("data-rows-later") ?? false,
    };
  });
  check(sent.rows === pageRows && sent.waiting &&
        sent.later.every((later, i) => later === i >= firstRows),
    `the page sends its first ${firstRows} rows to be drawn at once and marks the others (${JSON.stringify(sent)})`);

  await browser.goto(origin + "/dashboard/community/arenas");
  const shownAll = await browser.until("every row shown", () =>
    document.querySelector("ul[data-rows-later]") === null &&
    performance.getEntriesByName("later-rows-in", "mark").length === 1, 10000).catch(() => false);
  check(shownAll, "the rows past the first screen are shown once the page is drawn");

  const rows = () => [...document.querySelectorAll("ul.app-card > li[data-arena]")];
  const state = await browser.run(`() => (${rows})().map((row) => getComputedStyle(row).display)`);
  check(state.length === pageRows && state.every((display) => display !== "none"),
    `every row has a box after the first drawing (${state.join(", ")})`);

  // While the list waits, the stylesheet leaves the later rows out, and the rows drawn first fill the window.
  const waiting = await browser.run(`() => {
    const list = document.querySelector("ul.app-card");
    list.setAttribute("data-rows-later", "");
    const all = (${rows})();
    const seen = { displays: all.map((row) => getComputedStyle(row).display),
                   firstBottom: all[${firstRows} - 1].getBoundingClientRect().bottom, window: innerHeight };
    list.removeAttribute("data-rows-later");
    return seen;
  }`);
  check(waiting.displays.every((display, i) => (display === "none") === (i >= firstRows)),
    `while the list waits only its first ${firstRows} rows have a box (${waiting.displays.join(", ")})`);
  check(waiting.firstBottom >= waiting.window,
    `the rows drawn first reach the window's bottom (${waiting.firstBottom} of ${waiting.window})`);

  const last = await browser.run(`() => {
    getSelection().removeAllRanges();
    const all = (${rows})();
    const name = all.at(-1).querySelector("p a").textContent.trim();
    const hit = window.find(name, true, false, false, false, false, false);
    const node = getSelection().anchorNode;
    const row = node && (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest("li[data-arena]");
    getSelection().removeAllRanges();
    // Its last control that takes the focus: not one in a closed panel, nor a button that is off.
    const controls = [...all.at(-2).querySelectorAll("a[href]:not([tabindex='-1']), button, summary")]
      .filter((control) => control.getClientRects().length > 0 && !control.disabled);
    controls.at(-1).setAttribute("data-before-last", "");
    return { name, found: hit && row === all.at(-1) };
  }`);
  check(last.found, `the page search finds the last row's name "${last.name}"`);
  await browser.keys("[data-before-last]", tab);
  check(await browser.run(`() => document.activeElement?.closest("li[data-arena]") === (${rows})().at(-1)`),
    "Tab from the row before the last reaches the last row");
  const drawn = await browser.run(`() => {
    const row = (${rows})().at(-1);
    row.scrollIntoView({ block: "center" });
    const box = row.querySelector("p a").getBoundingClientRect();
    return box.top >= 0 && box.bottom <= innerHeight && box.height > 0 && box.width > 0;
  }`);
  check(drawn, "the last row is drawn once scrolled to");
  browser.screenshot(join(shotFolder, "arena-rows-last.png"));

  // The way back from a vote names the row's vote form: a page opened at a row past the first screen is at that row.
  const anchor = await browser.run(`() => (${rows})().at(-1).querySelector("div.vote-group").id`);
  await browser.goto(origin + "/dashboard/community/arenas#" + anchor);
  await browser.until("every row shown", () => document.querySelector("ul[data-rows-later]") === null, 10000)
    .catch(() => false);
  const atRow = await browser.run(async (id) => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const box = document.getElementById(id).getBoundingClientRect();
    return { top: Math.round(box.top), bottom: Math.round(box.bottom), window: innerHeight, scrolled: scrollY };
  }, anchor);
  check(anchor && atRow.top >= 0 && atRow.bottom <= atRow.window,
    `a page opened at the last row's vote form shows that form (${JSON.stringify(atRow)})`);

  // The player's own section holds a few rows: all of them are drawn at once, and the page asks for no script.
  await browser.goto(origin + "/dashboard/arenas?section=official");
  const few = await browser.run(() => ({
    rows: document.querySelectorAll("li[data-arena]").length,
    later: document.querySelectorAll("[data-later-row], [data-rows-later]").length,
    script: document.querySelector("script[src$='/later-rows.js']") !== null,
  }));
  check(few.rows > 0 && few.rows <= firstRows && few.later === 0 && !few.script,
    `a page of a few rows draws them all at once (${JSON.stringify(few)})`);
} finally {
  await browser.close();
}

finish("a page of arena rows draws its first screen first, then every row, all reachable");
