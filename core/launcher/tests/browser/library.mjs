// Drives the search, the team library and the zeduva lists in headless Chromium or WebKitGTK (the runner picks) for one page language, as a player
// does: "smoke" typed into the header's search box shows the three result groups; "Show all" of the arenas opens
// their own list and its pager the second page; the team library's zeduvas tab switches to the player's second team
// with the team chooser; the zeduvas page filtered by a map shows its radar with every throw, and a throw clicked
// on the radar marks its row. Every page loads without a console, script or content-security-policy error and
// without a raw message id or Fluent placeable. Screenshots go to the given folder.
//
//   node library.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("library.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

const owls = "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b";

async function inspect(page, name, path) {
  await page.waitForTimeout(150);
  const url = new URL(page.url());
  check(url.pathname === path, `${name}: at ${page.url()}`);
  check((await page.evaluate(() => document.documentElement.lang)) === language, `${name}: wrong language`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${name}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${name}: ${problems.join("; ")}`);
  problems = [];
  return url;
}

async function navigate(page, action) {
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), action()]);
}

// Opens the searchable select laid over a form's select and picks the option with that label.
async function choose(page, form, name, label) {
  await page.locator(`${form} label:has(select[name=${name}]) .combo-trigger`).click();
  await page.locator(".combo-option", { hasText: label }).first().click();
}

const group = (page, name) => page.locator(`section[data-group=${name}]`);

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  // Pictures from outside (the player's avatar on Steam's servers) get a local stand-in: nothing leaves the machine.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);

  // The header's search box.
  await page.fill("#top-search", "smoke");
  await navigate(page, () => page.press("#top-search", "Enter"));
  let url = await inspect(page, "search-smoke", "/dashboard/search");
  check(url.searchParams.get("q") === "smoke", `search: ${page.url()}`);
  check((await page.inputValue("#top-search")) === "smoke", "search: the header's box lost the words");
  for (const name of ["sets", "arenas", "zeduvas"])
    check(await group(page, name).isVisible(), `search: no ${name} group`);
  check((await group(page, "arenas").locator("[data-arena]").count()) === 6,
        `search: ${await group(page, "arenas").locator("[data-arena]").count()} arenas in the overview`);
  check((await group(page, "arenas").locator("h2").textContent()).includes("31"), "search: the arenas' total");
  check((await group(page, "sets").locator("a.link").count()) === 0, "search: a link to all of the few sets");
  await group(page, "zeduvas").scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(shotFolder, `${language}-search-smoke-zeduvas.png`) });

  await navigate(page, () => group(page, "arenas").locator("a.link").click());
  url = await inspect(page, "search-smoke-arenas", "/dashboard/search");
  check(url.searchParams.get("group") === "arenas", `all arenas: ${page.url()}`);
  check(!(await group(page, "sets").isVisible()) && !(await group(page, "zeduvas").isVisible()),
        "all arenas: other groups show");
  check((await page.locator("[data-arena]").count()) === 24, `all arenas: ${await page.locator("[data-arena]").count()} rows`);
  await navigate(page, () => page.click("nav.pager a[rel=next]"));
  url = await inspect(page, "search-smoke-arenas-page-2", "/dashboard/search");
  check(url.searchParams.get("page") === "2" && url.searchParams.get("group") === "arenas", `page 2: ${page.url()}`);
  check((await page.locator("[data-arena]").count()) === 7, `page 2: ${await page.locator("[data-arena]").count()} rows`);
  check(await page.isVisible("nav.pager a[rel=prev]"), "page 2: no link back");
  await page.locator("nav.pager").scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(shotFolder, `${language}-search-smoke-arenas-page-2-pager.png`) });
  await navigate(page, () => page.locator("main a.link").first().click());
  url = await inspect(page, "search-smoke-again", "/dashboard/search");
  check(!url.searchParams.has("group") && url.searchParams.get("q") === "smoke", `all results: ${page.url()}`);

  // The team library: the player's own team first, then the second team through the chooser.
  await navigate(page, () => page.goto(new URL("/dashboard/team/zeduvas", bootUrl).href));
  await inspect(page, "team-zeduvas", "/dashboard/team/zeduvas");
  check(await page.isVisible("li[data-zeduva] >> text=Mid window smoke"), "team: the own team's zeduva is missing");
  const chooser = "form:not(.filter-bar)[action='/dashboard/team/zeduvas']";
  await choose(page, chooser, "team", "Night Owls");
  await navigate(page, () => page.click(`${chooser} button[type=submit]`));
  url = await inspect(page, "team-zeduvas-night-owls", "/dashboard/team/zeduvas");
  check(url.searchParams.get("team") === owls, `team choice: ${page.url()}`);
  check(await page.isVisible("li[data-zeduva] >> text=Owl nest smoke"), "team choice: the second team's zeduva");
  check(!(await page.isVisible("li[data-zeduva] >> text=Mid window smoke")), "team choice: the first team's zeduva");
  check((await page.getAttribute("nav.page-tabs a[href^='/dashboard/team/sets']", "href")) ===
        `/dashboard/team/sets?team=${owls}`, "team choice: the sets tab forgets the team");
  await navigate(page, () => page.click("nav.page-tabs a[href^='/dashboard/team/sets']"));
  url = await inspect(page, "team-sets-night-owls", "/dashboard/team/sets");
  check(url.searchParams.get("team") === owls, `team sets: ${page.url()}`);
  check(await page.isVisible(".empty-state"), "team sets: the second team's library is not empty");

  // The zeduvas page filtered by a map: the radar with every throw; a throw clicked marks its row.
  await navigate(page, () => page.locator("a[href='/dashboard/zeduvas']:visible").first().click());
  await inspect(page, "zeduvas", "/dashboard/zeduvas");
  await navigate(page, () => choose(page, "form.filter-bar", "map", "Inferno"));
  url = await inspect(page, "zeduvas-inferno", "/dashboard/zeduvas");
  check(url.searchParams.get("map") === "de_inferno", `map filter: ${page.url()}`);
  check(await page.isVisible("figure svg image"), "map filter: no radar");
  check((await page.locator("figure a[data-throw]").count()) === 3,
        `map filter: ${await page.locator("figure a[data-throw]").count()} throws`);
  const loaded = await page.evaluate(() => new Promise((resolve) => {
    const probe = new Image();
    probe.onload = () => resolve(probe.naturalWidth);
    probe.onerror = () => resolve(0);
    probe.src = document.querySelector("figure svg image").getAttribute("href");
  }));
  check(loaded === 128, `map filter: the radar picture did not load (${loaded})`);
  const key = await page.getAttribute("figure a[data-throw]:nth-of-type(2)", "data-throw");
  await navigate(page, () => page.locator(`figure a[data-throw='${key}'] circle`).first().click({ force: true }));
  url = await inspect(page, "zeduvas-inferno-chosen", "/dashboard/zeduvas");
  check(url.searchParams.get("zeduva") === key && url.searchParams.get("map") === "de_inferno", `throw: ${page.url()}`);
  check(await page.isVisible(`li[data-zeduva='${key}'][aria-current=true]`), "throw: its row is not marked");
  check(await page.isVisible(`figure a[data-throw='${key}'][aria-current=true]`), "throw: its mark is not marked");
  await page.locator("figure").scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(shotFolder, `${language}-zeduvas-inferno-radar.png`) });
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all search, team library and zeduva page checks passed");
