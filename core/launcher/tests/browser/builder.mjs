// Builds a set in headless Chromium or WebKitGTK (the runner picks) as a player does: from the dashboard to "My sets", a new set "Mirage warm-up",
// then in its builder three arenas found and added, a row dragged to the top, one moved up with its button, the
// arenas grouped by map, the settings saved (once refused for a change made in another window meanwhile, keeping
// what was typed), a private arena added and the publish refused naming it, that arena
// taken out and the set published, and finally the set deleted. After every write the stand-in's state is read
// through the test route /_test/sets and compared with what the page did. Every page loads without a console,
// script or content-security-policy error and without a raw message id. Screenshots go to the given folder.
//
//   node builder.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("builder.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

const mirage = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
const inferno = "6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a";
const mirageB = "b17e8c9d-0a1b-4c2d-83e4-5f6a7b8c9d0e";
const nuke = "8e4b5f6a-7d8c-4b9a-bfae-2d3e4f5a6b7c";

async function inspect(page, name, path) {
  await page.waitForTimeout(150);
  const url = new URL(page.url());
  check(url.pathname === path, `${name}: at ${page.url()}, not ${path}`);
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

// The stand-in's set with that id ({summary, document}), or undefined.
async function standIn(context, id) {
  const answer = await context.request.get(`${origin}/_test/sets`);
  const sets = await answer.json();
  return sets.find((set) => set.summary.id === id);
}

async function expectArenas(context, id, step, wanted) {
  const set = await standIn(context, id);
  const got = set ? set.document.ArenaIds : undefined;
  check(JSON.stringify(got) === JSON.stringify(wanted), `${step}: the stand-in holds ${JSON.stringify(got)}`);
  return set;
}

const rows = (page) => page.locator("[data-set-items] .set-item").evaluateAll(
  (items) => items.map((item) => item.dataset.item));

async function find(page, words, path, name) {
  const field = page.locator("form.filter-bar input[name=q]");
  await field.fill(words);
  await navigate(page, () => field.press("Enter"));
  await inspect(page, name, path);
}

async function add(page, arena) {
  await navigate(page, () => page.click(`[data-found='${arena}'] button[type=submit]`));
}

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 1000 } });
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);

  // My sets, and the new set.
  await navigate(page, () => page.locator("a[href='/dashboard/my-sets']:visible").first().click());
  await inspect(page, "my-sets", "/dashboard/my-sets");
  check((await page.locator("a[aria-current=page][href='/dashboard/my-sets']:visible").count()) === 1,
        "my sets: not marked in the navigation");
  await page.fill("form[action='/dashboard/my-sets'] input[name=name]", "Mirage warm-up");
  await navigate(page, () => page.click("form[action='/dashboard/my-sets'] button[type=submit]"));
  const path = new URL(page.url()).pathname;
  const id = path.split("/").pop();
  check(path.startsWith("/dashboard/my-sets/") && id.length === 36, `create: at ${page.url()}`);
  await inspect(page, "builder-new", path);
  check((await page.locator("h1.page-title").textContent()) === "Mirage warm-up", "create: the heading");
  check(await page.isVisible(".empty-state"), "create: no empty state for the arenas");
  let set = await expectArenas(context, id, "create", []);
  check(set && set.document.Name === "Mirage warm-up", `create: the stand-in's name ${set && set.document.Name}`);

  // Three arenas found and added; the find panel keeps its search after each add.
  await find(page, "Mirage", path, "builder-find-mirage");
  check((await page.locator("[data-found]").count()) === 2, `find: ${await page.locator("[data-found]").count()} rows`);
  await add(page, mirage);
  let url = await inspect(page, "builder-added-mirage", path);
  check(url.searchParams.get("q") === "Mirage", `add: the search is gone (${page.url()})`);
  check(await page.isVisible(`[data-found='${mirage}'] .badge`), "add: the row does not say it is in the set");
  await expectArenas(context, id, "add mirage", [mirage]);
  await find(page, "Inferno", path, "builder-find-inferno");
  await add(page, inferno);
  await expectArenas(context, id, "add inferno", [mirage, inferno]);
  await find(page, "apartments", path, "builder-find-apartments");
  await add(page, mirageB);
  await inspect(page, "builder-three", path);
  await expectArenas(context, id, "add mirage b", [mirage, inferno, mirageB]);
  check((await page.locator("text=This order changes the map 2 times.").count()) === 1, "three: no map note");

  // The last row dragged onto the first by its grip.
  await navigate(page, () =>
    page.locator(".set-item[data-index='2'] [data-drag]").dragTo(page.locator(".set-item[data-index='0']")));
  await inspect(page, "builder-dragged", path);
  await expectArenas(context, id, "drag", [mirageB, mirage, inferno]);
  check(JSON.stringify(await rows(page)) === JSON.stringify([mirageB, mirage, inferno]), "drag: the rows");

  // Inferno up one place with its button: the maps now change twice, and grouping is offered.
  await navigate(page, () => page.click(".set-item[data-index='2'] button[title='Move up']"));
  await inspect(page, "builder-moved", path);
  await expectArenas(context, id, "move up", [mirageB, inferno, mirage]);
  await navigate(page, () => page.click("form[action$='/group-by-map'] button"));
  await inspect(page, "builder-grouped", path);
  await expectArenas(context, id, "group", [mirageB, mirage, inferno]);
  check((await page.locator("form[action$='/group-by-map']").count()) === 0, "group: still offered");

  // The settings typed while a second window moves an arena: the save over the older revision is refused, and the
  // page comes back with the typed settings over the set as it is now; sent again, they are saved.
  const other = await context.newPage();
  reportProblems(other, (problem) => problems.push(problem));
  await other.goto(`${origin}${path}`, { waitUntil: "load" });
  const settings = page.locator(`form.card[action='${path}']`);
  const description = "Two retakes on Mirage, then Inferno smokes.";
  await settings.locator("textarea[name=description]").fill(description);
  // The counter beside the description follows the typing, counted in characters as the save counts them (a sign
  // outside the basic plane is one), and stands on the label's line.
  const descriptionField = settings.locator("textarea[name=description]");
  const counterOf = async () => (await settings.locator("[data-char-count]").textContent()) || "";
  await descriptionField.fill(`${description} \u{1F642}`);
  const wide = await counterOf();
  check(wide.includes(String(description.length + 2)) && wide.includes("280"),
        `counter: "${wide}" after typing ${description.length + 2} characters`);
  const labelLine = await settings.locator("[data-char-count]").evaluate((counter) => {
    const label = counter.closest("label");
    const word = document.createRange();
    word.selectNodeContents(label.firstChild);
    return Math.abs(word.getBoundingClientRect().top - counter.getBoundingClientRect().top) < 4;
  });
  check(labelLine, "counter: not on the label's line");
  // Text pasted past the limit is cut by the field, and a short note beside it says so.
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
  await descriptionField.fill("");
  await page.evaluate((text) => navigator.clipboard.writeText(text), "x".repeat(300));
  await descriptionField.focus();
  await page.keyboard.press("Control+V");
  check((await descriptionField.inputValue()).length === 280, "paste: the field did not keep 280 characters");
  const cut = settings.locator("[data-field-cut]");
  // The note follows the paste a moment later, once the field has taken what fits.
  await cut.waitFor({ state: "visible", timeout: 5000 }).catch(() => {});
  check(await cut.isVisible(), "paste: no note says the pasted text was cut");
  const cutText = (await cut.count()) ? (await cut.textContent()) || "" : "";
  check(cutText.includes("280"), `paste: the note "${cutText}" names no limit`);
  await page.screenshot({ path: join(shotFolder, `${language}-builder-cut.png`) });
  // The field holds as many characters as the save takes, a sign outside the basic plane being one: 150 of them
  // fit, 281 do not, and the counter says what the field holds.
  for (const [count, kept] of [[150, 150], [281, 280]]) {
    await descriptionField.fill("");
    await page.evaluate((text) => navigator.clipboard.writeText(text), "\u{1F642}".repeat(count));
    await descriptionField.focus();
    await page.keyboard.press("Control+V");
    const held = [...(await descriptionField.inputValue())].length;
    check(held === kept, `paste: ${count} signs outside the basic plane left ${held} in the field, not ${kept}`);
    const shown = await counterOf();
    check(shown.includes(String(kept)), `counter: "${shown}" with ${held} characters in the field`);
    // The note of a cut comes a moment after the paste.
    if (kept < count) await cut.waitFor({ state: "visible", timeout: 5000 }).catch(() => {});
    const noted = await cut.isVisible();
    check(noted === (kept < count), `paste: ${count} signs, and a note of a cut is ${noted ? "" : "not "}shown`);
  }
  // A text already past the limit (a refused save shows what was sent) loses nothing to a sign typed into it: the
  // sign is refused, as the browser refuses it at its own limit.
  const over = "ab".repeat(145);
  await descriptionField.evaluate((field, text) => {
    field.value = text;
    field.focus();
    field.setSelectionRange(100, 100);
  }, over);
  await page.keyboard.type("y");
  const after = await descriptionField.inputValue();
  check(after === over, `typing into a text past the limit left ${[...after].length} characters, not ${over.length}`);
  await descriptionField.fill(description);
  check(!(await cut.isVisible()), "paste: the note stays after the field changed");
  const counter = await counterOf();
  check(counter.includes(String(description.length)) && counter.includes("280"),
        `counter: "${counter}" after typing ${description.length} characters`);
  await settings.locator("input[name=random_order]").check();
  await settings.locator("input[name=repeat]").fill("2");
  await navigate(other, () => other.click(".set-item[data-index='0'] button[title='Move down']"));
  await expectArenas(context, id, "other window", [mirage, mirageB, inferno]);
  await other.close();
  await navigate(page, () => settings.locator("button[type=submit]").click());
  await inspect(page, "builder-stale", path);
  check(await page.isVisible(".flash.flash-error[role=alert]"), "stale save: no alert");
  // The alert drawn into the page as it arrives is said, as a flash of the page's frame is.
  const alertText = (await page.locator(".flash.flash-error[role=alert]").textContent()).trim();
  const alertSaid = await page.waitForFunction((text) =>
    [...document.querySelectorAll("[data-announcer] p")].some((line) => line.textContent === text), alertText,
    { timeout: 5000 }).then(() => true, () => false);
  check(alertSaid, `stale save: the alert "${alertText}" was not said`);
  check((await settings.locator("textarea[name=description]").inputValue()) === description,
        "stale save: the description is gone");
  check(await settings.locator("input[name=random_order]").isChecked(), "stale save: random order is gone");
  check((await settings.locator("input[name=repeat]").inputValue()) === "2", "stale save: the repeat count is gone");
  check(JSON.stringify(await rows(page)) === JSON.stringify([mirage, mirageB, inferno]),
        "stale save: the page does not show the other window's order");
  set = await standIn(context, id);
  check(set && set.document.Description === undefined, "stale save: something was written");
  await navigate(page, () => settings.locator("button[type=submit]").click());
  await inspect(page, "builder-saved", path);
  check(await page.isVisible(".flash.flash-success"), "save: no success message");
  set = await standIn(context, id);
  check(set && set.document.Description === "Two retakes on Mirage, then Inferno smokes." &&
        set.document.Repeat === 2 && set.document.RandomOrder === true && set.document.Endless === false,
        `save: the stand-in holds ${JSON.stringify(set && set.document)}`);

  // A refused save (a name of blanks only) comes back with its message in view and the field focused, though the
  // settings lie below the fold; an empty name is told at the field before anything is sent.
  await page.setViewportSize({ width: 1024, height: 640 });
  await settings.locator("input[name=name]").fill("   ");
  await navigate(page, () => settings.locator("button[type=submit]").click());
  await page.waitForTimeout(150);
  const refusedName = page.locator(`form.card[action='${path}'] span.field-error`).first();
  check(await refusedName.isVisible(), "blank name: no message at the field");
  // The scroller glides to the field (its smooth scrolling), which a busy engine may take a moment over: the
  // message has to come into view, not to be there at a fixed instant.
  const inView = async () => {
    const b = await refusedName.boundingBox();
    return b !== null && b.y >= 0 && b.y + b.height <= 640;
  };
  for (let waited = 0; waited < 3000 && !(await inView()); waited += 100) await page.waitForTimeout(100);
  const box = await refusedName.boundingBox();
  check(box && box.y >= 0 && box.y + box.height <= 640, `blank name: the message lies outside the view at ${JSON.stringify(box)}`);
  check(await page.evaluate(() => document.activeElement && document.activeElement.name === "name"),
        "blank name: the name field is not focused");
  await inspect(page, "builder-name-refused", path);
  await settings.locator("input[name=name]").fill("");
  await settings.locator("button[type=submit]").click();
  await page.waitForTimeout(150);
  check((await page.locator(`form.card[action='${path}'] span.field-error[data-client]`).count()) === 1,
        "empty name: no message in the page");
  await page.screenshot({ path: join(shotFolder, `${language}-builder-name-empty.png`) });
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.goto(`${origin}${path}`, { waitUntil: "load" });

  // A private arena of the player's own, found under "Mine"; publishing is refused and names it.
  await page.locator("form.filter-bar input[name=q]").fill("");
  await page.locator("form.filter-bar label:has(select[name=section]) .combo-trigger").click();
  await navigate(page, () => page.locator(".combo-option", { hasText: "Mine" }).first().click());
  url = await inspect(page, "builder-find-mine", path);
  check(url.searchParams.get("section") === "mine", `mine: ${page.url()}`);
  await add(page, nuke);
  await expectArenas(context, id, "add nuke", [mirage, mirageB, inferno, nuke]);
  await navigate(page, () => page.click(`form[action='${path}/publish'] button`));
  await inspect(page, "builder-publish-refused", `${path}/publish`);
  check(await page.isVisible(".flash.flash-error[role=alert]"), "publish refused: no alert");
  check((await page.locator(".set-item-blocked").count()) === 1 &&
        (await page.locator(".set-item-blocked").getAttribute("data-item")) === nuke,
        "publish refused: the private arena is not the one marked");
  check((await page.locator(".set-item-blocked .text-danger").textContent()) === "Not published",
        "publish refused: the marked row does not say why");
  set = await standIn(context, id);
  check(set && set.summary.visibility === "private", "publish refused: the set is published at the stand-in");

  // The private arena taken out from the refused page, then the set published.
  await navigate(page, () => page.click(`.set-item[data-item='${nuke}'] button[title='Remove from the set']`));
  await inspect(page, "builder-removed", path);
  await expectArenas(context, id, "remove", [mirage, mirageB, inferno]);
  await navigate(page, () => page.click(`form[action='${path}/publish'] button`));
  await inspect(page, "builder-published", path);
  check(await page.isVisible(".flash.flash-success"), "publish: no success message");
  check(await page.isVisible(".badge.badge-new"), "publish: no published badge");
  set = await standIn(context, id);
  check(set && set.summary.visibility === "published", "publish: the stand-in keeps the set private");

  // Deleted behind its confirmation.
  await page.click("details.dialog > summary");
  await page.screenshot({ path: join(shotFolder, `${language}-builder-delete-confirm.png`) });
  await navigate(page, () => page.click(`form[action='${path}/delete'] button`));
  await inspect(page, "my-sets-deleted", "/dashboard/my-sets");
  check(await page.isVisible(".flash.flash-success"), "delete: no message");
  check((await standIn(context, id)) === undefined, "delete: the stand-in still holds the set");
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all set builder checks passed");
