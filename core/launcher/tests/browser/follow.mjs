// A page that shows work under way follows it by its own script, not by reloading itself: the CS2 step while CS2 is
// being updated asks its address again, and once the update is over it shows what the search found in place. The
// page is never loaded again meanwhile, the control that holds the focus keeps it, the page has no refresh of its
// own (a reload every few seconds is a new page to a screen reader), the outcome is said once, and once the work is
// over the page stops asking.
//
//   node follow.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("follow.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 900 }, (problem) => problems.push(problem));
  // The page's own wait is five seconds; the test asks it to follow every half second, as the marker lets it.
  let asked = 0;
  await page.route((url) => url.pathname === "/setup/cs2", async (route) => {
    asked += 1;
    const answer = await route.fetch();
    const body = (await answer.text()).replace(/(<meta name="marrowfin-follow" content=")5000(")/, "$1500$2");
    await route.fulfill({ response: answer, body });
  });
  await page.goto(`${origin}/setup/cs2`, { waitUntil: "load" });
  let loads = 0;
  page.on("load", () => { loads += 1; });
  check(await page.locator("meta[http-equiv='refresh']").count() === 0, "the page still reloads itself");
  check(await page.locator("meta[name='marrowfin-follow']").count() === 1, "the page being updated does not follow its work");
  await page.locator("form[action$='/setup/cs2/pick'] button").focus();
  await page.screenshot({ path: join(shotFolder, `${language}-follow-updating.png`), fullPage: true });

  const found = await page.waitForSelector("input[type=radio][name=root]", { timeout: 20000 }).then(() => true, () => false);
  check(found, "the page never showed what the search found");
  check(loads === 0, `the page was loaded ${loads} times while it followed the work`);
  const focused = await page.evaluate(() =>
    document.activeElement?.matches("form[action$='/setup/cs2/pick'] button") ? "" : document.activeElement?.outerHTML.slice(0, 120));
  check(focused === "", `the focus left the button that held it for ${focused}`);
  check(await page.locator("meta[name='marrowfin-follow']").count() === 0, "the marker stayed once the work was over");
  const outcome = (await page.locator("[data-follow-outcome]").innerText()).trim();
  // Two more turns of the old wait: nothing more is asked, nothing more said.
  const askedAtTheEnd = asked;
  await page.waitForTimeout(1500);
  check(asked === askedAtTheEnd, `the page asked ${asked - askedAtTheEnd} more times after the work was over`);
  const said = await page.$$eval("[data-announcer] p", (lines) => lines.map((line) => line.textContent));
  check(said.length === 1 && said[0] === outcome, `the page said ${JSON.stringify(said)}, not once "${outcome}"`);
  await page.screenshot({ path: join(shotFolder, `${language}-follow-found.png`), fullPage: true });
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("a page follows its work by its own script and says its end once");
