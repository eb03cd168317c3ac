// Drives a long Matches list of the launcher's real router in headless Chromium or WebKitGTK (the runner picks), of 1,100 matches read before: the
// replays folder's 70 demos are checked, and while they are read, and two more dropped whose rows go among the names
// (numbers) of chunks whose rows were not asked for yet, the rows that changed are swapped in without the page loading again,
// each row then saying its place among all the list's rows and their count;
// scrolled through, every row is asked for, reached and shows the state it was last given, and the chunks scrolled
// past let go of their rows and ask for them again when the player comes back to them; the keyboard walks on from a
// chunk's last row into the next chunk, at the first chunk's edge and at one further down; the End key reaches the
// list's end and stays there as rows come; the page brought back
// from the dashboard shows its rows again; a chunk grown past a request's keys is asked for in pieces, with no more
// than four requests out at once; requests for rows that fail are made again, every 2 s however often the player
// comes by the chunk; and without an intersection observer every row comes.
//
//   MATCHES_LONG_DROPPED=<demo path>,<demo path> node matches_long.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, until } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("matches_long.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const demos = 70;
let problems = [];

// The rows on the page: those made, and those a chunk whose rows were not asked for yet names by their keys, with
// how many of each state (of the latter as the route the page asks answers).
const rowsOnPage = (page) =>
  page.evaluate(async () => {
    const states = {};
    const count = (row) => {
      const state = row.getAttribute("data-state");
      states[state] = (states[state] || 0) + 1;
    };
    let made = 0;
    for (const row of document.querySelectorAll(".match-row")) {
      made += 1;
      count(row);
    }
    const keys = [...document.querySelectorAll(".match-row")].map((row) => row.getAttribute("data-row"));
    const carriedKeys = [];
    const url = document.querySelector("[data-matches]")?.getAttribute("data-chunk-url") || "";
    const holder = document.createElement("template");
    const most = Number(document.querySelector("[data-matches]")?.getAttribute("data-chunk-most"));
    for (const chunk of document.querySelectorAll(".match-chunk[data-keys]")) {
      // A run of numbers that follow one another stands as its first and last.
      const named = chunk.getAttribute("data-keys").split(",").flatMap((name) => {
        const [first, last = first] = name.split("-").map(Number);
        return Array.from({ length: last - first + 1 }, (_, at) => String(first + at));
      });
      carriedKeys.push(...named);
      // A chunk holds more keys than one request may name once rows were placed among them.
      for (let at = 0; at < named.length; at += most) {
        const piece = encodeURIComponent(named.slice(at, at + most).join(","));
        const answer = await (await fetch(`${url}${url.includes("?") ? "&" : "?"}keys=${piece}`)).json();
        holder.innerHTML = answer.rows;
        for (const row of holder.content.querySelectorAll(".match-row")) count(row);
      }
    }
    const carried = carriedKeys.length;
    return { made, carried, all: made + carried, states, keys: [...keys, ...carriedKeys], carriedKeys };
  });

// The rows whose place among all the list's rows, or whose count of them, is not what they say to a screen reader
// (the first few), counted as the page stands: its rows made and the keys of the chunks whose rows are not.
const misplaced = (page) =>
  page.evaluate(() => {
    const wrong = [];
    let place = 0;
    const made = [];
    for (const chunk of document.querySelector(".match-rows").children) {
      if (chunk.hasAttribute("data-keys")) {
        for (const name of chunk.getAttribute("data-keys").split(",")) {
          const [first, last = first] = name.split("-").map(Number);
          place += last - first + 1;
        }
        continue;
      }
      for (const row of chunk.querySelectorAll(".match-row")) made.push([row, (place += 1)]);
    }
    for (const [row, at] of made) {
      const said = `${row.getAttribute("aria-posinset")} of ${row.getAttribute("aria-setsize")}`;
      if (said !== `${at} of ${place}`) wrong.push(`row ${at} of ${place} says ${said}`);
    }
    return wrong.slice(0, 4);
  });

// The place of the chunk that holds the focused row, or -1.
const focusedChunk = (page) =>
  page.evaluate(() => {
    const chunks = [...document.querySelector(".match-rows").children];
    const row = document.activeElement?.closest(".match-row");
    return row ? chunks.indexOf(row.closest(".match-chunk")) : -1;
  });

// Scrolls the page's scroller down a view at a time to its end, each time until the chunks in view show their rows;
// the rows made on the way (each key's last state) and the most made at once.
async function scrollThrough(page) {
  const seen = new Map();
  let most = 0;
  for (;;) {
    const atEnd = await page.evaluate(() => {
      const scroller = document.querySelector(".page-scroll");
      // At once: the page scrolls smoothly where the player moves it.
      scroller.scrollBy({ top: scroller.clientHeight, behavior: "instant" });
      return scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1;
    });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await until(page, check, "a view's rows", () => page.evaluate(() =>
      [...document.querySelector(".match-rows").children].every((chunk) => {
        const box = chunk.getBoundingClientRect();
        return box.bottom < 0 || box.top > window.innerHeight || !chunk.hasAttribute("data-keys");
      })), 10000);
    const made = await page.evaluate(() =>
      [...document.querySelectorAll(".match-row")].map((row) => [row.getAttribute("data-row"),
                                                                   row.getAttribute("data-state")]));
    for (const [key, state] of made) seen.set(key, state);
    most = Math.max(most, made.length);
    if (atEnd) return { seen, most };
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
  const first = await rowsOnPage(page);
  // The library's matches read before and the reported ones.
  const reported = first.all;
  const readBefore = first.states.ready || 0;

  // Check folders: the list now holds every demo, most of them still to be read, in chunks not yet shown.
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }),
                     page.click('header form[action$="/dashboard/matches/scan"] button')]);
  await until(page, check, "scan", async () => (await rowsOnPage(page)).all === reported + demos);
  const start = await rowsOnPage(page);
  // Past the chunks that stand alone, the list's end stands as a stretch of chunks, one element as tall as they are:
  // each of them, like a chunk that stands alone, as tall as its rows.
  const stretch = await page.evaluate(() => {
    const stretches = document.querySelectorAll(".match-rows > .match-stretch");
    const chunk = document.querySelector(".match-rows > .match-chunk[data-keys]:not(.match-stretch)");
    const last = stretches[stretches.length - 1];
    const count = (one) => one.getAttribute("data-keys").split(",").reduce((n, name) => {
      const [first, end = first] = name.split("-").map(Number);
      return n + end - first + 1;
    }, 0);
    const keys = last ? count(last) : 0;
    return { count: stretches.length, chunks: Math.ceil(keys / 25), tall: last && chunk ?
             last.getBoundingClientRect().height / (chunk.getBoundingClientRect().height / count(chunk)) / 25 : 0,
             rows: keys / 25 };
  });
  check(stretch.count >= 1 && stretch.chunks > 1 && Math.abs(stretch.tall - stretch.rows) < 0.01,
        `scan: ${stretch.count} stretches, the last ${stretch.tall} chunks tall for ${stretch.rows} chunks' rows`);
  // The first chunk's rows come with the page; those of the one after it are asked for ahead.
  check(start.made <= 50, `scan: ${start.made} rows made at load`);
  check((start.states.ready || 0) < readBefore + demos, "scan: the demos are still being read");
  let loads = 0;
  const counted = (frame) => {
    if (frame === page.mainFrame()) loads += 1;
  };
  page.on("framenavigated", counted);
  // Two demos dropped while the others are read, older than all of them: their rows go after the read ones, among
  // the keys of chunks whose rows the page has not asked for.
  const dropped = await page.evaluate(async (paths) => {
    const answers = [];
    for (const path of paths) answers.push((await fetch("/test/drop", { method: "POST", body: path })).status);
    return answers.join(" ");
  }, process.env.MATCHES_LONG_DROPPED.split(","));
  check(dropped === "200 200", `drop: answered ${dropped}`);
  const all = demos + 2;
  await until(page, check, "read", async () => ((await rowsOnPage(page)).states.ready || 0) === readBefore + all);
  await until(page, check, "done", async () => (await page.evaluate(() =>
    fetch(document.querySelector("[data-matches]").getAttribute("data-status")).then((r) => r.json()))).busy === false);
  page.off("framenavigated", counted);
  check(loads === 0, `read: the rows changed in place, without loading the page (${loads} loads)`);
  const read = await rowsOnPage(page);
  check(read.all === reported + all, `read: ${read.all} rows on the page, of ${reported + all}`);
  // Each row says its place and the list's length as the rows read and placed among the others left them.
  const misread = await misplaced(page);
  check(misread.length === 0, `read: ${misread.join("; ")}`);
  const placed = read.keys.filter((key) => !start.keys.includes(key));
  check(placed.length === 2 && placed.every((key) => read.carriedKeys.includes(key)),
        `read: the dropped demos' rows went among the keys of chunks not asked for (${placed.length} new)`);
  // A stretch stands as tall as the chunks it parts into, its rows, also once rows went among its names.
  const stretches = await page.evaluate(() => {
    const count = (one) => one.getAttribute("data-keys").split(",").reduce((n, name) => {
      const [first, end = first] = name.split("-").map(Number);
      return n + end - first + 1;
    }, 0);
    const chunk = [...document.querySelectorAll(".match-rows > .match-chunk[data-keys]:not(.match-stretch)")]
      .find((one) => one.style.height === "" && one.nextElementSibling);
    const row = chunk.getBoundingClientRect().height / count(chunk);
    return [...document.querySelectorAll(".match-rows > .match-stretch")].map((stretch) => {
      const rows = count(stretch);
      return { rows, chunks: rows / 25, tall: stretch.getBoundingClientRect().height / row / 25 };
    });
  });
  check(stretches.length >= 1 && stretches.every(({ chunks, tall }) => Math.abs(tall - chunks) < 0.01),
        `read: stretches as tall as their chunks (${JSON.stringify(stretches)})`);
  await page.screenshot({ path: join(shotFolder, `${language}-long-read.png`) });

  // Scrolled through: every row is made on the way and shows the state the read left it in, and the chunks passed
  // let go of their rows again, so that the rows made at once stay a few chunks' worth.
  const { seen, most } = await scrollThrough(page);
  const unparted = await page.evaluate(() => document.querySelectorAll(".match-stretch").length);
  check(unparted === 0, `scrolled: ${unparted} stretches not parted into their chunks`);
  check(seen.size === reported + all, `scrolled: ${seen.size} rows made on the way, of ${reported + all}`);
  const ready = [...seen.values()].filter((state) => state === "ready").length;
  check(ready === readBefore + all, `scrolled: ${ready} of ${readBefore + all} rows ready`);
  check(most <= 125, `scrolled: at most ${most} rows made at once`);
  const passedBy = await rowsOnPage(page);
  check(passedBy.carried > reported / 2,
        `scrolled: ${passedBy.carried} rows of the chunks passed stand as their keys again`);
  const lastSeen = await page.evaluate(() => {
    const rows = document.querySelectorAll(".match-row");
    const box = rows[rows.length - 1].getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
  });
  check(lastSeen, "scrolled: the last row is in view at the end of the list");
  await page.screenshot({ path: join(shotFolder, `${language}-long-end.png`) });
  const firstBack = await page.evaluate(() => {
    const first = document.querySelector(".match-rows").children[0];
    const had = first.hasAttribute("data-keys");
    document.querySelector(".page-scroll").scrollTo({ top: 0, behavior: "instant" });
    return had;
  });
  check(firstBack, "scrolled: the first chunk let go of its rows at the end of the list");
  // Back at the top, the first chunk's rows are asked for again.
  await until(page, check, "back at the top", () => page.evaluate(() => {
    const first = document.querySelector(".match-rows").children[0];
    return first.hasAttribute("data-shown") && first.querySelectorAll(".match-row").length === 25;
  }));

  // The keyboard: from a chunk's last row the next key moves on into the next chunk's first row, whose rows were
  // asked for when the chunk before was shown; at the first chunk's edge and at the third's.
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  for (const from of [0, 2]) {
    // The chunk scrolled to until its rows came and it is shown, and those of the next came too; then its last row
    // brought into view, where the player would focus it.
    await until(page, check, `keyboard ${from}`, () => page.evaluate((at) => {
      const chunks = document.querySelector(".match-rows").children;
      const rows = chunks[at].querySelectorAll(".match-row");
      if (!chunks[at].hasAttribute("data-shown") || chunks[at + 1].hasAttribute("data-keys") || rows.length === 0) {
        chunks[at].scrollIntoView({ block: "end", behavior: "instant" });
        return false;
      }
      rows[rows.length - 1].scrollIntoView({ block: "center", behavior: "instant" });
      return true;
    }, from));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const fromLast = await page.evaluate((at) => {
      // A row's steps to get a match stand hidden until its menu opens.
      const stops = [...document.querySelector(".match-rows").children[at].querySelectorAll("a[href], button, summary")]
        .filter((stop) => stop.getClientRects().length > 0);
      stops[stops.length - 1].focus();
      return document.activeElement === stops[stops.length - 1];
    }, from);
    check(fromLast, `keyboard: chunk ${from}'s last row takes the focus`);
    await page.keyboard.press("Tab");
    const into = await focusedChunk(page);
    check(into === from + 1, `keyboard: Tab from chunk ${from}'s last row went to chunk ${into}`);
  }

  // To the dashboard and back: the page shows its rows again.
  await page.goto(origin + "/dashboard", { waitUntil: "load" });
  await page.goBack({ waitUntil: "load" });
  await until(page, check, "back", async () => (await rowsOnPage(page)).all === reported + all, 10000);
  check(problems.length === 0, problems.join("; "));

  // The End key brings the list's end into view and keeps it there while the rows of the chunks on the way come and
  // make the page grow under the page's smooth scroll, as the player's window scrolls (no reduced motion).
  const ending = await context.newPage();
  await ending.emulateMedia({ reducedMotion: "no-preference" });
  await ending.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  await ending.click(".page-title");
  await ending.keyboard.press("End");
  await until(ending, check, "End: the last chunk's rows", () => ending.evaluate(() => {
    const chunks = document.querySelector(".match-rows").children;
    return !chunks[chunks.length - 1].hasAttribute("data-keys");
  }), 10000);
  // Long enough for the smooth scroll to settle and for the rows beside the last chunk to come.
  await ending.waitForTimeout(1500);
  const end = await ending.evaluate(() => {
    const scroller = document.querySelector(".page-scroll");
    const rows = document.querySelectorAll(".match-row");
    const last = rows[rows.length - 1].getBoundingClientRect();
    const view = scroller.getBoundingClientRect();
    return { gap: Math.round(scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight),
             lastShown: last.height > 0 && last.bottom <= view.bottom + 1 && last.top >= view.top };
  });
  check(end.gap <= 1 && end.lastShown, `End: ${end.gap} px short of the list's end, last row shown ${end.lastShown}`);
  await ending.screenshot({ path: join(shotFolder, `${language}-end-key.png`) });
  await ending.close();

  // The first requests for rows fail (their console lines are expected, so the page is one of its own): a chunk
  // whose rows did not come is asked for again while it is near the view or once it comes near again, and no chunk
  // in view stays without rows.
  const failing = await context.newPage();
  let refused = 0;
  await failing.route((url) => url.pathname === "/dashboard/matches/chunk", (route) => {
    if (refused >= 3) return route.continue();
    refused += 1;
    return route.abort();
  });
  await failing.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  const passed = await scrollThrough(failing);
  check(refused === 3 && passed.seen.size === reported + all,
        `refused: ${refused} refused, ${passed.seen.size} rows made on the way, of ${reported + all}`);
  await failing.close();

  // A chunk grown to eight requests' worth of keys (as rows answers place new rows among a chunk's keys) is asked
  // for in pieces, and no more than four requests for rows are out at once.
  const grown = await context.newPage();
  let out = 0;
  let mostOut = 0;
  await grown.route((url) => url.pathname === "/dashboard/matches/chunk", async (route) => {
    out += 1;
    mostOut = Math.max(mostOut, out);
    await new Promise((done) => setTimeout(done, 300));
    out -= 1;
    return route.continue();
  });
  await grown.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  const grownKeys = await grown.evaluate(() => {
    const chunks = [...document.querySelector(".match-rows").children];
    const keys = chunks.slice(10, 18).flatMap((chunk) => chunk.getAttribute("data-keys").split(",").flatMap((name) => {
      const [first, last = first] = name.split("-").map(Number);
      return Array.from({ length: last - first + 1 }, (_, at) => String(first + at));
    }));
    for (const chunk of chunks.slice(11, 18)) chunk.remove();
    chunks[10].setAttribute("data-keys", keys.join(","));
    chunks[10].scrollIntoView({ block: "start", behavior: "instant" });
    return keys.length;
  });
  await until(grown, check, "grown: the chunk's rows", () => grown.evaluate(() =>
    document.querySelector(".match-rows").children[10].querySelectorAll(".match-row").length), 20000);
  const grownRows = await grown.evaluate(() =>
    document.querySelector(".match-rows").children[10].querySelectorAll(".match-row").length);
  check(grownKeys === 200 && grownRows === grownKeys, `grown: ${grownRows} rows came of ${grownKeys} keys`);
  check(mostOut <= 4, `grown: ${mostOut} requests for rows out at once`);
  await grown.close();

  // A chunk whose rows never come is asked for again every 2 s while it is near, however often the player moves
  // beside it: the focus taken by one row after another of the chunk before it adds no retries (the page's clock is
  // the test's, so that the retries are counted by its steps).
  const stuck = await context.newPage();
  await stuck.clock.install();
  const askedFor = [];
  await stuck.route((url) => url.pathname === "/dashboard/matches/chunk", (route) => {
    askedFor.push(new URL(route.request().url()).searchParams.get("keys").split(/[,-]/)[0]);
    return route.abort();
  });
  await stuck.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  const stuckKey = await stuck.evaluate(() =>
    document.querySelector(".match-rows").children[1].getAttribute("data-keys").split(/[,-]/)[0]);
  const askedStuck = () => askedFor.filter((key) => key === stuckKey).length;
  await until(stuck, check, "stuck: the chunk asked for", async () => askedStuck() > 0, 10000);
  for (let row = 0; row < 8; row += 1) {
    await stuck.evaluate((at) => document.querySelector(".match-rows").children[0]
      .querySelectorAll(".match-row a[href]")[at]?.focus(), row);
    await stuck.waitForTimeout(50);
    await stuck.clock.runFor(150);
  }
  // The clock's steps short, so that retries made at different moments are not made at one.
  const beforeSteps = askedStuck();
  for (let step = 0; step < 40; step += 1) {
    await stuck.clock.runFor(100);
    await stuck.waitForTimeout(30);
  }
  const retries = askedStuck() - beforeSteps;
  check(retries >= 1 && retries <= 2, `stuck: asked for ${retries} times in 4 s`);
  await stuck.close();

  // Without an intersection observer every chunk's rows are asked for at once.
  const unobserved = await context.newPage();
  reportProblems(unobserved, (problem) => problems.push(problem));
  await unobserved.addInitScript(() => {
    delete window.IntersectionObserver;
  });
  await unobserved.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  await until(unobserved, check, "unobserved", async () => (await rowsOnPage(unobserved)).made === reported + all);
  check(await unobserved.evaluate(() => [...document.querySelector(".match-rows").children]
    .every((chunk) => chunk.hasAttribute("data-shown"))), "unobserved: every chunk is shown");
  await unobserved.close();
  check(problems.length === 0, problems.join("; "));
} catch (error) {
  check(false, `script error: ${error.stack || error}`);
} finally {
  await browser.close();
}
finish("a long Matches list: read in place, scrolled through and let go of, walked by key, back again, asked " +
       "again after failed requests and without an observer");
