// The pages' pop-ups on the keyboard: on the dashboard with its launch question, in a narrow window with its
// drawer, on the arena list, an arena's page, a set's page, the game page and the Matches page,
// every menu, panel, confirmation and dialog opens, closes on Escape and gives the focus back to the control that
// opened it, and a modal dialog keeps the focus inside while open (checkPopups in page_checks.mjs). Screenshots go
// to the given folder.
//
//   node dialogs.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { checkPopups, failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("dialogs.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 800 }, (problem) => problems.push(problem));
  const visit = async (path, width) => {
    await page.setViewportSize({ width, height: 800 });
    const answer = await page.goto(origin + path, { waitUntil: "load" });
    check(answer.status() === 200, `${path}: status ${answer.status()}`);
    await page.waitForTimeout(150);
  };
  // The launch question opens by itself over the dashboard.
  await visit("/dashboard/full", 1280);
  await checkPopups(page, check, "/dashboard/full", [null]);
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard.png`) });
  await visit("/dashboard", 760);
  await checkPopups(page, check, "/dashboard at 760 px");
  const pages = ["/dashboard/arenas", "/dashboard/game", "/dashboard/matches"];
  for (let at = 0; at < pages.length; at++) {
    const path = pages[at];
    await visit(path, 1280);
    await checkPopups(page, check, path);
    await page.screenshot({ path: join(shotFolder, `${language}-${path.split("/").filter(Boolean).join("-")}.png`) });
    // An arena's own page and a set's, as the lists link them.
    if (path === "/dashboard/arenas") {
      const arena = await page.evaluate(() => document.querySelector("main a[href^='/dashboard/arenas/']")?.getAttribute("href"));
      check(Boolean(arena), "/dashboard/arenas: no arena's page is linked");
      if (arena) pages.push(arena);
      await visit("/dashboard/sets", 1280);
      const set = await page.evaluate(() => document.querySelector("main a[href^='/dashboard/sets/']")?.getAttribute("href"));
      check(Boolean(set), "/dashboard/sets: no set's page is linked");
      if (set) pages.push(set);
    }
  }
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("the pages' pop-ups work from the keyboard");
