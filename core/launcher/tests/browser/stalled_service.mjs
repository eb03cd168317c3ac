// The pages while the web service takes every connection and answers none: the overview, the matches and the game
// page open within a few seconds with the note that the account is unavailable, and the sets page, whose content
// is the service's, leads to the offline page that says the service does not answer. Screenshots go to the given
// folder.
//
//   node stalled_service.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("stalled_service.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 800 }, (problem) => problems.push(problem));
  for (const [name, path] of [["overview", "/dashboard"], ["matches", "/dashboard/matches"], ["game", "/dashboard/game"]]) {
    const asked = Date.now();
    await page.goto(`${origin}${path}`, { waitUntil: "load", timeout: 30000 });
    const waited = Date.now() - asked;
    check(waited < 6000, `${name}: opened after ${waited} ms`);
    check(new URL(page.url()).pathname === path, `${name}: stays at ${path}, not ${page.url()}`);
    const note = page.locator("main [data-account-unavailable]");
    check(await note.isVisible(), `${name}: the note that the account is unavailable is shown`);
    await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`) });
  }
  await page.goto(`${origin}/dashboard/sets`, { waitUntil: "load", timeout: 30000 });
  const landed = new URL(page.url());
  check(landed.pathname === "/offline" && landed.searchParams.get("cause") === "no-answer",
        `the sets page leads to the offline page of a service that does not answer, not ${page.url()}`);
  check(await page.locator("a.btn-primary[href='/dashboard/sets']").isVisible(), "the offline page offers the sets page again");
  await page.screenshot({ path: join(shotFolder, `${language}-offline.png`) });
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("the pages while the service hangs");
