// Drives the account pages of the launcher's real router in headless Chromium or WebKitGTK (the runner picks) for one page language: the
// connected accounts (a Valve link refused with the messages at its fields, then accepted, then removed; FACEIT
// connected and disconnected), the creator programme (a channel connected through the system browser and the deep
// link it hands back, an application refused at its field, then sent) and the profile's e-mail change (refused,
// then accepted). Each page loads without a console, script or content-security-policy error and without a raw
// message id or Fluent placeable in its text. Screenshots go to the given folder.
//
//   node account.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// The page server adds two stand-ins of the desktop: GET /_test/opened (what the system browser was asked to open)
// and GET /_test/deep-link?link=... (a link handed to the running launcher; answered with the page it shows).
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("account.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);

// Console errors, page errors and refused requests of the page currently under test.
let problems = [];

// Checks the page the browser shows now: its path, language, texts, heading, problems; then a screenshot.
async function inspect(page, path, name) {
  await page.waitForTimeout(150); // module scripts have run by "load"; give late errors a moment
  // A page answered with messages at its fields shows the first of them.
  const message = await page.$("span.field-error");
  if (message) await message.scrollIntoViewIfNeeded();
  const url = new URL(page.url());
  check(url.pathname === path, `${name}: at ${url.pathname}, expected ${path}`);
  const lang = await page.evaluate(() => document.documentElement.lang);
  check(lang === language, `${name}: lang ${lang}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${name}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  check(await page.isVisible("h1.page-title"), `${name}: no visible heading`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${name}: ${problems.join("; ")}`);
  problems = [];
}

// Clicks a submit button and waits for the page it leads to; gives that page's answer status.
async function submit(page, selector) {
  problems = [];
  const [answer] = await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click(selector)]);
  return answer ? answer.status() : 0;
}

async function flashKind(page) {
  const flash = await page.$("main .flash[role=status]");
  if (!flash) return null;
  return (await flash.getAttribute("class")).includes("flash-error") ? "error" : "success";
}

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await context.addInitScript(() => {
    window.marrowfinShell = {
      minimize: async () => {}, toggleMaximize: async () => {}, close: async () => {}, startDrag: async () => {},
      isMaximized: async () => false, emit: async () => {},
    };
  });
  // Pictures from outside (the player's avatar on Steam's servers) get a local stand-in: nothing leaves the machine.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  await page.goto(bootUrl, { waitUntil: "load" });
  problems = [];

  // Connected accounts: Steam read only, FACEIT and Valve not linked yet.
  await page.goto(origin + "/dashboard/connections", { waitUntil: "load" });
  await inspect(page, "/dashboard/connections", "connections");
  check(await page.isVisible("section[data-valve=unlinked] form[action='/dashboard/connections/valve']"), "no Valve form");
  check(await page.isVisible("section[data-faceit=unlinked] form[action='/dashboard/connections/faceit']"), "no FACEIT form");
  check(await page.$("a[aria-current=page][href='/dashboard/connections']") !== null, "the menu entry is not current");

  // Valve: codes the service refuses come back with a message under each field and empty inputs.
  await page.fill("input[name=auth_code]", "abc");
  await page.fill("input[name=share_code]", "CSGO-1");
  let status = await submit(page, "form[action='/dashboard/connections/valve'] button[type=submit]");
  check(status === 422, `the refused Valve link answered ${status}`);
  await inspect(page, "/dashboard/connections/valve", "valve-refused");
  check((await page.$$("input[aria-invalid=true]")).length === 2, "both Valve inputs are not marked invalid");
  check((await page.$$("span.field-error")).length === 2, "not one message under each Valve input");
  check(await page.inputValue("input[name=auth_code]") === "", "the refused code was put back");

  // Then the right codes, pasted with a blank: linked, with the success flash.
  await page.fill("input[name=auth_code]", " AAAA-BBBBB-CCCC");
  await page.fill("input[name=share_code]", "CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o ");
  status = await submit(page, "form[action='/dashboard/connections/valve'] button[type=submit]");
  check(status === 200, `the accepted Valve link ended with ${status}`);
  await inspect(page, "/dashboard/connections", "valve-linked");
  check(await flashKind(page) === "success", "no success flash after the Valve link");
  check(await page.isVisible("section[data-valve=active] .conn-pill-active"), "the Valve card is not active");
  check(await page.isVisible("section[data-valve=active] .conn-fact strong"), "no found matches");

  // FACEIT: connect, then disconnect.
  await submit(page, "form[action='/dashboard/connections/faceit'] button");
  await inspect(page, "/dashboard/connections", "faceit-linked");
  check(await flashKind(page) === "success", "no success flash after the FACEIT link");
  check(await page.isVisible("section[data-faceit=active] a[href^='https://www.faceit.com/']"), "no FACEIT profile link");
  await submit(page, "form[action='/dashboard/connections/faceit/disconnect'] button");
  check(await page.isVisible("section[data-faceit=unlinked]"), "FACEIT is still linked");
  check(await flashKind(page) === "success", "no flash after the FACEIT disconnect");

  // Valve disconnect.
  await submit(page, "form[action='/dashboard/connections/valve/disconnect'] button");
  await inspect(page, "/dashboard/connections", "unlinked");
  check(await page.isVisible("section[data-valve=unlinked]"), "Valve is still linked");

  // Creator: connect Kick in the system browser.
  await page.goto(origin + "/dashboard/creator", { waitUntil: "load" });
  await inspect(page, "/dashboard/creator", "creator");
  check(await page.isVisible("article[data-platform=tiktok] button[disabled]"), "TikTok is not shown as coming");
  await submit(page, "form[action='/dashboard/creator/connect/kick'] button");
  await inspect(page, "/dashboard/creator", "creator-continue-in-browser");
  check(await flashKind(page) === "success", "no flash asking to go on in the browser");
  const opened = await (await context.request.get(origin + "/_test/opened")).text();
  check(opened.includes("/_devapi/creator/kick/authorize?state="), `the browser was asked to open ${opened}`);

  // The system browser: another browser with the service's consent page; "Allow" is the launcher's link.
  const systemBrowser = await browser.newContext({ viewport: { width: 900, height: 600 } });
  const tab = await systemBrowser.newPage();
  await tab.goto(opened, { waitUntil: "load" });
  await tab.screenshot({ path: join(shotFolder, `${language}-creator-consent.png`) });
  const link = await tab.getAttribute("#allow", "href");
  check(link && link.startsWith("tolvo://creator/kick/callback?code="), `the consent hands back ${link}`);
  await systemBrowser.close();

  // The link reaches the running launcher, which completes the connection and shows the creator page.
  problems = [];
  await page.goto(origin + "/_test/deep-link?link=" + encodeURIComponent(link), { waitUntil: "load" });
  await inspect(page, "/dashboard/creator", "creator-connected");
  check(await flashKind(page) === "success", "no success flash after the deep link");
  check(await page.isVisible("article[data-platform=kick] a[href='https://kick.com/novacs']"), "Kick is not connected");
  check(await page.isVisible("form[action='/dashboard/creator/disconnect/kick']"), "no Kick disconnect");

  // A code the hint does not invite and the rule refuses ("nova_cs") is told at its field, with the rule, before
  // anything is sent.
  const hint = await page.textContent("label:has(input[name=code]) .field-hint");
  check(hint.includes("_"), `the code's hint does not say what is left out: ${hint}`);
  await page.fill("input[name=code]", "nova_cs");
  await page.click("form[action='/dashboard/creator/apply'] button");
  await page.waitForTimeout(150);
  const rule = await page.getAttribute("input[name=code]", "title");
  const told = await page.$$eval("label:has(input[name=code]) span.field-error[data-client]", (ps) => ps.map((p) => p.textContent));
  check(told.length === 1 && told[0] === rule, `nova_cs: ${JSON.stringify(told)} at the code, rule ${rule}`);
  check(new URL(page.url()).pathname === "/dashboard/creator", "nova_cs was sent");
  await page.screenshot({ path: join(shotFolder, `${language}-creator-code-refused.png`) });

  // The application: a code the service keeps for itself comes back at its field, kept; then a good one is sent.
  await page.fill("input[name=code]", "ADMIN");
  await page.fill("textarea[name=message]", "I stream aim training <3");
  status = await submit(page, "form[action='/dashboard/creator/apply'] button");
  check(status === 422, `the refused application answered ${status}`);
  await inspect(page, "/dashboard/creator/apply", "creator-apply-refused");
  check(await page.inputValue("input[name=code]") === "ADMIN", "the code was not kept");
  check(await page.inputValue("textarea[name=message]") === "I stream aim training <3", "the message was not kept");
  check((await page.$$("span.field-error")).length === 1, "no message under the code");
  await page.fill("input[name=code]", "NOVA10");
  await submit(page, "form[action='/dashboard/creator/apply'] button");
  await inspect(page, "/dashboard/creator", "creator-applied");
  check(await flashKind(page) === "success", "no success flash after the application");
  check(!(await page.isVisible("form[action='/dashboard/creator/apply']")), "the form stays after applying");
  check((await page.textContent("section[aria-labelledby=application-heading]")).includes("NOVA10"), "no pending code");

  // Once an administrator approves (the stand-in's own control), the page shows the code, its discount and chart.
  const approval = await context.request.post(new URL(opened).origin + "/_control/creator/approve");
  check(approval.status() === 200, `the approval answered ${approval.status()}`);
  await page.goto(origin + "/dashboard/creator", { waitUntil: "load" });
  await inspect(page, "/dashboard/creator", "creator-approved");
  check(await page.isVisible("section[aria-labelledby=code-heading] .text-accent"), "no discount in the code card");
  check((await page.$$("svg[role=img] rect.chart-bar")).length === 5, "the chart does not hold a bar per day");

  // The profile: the current address is refused as unchanged, then a new one waits for its confirmation.
  await page.goto(origin + "/dashboard/profile", { waitUntil: "load" });
  await inspect(page, "/dashboard/profile", "profile");
  await page.fill("input[name=email]", "nova@example.com");
  status = await submit(page, "form[action='/dashboard/profile/email'] button");
  check(status === 422, `the refused change answered ${status}`);
  await inspect(page, "/dashboard/profile/email", "profile-refused");
  check(await page.inputValue("input[name=email]") === "nova@example.com", "the address was not kept");
  check((await page.$$("span.field-error")).length === 1, "no message under the address");
  await page.fill("input[name=email]", "nova.new@example.com");
  await submit(page, "form[action='/dashboard/profile/email'] button");
  await inspect(page, "/dashboard/profile", "profile-pending");
  check(await flashKind(page) === "success", "no success flash after the change");
  check(await page.isVisible("dd.text-accent"), "no pending address");

  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all account page checks passed");
