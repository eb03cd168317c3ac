// Drives the sets catalogue in headless Chromium or WebKitGTK (the runner picks) for one page language, as a player does: from the dashboard to
// "Sets" in the navigation, a map chosen in the filter bar's select, a set saved (the page comes back with the
// message and the saved mark) and taken out again; then "Community", its map filter and the second page through
// the pager. Every page loads without a console, script or content-security-policy error and without a raw
// message id or Fluent placeable. Screenshots go to the given folder.
//
//   node sets.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("sets.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

const inferno = "5e6f7a8b-9cad-4ebf-80d1-4c5d6e7f8091";

async function inspect(page, name, path) {
  await page.waitForTimeout(150);
  const url = new URL(page.url());
  check(url.pathname === path, `${name}: at ${page.url()}`);
  check((await page.evaluate(() => document.documentElement.lang)) === language, `${name}: wrong language`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${name}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  check(await page.isHidden("form.filter-bar [data-auto-submit-hide]"), `${name}: the Apply button shows`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${name}: ${problems.join("; ")}`);
  problems = [];
  return url;
}

async function navigate(page, action) {
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), action()]);
}

// Opens the searchable select laid over the filter bar's map select and picks the option with that label.
async function chooseMap(page, label) {
  await page.locator("form.filter-bar label:has(select[name=map]) .combo-trigger").click();
  await navigate(page, () => page.locator(".combo-option", { hasText: label }).first().click());
}

const cards = (page) => page.locator("article.set-card").count();

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  // Pictures from outside (the player's avatar on Steam's servers) get a local stand-in: nothing leaves the machine.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);

  await navigate(page, () => page.locator("a[href='/dashboard/sets']:visible").first().click());
  await inspect(page, "sets", "/dashboard/sets");
  check((await cards(page)) === 5, `sets: ${await cards(page)} cards`);
  check((await page.locator("a[aria-current=page][href='/dashboard/sets']:visible").count()) === 1,
        "sets: not marked in the navigation");

  await chooseMap(page, "Inferno");
  let url = await inspect(page, "sets-inferno", "/dashboard/sets");
  check(url.searchParams.get("map") === "de_inferno", `map filter: ${page.url()}`);
  check((await cards(page)) === 2, `map filter: ${await cards(page)} cards`);
  check(await page.isVisible("form.filter-bar a[href='/dashboard/sets']"), "map filter: no clear link");

  await navigate(page, () => page.click(`form[action='/dashboard/sets/${inferno}/save'] button`));
  url = await inspect(page, "sets-saved", "/dashboard/sets");
  check(url.searchParams.get("map") === "de_inferno", `after saving: ${page.url()}`);
  check(await page.isVisible(".flash.flash-success"), "saving: no success message");
  check(await page.isVisible(`form[action='/dashboard/sets/${inferno}/unsave'] button.text-accent`),
        "saving: the card does not show the saved mark");

  await navigate(page, () => page.click(`form[action='/dashboard/sets/${inferno}/unsave'] button`));
  await inspect(page, "sets-unsaved", "/dashboard/sets");
  check(await page.isVisible(".flash.flash-success"), "unsaving: no success message");
  check(await page.isVisible(`form[action='/dashboard/sets/${inferno}/save'] button`), "unsaving: no save button");

  await navigate(page, () => page.locator("a[href='/dashboard/community']:visible").first().click());
  await inspect(page, "community", "/dashboard/community");
  check(await page.isVisible("nav.page-tabs a[aria-current=page][href='/dashboard/community']"),
        "community: the sets tab is not current");
  await chooseMap(page, "Dust II");
  await inspect(page, "community-dust2", "/dashboard/community");
  check((await cards(page)) === 24, `community page 1: ${await cards(page)} cards`);

  await navigate(page, () => page.click("nav.pager a[rel=next]"));
  url = await inspect(page, "community-dust2-page-2", "/dashboard/community");
  check(url.searchParams.get("page") === "2" && url.searchParams.get("map") === "de_dust2", `page 2: ${page.url()}`);
  check((await cards(page)) === 2, `community page 2: ${await cards(page)} cards`);
  check(await page.isVisible("nav.pager a[rel=prev]"), "page 2: no link back");
  await page.locator("nav.pager").scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(shotFolder, `${language}-community-dust2-page-2-pager.png`) });
  check(!(await page.isVisible("nav.pager a[rel=next]")), "page 2: a link to a third page");
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all sets page checks passed");
