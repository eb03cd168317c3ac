// The training lists in WebKitGTK, the engine of the launcher's window (driven by
// core/launcher/tests/training_lists_browser_test.cpp under a virtual display), as a big catalogue shapes them:
// - the arena list's dialog panels (add to a set, report) take no style while closed, since each card's menu may
//   hold hundreds of set buttons; the sets the menus share wait as text until a menu opens; opened, a panel is
//   drawn with its buttons, in order, in the Tab order after its summary;
// - a long grid of set cards on the player's sets page gets its cards past the first screens after the page is
//   drawn, in order, and leaves the cards out of view undrawn, yet the last card is found by the page search,
//   reached by Tab from the card before it, and drawn once scrolled to.
//
//   node training_lists_webkit.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, makeOwnSets, scriptArguments } from "./page_checks.mjs";
import { launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("training_lists_webkit.mjs");
const { check, finish } = failureList(language);
const browser = await launchWebKit();

const tab = "\uE004";
const enter = "\uE007";
// Enough of the player's own sets that the grid runs far below the window.
const madeSets = 30;

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  await browser.viewport(1280, 800);

  await browser.goto(origin + "/dashboard/arenas");
  await browser.until("the arena list", () => document.querySelector("[data-arena] details.dialog") !== null);
  const closed = await browser.run(() =>
    [...document.querySelectorAll("details.dialog:not([open]) > div")].map((panel) => getComputedStyle(panel).display));
  check(closed.length > 0, "arenas: the cards hold closed dialog panels");
  check(closed.every((display) => display === "none"),
    `arenas: every closed dialog panel is left out of the page's style (displays: ${[...new Set(closed)].join(", ")})`);

  // The rows' shared set lists are text until a menu needs one: the page's parse made no button of them.
  const unparsed = await browser.run(() => ({
    blocks: document.querySelectorAll("script[type='text/html'][data-set-choices]").length,
    templates: document.querySelectorAll("template[data-set-choices]").length,
  }));
  check(unparsed.blocks > 0 && unparsed.templates === 0,
    `arenas: the set lists wait as text blocks, parsed into no element (${JSON.stringify(unparsed)})`);

  const addToSet = "[data-arena] details.dialog:has(form[action$='/add-to-set']) > summary";
  const menuButtons = (summary) => [...document.querySelector(summary).parentElement.querySelectorAll("form button")]
    .map((button) => button.value);
  const before = await browser.run(`() => (${menuButtons})(${JSON.stringify(addToSet)})`);
  check(before.length === 1 && before[0] === "new", `arenas: a closed menu holds only its "new set" button (${before})`);
  await browser.keys(addToSet, enter);
  const opened = await browser.run((summary) => {
    const dialog = document.querySelector(summary).parentElement;
    const panel = dialog.querySelector(":scope > div");
    const items = [...panel.querySelectorAll("button.menu-item")];
    return {
      open: dialog.open,
      display: getComputedStyle(panel).display,
      drawn: items.length > 0 && items.every((item) => item.getBoundingClientRect().height > 0),
    };
  }, addToSet);
  check(opened.open && opened.display !== "none" && opened.drawn,
    `arenas: an opened add-to-set panel is drawn with its buttons (${JSON.stringify(opened)})`);
  const listed = await browser.run((summary) => {
    const form = document.querySelector(summary).parentElement.querySelector("form");
    const block = form.dataset.setChoices &&
      document.querySelector(`script[type='text/html'][data-set-choices="${CSS.escape(form.dataset.setChoices)}"]`);
    if (!block) return [];
    const list = document.createElement("template");
    list.innerHTML = block.textContent;
    return [...list.content.querySelectorAll("button")].map((button) => button.value);
  }, addToSet);
  const filled = await browser.run(`() => (${menuButtons})(${JSON.stringify(addToSet)})`);
  check(listed.length > 0 && JSON.stringify(filled) === JSON.stringify([...listed, "new"]),
    `arenas: the opened menu offers the page's sets in order, then a new set (${filled} for ${listed})`);
  check(await browser.run((summary) => document.querySelector(summary).parentElement
    .querySelector("form > input[type=hidden]:first-child[name=next]") !== null, addToSet),
    "arenas: the menu's hidden return field stays first");
  await browser.keys(addToSet, tab);
  check(await browser.run(() => document.activeElement?.closest("details.dialog > div") !== null),
    "arenas: Tab from an opened dialog's summary goes into its panel");
  browser.screenshot(join(shotFolder, "arenas-menu-open.png"));
  // Closed and opened again, the menu keeps one copy of each set; a set's button adds the arena to it.
  await browser.keys(addToSet, enter);
  await browser.keys(addToSet, enter);
  const again = await browser.run(`() => (${menuButtons})(${JSON.stringify(addToSet)})`);
  check(JSON.stringify(again) === JSON.stringify(filled), `arenas: opened twice, the menu offers ${again}`);
  await browser.run((summary) => {
    document.querySelector(summary).parentElement.querySelector("button.menu-item[value]:not([value=new])").click();
  }, addToSet);
  check(await browser.until("the arena added", () => document.querySelector(".flash.flash-success") !== null, 10000)
    .catch(() => false), "arenas: a set chosen from a row's menu takes the arena");

  // The player's own sets, made as the page's own form makes them.
  const made = await makeOwnSets(browser, "Long grid", madeSets);
  check(made === madeSets, `my sets: ${made} of ${madeSets} sets made`);

  await browser.goto(origin + "/dashboard/my-sets");
  await browser.until("the player's sets", () => document.querySelectorAll("#built-heading ~ .set-grid .set-card").length > 0);
  // The cards past the first screens go in after the page is drawn, in the list's order.
  const allIn = await browser.until("every card in the grid", () =>
    document.querySelector("[data-later-cards]") === null &&
    performance.getEntriesByName("later-cards-in", "mark").length === 1, 10000).catch(() => false);
  check(allIn, "my sets: the cards past the first screens are put in after the page is drawn");
  const order = await browser.run(() => [...document.querySelectorAll("#built-heading ~ .set-grid .set-card .card-title a")]
    .map((title) => title.textContent.trim()).filter((title) => title.startsWith("Long grid ")));
  check(order.length === madeSets && order.every((title, i) => title === `Long grid ${String(i + 1).padStart(2, "0")}`),
    `my sets: the grid holds the made sets once each, in order (${order.join(", ")})`);
  const grid = await browser.run(() => {
    const cards = [...document.querySelectorAll("#built-heading ~ .set-grid .set-card")];
    const last = cards.at(-1);
    return {
      cards: cards.length,
      belowTheFold: last.getBoundingClientRect().top > innerHeight,
      skipped: cards.filter((card) => getComputedStyle(card).contentVisibility === "auto").length,
      title: last.querySelector(".card-title a").textContent.trim(),
    };
  });
  check(grid.cards >= madeSets && grid.belowTheFold, `my sets: the grid runs below the window (${JSON.stringify(grid)})`);
  // Every card is laid out, out of view too: the engine leaves a card it skips out of the accessibility tree, where a
  // screen reader's list of headings and links would hold it nameless.
  check(grid.skipped === 0, `my sets: ${grid.skipped} of ${grid.cards} cards are left out until they come into view`);

  const found = await browser.run((title) => {
    getSelection().removeAllRanges();
    const hit = window.find(title, true, false, false, false, false, false);
    const node = getSelection().anchorNode;
    const card = node && (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest(".set-card");
    const cards = [...document.querySelectorAll("#built-heading ~ .set-grid .set-card")];
    return hit && card === cards.at(-1);
  }, grid.title);
  check(found, `my sets: the page search finds the last card's title "${grid.title}"`);

  // The last control of the card before the last one; Tab goes on into the last card.
  await browser.run(() => {
    getSelection().removeAllRanges();
    const cards = [...document.querySelectorAll("#built-heading ~ .set-grid .set-card")];
    const controls = cards.at(-2).querySelectorAll("a[href]:not([tabindex='-1']), button");
    controls[controls.length - 1].setAttribute("data-before-last", "");
  });
  await browser.keys("[data-before-last]", tab);
  check(await browser.run(() => {
    const cards = [...document.querySelectorAll("#built-heading ~ .set-grid .set-card")];
    return document.activeElement?.closest(".set-card") === cards.at(-1);
  }), "my sets: Tab from the card before the last reaches the last card");

  const drawn = await browser.until("the last card drawn once in view", () => {
    const cards = [...document.querySelectorAll("#built-heading ~ .set-grid .set-card")];
    const last = cards.at(-1);
    last.scrollIntoView({ block: "center" });
    const box = last.querySelector(".card-title").getBoundingClientRect();
    return box.top >= 0 && box.bottom <= innerHeight && box.height > 0 && box.width > 0;
  }, 10000).catch(() => false);
  check(drawn, "my sets: the last card is drawn once scrolled to");
  browser.screenshot(join(shotFolder, "my-sets-last-card.png"));
} finally {
  await browser.close();
}

finish("the training lists keep closed panels and cards out of view cheap, and still reachable");
