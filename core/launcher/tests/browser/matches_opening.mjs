// Drives the Matches page of the launcher's real router in headless Chromium or WebKitGTK (the runner picks) while the
// match library's index is still being read: the page says so and shows no list, and once the index is read (the
// test's route lets it be) the page loads again by itself and shows the library's matches. The overlays and a
// match's replay, opened meanwhile, say the same and become themselves by themselves. Each page's announcer says the
// reading line as the page arrives and what the page came to once the read is over, never the same words twice in a
// row.
//
//   MATCHES_OPENING=<count of the library's matches> MATCHES_OPENING_ID=<a match's id>
//     node matches_opening.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments, until } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("matches_opening.mjs");
const { check, finish } = failureList(language);
const count = Number(process.env.MATCHES_OPENING);
const matchId = process.env.MATCHES_OPENING_ID || "";
const browser = await launchBrowser(webFolder);
let problems = [];

const said_line = (text) => text.replace(/\s+/g, " ").trim();
const libraryRows = (page) => page.$$eval(".match-row[data-match]", (rows) => rows.length).catch(() => 0);

// The settings form of a page kept in the window from before the read, put back on `tab` and sent with `budget`.
const sendSettings = (tab, budget) => tab.evaluate((budget) => {
  const root = document.querySelector("[data-matches]");
  const prefix = root.getAttribute("data-status").replace(/\/dashboard\/matches\/status$/, "");
  const form = document.createElement("form");
  form.method = "post";
  form.setAttribute("action", `${prefix}/dashboard/matches/settings`);
  form.innerHTML = `<input type="hidden" name="next" value="${location.pathname}"><input type="number" name="budget_gb" value="${budget}">`;
  root.append(form);
  form.requestSubmit();
}, budget);

try {
  check(count > 0, `MATCHES_OPENING names no matches: ${process.env.MATCHES_OPENING}`);
  const { page } = await openBootedPage(browser, bootUrl, { width: 1440, height: 900 }, (problem) => problems.push(problem));
  // What each page's announcer said, in order, across its loads: the lines handed to its region, kept in the tab's
  // session storage.
  await page.context().addInitScript(() => {
    new MutationObserver((changes) => {
      for (const change of changes)
        for (const node of change.addedNodes)
          if (node.nodeType === 1 && node.parentElement?.matches("[data-announcer]")) {
            const lines = JSON.parse(sessionStorage.getItem("test-said") || "[]");
            lines.push(node.textContent.trim());
            sessionStorage.setItem("test-said", JSON.stringify(lines));
          }
    }).observe(document, { childList: true, subtree: true });
  });
  const saidOn = (tab) => tab.evaluate(() => JSON.parse(sessionStorage.getItem("test-said") || "[]")).catch(() => []);
  const hasSaid = async (tab, words) => (await saidOn(tab)).includes(words);
  const reading = "Reading the library…";
  await page.goto(origin + "/dashboard/matches", { waitUntil: "load" });

  check((await page.$("[data-matches][data-opening]")) !== null, "reading: the page is drawn as the library is read");
  const line = await page.$eval(".match-progress", (e) => e.textContent.trim()).catch(() => "");
  check(line.startsWith("Reading the library"), `reading: the page says the library is being read: "${line}"`);
  check((await libraryRows(page)) === 0, "reading: no list yet");
  await page.screenshot({ path: join(shotFolder, `${language}-opening.png`), fullPage: true });
  await until(page, check, "reading: said", async () => hasSaid(page, reading), 10000);

  // Open demos and check folders take no demo yet: each is reached from the keyboard, says it is not available and
  // why, and a press sends nothing.
  const notYet = "Available once the library is read.";
  const sent = [];
  const noteSent = (request) => { if (request.method() === "POST") sent.push(request.url()); };
  page.on("request", noteSent);
  const controls = await page.$$eval(".page-actions button", (buttons) => buttons.map((button) => {
    button.focus();
    const reason = (button.getAttribute("aria-describedby") || "").split(/\s+/)
      .map((id) => document.getElementById(id)?.textContent.trim() ?? "").join(" ").trim();
    return { name: button.textContent.trim(), disabled: button.getAttribute("aria-disabled"), reason,
             reached: document.activeElement === button };
  })).catch(() => []);
  check(controls.length === 2, `reading: open demos and check folders: ${JSON.stringify(controls)}`);
  for (const control of controls)
    check(control.disabled === "true" && control.reached && control.reason === notYet,
          `reading: "${control.name}" reached, not available yet and why: ${JSON.stringify(control)}`);
  const scanButton = ".page-actions form[action$='/dashboard/matches/scan'] button";
  await page.$eval(scanButton, (button) => button.click()).catch((error) => check(false, `reading: press: ${error}`));
  await page.focus(scanButton);
  await page.keyboard.press("Enter");
  await page.waitForTimeout(500);
  check(sent.length === 0, `reading: a press sent nothing: ${JSON.stringify(sent)}`);
  check((await page.$("[data-matches][data-opening]")) !== null, "reading: the page stays as it was after a press");
  page.off("request", noteSent);

  // The settings form of a page kept in the window, sent while the index is read: refused with nothing changed, and
  // what was typed in it waits for the page drawn once the read is over.
  const kept = await page.context().newPage();
  await kept.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  await sendSettings(kept, "7");
  await kept.waitForLoadState("load");
  await until(kept, check, "kept: refused and said", async () =>
    (await kept.$eval(".flash", (e) => e.textContent.trim()).catch(() => "")) ===
      "The library is still being read, so nothing was changed. Try again once it is read.", 10000);

  // The overlays and a replay, asked while the index is read: drawn at once with the same line, said the same.
  const others = [];
  for (const [name, path] of [["overlays", "/dashboard/matches/overlays"], ["replay", `/dashboard/matches/${matchId}`]]) {
    const tab = await page.context().newPage();
    const asked = Date.now();
    await tab.goto(origin + path, { waitUntil: "load" });
    check(Date.now() - asked < 10000, `${name} reading: drawn without waiting for the read (${Date.now() - asked} ms)`);
    const line = await tab.$eval("p.match-progress[data-opening]", (e) => e.textContent.trim()).catch(() => "");
    check(line === said_line(await page.$eval(".match-progress", (e) => e.textContent.trim()).catch(() => "")),
          `${name} reading: the Matches page's line: "${line}"`);
    await until(tab, check, `${name} reading: said`, async () => hasSaid(tab, reading), 10000);
    await tab.screenshot({ path: join(shotFolder, `${language}-${name}-opening.png`), fullPage: true });
    others.push([name, tab]);
  }

  // The same form refused at the instant the read ends: the page it returns to is drawn once the read is over, is
  // itself and says the form was refused, and what was typed is back in its form at once. The test's route answers
  // once the index is read.
  const race = await page.context().newPage();
  await race.goto(origin + "/dashboard/matches", { waitUntil: "load" });
  let raced = 0;
  await race.route((url) => url.pathname.endsWith("/dashboard/matches/settings"), async (route) => {
    const refusal = await route.fetch({ maxRedirects: 0 });
    // From here, with the form's own cookie: a page of the browser is not asked while this one waits for its answer.
    const cookie = route.request().headers()["cookie"] ?? "";
    raced = await fetch(origin + "/test/open", { method: "POST", headers: { cookie } }).then((answer) => answer.status,
      () => 0);
    await route.fulfill({ response: refusal });
  });
  await sendSettings(race, "5");
  const raceBudget = "form[action$='/dashboard/matches/settings'] input[name=budget_gb]";
  await until(race, check, "race: the page itself", async () => (await race.$("[data-opening]")) === null &&
    (await race.$(raceBudget)) !== null, 20000);
  check(raced === 200, `race: the test's route let the index be read: ${raced}`);
  const raceFlash = await race.$eval(".flash", (e) => e.textContent.trim()).catch(() => "");
  check(raceFlash === "The library is still being read, so nothing was changed. Try again once it is read.",
        `race: the page says the form was refused: "${raceFlash}"`);
  const raceTyped = await race.$eval(raceBudget, (e) => e.value).catch(() => "");
  check(raceTyped === "5", `race: what was typed is back in the settings form at once: "${raceTyped}"`);
  await race.close();

  // Asked from outside the page: the race above let the index be read, and the page reloads itself once it is, so
  // a script run inside it may lose its page halfway.
  const released = await page.request.post(origin + "/test/open").then((answer) => answer.status(), () => 0);
  check(released === 200, `the test's route let the index be read: ${released}`);
  await until(page, check, "read", async () => (await libraryRows(page)) === count, 20000);
  check((await page.$("[data-opening]")) === null, "read: the page no longer says the library is being read");
  const summary = await page.$eval(".match-summary", (e) => e.textContent.trim()).catch(() => "");
  await until(page, check, `read: the list's end said ("${summary}")`, async () => summary !== "" && hasSaid(page, summary), 10000);
  await page.screenshot({ path: join(shotFolder, `${language}-opened.png`), fullPage: true });
  // The page itself has its controls as ever.
  const opened = await page.$$eval(".page-actions button", (buttons) =>
    buttons.map((button) => button.getAttribute("aria-disabled"))).catch(() => []);
  check(opened.length === 2 && opened.every((disabled) => disabled === null),
        `read: open demos and check folders available: ${JSON.stringify(opened)}`);
  await until(kept, check, "kept: the page itself", async () => (await kept.$("[data-opening]")) === null &&
    (await kept.$("form[action$='/dashboard/matches/settings'] input[name=budget_gb]")) !== null, 20000);
  const budget = await kept.$eval("form[action$='/dashboard/matches/settings'] input[name=budget_gb]", (e) => e.value)
    .catch(() => "");
  check(budget === "7", `kept: what was typed is back in the settings form: "${budget}"`);
  await kept.close();
  for (const [name, tab] of others) {
    const itself = name === "overlays" ? "[data-overlays], .empty-state" : "main[data-replay], main[data-replay-wait]";
    await until(tab, check, `${name} read: the page itself`, async () =>
      (await tab.$("[data-opening]")) === null && (await tab.$(itself)) !== null, 20000);
    const end = await tab.evaluate(() =>
      (document.querySelector("[data-end-said]")?.textContent ?? document.title).replace(/\s+/g, " ").trim());
    await until(tab, check, `${name} read: its end said ("${end}")`, async () => hasSaid(tab, end), 10000);
    await tab.screenshot({ path: join(shotFolder, `${language}-${name}-opened.png`), fullPage: true });
  }
  // Steps that come faster than a listener can hear them: the first is said, the ones that a later step overtook
  // before its turn are not, the latest is said in its turn, and the end at once after it.
  await page.evaluate(() => import("/assets/js/arrival.js").then((arrival) => {
    for (const step of ["Step 1 of 3", "Step 2 of 3", "Step 3 of 3"]) arrival.announceProgress(step);
  }));
  await until(page, check, "steps: the latest said", async () => hasSaid(page, "Step 3 of 3"), 15000);
  await page.evaluate(() => import("/assets/js/arrival.js").then((arrival) => arrival.announceProgress("Steps done", true)));
  await until(page, check, "steps: the end said", async () => hasSaid(page, "Steps done"), 5000);
  const steps = (await saidOn(page)).filter((line) => line.startsWith("Step"));
  check(JSON.stringify(steps) === JSON.stringify(["Step 1 of 3", "Step 3 of 3", "Steps done"]),
        `steps: said at a listener's pace: ${JSON.stringify(steps)}`);
  // A line that stands still past a step's wait (the read's line while the file is parsed, asked four times a second)
  // is not said again when its turn comes round: the clock the pace reads is moved on past a step, not waited for.
  await page.evaluate(() => import("/assets/js/arrival.js").then((arrival) => arrival.announceProgress("Still at it")));
  await until(page, check, "still: the line said", async () => hasSaid(page, "Still at it"), 5000);
  await page.evaluate(() => import("/assets/js/arrival.js").then((arrival) => {
    const real = performance.now;
    performance.now = () => real.call(performance) + 5000;
    arrival.announceProgress("Still at it");
    arrival.announceProgress("Still done", true);
    return new Promise((done) => window.setTimeout(done, 0)).then(() => delete performance.now);
  }));
  await until(page, check, "still: the end said", async () => hasSaid(page, "Still done"), 5000);
  const still = (await saidOn(page)).filter((line) => line.startsWith("Still"));
  check(JSON.stringify(still) === JSON.stringify(["Still at it", "Still done"]),
        `still: a line that stood still said once: ${JSON.stringify(still)}`);
  for (const [name, tab] of [["matches", page], ...others]) {
    const lines = await saidOn(tab);
    check(lines.every((line, at) => at === 0 || line !== lines[at - 1]),
          `${name}: the same words said twice in a row: ${JSON.stringify(lines)}`);
  }
  // Check folders, pressed on the page itself, does its work.
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }).catch(() => null), page.click(scanButton)]);
  const checked = await page.$eval(".flash", (e) => e.textContent.trim()).catch(() => "");
  check(checked.startsWith("Folders checked"), `read: check folders did its work: "${checked}"`);
  check(problems.length === 0, `read: ${problems.join("; ")}`);
} catch (error) {
  check(false, `script error: ${error.stack || error}`);
} finally {
  await browser.close();
}
finish("the Matches page: a library still being read says so, and its list comes once it is read");
