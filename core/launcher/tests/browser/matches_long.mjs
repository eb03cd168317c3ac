// Drives a long Matches list of the launcher's real router in headless Chromium: the replays folder's 70 demos are
// checked, and while they are read the rows that changed are swapped in, also into chunks not yet shown, without the
// page loading again; scrolled through, every row is reached and shows the state it was last given; the keyboard
// walks on from the first chunk's last row into the next chunk; and the page brought back from the dashboard shows
// its rows again.
//
//   node matches_long.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchChromium, reportProblems, scriptArguments, until } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("matches_long.mjs");
const { check, finish } = failureList(language);
const browser = await launchChromium(webFolder);
const demos = 70;
let problems = [];

// The rows on the page, those made and those a chunk still carries as text, with how many of each state.
const rowsOnPage = (page) =>
  page.evaluate(() => {
    const states = {};
    let made = 0;
    for (const row of document.querySelectorAll("li.match-row")) {
      made += 1;
      const state = row.getAttribute("data-state");
      states[state] = (states[state] || 0) + 1;
    }
    let carried = 0;
    const holder = document.createElement("template");
    for (const text of document.querySelectorAll(".match-chunk > script[data-rows]")) {
      holder.innerHTML = text.textContent;
      for (const row of holder.content.querySelectorAll("li.match-row")) {
        carried += 1;
        const state = row.getAttribute("data-state");
        states[state] = (states[state] || 0) + 1;
      }
    }
    return { made, carried, all: made + carried, states };
  });

// Scrolls the page's scroller down a view at a time to its end; the rows of every chunk passed on the way.
async function scrollThrough(page) {
  for (;;) {
    const atEnd = await page.evaluate(() => {
      const scroller = document.querySelector(".page-scroll");
      // At once: the page scrolls smoothly where the player moves it.
      scroller.scrollBy({ top: scroller.clientHeight, behavior: "instant" });
      return scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1;
    });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    if (atEnd) return;
  }
}

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, reducedMotion: "reduce" });
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  await page.goto(bootUrl, { waitUntil: "load" });
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  const reported = (await rowsOnPage(page)).all;

  // Check folders: the list now holds every demo, most of them still to be read, in chunks not yet shown.
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }),
                     page.click('header form[action$="/dashboard/matches/scan"] button')]);
  await until(page, check, "scan", async () => (await rowsOnPage(page)).all === reported + demos);
  const start = await rowsOnPage(page);
  check(start.made <= 25, `scan: ${start.made} rows made at load`);
  check((start.states.ready || 0) < demos, "scan: the demos are still being read");
  let loads = 0;
  const counted = (frame) => {
    if (frame === page.mainFrame()) loads += 1;
  };
  page.on("framenavigated", counted);
  await until(page, check, "read", async () => ((await rowsOnPage(page)).states.ready || 0) === demos);
  await until(page, check, "done", async () => (await page.evaluate(() =>
    fetch(document.querySelector("[data-matches]").getAttribute("data-status")).then((r) => r.json()))).busy === false);
  page.off("framenavigated", counted);
  check(loads === 0, `read: the rows changed in place, without loading the page (${loads} loads)`);
  await page.screenshot({ path: join(shotFolder, `${language}-long-read.png`) });

  // Scrolled through: every chunk is made and each row shows the state the read left it in.
  await scrollThrough(page);
  const end = await rowsOnPage(page);
  check(end.carried === 0 && end.made === reported + demos, `scrolled: ${end.made} rows made, ${end.carried} carried`);
  check((end.states.ready || 0) === demos, `scrolled: ${end.states.ready || 0} of ${demos} rows ready`);
  const lastSeen = await page.evaluate(() => {
    const rows = document.querySelectorAll("li.match-row");
    const box = rows[rows.length - 1].getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
  });
  check(lastSeen, "scrolled: the last row is in view at the end of the list");
  await page.screenshot({ path: join(shotFolder, `${language}-long-end.png`) });

  // The keyboard: from the first chunk's last row the next key moves on into the second chunk's first row.
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  const fromLast = await page.evaluate(() => {
    const chunks = document.querySelector(".match-rows").children;
    const stops = chunks[0].querySelectorAll("a[href], button:not([hidden])");
    stops[stops.length - 1].focus();
    return document.activeElement === stops[stops.length - 1];
  });
  check(fromLast, "keyboard: the first chunk's last row takes the focus");
  await page.keyboard.press("Tab");
  const into = await page.evaluate(() => {
    const chunks = [...document.querySelector(".match-rows").children];
    const row = document.activeElement?.closest("li.match-row");
    return row ? chunks.indexOf(row.closest(".match-chunk")) : -1;
  });
  check(into === 1, `keyboard: Tab from the first chunk's last row went to chunk ${into}`);

  // To the dashboard and back: the page shows its rows again.
  await page.goto(origin + "/dashboard", { waitUntil: "load" });
  await page.goBack({ waitUntil: "load" });
  await until(page, check, "back", async () => (await rowsOnPage(page)).all === reported + demos, 10000);
  check(problems.length === 0, problems.join("; "));
} catch (error) {
  check(false, `script error: ${error.stack || error}`);
} finally {
  await browser.close();
}
finish("a long Matches list: read in place, scrolled through, walked by key, and back again");
