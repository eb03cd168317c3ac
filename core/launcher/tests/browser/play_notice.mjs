// A play notice that goes once the play is over leaves no trace above the page: the page opens with "Starting the
// server and the game…" while the server pill says no play is being started, the pill's script takes the notice
// away, and the page's title then stands where it stands on the same page drawn without a notice. Screenshots go to
// the given folder.
//
//   node play_notice.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("play_notice.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

const titleTop = (page) => page.locator("main .page-title").first().evaluate((title) => title.getBoundingClientRect().top);

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 900 }, (problem) => problems.push(problem));
  check(new URL(page.url()).pathname === "/dashboard", `the boot address led to ${page.url()}`);
  await page.waitForSelector("[data-play-progress]", { state: "detached", timeout: 10000 });
  await page.screenshot({ path: join(shotFolder, `${language}-notice-gone.png`) });
  const after = await titleTop(page);
  const leftovers = await page.evaluate(() =>
    [...document.querySelectorAll("main > *")].filter((element) => {
      // An empty block that takes no room (a place a script fills later) leaves no band; one with a size or a
      // margin does.
      if (element.childElementCount !== 0 || element.textContent.trim())
        return false;
      const style = getComputedStyle(element);
      const margins = parseFloat(style.marginTop) + parseFloat(style.marginBottom);
      return element.getBoundingClientRect().height > 0 || margins > 0;
    }).map((element) => element.outerHTML));
  check(leftovers.length === 0, `empty blocks stay in the page: ${leftovers.join(" ")}`);

  await page.goto(`${origin}/dashboard`, { waitUntil: "load" });
  await page.screenshot({ path: join(shotFolder, `${language}-no-notice.png`) });
  const plain = await titleTop(page);
  check(Math.abs(after - plain) < 1, `the title stands at ${after} px after the notice went, at ${plain} px without one`);
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("the play notice went without a trace");
