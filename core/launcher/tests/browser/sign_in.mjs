// Drives the sign-in road's pages of the launcher's real router in headless Chromium or WebKitGTK (the runner picks) for one page language: the
// login page (with a flash), the Steam start and its waiting page, cancel, the offline, update-required, licences
// and update pages. Each page loads without a console, script or content-security-policy error and without a raw
// message id or Fluent placeable in its text. Screenshots go to the given folder.
//
//   node sign_in.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("sign_in.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);

// Console errors, page errors and refused requests of the page currently under test.
let problems = [];

// Checks the page the browser shows now: its path, language, texts, problems; then a screenshot.
async function inspect(page, path, name) {
  await page.waitForTimeout(150); // module scripts have run by "load"; give late errors a moment
  const url = new URL(page.url());
  check(url.pathname + url.search === path, `${name}: at ${url.pathname + url.search}, expected ${path}`);
  const lang = await page.evaluate(() => document.documentElement.lang);
  check(lang === language, `${path}: lang ${lang}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${path}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  const card = await page.evaluate(() => {
    const heading = document.querySelector("h1.page-title");
    if (!heading) return null;
    const box = heading.getBoundingClientRect();
    return { width: box.width, height: box.height };
  });
  check(card && card.width > 0 && card.height > 0, `${path}: no visible heading`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${path}: ${problems.join("; ")}`);
  problems = [];
}

async function visit(page, path, name) {
  problems = [];
  const answer = await page.goto(origin + path, { waitUntil: "load" });
  check(answer && answer.status() === 200, `${path}: status ${answer && answer.status()}`);
  await inspect(page, path, name);
}

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  // The boot address sets the launch cookie and goes on through the front door, which sends a signed-out player
  // to the login page; it shows the flash the test left, once.
  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);
  check(new URL(page.url()).pathname === "/login", `boot: landed on ${page.url()}`);
  await inspect(page, "/login", "login-flash");
  check(await page.isVisible(".flash.flash-error[role=status]"), "the login page shows no error flash");
  // The language switch: the page language marked, or, for a preview language, the preview line instead.
  const languages = await page.$$eval("form[action='/locale'] button[name=locale]", (buttons) =>
    buttons.map((b) => ({ code: b.value, current: b.getAttribute("aria-current") === "true" })));
  const current = languages.filter((l) => l.current).map((l) => l.code);
  const previewLine = await page.isVisible("p.font-medium");
  check(languages.length >= 2 && (current.join() === language ? !previewLine : current.length === 0 && previewLine),
        `language buttons ${JSON.stringify(languages)}, preview line ${previewLine}`);

  // The Steam button posts, the browser port opens the service's page, and the waiting page follows.
  problems = [];
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("form[action='/login/steam'] button")]);
  await inspect(page, "/login/steam", "steam-waiting");
  check(!(await page.isVisible(".flash")), "the flash was shown twice");

  // "Open again" starts anew and stays on the waiting page; "Cancel" returns to the login page.
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("form[action='/login/steam'] button")]);
  await inspect(page, "/login/steam", "steam-waiting-again");
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("form[action='/login/steam/cancel'] button")]);
  await inspect(page, "/login", "login");
  const back = await page.goto(origin + "/login/steam", { waitUntil: "load" });
  check(back && new URL(page.url()).pathname === "/login", `after cancel the waiting page led to ${page.url()}`);
  problems = [];

  await visit(page, "/offline?back=%2Fdashboard%2Fsets", "offline");
  const retry = await page.getAttribute("a.btn-primary", "href");
  check(retry === "/dashboard/sets", `the retry link is ${retry}`);

  await visit(page, "/update-required?min=2.0.0", "update-required");
  const download = await page.$eval("a[target=_blank]", (a) => ({ href: a.href, rel: a.rel }));
  check(download.href.endsWith("/download") && download.rel === "noopener noreferrer", `download link ${JSON.stringify(download)}`);
  const sentence = await page.textContent("h1 + p");
  check(sentence.includes("2.0.0"), `the sentence does not name the version: ${sentence}`);

  await visit(page, "/licences", "licences");
  // Every component with its own licence text, folded, marked English; what it does is in the page's language.
  const notices = await page.$$eval("section[data-notice]", (sections) => sections.map((s) => ({
    key: s.dataset.notice,
    text: (s.querySelector("pre.licence-text[lang=en]") || { textContent: "" }).textContent.length,
    folded: !s.querySelector("details").open,
    use: s.querySelector("p").textContent,
  })));
  check(notices.length === 28, `${notices.length} licence notices`);
  check(notices.every((n) => n.text > 700 && n.folded), `notices without their text: ${JSON.stringify(notices.filter((n) => n.text <= 700 || !n.folded).map((n) => n.key))}`);
  const lang = await page.evaluate(() => document.documentElement.lang);
  check(lang === language, `the licences page is in ${lang}`);
  await page.click("section[data-notice=libjpeg-turbo] summary");
  check(await page.isVisible("section[data-notice=libjpeg-turbo] pre.licence-text"), "the JPEG codec's licence does not open");
  const jpeg = await page.textContent("section[data-notice=libjpeg-turbo] pre.licence-text");
  check(jpeg.includes("Independent JPEG Group"), "the JPEG codec's licence lacks its attribution");
  await page.locator("section[data-notice=libjpeg-turbo]").scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(shotFolder, `${language}-licences-open.png`) });

  // The update page (the test set a download of 40 of 100 bytes): a progress bar, and it follows the download by
  // asking its own address again, without loading itself anew.
  problems = [];
  let navigations = 0;
  let asked = 0;
  page.on("framenavigated", (frame) => { if (frame === page.mainFrame()) navigations += 1; });
  page.on("request", (request) => { if (new URL(request.url()).pathname === "/update") asked += 1; });
  const update = await page.goto(origin + "/update", { waitUntil: "load" });
  const html = await update.text();
  check(html.includes('<progress class="course-meter" max="100" value="40"'), "the update page shows no meter at 40");
  await page.screenshot({ path: join(shotFolder, `${language}-update.png`), fullPage: true });
  const before = navigations;
  const askedBefore = asked;
  await page.waitForTimeout(2500);
  check(asked > askedBefore, "the update page did not follow the download");
  check(navigations === before, "the update page loaded itself anew instead of following the download");
  check(problems.length === 0, `/update: ${problems.join("; ")}`);

  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all sign-in page checks passed");
