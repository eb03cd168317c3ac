// A page that shows work under way follows it by its own script, not by reloading itself: the CS2 step while CS2 is
// being updated asks its address again, and once the update is over it shows what the search found in place. The
// page is never loaded again meanwhile, the control that holds the focus keeps it, the page has no refresh of its
// own (a reload every few seconds is a new page to a screen reader), the outcome is said once, and once the work is
// over the page stops asking. An error answer to its asking is shown, as the reload it stands for would show it.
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
  // Once the search is over, the page is made to follow again, and its script's first asking is answered by an error
  // page: the window is to show what the launcher answers, as a reload would, not keep the old page and ask again.
  let failOnce = false;
  await page.route((url) => url.pathname === "/setup/cs2", async (route) => {
    asked += 1;
    const byScript = route.request().headers()["x-page-script"] === "1";
    if (failOnce && byScript) {
      failOnce = false;
      return route.fulfill({ status: 500, contentType: "text/html",
                             body: "<!doctype html><title>Failed</title><main id=\"content\"><h1>Failed</h1></main>" });
    }
    const answer = await route.fetch();
    let body = (await answer.text()).replace(/(<meta name="marrowfin-follow" content=")5000(")/, "$1500$2");
    if (failOnce && !body.includes("marrowfin-follow"))
      body = body.replace("</head>", '<meta name="marrowfin-follow" content="500"><script type="module" src="/assets/js/follow.js"></script></head>');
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

  failOnce = true;
  await page.goto(`${origin}/setup/cs2`, { waitUntil: "load" });
  const reloaded = await page.waitForEvent("load", { timeout: 5000 }).then(() => true, () => false);
  check(reloaded, "an error answer to the page's script was not shown: the page kept itself and asked again");
  // The error answer made above is the one failed answer the page may meet.
  const others = problems.filter((problem) => !/^answer 500: .*\/setup\/cs2$/.test(problem));
  check(others.length === 0, others.join("; "));
} finally {
  await browser.close();
}
finish("a page follows its work by its own script and says its end once");
