// Drives the Matches page of the launcher's real router in headless Chromium or WebKitGTK (the runner picks) as a
// player who copied demos into the replays folder a moment ago: "Check folders" says they are still being written,
// and once the launcher has looked again and read them by itself their rows come on the page, ready, without the
// page loading again, and the page no longer says they are being written.
//
//   MATCHES_SETTLING=<count of copied demos> node matches_settling.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, until } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("matches_settling.mjs");
const { check, finish } = failureList(language);
const copied = Number(process.env.MATCHES_SETTLING);
const browser = await launchBrowser(webFolder);
let problems = [];

const readyRows = (page) => page.$$eval('.match-row[data-match][data-state="ready"]', (rows) => rows.length);
const text = (page, selector) => page.$eval(selector, (e) => e.textContent.trim()).catch(() => "");

try {
  check(copied > 0, `MATCHES_SETTLING names no demos: ${process.env.MATCHES_SETTLING}`);
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: "reduce" });
  // The account's avatar lies on the internet, which the test never reaches.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  await page.goto(bootUrl, { waitUntil: "load" });
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  problems = [];

  const before = await page.$$eval(".match-row", (rows) => rows.length);
  await Promise.all([
    page.waitForNavigation({ waitUntil: "load" }),
    page.click('header form[action$="/dashboard/matches/scan"] button'),
  ]);
  const said = await text(page, ".flash");
  check(said.includes("still being written"), `check: the flash says the demos are still being written: "${said}"`);
  check((await readyRows(page)) === 0, "check: nothing is read yet");
  await page.screenshot({ path: join(shotFolder, `${language}-settling.png`), fullPage: true });

  let loads = 0;
  const counted = (frame) => {
    if (frame === page.mainFrame()) loads += 1;
  };
  page.on("framenavigated", counted);
  await until(page, check, "settled", async () => (await readyRows(page)) === copied, 40000);
  page.off("framenavigated", counted);
  check(loads === 0, `settled: the rows came without loading the page (${loads} loads)`);
  const after = await page.$$eval(".match-row", (rows) => rows.length);
  check(after === before + copied, `settled: ${after} rows, not ${before} and the ${copied} copied`);
  check((await page.$(".match-progress")) === null, "settled: no reading is said to go on");
  const still = await page.evaluate((words) => [...document.querySelectorAll("main *")]
    .filter((element) => element.childElementCount === 0 && element.textContent.includes(words))
    .map((element) => element.textContent.trim()), said);
  check(!said || still.length === 0, `settled: the page still says ${JSON.stringify(still)}`);
  await page.screenshot({ path: join(shotFolder, `${language}-settled.png`), fullPage: true });
  check(problems.length === 0, `settled: ${problems.join("; ")}`);
} catch (error) {
  check(false, `script error: ${error.stack || error}`);
} finally {
  await browser.close();
}
finish("the Matches page: demos still being written at a check come on the page once read");
