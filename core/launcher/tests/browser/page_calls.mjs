// The page calls the scripts make, against a small site of this script's own, with the answers playwright gives in
// headless Chromium: run in either engine, it holds browser/webkit_page.mjs to them. Values come back as the page
// made them (the order of an object's keys too); a locator is strict and waits; a wait that runs out is a
// TimeoutError; an aborted request fails once; a navigation's answer has the document's status; the console, page
// errors and policy refusals are reported; init scripts run before the page's own; fields, choices, files, drags
// and the clipboard work as a player's input does.
//
//   node page_calls.mjs <page assets folder> <address, unused> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, scriptArguments } from "./page_checks.mjs";
import http from "node:http";

const { webFolder, language } = scriptArguments("page_calls.mjs");
const { check, finish } = failureList(language);

const policy = "default-src 'self'; script-src 'self'; img-src 'self'";
const pages = {
  "/": `<!doctype html><html lang="en"><head><title>Calls</title><script type="module" src="/page.js"></script></head><body>
    <main>
      <h1>Calls</h1>
      <ul><li class="row">First row</li><li class="row">Second row <b>bold</b></li><li class="row" hidden>Hidden row</li></ul>
      <p id="late"></p>
      <label>Name <input id="name" maxlength="8"></label>
      <select id="pick"><option value="a">Apple</option><option value="b">Banana</option></select>
      <label><input type="checkbox" id="agree"> Agree</label>
      <input type="file" id="file">
      <button id="go" type="button">Go</button>
      <button id="off" type="button" disabled>Off</button>
      <div id="from" draggable="true">from</div><div id="to">to</div>
      <p id="said"></p>
      <a id="next" href="/missing">Missing</a>
    </main></body></html>`,
  "/page.js": `
    window.seenBeforePage = window.initRan === true;
    setTimeout(() => { document.getElementById("late").textContent = "arrived"; }, 400);
    document.getElementById("go").addEventListener("click", () => { document.getElementById("said").textContent = "clicked"; });
    document.getElementById("file").addEventListener("change", (event) => {
      const file = event.target.files[0];
      file.text().then((text) => { document.getElementById("said").textContent = file.name + ":" + text; });
    });
    const to = document.getElementById("to");
    to.addEventListener("dragover", (event) => event.preventDefault());
    to.addEventListener("drop", (event) => {
      event.preventDefault();
      document.getElementById("said").textContent = "dropped " + event.dataTransfer.getData("text/plain");
    });
    document.getElementById("from").addEventListener("dragstart", (event) => event.dataTransfer.setData("text/plain", "from"));
    window.askOnce = () => fetch("/asked").then(() => "answered", () => "failed");
  `,
};
const asked = [];
const site = http.createServer((request, answer) => {
  const path = new URL(request.url, "http://x").pathname;
  if (path === "/asked") {
    asked.push(path);
    answer.writeHead(200, { "content-type": "text/plain" }).end("yes");
    return;
  }
  const page = pages[path];
  if (!page) {
    answer.writeHead(404, { "content-type": "text/html", "content-security-policy": policy }).end("<!doctype html><title>Missing</title><p>none");
    return;
  }
  const type = path.endsWith(".js") ? "text/javascript" : "text/html";
  answer.writeHead(200, { "content-type": type, "content-security-policy": policy }).end(page);
});
await new Promise((done) => site.listen(0, "127.0.0.1", done));
const origin = `http://127.0.0.1:${site.address().port}`;

const browser = await launchBrowser(webFolder);
const thrown = async (action) => {
  try {
    await action();
    return null;
  } catch (error) {
    return error;
  }
};

try {
  const context = await browser.newContext({ viewport: { width: 1024, height: 680 } });
  await context.addInitScript(() => { window.initRan = true; });
  const page = await context.newPage();
  const problems = [];
  page.on("console", (message) => problems.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));

  const answer = await page.goto(origin + "/", { waitUntil: "load" });
  check(answer && answer.status() === 200, `goto: status ${answer && answer.status()}`);
  check(page.url() === origin + "/", `goto: at ${page.url()}`);
  check(await page.evaluate(() => window.seenBeforePage), "init script: it did not run before the page's own");

  // Values as the page made them.
  const value = await page.evaluate(() => ({ zebra: 1, apple: [2, "b"], middle: { y: true, b: null } }));
  check(JSON.stringify(value) === '{"zebra":1,"apple":[2,"b"],"middle":{"y":true,"b":null}}', `evaluate: ${JSON.stringify(value)}`);
  check((await page.evaluate((n) => n * 2, 21)) === 42, "evaluate: the argument");

  // Locators: counts, text filters, chains, the parent, strictness and the wait for an element.
  check((await page.locator("li.row").count()) === 3, "count: not three rows");
  check((await page.locator("li.row:visible").count()) === 2, "count: not two rows shown");
  check((await page.locator("li.row", { hasText: "second" }).count()) === 1, "hasText: not one row");
  check((await page.locator("text=Second row").count()) === 1, "text=: not one element");
  check((await page.locator("li.row >> nth=1").textContent()).startsWith("Second"), "nth=: not the second row");
  check((await page.locator("b").locator("..").getAttribute("class")) === "row", "..: not the bold text's row");
  const strict = await thrown(() => page.locator("li.row").textContent());
  check(strict && /strict mode violation/.test(strict.message), `strict: ${strict && strict.message}`);
  check((await page.locator("#late", { hasText: "arrived" }).textContent({ timeout: 5000 })) === "arrived", "wait: the late text");
  const late = await thrown(() => page.locator("#nothing").click({ timeout: 300 }));
  check(late && late.name === "TimeoutError", `timeout: ${late && late.name}`);
  const disabled = await thrown(() => page.click("#off", { timeout: 300 }));
  check(disabled && disabled.name === "TimeoutError", `a disabled button was clicked: ${disabled && disabled.message}`);
  check(!(await page.isVisible("li.row[hidden]")), "isVisible: a hidden row");

  // Input as the player's.
  await page.click("#go");
  check((await page.textContent("#said")) === "clicked", "click: the button's handler did not run");
  await page.fill("#name", "a long name");
  check((await page.inputValue("#name")) === "a long n", `fill: ${await page.inputValue("#name")} past the field's limit`);
  await page.fill("#name", "");
  await page.locator("#name").press("x");
  await page.keyboard.type("yz");
  check((await page.inputValue("#name")) === "xyz", `keys: ${await page.inputValue("#name")}`);
  await page.selectOption("#pick", "b");
  check((await page.inputValue("#pick")) === "b", "selectOption: not Banana");
  await page.check("#agree");
  check(await page.isChecked("#agree"), "check: not checked");
  await page.setInputFiles("#file", { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("hello") });
  await page.waitForFunction(() => document.getElementById("said").textContent.startsWith("notes.txt"));
  check((await page.textContent("#said")) === "notes.txt:hello", `setInputFiles: ${await page.textContent("#said")}`);
  await page.locator("#from").dragTo(page.locator("#to"));
  await page.waitForFunction(() => document.getElementById("said").textContent.startsWith("dropped"), null, { timeout: 5000 }).catch(() => {});
  check((await page.textContent("#said")) === "dropped from", `dragTo: ${await page.textContent("#said")}`);
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
  await page.evaluate(() => navigator.clipboard.writeText("copied text"));
  check((await page.evaluate(() => navigator.clipboard.readText())) === "copied text", "clipboard: not read back");

  // The network: a route that aborts fails the request once, and the request events see it.
  const failedOnce = [];
  page.on("requestfailed", (request) => failedOnce.push(request.url()));
  await page.route((url) => url.pathname === "/asked", (route) => route.abort());
  check((await page.evaluate(() => window.askOnce())) === "failed", "abort: the request did not fail");
  await page.waitForTimeout(200);
  check(failedOnce.length === 1, `abort: ${failedOnce.length} failed requests`);
  check(asked.length === 0, `abort: the server was asked ${asked.length} times`);
  await page.unroute((url) => url.pathname === "/asked");

  // A navigation's answer, and the page's own reports.
  const [missing] = await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#next")]);
  check(missing && missing.status() === 404, `waitForNavigation: status ${missing && missing.status()}`);
  check(page.url() === origin + "/missing", `waitForNavigation: at ${page.url()}`);
  await page.goBack();
  await page.evaluate(() => {
    console.error("said in the console");
    setTimeout(() => { throw new Error("thrown later"); }, 0);
    const image = document.createElement("img");
    image.src = "data:image/png;base64,AAAA";
    document.body.append(image);
  });
  await page.waitForTimeout(400);
  check(problems.includes("error: said in the console"), `console: ${JSON.stringify(problems)}`);
  check(problems.some((problem) => problem === "page error: thrown later"), `page error: ${JSON.stringify(problems)}`);
  check(problems.some((problem) => /Content Security Policy/.test(problem)), `policy: ${JSON.stringify(problems)}`);
  await context.close();
} catch (error) {
  check(false, `the run stopped: ${error.stack ?? error}`);
} finally {
  await browser.close();
  site.close();
}
finish("the page calls answer as playwright's do");
