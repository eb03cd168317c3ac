// The direction of the service's texts on every page that shows them (driven by
// core/launcher/tests/text_direction_browser_test.cpp, against a stand-in whose every free text is led by Arabic
// or by a Latin word, in turns): every element whose own text (its text nodes, or a field's value) begins with an
// Arabic letter computes `direction: rtl`, and every one whose own text begins with a Latin letter, the pages' own
// texts among them, stays `ltr`, with the searchable selects' lists and an add-to-set menu opened. Full-page screenshots go to the given
// folder, one a page.
//
//   node text_direction.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("text_direction.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

// The first strong letter of the Arabic-led texts: "تدريب".
const searched = "\u062A\u062F\u0631\u064A\u0628";
const pages = [
  ["dashboard", "/dashboard"],
  ["arenas", "/dashboard/arenas"],
  ["arena", "/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f"],
  ["sets", "/dashboard/sets"],
  ["set", "/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d"],
  ["community", "/dashboard/community"],
  ["community-arenas", "/dashboard/community/arenas"],
  ["zeduvas", "/dashboard/zeduvas"],
  ["community-zeduvas", "/dashboard/community/zeduvas"],
  ["my-sets", "/dashboard/my-sets"],
  ["search", "/dashboard/search?q=" + encodeURIComponent(searched)],
  ["team", "/dashboard/team"],
  ["team-sets", "/dashboard/team/sets"],
  ["team-zeduvas", "/dashboard/team/zeduvas"],
  ["academy", "/dashboard/academy"],
  ["course", "/dashboard/academy/aim-fundamentals"],
  ["lesson", "/dashboard/academy/aim-fundamentals/peeking"],
  ["guide", "/dashboard/guide"],
  ["guide-page", "/dashboard/guide/getting-started"],
  ["support", "/dashboard/support"],
  ["faq", "/dashboard/support/faq"],
  ["tickets", "/dashboard/tickets"],
  ["ticket", "/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a"],
  ["profile", "/dashboard/profile"],
  ["connections", "/dashboard/connections"],
  ["creator", "/dashboard/creator"],
  ["matches", "/dashboard/matches"],
  ["game", "/dashboard/game"],
];

// Each element of the page whose own text begins with an Arabic or a Latin letter, with the direction it computes.
function directions() {
  const arabic = /^\p{Script=Arabic}/u;
  const latin = /^\p{Script=Latin}/u;
  const found = [];
  for (const element of document.body.querySelectorAll("*")) {
    if (element.closest("script, style, template, noscript, svg")) continue;
    let own = "";
    // A field shows its value where the player reads and writes it; a choice's or a hidden field's value is shown
    // nowhere.
    if (element instanceof HTMLInputElement) {
      if (["text", "search", "email", "url", "tel"].includes(element.type)) own = element.value;
    } else if (element instanceof HTMLTextAreaElement) own = element.value;
    else for (const node of element.childNodes) if (node.nodeType === Node.TEXT_NODE) own += node.data;
    own = own.trim();
    const script = arabic.test(own) ? "arabic" : latin.test(own) ? "latin" : null;
    if (!script) continue;
    const classes = typeof element.className === "string" && element.className ? "." + element.className.trim().split(/\s+/).slice(0, 3).join(".") : "";
    found.push({ script, direction: getComputedStyle(element).direction, element: element.localName + classes, text: own.slice(0, 40) });
  }
  return found;
}

let wrong = 0;
let arabicSeen = 0;
try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 800 }, (problem) => problems.push(problem));
  for (const [name, path] of pages) {
    await page.goto(origin + path, { waitUntil: "load" });
    await page.waitForTimeout(200);
    check(new URL(page.url()).pathname === path.split("?")[0], `${name}: at ${page.url()}`);
    // The searchable selects write their choices into lists of their own when opened.
    for (const trigger of await page.locator(".combo-trigger:visible").all()) {
      await trigger.click();
      await trigger.press("Escape");
    }
    // An arena's add-to-set menu takes the player's sets from a list of the page's once it is opened.
    const addToSet = page.locator("details.dialog:has(form[action$='/add-to-set']) > summary").first();
    if (await addToSet.count()) {
      await addToSet.click();
      await page.waitForTimeout(100);
    }
    const found = await page.evaluate(directions);
    if (await addToSet.count()) await addToSet.press("Escape");
    const arabic = found.filter((entry) => entry.script === "arabic");
    arabicSeen += arabic.length;
    const turned = found.filter((entry) => entry.direction !== (entry.script === "arabic" ? "rtl" : "ltr"));
    wrong += turned.length;
    check(turned.length === 0, `${name}: ${turned.length} of ${found.length} texts laid out against their letters: ` +
      turned.slice(0, 40).map((entry) => `${entry.element} "${entry.text}" ${entry.direction}`).join("; "));
    await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
    check(problems.length === 0, `${name}: ${problems.join("; ")}`);
    problems = [];
  }
  check(arabicSeen > 0, "the pages show none of the service's Arabic texts");
  check(wrong === 0, `${wrong} texts laid out against their letters, of ${arabicSeen} led by Arabic`);
} finally {
  await browser.close();
}
finish(`${arabicSeen} texts led by Arabic on ${pages.length} pages, ${wrong} laid out against their letters`);
