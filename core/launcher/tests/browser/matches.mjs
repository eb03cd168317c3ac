// Drives the Matches page of the launcher's real router in headless Chromium or WebKitGTK (the runner picks), as the player does:
//   the list of the reported matches; "Check folders" (the fake replays folder's demo is read, and its row turns
//   ready without the page loading again);
//   a demo dropped on the window (the test's stand-in of the desktop's drop hook, then the page the desktop shows);
//   "Open demos" (the test's dialog chooses one demo; the page waits while it is read);
//   "Download demo" on a reported Valve match: the row shows the phases while the page follows the status answer,
//   until the downloaded demo is read; the storage settings changed; a match removed from the list.
// Every page loads without a console, script or content-security-policy error and without a raw message id.
//
//   MATCHES_DROPPED=<demo path> node matches.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import {
  failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts, until,
} from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("matches.mjs");
const { check, finish } = failureList(language);
const valve = "1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0";
const browser = await launchBrowser(webFolder);
let problems = [];

async function inspect(page, name) {
  await page.waitForTimeout(150);
  const url = new URL(page.url());
  check(url.pathname === "/dashboard/matches", `${name}: at ${url.pathname}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${name}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${name}: ${problems.join("; ")}`);
  problems = [];
}

async function submit(page, selector) {
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click(selector)]);
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent.trim()).catch(() => "");
const readyRows = (page) => page.$$eval('.match-row[data-match][data-state="ready"]', (rows) => rows.length);

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: "reduce" });
  // The account's avatar lies on the internet, which the test never reaches.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  await page.goto(bootUrl, { waitUntil: "load" });
  problems = [];

  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  check((await page.$$(".match-row")).length === 4, "list: the four reported matches");
  check((await page.$(`.match-row[data-download="${valve}"] button[data-download-start]`)) !== null,
        "list: the Valve match offers its download");
  await inspect(page, "list");

  // Check folders: the fake replays folder holds one demo, which takes a few seconds to read. Its row turns ready
  // in place: the page does not load again.
  await submit(page, 'header form[action$="/dashboard/matches/scan"] button');
  check((await text(page, ".flash")).length > 0, "scan: a flash message");
  check((await readyRows(page)) === 0, "scan: the demo is still being read");
  let loads = 0;
  const counted = (frame) => {
    if (frame === page.mainFrame()) loads += 1;
  };
  page.on("framenavigated", counted);
  await until(page, check, "scan", async () => (await readyRows(page)) === 1);
  page.off("framenavigated", counted);
  check(loads === 0, `scan: the row turned ready without loading the page (${loads} loads)`);
  await inspect(page, "scanned");

  // A drop on the window: the desktop hands the files over, then shows the Matches page.
  const dropped = await page.evaluate(async (path) => (await fetch("/test/drop", { method: "POST", body: path })).status,
                                      process.env.MATCHES_DROPPED);
  check(dropped === 200, `drop: answered ${dropped}`);
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  await until(page, check, "drop", async () => (await readyRows(page)) === 2);
  await inspect(page, "dropped");

  // Open demos: the dialog chooses one file; the page waits while it is handed over and read.
  await submit(page, 'header form[action$="/dashboard/matches/pick"] button');
  await until(page, check, "pick", async () => (await readyRows(page)) === 3);
  await inspect(page, "picked");

  // Download the Valve match's demo; the row follows the download's phases. The page comes back where it was, with
  // the row in view, not at its top.
  const row = `.match-row[data-download="${valve}"]`;
  const scrolled = await page.evaluate(() => {
    const scroller = document.querySelector(".page-scroll");
    scroller.scrollTo({ top: scroller.scrollHeight, behavior: "instant" });
    return scroller.scrollTop;
  });
  check(scrolled > 0, `download: the list scrolls (${scrolled})`);
  await submit(page, `${row} button[data-download-start]`);
  const place = await page.evaluate((selector) => {
    const scroller = document.querySelector(".page-scroll");
    const box = document.querySelector(selector)?.getBoundingClientRect();
    return { top: scroller.scrollTop, inView: !!box && box.top >= 0 && box.bottom <= window.innerHeight };
  }, row);
  // The row's download line is shorter than its offer, so a list scrolled to its end comes back a little higher.
  check(place.top > 0 && Math.abs(place.top - scrolled) <= 100 && place.inView,
        `download: the page came back at ${place.top}, not ${scrolled}, the row ${place.inView ? "" : "not "}in view`);
  await until(page, check, "resolving", async () => (await page.$(`${row}[data-state="resolving"]`)) !== null, 10000);
  check((await page.$(`${row} button[data-download-cancel]`)) !== null, "resolving: the download can be cancelled");
  await inspect(page, "download-resolving");
  await until(page, check, "downloading", async () => (await page.$(`${row}[data-state="downloading"]`)) !== null,
    15000);
  check((await text(page, `${row} [data-download-label]`)).length > 0, "downloading: the live label");
  await inspect(page, "download-downloading");
  await until(page, check, "downloaded", async () => (await readyRows(page)) === 4, 40000);
  check((await page.$(row)) === null, "downloaded: the match's row holds the read demo now");
  await inspect(page, "downloaded");

  // Settings: room for 5 GB, no watching of the Downloads folder.
  await page.click(".match-storage summary");
  await page.fill('input[name="budget_gb"]', "5");
  await page.uncheck('input[name="watch_downloads"]');
  await submit(page, '.match-storage form button[type="submit"]');
  check((await text(page, ".flash")).length > 0, "settings: a flash message");
  check((await page.inputValue('input[name="budget_gb"]')) === "5", "settings: the budget field shows 5");
  check(!(await page.isChecked('input[name="watch_downloads"]')), "settings: the Downloads folder is not watched");
  await inspect(page, "settings");

  // Forget the first match of the list.
  const first = '.match-row[data-match]';
  await page.click(`${first} button.match-forget`);
  await page.waitForTimeout(100);
  await inspect(page, "forget-dialog");
  await submit(page, `${first} details.dialog form button`);
  check((await text(page, ".flash")).length > 0, "forget: a flash message");
  check((await readyRows(page)) === 3, "forget: one match fewer");
  await inspect(page, "forgotten");
} catch (error) {
  check(false, `script error: ${error.stack || error}`);
} finally {
  await browser.close();
}
finish("the Matches page: scan, drop, pick, download, settings and forget");
