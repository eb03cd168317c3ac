// Drives the Matches page of the launcher's real router in headless Chromium or WebKitGTK (the runner picks) while the
// match library's index is still being read: the page says so and shows no list, and once the index is read (the
// test's route lets it be) the page loads again by itself and shows the library's matches.
//
//   MATCHES_OPENING=<count of the library's matches> node matches_opening.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments, until } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("matches_opening.mjs");
const { check, finish } = failureList(language);
const count = Number(process.env.MATCHES_OPENING);
const browser = await launchBrowser(webFolder);
let problems = [];

const libraryRows = (page) => page.$$eval("li.match-row[data-match]", (rows) => rows.length).catch(() => 0);

try {
  check(count > 0, `MATCHES_OPENING names no matches: ${process.env.MATCHES_OPENING}`);
  const { page } = await openBootedPage(browser, bootUrl, { width: 1440, height: 900 }, (problem) => problems.push(problem));
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });

  check((await page.$("[data-matches][data-opening]")) !== null, "reading: the page is drawn as the library is read");
  const said = await page.$eval(".match-progress", (e) => e.textContent.trim()).catch(() => "");
  check(said.startsWith("Reading the library"), `reading: the page says the library is being read: "${said}"`);
  check((await libraryRows(page)) === 0, "reading: no list yet");
  await page.screenshot({ path: join(shotFolder, `${language}-opening.png`), fullPage: true });

  const released = await page.evaluate(async () => (await fetch("/test/open", { method: "POST" })).status);
  check(released === 200, `the test's route let the index be read: ${released}`);
  await until(page, check, "read", async () => (await libraryRows(page)) === count, 20000);
  check((await page.$("[data-opening]")) === null, "read: the page no longer says the library is being read");
  await page.screenshot({ path: join(shotFolder, `${language}-opened.png`), fullPage: true });
  check(problems.length === 0, `read: ${problems.join("; ")}`);
} catch (error) {
  check(false, `script error: ${error.stack || error}`);
} finally {
  await browser.close();
}
finish("the Matches page: a library still being read says so, and its list comes once it is read");
