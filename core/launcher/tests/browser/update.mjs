// Drives the launcher's self-update in headless Chromium or WebKitGTK (the runner picks) for one page language: the dashboard offers the update,
// "Update now" leads to the update page, which follows the download by its own script (first without a known size,
// then with a meter), the installation and a failure, after which the player is back on the dashboard with the
// error message, shown once. The script itself reloads the update page once the page before it was checked, so each
// state is seen exactly once. Screenshots go to the given folder.
//
//   node update.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("update.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

async function inspect(page, name, path) {
  await page.waitForTimeout(150);
  const url = new URL(page.url());
  check(url.pathname === path, `${name}: at ${page.url()}, expected ${path}`);
  check((await page.evaluate(() => document.documentElement.lang)) === language, `${name}: wrong language`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${name}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${name}: ${problems.join("; ")}`);
  problems = [];
}

const heading = (page) => page.locator("h1.page-title").innerText();

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));

  // The update page follows itself every second. Here the script reloads it instead, once the state before was
  // checked, so that each state is seen exactly once however slow the checks are: every answer for the page is
  // passed on without its following, after making sure it had it. A held reload would not do: Chromium drops the
  // shown page while its replacement is on the way. Chromium would follow the start's redirect without asking
  // here, so the script follows it itself.
  const refresh = /<meta name="marrowfin-follow" content="1000"><script type="module" src="\/assets\/js\/follow.js"><\/script>/;
  let refreshed = 0;
  let startedTo = "";
  await page.route((url) => url.pathname === "/update", async (route) => {
    const response = await route.fetch({ maxRedirects: 0 });
    if (route.request().method() === "POST") {
      startedTo = response.status() === 303 ? response.headers()["location"] : `status ${response.status()}`;
      return route.fulfill({ status: 200, contentType: "text/html", body: "<!doctype html><title>…</title>" });
    }
    let body = await response.text();
    if (refresh.test(body)) {
      refreshed += 1;
      body = body.replace(refresh, "");
    }
    await route.fulfill({ response, body });
  });
  const next = (action) => Promise.all([page.waitForNavigation({ waitUntil: "load", timeout: 20000 }), action()]);
  const reload = () => page.reload({ waitUntil: "load" });

  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);
  await page.goto(origin + "/dashboard", { waitUntil: "load" });
  const offer = page.locator("form[action='/update'] button");
  check(await offer.isVisible(), "the dashboard offers no update");
  check((await page.locator("form[action='/update']").locator("..").innerText()).includes("0.3.0"),
        "the offer does not name the version");
  await inspect(page, "offered", "/dashboard");

  // Downloading, size unknown: the amount so far in words, no meter.
  await next(async () => { await offer.click(); });
  check(startedTo.startsWith("/update"), `starting the update leads to ${startedTo}`);
  await page.goto(new URL(startedTo, origin).href, { waitUntil: "load" });
  await inspect(page, "downloading", "/update");
  const downloading = await heading(page);
  check(await page.locator("progress").count() === 0, "downloading: a meter without a known size");
  check((await page.locator("main").innerText()).includes("4 MB"), "downloading: the amount is not shown");

  // Downloading, half of a known size: the meter.
  await reload();
  await inspect(page, "downloading-half", "/update");
  check(await page.locator("progress.course-meter").getAttribute("value") === "50", "downloading: the meter is not at 50");
  check(await heading(page) === downloading, "downloading: the heading changed");

  // Installing: another heading, no meter.
  await reload();
  await inspect(page, "installing", "/update");
  check(await heading(page) !== downloading, "installing: the heading is the download's");
  check(await page.locator("progress").count() === 0, "installing: a meter");

  // Failed: back on the dashboard with the error message, and the update offered again.
  await reload();
  await inspect(page, "failed", "/dashboard");
  check(await page.isVisible(".flash.flash-error[role=status]"), "failed: no error message");
  check(await offer.isVisible(), "failed: the update is no longer offered");

  // The failure was cleared: the update page now leads straight back, without the message.
  await page.goto(origin + "/update?next=%2Fdashboard", { waitUntil: "load" });
  await inspect(page, "after-failure", "/dashboard");
  check(!(await page.isVisible(".flash")), "after the failure: the message was shown twice");
  check(refreshed === 3, `the update page reloaded itself in ${refreshed} of its 3 states`);

  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all update page checks passed");
