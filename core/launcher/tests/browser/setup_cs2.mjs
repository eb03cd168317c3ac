// Drives the CS2 folder step of the set-up in headless Chromium or WebKitGTK (the runner picks) for one page language: the boot address leads a
// player without a set-up to "/setup/cs2", which lists the two installs the test's search found, the first one
// selected. Closing the folder dialog comes back to the page without a message; choosing the second install goes
// on to the next step. The page loads without a console, script or content-security-policy error and without a
// raw message id or Fluent placeable. Screenshots go to the given folder.
//
//   node setup_cs2.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("setup_cs2.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

async function inspect(page, name) {
  await page.waitForTimeout(150);
  const path = new URL(page.url()).pathname;
  check(path === "/setup/cs2", `${name}: at ${page.url()}`);
  check((await page.evaluate(() => document.documentElement.lang)) === language, `${name}: wrong language`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${name}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  const radios = await page.$$eval("input[type=radio][name=root]", (inputs) =>
    inputs.map((input) => ({ value: input.value, checked: input.checked })));
  check(radios.length === 2 && radios[0].checked && !radios[1].checked, `${name}: radios ${JSON.stringify(radios)}`);
  for (const action of ["/setup/cs2/pick", "/setup/later"])
    check(await page.isVisible(`form[action='${action}'] button`), `${name}: no visible button posting to ${action}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${name}: ${problems.join("; ")}`);
  problems = [];
}

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);
  await inspect(page, "found");

  // The test's dialog is closed without a folder: the same page, no message.
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("form[action='/setup/cs2/pick'] button")]);
  await inspect(page, "pick-cancelled");
  check(!(await page.isVisible(".flash")), "a message after a closed dialog");

  // Choosing the second install leaves the step.
  await page.check("input[type=radio][name=root] >> nth=1");
  problems = [];
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }),
                     page.click("form[action='/setup/cs2'] button[type=submit]")]);
  const after = new URL(page.url()).pathname;
  check(after !== "/setup/cs2" && after.startsWith("/setup"), `after choosing: at ${page.url()}`);
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all CS2 set-up page checks passed");
