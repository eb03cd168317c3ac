// Drives the launcher's pages and sample pages in headless Chromium or WebKitGTK (the runner picks) for one page language: every page loads
// without a console, script or content-security-policy error and without a raw message id or Fluent placeable in
// its text; the front door and the set-up gate lead a fresh launcher to the set-up, putting the set-up off opens the
// dashboard's overview, whose coach tabs work; the section-soon pages, the title bar, the navigation, the header
// menus (one open at a time), the searchable select, the top search shortcut and the launch question work.
// Screenshots of each page go to the given folder.
//
//   node pages.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("pages.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);

// Console errors, page errors and refused requests of the page currently under test.
let problems = [];
async function newPage(context) {
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  return page;
}

async function visit(page, path, name, status = 200) {
  problems = [];
  const answer = await page.goto(origin + path, { waitUntil: "load" });
  check(answer && answer.status() === status, `${path}: status ${answer && answer.status()}`);
  await inspect(page, path, name);
}

// The checks of a page that has loaded: language, finished texts, no problems; and its screenshot.
async function inspect(page, path, name) {
  await page.waitForTimeout(150); // module scripts have run by "load"; give late errors a moment
  const html = await page.evaluate(() => document.documentElement.lang);
  check(html === language, `${path}: lang ${html}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${path}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${path}: ${problems.join("; ")}`);
}

// The number of open header menus once the menus' toggle events (which arrive as tasks of their own) have run.
async function openMenus(page) {
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
  return page.evaluate(() => document.querySelectorAll("details[data-header-menu][open]").length);
}

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  // A stand-in of the launcher window's call object: window commands are recorded, maximising is remembered.
  await context.addInitScript(() => {
    let maximized = false;
    window.__shellCalls = [];
    window.marrowfinShell = {
      minimize: async () => { window.__shellCalls.push("minimize"); },
      toggleMaximize: async () => {
        window.__shellCalls.push("toggle-maximize");
        maximized = !maximized;
        window.dispatchEvent(new Event("resize"));
      },
      close: async () => { window.__shellCalls.push("close"); },
      startDrag: async () => {},
      isMaximized: async () => maximized,
      emit: async (name) => { window.__shellCalls.push(`emit ${name}`); },
    };
  });
  // Pictures from outside (the player's avatar on Steam's servers) get a local stand-in: nothing leaves the machine.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await newPage(context);
  // The boot address sets the launch cookie and leads to the front door, which sends a fresh launcher's player
  // through the dashboard's set-up gate to the first set-up step.
  await page.goto(bootUrl);
  check(page.url() === origin + "/setup/cs2", `the boot address led to ${page.url()}`);

  await visit(page, "/account/sample", "account");
  await visit(page, "/setup/sample", "setup");
  await visit(page, "/dashboard/sample", "dashboard");
  await visit(page, "/overlay-sample", "overlay");
  await visit(page, "/no/such/page-" + language, "error-404", 404);

  // Putting the set-up off on a set-up page opens the dashboard's overview.
  problems = [];
  await page.goto(origin + "/setup/sample", { waitUntil: "load" });
  await Promise.all([page.waitForURL(origin + "/dashboard", { waitUntil: "load" }),
                     page.click('form[action="/setup/later"] button')]);
  await inspect(page, "/dashboard", "dashboard-overview");
  const overview = await page.evaluate(() => ({
    sets: document.querySelectorAll("[data-set]").length,
    disabledPlays: document.querySelectorAll('[data-set] button[disabled] .soon-pill').length,
    setupLink: document.querySelector("[data-game-card] a")?.getAttribute("href"),
    current: [...document.querySelectorAll("aside [aria-current=page]")].map((a) => a.getAttribute("href")),
  }));
  check(overview.sets === 3 && overview.disabledPlays === 3, `overview sets ${JSON.stringify(overview)}`);
  check(overview.setupLink === "/setup", `the game card leads to ${overview.setupLink}`);
  check(JSON.stringify(overview.current) === JSON.stringify(["/dashboard"]), `overview current ${overview.current}`);

  // The coach tabs work without a script: the checked radio's panel alone is shown, and its tab is marked.
  const coach = async () => {
    // Past the tabs' colour transition, however slowly the engine draws: a fixed wait ran short in WebKitGTK at a
    // device scale of 2.
    await page.waitForTimeout(50);
    await page.evaluate(() => Promise.all(document.getAnimations().map((animation) => animation.finished.catch(() => {}))));
    return coachState();
  };
  const coachState = () => page.evaluate(() => ({
    shown: [...document.querySelectorAll(".coach-panel")]
      .filter((panel) => getComputedStyle(panel).display !== "none")
      .map((panel) => panel.classList[1]),
    marked: [...document.querySelectorAll(".coach-tab")]
      .filter((tab) => getComputedStyle(tab).borderBottomColor !== "rgba(0, 0, 0, 0)")
      .map((tab) => tab.getAttribute("for")),
  }));
  let tabs = await coach();
  check(JSON.stringify(tabs) === '{"shown":["coach-panel-strafe"],"marked":["coach-strafe"]}',
        `coach at first ${JSON.stringify(tabs)}`);
  await page.click('label[for="coach-spotted"]');
  tabs = await coach();
  check(JSON.stringify(tabs) === '{"shown":["coach-panel-spotted"],"marked":["coach-spotted"]}',
        `coach after a click ${JSON.stringify(tabs)}`);
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard-coach-spotted.png`), fullPage: true });
  await page.locator("[aria-labelledby=news-heading]").screenshot({ path: join(shotFolder, `${language}-dashboard-news.png`) });
  await page.click('label[for="coach-recoil"]');
  check(JSON.stringify((await coach()).shown) === '["coach-panel-recoil"]', "the third tab shows no recoil panel");
  await page.keyboard.press("ArrowLeft"); // the focused radio group moves back one
  check(JSON.stringify((await coach()).shown) === '["coach-panel-spotted"]', "the arrow key did not move the tabs");
  check(problems.length === 0, `/dashboard coach: ${problems.join("; ")}`);

  // A section that is not open yet: its own page, marked current in the navigation.
  await visit(page, "/dashboard/coach", "section-soon-coach");
  const soon = await page.evaluate(() => ({
    current: [...document.querySelectorAll("aside [aria-current=page]")].map((a) => a.getAttribute("href")),
    back: document.querySelector("[aria-labelledby=soon-heading] a.app-btn")?.getAttribute("href"),
  }));
  check(JSON.stringify(soon.current) === JSON.stringify(["/dashboard/coach"]) && soon.back === "/dashboard",
        `section-soon page ${JSON.stringify(soon)}`);
  await visit(page, "/dashboard/privacy", "section-soon-privacy");

  // The overlay: Escape and the close button ask the window to hide, the main-window control to show the launcher.
  await page.goto(origin + "/overlay-sample");
  await page.keyboard.press("Escape");
  await page.click("[data-overlay-hide]");
  await page.click("[data-overlay-main]");
  const overlayCalls = await page.evaluate(() => window.__shellCalls);
  check(JSON.stringify(overlayCalls) === JSON.stringify(["emit overlay:hide", "emit overlay:hide", "emit overlay:show-main"]),
        `overlay emits ${JSON.stringify(overlayCalls)}`);

  // The full dashboard frame: the launch question opens as a dialog over the page, below a usable title bar.
  problems = [];
  await page.goto(origin + "/dashboard/full", { waitUntil: "load" });
  await page.waitForTimeout(150);
  const dialog = await page.evaluate(() => {
    const ask = document.querySelector("dialog[data-launch-ask]");
    return {
      open: ask.open,
      managed: ask.hasAttribute("data-dialog"),
      backdrop: ask.previousElementSibling?.classList.contains("dialog-backdrop") ?? false,
      titlebarInert: document.querySelector(".titlebar").inert || document.querySelector(".titlebar").closest("[inert]") !== null,
      sidebarInert: document.querySelector("aside").closest("[inert]") !== null,
      focused: document.activeElement?.hasAttribute("autofocus") ?? false,
    };
  });
  check(dialog.open && dialog.managed && dialog.backdrop, `launch question not shown as a dialog ${JSON.stringify(dialog)}`);
  check(!dialog.titlebarInert && dialog.sidebarInert, `inert page under the dialog ${JSON.stringify(dialog)}`);
  check(dialog.focused, "the question's confirm button has no focus");
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard-full-question.png`) });
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `/dashboard/full: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);

  // The title bar works while the dialog is open.
  await page.click('[data-window="maximize"]');
  await page.waitForFunction(() => document.documentElement.hasAttribute("data-maximized"));
  const maximizeLabel = await page.getAttribute('[data-window="maximize"]', "aria-label");
  const restoreLabel = await page.getAttribute('[data-window="maximize"]', "data-label-restore");
  check(maximizeLabel === restoreLabel, "the maximise button is not labelled restore when maximised");
  await page.click('[data-window="minimize"]');
  const calls = await page.evaluate(() => window.__shellCalls);
  check(calls.includes("toggle-maximize") && calls.includes("minimize"), `window commands ${JSON.stringify(calls)}`);

  // Escape closes the question and gives the page back (the dialog's close event arrives as a task of its own).
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.querySelector(".dialog-backdrop"), null, { timeout: 3000 }).catch(() => {});
  const closed = await page.evaluate(() => ({
    open: document.querySelector("dialog[data-launch-ask]").open,
    backdrops: document.querySelectorAll(".dialog-backdrop").length,
    inert: document.querySelectorAll("[inert]").length,
  }));
  check(!closed.open && closed.backdrops === 0 && closed.inert === 0, `question after Escape ${JSON.stringify(closed)}`);

  // "Not now" closes it without leaving the page.
  await page.goto(origin + "/dashboard/full", { waitUntil: "load" });
  await page.click("[data-launch-ask-close]");
  check(page.url() === origin + "/dashboard/full", `"Not now" navigated to ${page.url()}`);
  check(!(await page.evaluate(() => document.querySelector("dialog[data-launch-ask]").open)), "question open after Not now");

  // Header menus: one open at a time, Escape and an outside click close them.
  const summaries = await page.$$("details[data-header-menu] > summary");
  check(summaries.length === 3, `${summaries.length} header menus`);
  await summaries[0].click();
  check((await openMenus(page)) === 1, "the bell's menu did not open");
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard-full-notices.png`) });
  await summaries[1].click();
  check((await openMenus(page)) === 1, "opening the language menu left another menu open");
  check(await page.evaluate(() => document.querySelectorAll("details[data-header-menu]")[1].open), "language menu closed");
  await summaries[2].click();
  check((await openMenus(page)) === 1, "opening the account menu left another menu open");
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard-full-account.png`) });
  await page.keyboard.press("Escape");
  check((await openMenus(page)) === 0, "Escape left a menu open");
  check(await page.evaluate(() => document.activeElement?.tagName === "SUMMARY"), "Escape did not focus the summary");
  await summaries[0].click();
  await page.mouse.click(700, 600);
  check((await openMenus(page)) === 0, "a click outside left a menu open");

  // The current section is marked in the sidebar, and "/" jumps to the search field.
  const current = await page.evaluate(() =>
    [...document.querySelectorAll("aside [aria-current=page]")].map((a) => a.getAttribute("href")));
  check(JSON.stringify(current) === JSON.stringify(["/dashboard/sets"]), `sidebar current ${JSON.stringify(current)}`);
  await page.keyboard.press("/");
  check(await page.evaluate(() => document.activeElement?.id === "top-search"), '"/" did not focus the search');
  check(problems.length === 0, `/dashboard/full: ${problems.join("; ")}`);

  // The searchable select: eight options get a search field; folding finds "Łódź" by "lodz".
  problems = [];
  await page.goto(origin + "/dashboard/sample", { waitUntil: "load" });
  await page.click(".combo-trigger");
  check(await page.isVisible(".combo-search"), "no search field for eight options");
  await page.keyboard.type("lodz");
  await page.keyboard.press("Enter");
  check((await page.inputValue("#sample-map")) === "de_lodz", "the select did not take the searched option");
  check(problems.length === 0, `select: ${problems.join("; ")}`);

  // At 1024 pixels the header keeps its shapes: the avatar round (as wide as high), the server pill's text whole
  // (not cut by its box) and every control of the bar inside the window.
  await page.setViewportSize({ width: 1024, height: 768 });
  await page.goto(origin + "/dashboard/full", { waitUntil: "load" });
  await page.waitForTimeout(150);
  const header = await page.evaluate(() => {
    const menus = document.querySelectorAll("details[data-header-menu]");
    const avatar = menus[menus.length - 1].querySelector("summary img, summary span.rounded-full");
    const box = avatar ? avatar.getBoundingClientRect() : null;
    const pill = document.querySelector("[data-server-pill]");
    const label = pill ? [...pill.querySelectorAll("span")].find((s) => !s.classList.contains("sr-only") && s.textContent.trim()) : null;
    const bar = [...document.querySelectorAll(".top-bar a, .top-bar button, .top-bar summary")]
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => e.getBoundingClientRect())
      .filter((r) => r.width > 0);
    return {
      avatar: box ? { width: box.width, height: box.height } : null,
      pill: pill ? { scroll: pill.scrollWidth, client: pill.clientWidth } : null,
      label: label ? { scroll: label.scrollWidth, client: label.clientWidth, shown: label.getClientRects().length > 0 } : null,
      outside: bar.filter((r) => r.right > window.innerWidth + 0.5 || r.left < -0.5).length,
      // The room between the bell's badge, at its widest ("9+"), and the next menu's button (the languages, else
      // the account).
      badgeGap: (() => {
        const badge = document.querySelector(".bell-count");
        if (badge) badge.textContent = "9+";
        const next = menus[1]?.querySelector(":scope > summary");
        if (!badge || !next) return null;
        return next.getBoundingClientRect().left - badge.getBoundingClientRect().right;
      })(),
    };
  });
  check(header.badgeGap !== null && header.badgeGap >= 4,
        `1024: the bell's badge lies ${header.badgeGap} px from the next menu's button`);
  check(header.avatar && Math.abs(header.avatar.width - header.avatar.height) < 0.5 && header.avatar.width >= 31,
        `1024: the avatar is ${JSON.stringify(header.avatar)}`);
  check(header.pill && header.pill.scroll <= header.pill.client, `1024: the server pill is cut ${JSON.stringify(header.pill)}`);
  check(!header.label || !header.label.shown || header.label.scroll <= header.label.client,
        `1024: the server pill's text is cut ${JSON.stringify(header.label)}`);
  check(header.outside === 0, `1024: ${header.outside} controls of the top bar lie outside the window`);
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard-1024.png`) });
  // A state's word far longer than the pill's box (a failure's own text): the pill keeps to its 12rem and its word is
  // cut there, with an ellipsis.
  const cut = await page.evaluate(() => {
    const pill = document.querySelector("[data-server-pill]");
    const label = pill ? [...pill.querySelectorAll("span")].find((s) => !s.classList.contains("sr-only") && s.textContent.trim()) : null;
    if (!label) return null;
    label.textContent = "W".repeat(200);
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    return {
      width: pill.getBoundingClientRect().width,
      most: 12 * rem,
      scroll: label.scrollWidth,
      client: label.clientWidth,
      overflow: getComputedStyle(label).textOverflow,
    };
  });
  check(cut && cut.width <= cut.most + 0.5, `1024: a long word widens the server pill ${JSON.stringify(cut)}`);
  check(cut && cut.scroll > cut.client && cut.overflow === "ellipsis",
        `1024: a long word of the server pill is not cut ${JSON.stringify(cut)}`);
  await page.click("[data-launch-ask-close]");

  // A narrow window: the drawer carries the navigation, and opening a header menu closes it.
  await page.setViewportSize({ width: 760, height: 900 });
  await page.click("details.app-drawer > summary");
  check(await page.isVisible("details.app-drawer nav.app-nav"), "the drawer shows no navigation");
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard-narrow-drawer.png`) });
  await page.click("details[data-header-menu] > summary");
  const drawerClosed = await page.waitForFunction(() => !document.querySelector("details.app-drawer").open, null,
                                                  { timeout: 3000 }).then(() => true, () => false);
  check(drawerClosed, "a header menu left the drawer open");

  // Without a network the player's picture on Steam's servers cannot load: the header and the account menu show
  // the player's initials in its place, never a broken picture. (The route added last is asked first.)
  await page.setViewportSize({ width: 1440, height: 900 });
  await context.route((url) => url.hostname !== "127.0.0.1", (route) => route.abort("internetdisconnected"));
  problems = [];
  await page.goto(origin + "/dashboard", { waitUntil: "load" });
  await page.waitForTimeout(300);
  const menus = await page.$$("details[data-header-menu] > summary");
  await menus[menus.length - 1].click();
  await page.waitForTimeout(100);
  const offline = await page.evaluate(() => {
    const menus = document.querySelectorAll("details[data-header-menu]");
    const menu = menus[menus.length - 1];
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
    return {
      broken: [...menu.querySelectorAll("img")].filter((img) => shown(img) && img.complete && img.naturalWidth === 0).length,
      initials: [...menu.querySelectorAll("[data-avatar-initials]")].filter(shown).map((e) => e.textContent.trim()),
    };
  });
  check(offline.broken === 0, `offline: ${offline.broken} broken avatar pictures`);
  check(JSON.stringify(offline.initials) === '["N","N"]', `offline: the avatars show ${JSON.stringify(offline.initials)}`);
  await page.screenshot({ path: join(shotFolder, `${language}-dashboard-offline-avatar.png`) });
  const unrelated = problems.filter((p) => !p.startsWith("request failed: https://avatars.steamstatic.com/"));
  check(unrelated.length === 0, `/dashboard offline: ${unrelated.join("; ")}`);
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all page checks passed");
