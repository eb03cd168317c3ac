// Drives a long Matches list of the launcher's real router in headless Chromium or WebKitGTK (the runner picks), of
// 1,100 matches read before, as a screen reader takes it from the page: one list whose items are the matches, each
// row saying its place among all of them and their count, the chunks no items of it, and a chunk whose rows are
// still to come (or were let go) nothing to it. Checked as the page is drawn, once chunks further down have come by
// the scroll (a stretch of chunks parted among them), at the list's end, after the reader's caret has walked down the
// list (its chunk kept while it is in it, and let go once it has moved on), and after a map filter, which the page
// that arrives says with its new count. Walks down the list keep its scroll height, as the text and the list's
// width change too, and rows that come late, once the view has moved on, are let go as they come.
//
//   node matches_heard.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments, until } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("matches_heard.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

// What is wrong with the list as a screen reader takes it, as a list of texts; with the count of its rows and of
// the chunks whose rows are on the page.
const faults = (page) =>
  page.evaluate(() => {
    const found = [];
    const list = document.querySelector(".match-rows");
    if (!list) return { found: ["no list"], count: 0, filled: 0 };
    if (list.getAttribute("role") !== "list") found.push(`the list's role is ${list.getAttribute("role")}`);
    const carried = (chunk) => (chunk.getAttribute("data-keys") || "").split(",").reduce((count, name) => {
      if (name === "") return count;
      const [first, last = first] = name.split("-").map(Number);
      return count + last - first + 1;
    }, 0);
    let count = 0;
    let filled = 0;
    const places = [];
    for (const [at, chunk] of [...list.children].entries()) {
      if (chunk.getAttribute("role") !== "none") found.push(`chunk ${at} has the role ${chunk.getAttribute("role")}`);
      if (chunk.hasAttribute("data-keys")) {
        if (chunk.getAttribute("aria-hidden") !== "true") found.push(`chunk ${at}, whose rows are to come, is heard`);
        if (chunk.childElementCount !== 0) found.push(`chunk ${at}, whose rows are to come, holds elements`);
        count += carried(chunk);
        continue;
      }
      filled += 1;
      if (chunk.hasAttribute("aria-hidden")) found.push(`chunk ${at}, whose rows came, is hidden`);
      for (const part of chunk.children)
        if (part.getAttribute("role") !== "none") found.push(`chunk ${at} holds a ${part.tagName} of role ${part.getAttribute("role")}`);
      for (const row of chunk.querySelectorAll(".match-row")) places.push([row, (count += 1)]);
    }
    for (const [row, place] of places) {
      const said = `${row.getAttribute("role")} ${row.getAttribute("aria-posinset")} of ${row.getAttribute("aria-setsize")}`;
      if (said !== `listitem ${place} of ${count}`) found.push(`row ${place} of ${count} says "${said}"`);
    }
    // Nothing else of the list is an item of it.
    for (const item of list.querySelectorAll("li, [role='listitem']"))
      if (!item.classList.contains("match-row") && !item.closest(".match-steps"))
        found.push(`an item of the list is no row: ${item.outerHTML.slice(0, 80)}`);
    return { found: found.slice(0, 8), count, filled };
  });

const summaryCount = (page) =>
  page.evaluate(() => Number((document.querySelector(".match-summary")?.textContent.match(/[0-9][0-9,]*/)?.[0] ?? "0").replace(/,/g, "")));

// Scrolls the page's scroller to `share` of its height, and waits until the chunks in view have their rows.
async function scrollTo(page, share) {
  await page.evaluate((share) => {
    const scroller = document.querySelector(".page-scroll");
    scroller.scrollTo({ top: (scroller.scrollHeight - scroller.clientHeight) * share, behavior: "instant" });
  }, share);
  await until(page, check, `scrolled to ${share}`, () =>
    page.evaluate(() => {
      const scroller = document.querySelector(".page-scroll");
      const view = scroller.getBoundingClientRect();
      return [...document.querySelector(".match-rows").children].every((chunk) => {
        const box = chunk.getBoundingClientRect();
        return box.bottom < view.top || box.top > view.bottom || !chunk.hasAttribute("data-keys");
      });
    }), 30000);
}

try {
  const { page } = await openBootedPage(browser, bootUrl, { width: 1280, height: 800 },
                                       (problem) => problems.push(problem), { reducedMotion: "reduce" });
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });

  const drawn = await faults(page);
  const matches = await summaryCount(page);
  check(drawn.found.length === 0, `drawn: ${drawn.found.join("; ")}`);
  check(drawn.count === matches && matches >= 1100, `drawn: the list counts ${drawn.count} rows of ${matches} matches`);
  check(drawn.filled < 5, `drawn: ${drawn.filled} chunks have their rows at first`);

  // The room a chunk not drawn takes is that of its rows once drawn: a walk down the list leaves the scroll height
  // within a row of where it started, at the window's size and once the text is larger. A row of another kind than
  // most (a longer note, a wrapped line) is taller than any room kept for it before it was drawn, by what it adds.
  const drawnRows = () =>
    page.evaluate(() => [...document.querySelectorAll(".match-rows > [data-shown] .match-row")].map((row) =>
      [row.getAttribute("data-row"), row.getBoundingClientRect().height]));
  const scrollHeight = () => page.evaluate(() => document.querySelector(".page-scroll").scrollHeight);
  const walkDown = async (name) => {
    await scrollTo(page, 0);
    const before = await scrollHeight();
    const heights = new Map();
    for (let share = 0.1; share < 1.05; share += 0.1) {
      await scrollTo(page, Math.min(share, 1));
      for (const [key, height] of await drawnRows()) heights.set(key, height);
    }
    const after = await scrollHeight();
    const counts = new Map();
    for (const height of heights.values()) counts.set(height, (counts.get(height) ?? 0) + 1);
    const row = [...counts].reduce((most, one) => (one[1] > most[1] ? one : most), [0, 0])[0];
    const taller = [...heights.values()].reduce((sum, height) => sum + (height > row + 1 ? height - row : 0), 0);
    check(row > 0 && Math.abs(after - before) <= row + taller,
          `${name}: the list's scroll height went from ${before} to ${after} px over a walk down it (a row is ${row} px, ` +
          `the rows taller than that add ${taller} px)`);
  };
  await walkDown("walk");
  await page.evaluate(() => { document.documentElement.style.fontSize = "125%"; });
  await page.waitForTimeout(300);
  await walkDown("walk, larger text");
  await page.evaluate(() => { document.documentElement.style.fontSize = ""; });
  // The list narrower, as in a smaller window.
  await page.evaluate(() => { document.querySelector(".match-rows").style.width = "40rem"; });
  await page.waitForTimeout(300);
  await walkDown("walk, narrower list");
  await page.evaluate(() => { document.querySelector(".match-rows").style.width = ""; });
  await page.waitForTimeout(300);
  await scrollTo(page, 0);

  // The rows in view stay where they are as the chunks above them take another room, once the text's size or the
  // list's width changes: the row at the view's top (the first whose end is in view) stands where it stood, within a
  // pixel, however many chunks above it grew, and rows it wraps into more lines add below it.
  const topRow = () =>
    page.evaluate(() => {
      const view = document.querySelector(".page-scroll").getBoundingClientRect();
      const row = [...document.querySelectorAll(".match-rows > [data-shown] .match-row")]
        .find((one) => one.getBoundingClientRect().bottom > view.top);
      return row ? { key: row.getAttribute("data-row"), top: row.getBoundingClientRect().top - view.top,
                     height: row.getBoundingClientRect().height } : null;
    });
  const rowTop = (key) =>
    page.evaluate((key) => {
      const view = document.querySelector(".page-scroll").getBoundingClientRect();
      const row = document.querySelector(`.match-row[data-row="${key}"]`);
      return row ? row.getBoundingClientRect().top - view.top : null;
    }, key);
  for (const [name, change, undo] of [
    ["larger text", () => { document.documentElement.style.fontSize = "125%"; },
     () => { document.documentElement.style.fontSize = ""; }],
    ["narrower list", () => { document.querySelector(".match-rows").style.width = "40rem"; },
     () => { document.querySelector(".match-rows").style.width = ""; }],
  ]) {
    await scrollTo(page, 0.5);
    await page.waitForTimeout(300);
    const before = await topRow();
    await page.evaluate(change);
    await page.waitForTimeout(300);
    const changed = before && await rowTop(before.key);
    await page.evaluate(undo);
    await page.waitForTimeout(300);
    const undone = before && await rowTop(before.key);
    check(before && changed !== null && Math.abs(changed - before.top) <= 1,
          `stays put, ${name}: the row at the view's top moved from ${before?.top} to ${changed} px`);
    check(before && undone !== null && Math.abs(undone - before.top) <= 1,
          `stays put, ${name} and back: the row at the view's top moved from ${before?.top} to ${undone} px`);
  }
  // So too as a chunk above the view takes the room of rows placed among its names.
  await scrollTo(page, 0.5);
  await page.waitForTimeout(300);
  const still = await topRow();
  await page.evaluate(() => {
    const view = document.querySelector(".page-scroll").getBoundingClientRect();
    const chunk = [...document.querySelectorAll(".match-rows > [data-keys]")]
      .filter((one) => one.getBoundingClientRect().bottom < view.top).pop();
    chunk?.style.setProperty("--rows", String(Number(getComputedStyle(chunk).getPropertyValue("--rows") || 25) + 3));
  });
  await page.waitForTimeout(300);
  const grown = still && await rowTop(still.key);
  check(still && grown !== null && Math.abs(grown - still.top) <= 1,
        `stays put, rows placed above: the row at the view's top moved from ${still?.top} to ${grown} px`);
  await scrollTo(page, 0);

  // Down the list by the scroll: chunks whose rows came, among them the stretch's, and those let go again.
  await scrollTo(page, 0.5);
  const half = await faults(page);
  check(half.found.length === 0, `half-way: ${half.found.join("; ")}`);
  await scrollTo(page, 1);
  const end = await faults(page);
  check(end.found.length === 0, `at the end: ${end.found.join("; ")}`);
  check(end.count === matches, `at the end: the list counts ${end.count} rows of ${matches} matches`);
  const lastFilled = await page.evaluate(() => !document.querySelector(".match-rows").lastElementChild.hasAttribute("data-keys"));
  check(lastFilled, "at the end: the last chunk's rows came");
  await page.screenshot({ path: join(shotFolder, `${language}-heard-end.png`) });

  // The reader's caret (the selection it moves) in a row keeps that row's chunk drawn as the view moves away, and
  // lets it go once the caret has moved on: a walk down the list holds no more chunks than the scroll alone does.
  const caretAt = () =>
    page.evaluate(() => {
      const scroller = document.querySelector(".page-scroll");
      const view = scroller.getBoundingClientRect();
      const seen = [...document.querySelectorAll(".match-row")].filter((row) => {
        const box = row.getBoundingClientRect();
        return box.bottom > view.top && box.top < view.bottom;
      });
      const row = seen[Math.floor(seen.length / 2)];
      const text = row?.querySelector(".match-map b")?.firstChild;
      if (!text) return false;
      document.getSelection().collapse(text, 1);
      window.caretChunk = row.closest(".match-chunk");
      return true;
    });
  const caretChunk = () =>
    page.evaluate(() => {
      const chunk = window.caretChunk;
      const selected = document.getSelection().anchorNode;
      return {
        drawn: chunk.isConnected && !chunk.hasAttribute("data-keys") && chunk.querySelector(".match-row") !== null,
        heard: !chunk.hasAttribute("aria-hidden"),
        caret: selected !== null && selected.isConnected && chunk.contains(selected),
      };
    });
  // The places of the chunks that hold rows away from the view and the caret: neither within a view's height of the
  // view, nor the caret's, nor beside one of them.
  const farFilled = () =>
    page.evaluate(() => {
      const scroller = document.querySelector(".page-scroll");
      const view = scroller.getBoundingClientRect();
      const chunks = [...document.querySelector(".match-rows").children];
      const selected = document.getSelection().anchorNode;
      const near = new Set();
      chunks.forEach((chunk, at) => {
        const box = chunk.getBoundingClientRect();
        if ((box.bottom >= view.top - view.height && box.top <= view.bottom + view.height) || chunk.contains(selected))
          for (const beside of [at - 1, at, at + 1]) near.add(beside);
      });
      return chunks.flatMap((chunk, at) => (!chunk.hasAttribute("data-keys") && !near.has(at) ? [at] : []));
    });
  // Rows asked for ahead, beside a shown chunk, that come only once the view has moved on and that chunk is hidden
  // (a slow answer under load): they are let go as they come, as they would have been had they come in time. Held
  // back here are the answers for chunks beyond the observer's reach when asked (those asked beside a shown one),
  // until the view is far away.
  await scrollTo(page, 0.3);
  await page.evaluate(() => {
    const scroller = document.querySelector(".page-scroll");
    const plain = window.fetch;
    let held = [];
    const reached = (chunk) => {
      const view = scroller.getBoundingClientRect();
      const box = chunk?.getBoundingClientRect();
      return !box || (box.bottom >= view.top - view.height && box.top <= view.bottom + view.height);
    };
    window.fetch = (url, options) => {
      const keys = new URL(url, location.href).searchParams.get("keys");
      const chunk = [...document.querySelectorAll(".match-rows > [data-keys]")].find((one) => one.getAttribute("data-keys") === keys);
      if (reached(chunk)) return plain(url, options);
      return new Promise((resolve, reject) => held.push({ chunk, go: () => plain(url, options).then(resolve, reject) }));
    };
    // One that the view reaches meanwhile (the rows above it drawn in another room than they stood in) goes at once.
    const reaching = setInterval(() => {
      for (const one of held.filter(({ chunk }) => reached(chunk))) one.go();
      held = held.filter(({ chunk }) => !reached(chunk));
    }, 50);
    // Once the answers let through have come; their rows are placed a moment after.
    window.letThrough = () => {
      clearInterval(reaching);
      window.fetch = plain;
      const going = held.map(({ go }) => go());
      held = [];
      return Promise.allSettled(going).then(() => true);
    };
    window.heldBack = () => held.length;
  });
  await scrollTo(page, 0.4);
  await until(page, check, "late rows: an answer held back", () => page.evaluate(() => window.heldBack() > 0), 5000);
  await scrollTo(page, 0.6);
  await page.evaluate(() => window.letThrough());
  await page.waitForTimeout(1000);
  const late = await farFilled();
  check(late.length === 0, `late rows: chunks ${late.join(", ")}, whose rows came once the view had left, still hold them`);

  await scrollTo(page, 0.2);
  await until(page, check, "caret: a row in view at a fifth of the list", caretAt, 5000);
  await scrollTo(page, 0.5);
  await page.waitForTimeout(500);
  const kept = await caretChunk();
  check(kept.drawn && kept.heard && kept.caret,
        `caret: its chunk, scrolled away, is ${JSON.stringify(kept)} (drawn, heard and holding the caret)`);
  for (const share of [0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8]) {
    await scrollTo(page, share);
    await until(page, check, `caret: a row in view at ${share}`, caretAt, 5000);
  }
  await scrollTo(page, 0.85);
  let far = [];
  for (const end = Date.now() + 5000; Date.now() < end; await page.waitForTimeout(100))
    if ((far = await farFilled()).length === 0) break;
  check(far.length === 0, `caret walk: chunks ${far.join(", ")}, which the caret left, still hold their rows`);
  const walked = await faults(page);
  check(walked.found.length === 0, `caret walk: ${walked.found.join("; ")}`);

  // The forget dialog opened beside a row and closed again holds that row's chunk no longer once the view has left
  // it, and opens again beside another row.
  await page.evaluate(() => document.getSelection().removeAllRanges());
  await scrollTo(page, 0.2);
  const forgetIn = () =>
    page.evaluate(() => {
      const view = document.querySelector(".page-scroll").getBoundingClientRect();
      const button = [...document.querySelectorAll(".match-rows > [data-shown] button[data-forget]")]
        .find((one) => { const box = one.getBoundingClientRect(); return box.top > view.top && box.bottom < view.bottom; });
      if (!button) return false;
      button.click();
      return document.querySelector("details.match-forget-menu")?.open === true;
    });
  check(await forgetIn(), "forget: the dialog opens beside a row in view");
  await page.evaluate(() => {
    document.querySelector("details.match-forget-menu").previousElementSibling.click();
    document.activeElement?.blur();
  });
  await scrollTo(page, 0.85);
  let forgotten = [];
  for (const end = Date.now() + 5000; Date.now() < end; await page.waitForTimeout(100))
    if ((forgotten = await farFilled()).length === 0) break;
  check(forgotten.length === 0, `forget: chunks ${forgotten.join(", ")}, which held the closed dialog, still hold their rows`);
  check(await forgetIn(), "forget: the dialog opens again beside a row further down");
  await page.evaluate(() => {
    document.querySelector("details.match-forget-menu").previousElementSibling.click();
    document.activeElement?.blur();
  });

  // Mirage, the map of half the library: the page loads again with the rows it lets through, in several chunks, and
  // says their count.
  const chip = await page.evaluate(() =>
    document.querySelector(".match-filters a[href$='map=de_mirage']")?.getAttribute("href") ?? "");
  check(chip !== "", "filter: the page offers Mirage");
  if (chip) {
    // Every line the page that arrives says, however soon the announcer lets go of it.
    await page.addInitScript(() => {
      window.saidLines = [];
      new MutationObserver((changes) => {
        for (const change of changes)
          for (const node of change.addedNodes)
            if (node instanceof Element && node.parentElement?.matches("[data-announcer]")) window.saidLines.push(node.textContent);
      }).observe(document, { childList: true, subtree: true });
    });
    await page.evaluate((href) => document.querySelector(`.match-filters a[href="${href}"]`).click(), chip);
    await until(page, check, "filtered", () =>
      page.evaluate(() => location.search.includes("map=") && document.readyState === "complete").catch(() => false), 30000);
    const filtered = await faults(page);
    const said = await page.evaluate(() => document.querySelector(".match-filters")?.getAttribute("data-said-count") ?? "");
    const shown = Number((said.match(/[0-9][0-9,]*/)?.[0] ?? "0").replace(/,/g, ""));
    check(filtered.found.length === 0, `filtered: ${filtered.found.join("; ")}`);
    check(shown > 100 && shown < matches && filtered.count === shown,
          `filtered: the list counts ${filtered.count} rows and says "${said}", of the ${matches} matches`);
    await until(page, check, `filtered: "${said}" said`, () =>
      page.evaluate((said) => [...document.querySelectorAll("[data-announcer] p")].some((line) => line.textContent === said), said), 10000);
    // Once: neither said again as the pacer's next step nor beside the page's own arrival.
    await page.waitForTimeout(2000);
    const lines = await page.evaluate(() => window.saidLines);
    check(lines.filter((line) => line.includes(said)).length === 1, `filtered: the announcer said ${JSON.stringify(lines)}`);
    await scrollTo(page, 1);
    const filteredEnd = await faults(page);
    check(filteredEnd.found.length === 0 && filteredEnd.count === shown,
          `filtered, at the end: ${filteredEnd.count} rows; ${filteredEnd.found.join("; ")}`);
  }
  check(problems.length === 0, `problems: ${problems.join("; ")}`);
} catch (error) {
  check(false, `script error: ${error.stack || error}`);
} finally {
  await browser.close();
}
finish("the Matches page: a long list heard as one list of its matches");
