// What the page scripts share: their command line, headless Chromium (or WebKitGTK), the failures a run collects, the problems
// a page reports while it is under test, and the texts that were left unfinished.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

// The arguments every page script takes: <page assets folder> <boot address> <language> <screenshot folder>.
// Exits with a usage line when one is missing; makes the screenshot folder.
export function scriptArguments(script) {
  const [webFolder, bootUrl, language, shotFolder] = process.argv.slice(2);
  if (!webFolder || !bootUrl || !language || !shotFolder) {
    console.error(`usage: node ${script} <page assets folder> <boot address> <language> <screenshot folder>`);
    process.exit(2);
  }
  mkdirSync(shotFolder, { recursive: true });
  return { webFolder, bootUrl, language, shotFolder, origin: new URL(bootUrl).origin };
}

// Failures, each marked with the page language; `finish` prints them and ends the script (1 with failures).
export function failureList(language) {
  const failures = [];
  return {
    failures,
    check(ok, message) {
      if (!ok) failures.push(`[${language}] ${message}`);
    },
    finish(passed) {
      if (failures.length) {
        console.error(failures.join("\n"));
        process.exit(1);
      }
      console.log(`[${language}] ${passed}`);
    },
  };
}

// Waits, across the reloads a page's script makes, until `condition` holds on the page; a failed check of `name`
// (through `check`, a failureList's) when it does not within `timeout` ms.
export async function until(page, check, name, condition, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    try {
      if (await condition()) return true;
    } catch {
      // The page was loading.
    }
    await page.waitForTimeout(100);
  }
  check(false, `${name}: not reached within ${timeout} ms`);
  return false;
}

// Headless Chromium through the playwright-core of the page assets' npm packages.
export async function launchChromium(webFolder) {
  const { chromium } = await import(pathToFileURL(join(webFolder, "node_modules/playwright-core/index.mjs")).href);
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
}

// The browser the runner asks for (PAGE_ENGINE): headless Chromium, or WebKitGTK (browser/webkit_page.mjs, on the
// display the script was started on) with the same calls.
export async function launchBrowser(webFolder) {
  if (process.env.PAGE_ENGINE === "webkit") {
    const { launchWebKitPages } = await import("./webkit_page.mjs");
    return launchWebKitPages();
  }
  return launchChromium(webFolder);
}

// Passes each console error or warning, page error, refused request and failed resource of the page to `report`.
export function reportProblems(page, report) {
  // A failed load is reported by the answer listener below (the page's own status where it is checked), so
  // Chromium's console line for it is not counted twice.
  page.on("console", (message) => {
    if (message.type() !== "error" && message.type() !== "warning") return;
    if (message.text().startsWith("Failed to load resource")) return;
    report(`console ${message.type()}: ${message.text()}`);
  });
  page.on("pageerror", (error) => report(`page error: ${error.message}`));
  // A request the browser itself abandons (the page moved on before the icon arrived) is no failure of the page.
  page.on("requestfailed", (request) => {
    const reason = request.failure()?.errorText ?? "";
    if (reason !== "net::ERR_ABORTED") report(`request failed: ${request.url()} ${reason}`);
  });
  // The page's own status is checked where it is loaded; every resource it loads must succeed.
  page.on("response", (response) => {
    if (response.status() >= 400 && response.request().resourceType() !== "document")
      report(`answer ${response.status()}: ${response.url()}`);
  });
}

// A page in a browser context of its own, signed in through the boot address, whose requests to other hosts get a
// blank picture (nothing leaves this machine); its problems go to `report`. Gives the page and the pages' origin.
// `context` adds to the context's options (reduced motion, say).
export async function openBootedPage(browser, bootUrl, viewport, report, context = {}) {
  const browserContext = await browser.newContext({ ...context, viewport });
  await browserContext.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await browserContext.newPage();
  reportProblems(page, report);
  await page.goto(bootUrl, { waitUntil: "load" });
  return { page, origin: new URL(page.url()).origin };
}

// Visible texts and the attributes people read, none of which may be a message id or hold a placeable.
export async function unfinishedTexts(page) {
  return page.evaluate(() => {
    const messageId = /^[a-z]+(-[a-z0-9_]+)+$/;
    // A request's reference as the error pages show it (a UUID) is now and then letters and dashes by chance.
    const reference = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
    const id = { test: (text) => messageId.test(text) && !reference.test(text) };
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent.trim();
      if (text && (id.test(text) || text.includes("{$") || text.includes("{ $"))) found.push(text);
    }
    for (const element of document.querySelectorAll("[aria-label], [title], [placeholder], [data-select-search]")) {
      for (const name of ["aria-label", "title", "placeholder", "data-select-search", "data-select-empty"]) {
        const value = element.getAttribute(name);
        if (value && (id.test(value.trim()) || value.includes("{$"))) found.push(`${name}=${value}`);
      }
    }
    if (document.title.includes("{$") || id.test(document.title.split(" · ")[0])) found.push(`title=${document.title}`);
    return found;
  });
}

// Waits until `predicate` (run in the page with `arg`) holds, starting the wait over whenever a page script draws
// the page again under it; throws once `limit` milliseconds have passed.
export async function waitAcrossRedraws(page, predicate, arg = null, limit = 30000) {
  const until = Date.now() + limit;
  for (;;) {
    try {
      await page.waitForFunction(predicate, arg, { timeout: 2000 });
      return;
    } catch (error) {
      if (Date.now() > until)
        throw error;
    }
  }
}

// `count` sets of the player's own, named `name` followed by 01, 02 and on, made as the page's own form makes them in
// a page of `browser` (a WebKitGTK session, webkit.mjs); how many were made.
export async function makeOwnSets(browser, name, count) {
  return browser.run(async (name, count) => {
    let ok = 0;
    for (let i = 1; i <= count; ++i) {
      const answer = await fetch("/dashboard/my-sets", {
        method: "POST",
        body: new URLSearchParams({ name: `${name} ${String(i).padStart(2, "0")}` }),
      });
      if (answer.ok) ++ok;
    }
    return ok;
  }, name, count);
}

// The pop-ups of the page as a player on the keyboard meets them: each menu, panel and confirmation that a
// `details` element opens (the header menus, the drawer, the dialog panels, a confirmation marked as a dialog)
// opens from its summary with Enter, closes on Escape and gives the focus back to its summary; each modal dialog
// that one of `openers` (selectors of the buttons that open one; null for the one the page opened by itself) shows
// keeps the focus inside while open, Tab and Shift+Tab going round its own controls, then closes on Escape and
// gives the focus back to its opener. `where` names the page in the failures. The page's scripts must have run.
export async function checkPopups(page, check, where, openers = []) {
  if (openers.includes(null)) await checkDialogs(page, check, where, [null]);
  await checkPanels(page, check, where, openers.length > 0);
  await checkDialogs(page, check, where, openers.filter((opener) => opener !== null));
}

async function checkPanels(page, check, where, others) {
  const marked = "details[data-header-menu], details.dialog, details.app-drawer, " +
    "details:has([role=dialog], [role=alertdialog])";
  const count = await page.evaluate((selector) => document.querySelectorAll(selector).length, marked);
  let tried = 0;
  for (let index = 0; index < count; index++) {
    const named = await page.evaluate(({ selector, index }) => {
      const details = document.querySelectorAll(selector)[index];
      const summary = details?.querySelector(":scope > summary");
      if (!summary || summary.getClientRects().length === 0 || details.closest("[inert], [hidden]")) return null;
      document.querySelectorAll("[data-popup-under-test]").forEach((e) => e.removeAttribute("data-popup-under-test"));
      details.setAttribute("data-popup-under-test", "");
      summary.focus();
      return summary.textContent.trim().replace(/\s+/g, " ").slice(0, 40) || details.className;
    }, { selector: marked, index });
    if (named === null) continue;
    tried += 1;
    const state = () => page.evaluate(() => {
      const details = document.querySelector("[data-popup-under-test]");
      const focus = document.activeElement;
      return { open: details.open, onSummary: focus === details.querySelector(":scope > summary"), inside: details.contains(focus) };
    });
    await page.keyboard.press("Enter");
    await page.waitForTimeout(50);
    const opened = await state();
    check(opened.open, `${where}: "${named}" does not open from its summary with Enter`);
    if (!opened.open) continue;
    // Escape at once, and again once Tab took the focus into the open panel.
    for (const inside of [false, true]) {
      if (inside) {
        await page.evaluate(() => document.querySelector("[data-popup-under-test] > summary").focus());
        await page.keyboard.press("Enter");
        await page.keyboard.press("Tab");
        await page.waitForTimeout(50);
        const into = await state();
        if (!into.open || !into.inside || into.onSummary) continue;
      }
      const how = inside ? "with the focus inside" : "with the focus on its summary";
      await page.keyboard.press("Escape");
      await page.waitForTimeout(50);
      const closed = await state();
      check(!closed.open, `${where}: "${named}" opened with the keyboard stays open on Escape ${how}`);
      check(closed.onSummary, `${where}: after Escape ${how} on "${named}" the focus is not back on its summary`);
      if (closed.open) await page.evaluate(() => { document.querySelector("[data-popup-under-test]").open = false; });
    }
  }
  check(tried > 0 || others, `${where}: no pop-up found to try`);
}

async function checkDialogs(page, check, where, openers) {
  for (const opener of openers) {
    if (opener !== null) {
      await page.focus(opener);
      await page.keyboard.press("Enter");
    }
    const shown = await page.waitForFunction(() => document.querySelector("dialog[open]") !== null, null, { timeout: 3000 })
      .then(() => true, () => false);
    check(shown, `${where}: ${opener} shows no dialog`);
    if (!shown) continue;
    const controls = await page.evaluate(() => {
      const dialog = [...document.querySelectorAll("dialog[open]")].pop();
      return [...dialog.querySelectorAll("button, [href], input, select, textarea, [tabindex]")]
        .filter((e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0).length;
    });
    const focusInside = () => page.evaluate(() => {
      const dialog = [...document.querySelectorAll("dialog[open]")].pop();
      const focus = document.activeElement;
      return dialog && dialog.contains(focus) ? "" : `${focus?.tagName.toLowerCase()}.${focus?.className}`.slice(0, 60);
    });
    check((await focusInside()) === "", `${where}: ${opener} shows a dialog without the focus in it`);
    for (const key of ["Tab", "Shift+Tab"]) {
      for (let step = 0; step <= controls + 1; step++) {
        await page.keyboard.press(key);
        const outside = await focusInside();
        if (outside) {
          check(false, `${where}: ${key} ${step + 1} times in the dialog of ${opener} takes the focus out to ${outside}`);
          break;
        }
      }
    }
    await page.keyboard.press("Escape");
    const gone = await page.waitForFunction(() => document.querySelector("dialog[open]") === null, null, { timeout: 3000 })
      .then(() => true, () => false);
    check(gone, `${where}: the dialog of ${opener} stays open on Escape`);
    if (opener === null) continue;
    // The dialog's close event, which gives the focus back, comes as a task of its own.
    const back = await page.waitForFunction((selector) => document.activeElement === document.querySelector(selector),
                                            opener, { timeout: 3000 }).then(() => true, () => false);
    check(back, `${where}: after Escape the focus is not back on ${opener}`);
  }
}

// Chooses the option of `value` of the form's select at `select` as the player does: in the page's own list that
// stands for the select, which is not laid out.
export async function chooseOption(page, select, value) {
  const label = await page.$eval(`${select} option[value="${value}"]`, (option) => option.textContent);
  await page.locator(`${select} + .combo-trigger`).click();
  await page.locator(".combo-option", { hasText: label }).first().click();
}
