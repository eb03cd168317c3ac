// Drives the arena pages in headless Chromium or WebKitGTK (the runner picks) for one page language, as a player does: from the dashboard to
// "Arenas" in the navigation, one arena opened from the list, voted up (the tally counts the vote), reported
// through the report menu (the page comes back with its message), added to a new set through the add-to-set menu
// (the set is then offered in the menu); then the player's own arena copied to the team's library (the team's
// arenas tab shows the copy) and a set's page opened from the sets list. Every page loads without a console, script
// or content-security-policy error and without a raw message id or Fluent placeable. Screenshots go to the given
// folder.
//
//   node arenas.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("arenas.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

const dust2 = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";
const anubis = "a06d7b8c-9fae-4dbc-91c0-4f5a6b7c8d9e";
const warmUp = "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";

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

// The header's vote tally as the player reads it.
const tally = (page) => page.locator("header.page-header .vote-result span[aria-hidden=true]").innerText();
// The header's menu whose form posts to the path ending.
const menu = (page, ending) => page.locator(`header.page-header details.dialog:has(form[action$='${ending}'])`);

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  // Pictures from outside (the player's avatar on Steam's servers) get a local stand-in: nothing leaves the machine.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);

  await navigate(page, () => page.locator("a[href='/dashboard/arenas']:visible").first().click());
  await inspect(page, "arenas", "/dashboard/arenas");
  check((await page.locator("li[data-arena]").count()) === 4, `arenas: ${await page.locator("li[data-arena]").count()} rows`);
  check((await page.locator("a[aria-current=page][href='/dashboard/arenas']:visible").count()) === 1,
        "arenas: not marked in the navigation");

  // A vote on a row of the list comes back to that row, in view, not to the top of the list; withdrawn again.
  await page.setViewportSize({ width: 1440, height: 340 }); // the row lies below the fold of a fresh page
  const rowVote = page.locator(`li[data-arena]:not([data-arena='${dust2}']) div.vote-group:has(button.vote-down:not([disabled]))`).last();
  const rowId = await rowVote.getAttribute("id");
  await rowVote.scrollIntoViewIfNeeded();
  await navigate(page, () => rowVote.locator("button.vote-down").click());
  // The page's scroller glides to the row; give it the moment it takes.
  const inView = (id) => {
    const box = document.getElementById(id)?.getBoundingClientRect();
    return Boolean(box) && box.top >= 0 && box.bottom <= innerHeight + 1;
  };
  await page.waitForFunction(inView, rowId, { timeout: 5000 }).catch(() => {});
  const landed = await page.evaluate((id) => {
    const box = document.getElementById(id)?.getBoundingClientRect();
    return { hash: location.hash, scrolled: document.querySelector(".page-scroll").scrollTop, top: box?.top,
             bottom: box?.bottom, height: innerHeight };
  }, rowId);
  check(landed.hash === `#${rowId}` && landed.scrolled > 0 && landed.top >= 0 && landed.bottom <= landed.height + 1,
        `row vote: the page came back at ${JSON.stringify(landed)}`);
  await page.screenshot({ path: join(shotFolder, `${language}-arenas-row-voted.png`) });
  await navigate(page, () => page.locator(`#${rowId} button.vote-down`).click());
  await page.setViewportSize({ width: 1440, height: 900 });

  await navigate(page, () => page.locator(`li[data-arena='${dust2}'] a.hover\\:underline`).click());
  await inspect(page, "arena", `/dashboard/arenas/${dust2}`);
  const before = await tally(page);
  check(before.includes("43"), `arena: the tally reads ${before}`);

  await navigate(page, () => page.click("header.page-header div.vote-group button.vote-up"));
  await inspect(page, "arena-voted", `/dashboard/arenas/${dust2}`);
  const after = await tally(page);
  check(after.includes("44") && after !== before, `voting: the tally reads ${after}`);
  check((await page.getAttribute("header.page-header button.vote-up", "aria-pressed")) === "true",
        "voting: the up button is not pressed");

  // A dialog panel opened from its summary closes on Escape whether the focus is still on the summary (opened by
  // Enter or by a click) or inside the panel, and the focus goes back to its summary.
  for (const [way, inside] of [["Enter", false], ["click", false], ["click", true]]) {
    const report = menu(page, "/report");
    await report.evaluate((details) => { details.open = false; });
    if (way === "Enter") await report.locator("summary").press("Enter");
    else await report.locator("summary").click();
    if (inside) await page.locator("header.page-header input[name=reason][value=low_quality]").focus();
    const opened = await report.evaluate((details) => details.open);
    await page.keyboard.press("Escape");
    await page.waitForFunction((ending) => !document.querySelector(
      `header.page-header details.dialog:has(form[action$='${ending}'])`).open, "/report", { timeout: 2000 }).catch(() => {});
    const after = await report.evaluate((details) => ({
      open: details.open, focus: document.activeElement === details.querySelector("summary") }));
    check(opened && !after.open && after.focus,
          `report menu opened by ${way}${inside ? ", focus inside" : ""}: opened ${opened}, after Escape ${JSON.stringify(after)}`);
  }
  await menu(page, "/report").locator("summary").click();
  await page.locator("header.page-header input[name=reason][value=low_quality]").check();
  await page.locator("header.page-header textarea[name=note]").fill("The bots never peek.");
  await page.screenshot({ path: join(shotFolder, `${language}-arena-report-menu.png`) });
  await navigate(page, () => menu(page, "/report").locator("button[type=submit]").click());
  await inspect(page, "arena-reported", `/dashboard/arenas/${dust2}`);
  check(await page.isVisible(".flash.flash-success"), "reporting: no success message");

  await menu(page, "/add-to-set").locator("summary").click();
  await page.screenshot({ path: join(shotFolder, `${language}-arena-add-menu.png`) });
  await navigate(page, () => menu(page, "/add-to-set").locator("button[value=new]").click());
  await inspect(page, "arena-added", `/dashboard/arenas/${dust2}`);
  check(await page.isVisible(".flash.flash-success"), "adding: no success message");
  check((await menu(page, "/add-to-set").locator("button.menu-item", { hasText: "Dust2 long AWP duels" }).count()) === 1,
        "adding: the new set is not offered");

  await navigate(page, () => page.click("a.page-back"));
  await navigate(page, () => page.locator(`li[data-arena='${anubis}'] a.hover\\:underline`).click());
  await inspect(page, "own-arena", `/dashboard/arenas/${anubis}`);
  check(await page.isDisabled("header.page-header button.vote-up"), "own arena: voting is not off");
  await navigate(page, () => page.click("header.page-header form[action$='/copy-to-team'] button"));
  const team = await inspect(page, "team-arenas", "/dashboard/team/arenas");
  check(team.searchParams.get("team") !== null, `copying: at ${page.url()}`);
  check(await page.isVisible(".flash.flash-success"), "copying: no success message");
  check((await page.locator("li[data-arena]", { hasText: "Anubis B entry" }).count()) === 1,
        "copying: the team's arenas do not list the copy");

  await navigate(page, () => page.locator("a[href='/dashboard/sets']:visible").first().click());
  await navigate(page, () => page.locator(`article.set-card h3 a[href='/dashboard/sets/${warmUp}']`).click());
  await inspect(page, "set", `/dashboard/sets/${warmUp}`);
  check((await page.locator("ol li[data-arena]").count()) === 2, "set: not two arena rows");
  check(await page.isVisible("#how-heading"), "set: no how section");
  check(await page.isVisible("header.page-header div.vote-group"), "set: no vote group");
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all arena page checks passed");
