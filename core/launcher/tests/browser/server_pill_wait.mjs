// The server pill's script asks again after the wait its fresh pill gives: a wait of a second or more as it is, a
// shorter one, or one that is no number, as the long wait of 30 s. Each case answers the status address with the
// pill of that wait, lets the page become visible (which asks at once and plans the next turn), and reads the wait
// the pill's script planned.
//
//   node server_pill_wait.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";

const { webFolder, bootUrl, language } = scriptArguments("server_pill_wait.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

const cases = [
  { poll: "500", wait: 30000 },
  { poll: "999", wait: 30000 },
  { poll: "1000", wait: 1000 },
  { poll: "3000", wait: 3000 },
  { poll: "soon", wait: 30000 },
  { poll: "", wait: 30000 },
  { poll: "Infinity", wait: 30000 },
];

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 900 }, (problem) => problems.push(problem));
  // Only the waits the pill's own script plans are kept; the page's other scripts time things of their own.
  await page.context().addInitScript(() => {
    window.pillWaits = [];
    const plan = window.setTimeout;
    window.setTimeout = (work, wait, ...rest) => {
      if ((new Error().stack || "").includes("server-pill")) window.pillWaits.push(wait);
      return plan(work, wait, ...rest);
    };
  });
  for (const c of cases) {
    const status = "**/dashboard/game/status*";
    await page.route(status, async (route) => {
      const answer = await route.fetch();
      const body = (await answer.text()).replace(/data-poll="[^"]*"/, `data-poll="${c.poll}"`);
      await route.fulfill({ response: answer, body });
    });
    await page.goto(`${origin}/dashboard`, { waitUntil: "load" });
    check((await page.locator("[data-server-pill]").count()) === 1, "the dashboard has no server pill");
    await page.evaluate(() => {
      window.pillWaits.length = 0;
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const planned = await page
      .waitForFunction(() => window.pillWaits.length > 0 && window.pillWaits, null, { timeout: 10000 })
      .then((handle) => handle.jsonValue(), () => []);
    const shown = await page.locator("[data-server-pill]").getAttribute("data-poll");
    check(shown === c.poll, `a pill of data-poll "${c.poll}" was not put in the page (it has "${shown}")`);
    check(planned.length > 0 && planned[planned.length - 1] === c.wait,
          `a data-poll of "${c.poll}" planned ${JSON.stringify(planned)}, not a wait of ${c.wait} ms`);
    await page.unroute(status);
  }
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("the server pill waits as its pill says, and never under a second");
