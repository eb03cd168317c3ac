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
export async function openBootedPage(browser, bootUrl, viewport, report) {
  const context = await browser.newContext({ viewport });
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, report);
  await page.goto(bootUrl, { waitUntil: "load" });
  return { page, origin: new URL(page.url()).origin };
}

// Visible texts and the attributes people read, none of which may be a message id or hold a placeable.
export async function unfinishedTexts(page) {
  return page.evaluate(() => {
    const id = /^[a-z]+(-[a-z0-9_]+)+$/;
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
