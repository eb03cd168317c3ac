// Drives the ticket pages of the launcher's real router in headless Chromium or WebKitGTK (the runner picks), one turn per run:
//   send:     the list raises the badge for the stand-in's unread ticket and opening that ticket lowers it; a new
//             ticket gets a screenshot, its preview shows the logs and diagnostics without any secret, and it is
//             sent to its own page;
//   answered: after a staff answer the badge shows one unread ticket; opening the ticket shows the answer and
//             lowers the badge.
// Every page loads without a console, script or content-security-policy error and without a raw message id.
//
//   TICKETS_TURN=<turn> TICKETS_SHOT=<png> TICKETS_SECRETS=<one per line> TICKETS_ID=<ticket, answered turn>
//   TICKETS_LAUNCH_COOKIE=<value, later turns> node tickets.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { chooseOption, failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("tickets.mjs");
const { check, finish } = failureList(language);

const turn = process.env.TICKETS_TURN;
const secrets = (process.env.TICKETS_SECRETS || "").split("\n").filter((s) => s);
const unreadFixture = "8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a";
const title = "The bots freeze after a round";
const browser = await launchBrowser(webFolder);

let problems = [];

async function inspect(page, path, name) {
  await page.waitForTimeout(150);
  const url = new URL(page.url());
  check(url.pathname === path, `${name}: at ${url.pathname}, expected ${path}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${path}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${turn}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${path}: ${problems.join("; ")}`);
  problems = [];
}

const badgeShown = (page) => page.$(".avatar-dot").then((dot) => dot !== null);

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: "reduce" });
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  if (process.env.TICKETS_LAUNCH_COOKIE)
    await context.addCookies([{ name: "quarro_launch", value: process.env.TICKETS_LAUNCH_COOKIE, url: origin }]);
  else
    await page.goto(bootUrl, { waitUntil: "load" });
  problems = [];

  if (turn === "send") {
    // Help: the guide's button looks like a button and, like the contact page's, opens the launcher's own page in
    // this window; nothing goes to the web API's host.
    await page.goto(origin + "/dashboard/guide/getting-started", { waitUntil: "load" });
    const arenas = await page.$eval("a.cms-button", (a) => ({
      href: a.getAttribute("href"), target: a.getAttribute("target"), text: a.textContent.trim(),
      background: getComputedStyle(a).backgroundColor, decoration: getComputedStyle(a).textDecorationLine,
      primary: getComputedStyle(document.querySelector(".app-btn-primary, .btn-primary") || a).backgroundColor }));
    check(arenas.href === "/dashboard/arenas" && arenas.target === null, `the guide's button ${JSON.stringify(arenas)}`);
    check(arenas.background === arenas.primary && arenas.decoration === "none" && arenas.background !== "rgba(0, 0, 0, 0)",
          `the guide's button is not drawn as a button ${JSON.stringify(arenas)}`);
    await inspect(page, "/dashboard/guide/getting-started", "help-guide");
    // The questions of the FAQ look like things that open: a pointer, a marker that turns as it opens; a click
    // shows the answer and a second one folds it again.
    await page.goto(origin + "/dashboard/support/faq", { waitUntil: "load" });
    const questions = await page.$$eval(".cms-faq summary", (all) => all.map((s) => ({
      cursor: getComputedStyle(s).cursor, marker: getComputedStyle(s, "::after").content,
      shown: s.parentElement.querySelector(".cms-text").checkVisibility() })));
    check(questions.length === 2, `the FAQ's questions ${JSON.stringify(questions)}`);
    for (const q of questions)
      check(q.cursor === "pointer" && q.marker !== "none" && q.marker !== "" && !q.shown,
            `a FAQ question shows nothing that it opens ${JSON.stringify(q)}`);
    const closedMarker = await page.$eval(".cms-faq summary", (s) => getComputedStyle(s, "::after").transform);
    await page.click(".cms-faq summary");
    const opened = await page.$eval(".cms-faq details", (d) => ({
      open: d.open, shown: d.querySelector(".cms-text").checkVisibility(),
      text: d.querySelector(".cms-text").innerText.trim(),
      marker: getComputedStyle(d.querySelector("summary"), "::after").transform }));
    check(opened.open && opened.shown && opened.text.length > 0 && opened.marker !== closedMarker,
          `a FAQ question opened shows its answer ${JSON.stringify(opened)} closed marker ${closedMarker}`);
    await inspect(page, "/dashboard/support/faq", "help-faq-open");
    await page.click(".cms-faq summary");
    check(!(await page.$eval(".cms-faq details", (d) => d.open)), "a second click folds the answer again");
    await page.goto(origin + "/dashboard/support/contact", { waitUntil: "load" });
    await inspect(page, "/dashboard/support/contact", "help-contact");
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("a.cms-button")]);
    check(new URL(page.url()).origin === origin, `"Open a ticket" left the launcher for ${page.url()}`);
    await inspect(page, "/dashboard/tickets/new", "help-open-a-ticket");

    await page.goto(origin + "/dashboard/tickets", { waitUntil: "load" });
    check(await badgeShown(page), "the list raises the badge for the unread ticket");
    check((await page.$$("[data-ticket-row]")).length === 2, "the stand-in's two tickets are listed");
    await inspect(page, "/dashboard/tickets", "list-unread");
    await page.goto(origin + "/dashboard/tickets/" + unreadFixture, { waitUntil: "load" });
    check(!(await badgeShown(page)), "opening the unread ticket lowers the badge");
    await inspect(page, "/dashboard/tickets/" + unreadFixture, "read");

    await page.goto(origin + "/dashboard/tickets/new", { waitUntil: "load" });
    check(await page.isChecked("input[name=logs]"), "a bug report attaches the logs");
    check(await page.isChecked("input[name=diagnostics]"), "a bug report attaches the diagnostics");
    await chooseOption(page, "[data-ticket-kind]", "idea");
    check(!(await page.isChecked("input[name=logs]")), "an idea attaches no logs");
    await chooseOption(page, "[data-ticket-kind]", "bug");
    check(await page.isChecked("input[name=logs]"), "back to a bug, the logs are ticked again");
    await page.fill("input[name=title]", title);
    await page.fill("textarea[name=body]", "After the first round every bot stands still.\nIt happens on Mirage.");
    // A text file named like a picture is refused by its bytes, with the type's text, and leaves no attachment.
    await page.setInputFiles("[data-shots-input]", { name: "notes.png", mimeType: "image/png", buffer: Buffer.from("just some notes\n") });
    await page.waitForFunction(() => {
      const line = document.querySelector("[data-shots-error]");
      return line && !line.hidden && line.textContent.trim() !== "";
    }, null, { timeout: 10000 });
    const refusedShot = await page.textContent("[data-shots-error]");
    const typeText = await page.getAttribute("[data-shots]", "data-msg-type");
    check(refusedShot.trim() === typeText, `a text file named .png: "${refusedShot}"`);
    check((await page.$$("input[type=hidden][name=attachment_ids]")).length === 0, "the text file became an attachment");
    // The refusal was this check's own doing: the browser logs the 415 as a failed request.
    problems = problems.filter((problem) => !problem.includes("answer 415"));
    await page.screenshot({ path: join(shotFolder, `${language}-${turn}-text-as-png.png`), fullPage: true });
    await page.setInputFiles("[data-shots-input]", process.env.TICKETS_SHOT);
    await page.waitForSelector("[data-shot]", { timeout: 10000 });
    check((await page.$$("input[type=hidden][name=attachment_ids]")).length === 1, "the screenshot's id is kept");
    await page.click("[data-ticket-preview] summary");
    await page.waitForFunction(() => {
      const text = document.querySelector("[data-ticket-preview-text]").textContent;
      return text.includes("Diagnostics") && text.includes("Launcher logs");
    }, null, { timeout: 20000 });
    const preview = await page.$eval("[data-ticket-preview-text]", (e) => e.textContent);
    check(preview.includes("server.rcon: sending rcon_password"), "the preview shows the logs");
    for (const secret of secrets) check(!preview.includes(secret), `the preview holds no ${secret}`);
    await inspect(page, "/dashboard/tickets/new", "new-ticket-previewed");
    await Promise.all([page.waitForNavigation({ waitUntil: "load", timeout: 30000 }), page.click("form[data-ticket-form] button[type=submit]")]);
    const sentPath = new URL(page.url()).pathname;
    check(/^\/dashboard\/tickets\/[0-9a-f-]{36}$/.test(sentPath), `sent to the ticket's page, at ${sentPath}`);
    check((await page.$(".flash-success")) !== null, "the sent flash is shown");
    check((await page.$$("[data-attachments] li")).length === 3, "the ticket lists its three attachments");
    await inspect(page, sentPath, "sent");
  } else if (turn === "answered") {
    const path = "/dashboard/tickets/" + process.env.TICKETS_ID;
    await page.goto(origin + "/dashboard/tickets", { waitUntil: "load" });
    check(await badgeShown(page), "a staff answer raises the badge");
    await inspect(page, "/dashboard/tickets", "answer-unread");
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click(`a[href='${path}']`)]);
    check((await page.$("[data-staff] a.link[href='https://site.example/notes']")) !== null, "the answer's link");
    check(!(await badgeShown(page)), "opening the ticket lowers the badge");
    await page.fill("textarea[name=body]", "Thank you!");
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("form[data-answer-form] button[type=submit]")]);
    check((await page.$$("[data-conversation] > li")).length === 3, "the answer joins the conversation");
    await inspect(page, path, "answered");
  } else {
    check(false, `unknown turn ${turn}`);
  }
} catch (error) {
  check(false, `the ${turn} turn failed: ${error.stack || error}`);
} finally {
  await browser.close();
}

finish(`the ticket pages' ${turn} turn passed`);
