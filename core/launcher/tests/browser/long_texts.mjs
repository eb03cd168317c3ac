// Walks the launcher's pages in headless Chromium or WebKitGTK (the runner picks) against a web API stand-in whose
// every free text is at the longest the launcher keeps of it (LONG_TEXT_FILLER: one word of letters, Latin words or
// Arabic words), at the smallest window, 1024 x 680 (in WebKitGTK the runner's view, at a device scale of 2 too).
// On every page: nothing scrolls sideways (the document nor the page's scroller), no control lies past the window's
// right edge or outside its card, no text from outside runs out of its card, and none is a box narrower than a few
// letters (one letter a line). Screenshots of each page go to the given folder.
//
//   LONG_TEXT_FILLER=<letters|words|arabic> node long_texts.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("long_texts.mjs");
const { failures, check, finish } = failureList(language);
const filler = process.env.LONG_TEXT_FILLER ?? "letters";
const browser = await launchBrowser(webFolder);

// The pages that show the service's texts; the pages of one arena, one set and one own set's builder are the first
// ones the lists link to. (A zeduva's page is looked up in its arena's document, where the long fixtures' zeduva
// ids name none.)
const pages = [
  "/dashboard",
  "/dashboard/arenas",
  "/dashboard/sets",
  "/dashboard/my-sets",
  "/dashboard/community",
  "/dashboard/community/arenas",
  "/dashboard/zeduvas",
  "/dashboard/community/zeduvas",
  "/dashboard/search?q=W",
  "/dashboard/team",
  "/dashboard/team/arenas",
  "/dashboard/team/sets",
  "/dashboard/team/zeduvas",
  "/dashboard/academy",
  "/dashboard/academy/aim-fundamentals",
  "/dashboard/academy/aim-fundamentals/peeking",
  "/dashboard/guide",
  "/dashboard/guide/getting-started",
  "/dashboard/support",
  "/dashboard/support/faq",
  "/dashboard/support/contact",
  "/dashboard/tickets",
  "/dashboard/tickets/new",
  "/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a",
  "/dashboard/profile",
  "/dashboard/connections",
  "/dashboard/creator",
  "/dashboard/matches",
  "/dashboard/game",
];
const detailKinds = [/^\/dashboard\/arenas\/[^/?#]+$/, /^\/dashboard\/sets\/[^/?#]+$/, /^\/dashboard\/my-sets\/[^/?#]+$/];

// What the page shows wrong with long texts, measured in the page.
function measure(filler) {
  const shown = (element) => {
    if (element.getClientRects().length === 0) return false;
    const style = getComputedStyle(element);
    if (style.visibility !== "visible") return false;
    const box = element.getBoundingClientRect();
    return box.width > 1 && box.height > 1 && !element.closest("[inert], details:not([open]) > :not(summary), dialog:not([open])");
  };
  // The box a control or a text belongs to: the nearest card.
  const cardOf = (element) => {
    for (let at = element.parentElement; at && at !== document.body; at = at.parentElement)
      if (at.tagName === "ARTICLE" || [...at.classList].some((name) => /^(app-)?card$|-card$/.test(name))) return at;
    return null;
  };
  const name = (element) => {
    const classes = [...element.classList].slice(0, 3).join(".");
    const label = (element.getAttribute("aria-label") ?? element.textContent ?? "").trim().replace(/\s+/g, " ");
    return `${element.tagName.toLowerCase()}${classes ? "." + classes : ""} "${label.slice(0, 24)}"`;
  };
  const marked = { letters: /WWWWWW/, words: /Wwwwwww/, arabic: /[\u0600-\u06ff]{4}/ }[filler];
  const width = document.documentElement.clientWidth;
  const scroller = document.querySelector(".page-scroll");
  const found = {
    scroll: [document.documentElement.scrollWidth - document.documentElement.clientWidth,
             scroller ? scroller.scrollWidth - scroller.clientWidth : 0],
    pastEdge: [],
    outOfCard: [],
    narrow: [],
    texts: 0,
  };
  const inside = (box, outer) => box.left >= outer.left - 1 && box.right <= outer.right + 1 &&
                                 box.top >= outer.top - 1 && box.bottom <= outer.bottom + 1;
  const controls = "a[href], button, input:not([type=hidden]), select, textarea, summary, [role=button], [tabindex]:not([tabindex='-1'])";
  // What is shown of a box: a text cut with an ellipsis is shown up to the box that cuts it.
  const shownBox = (element) => {
    const box = element.getBoundingClientRect();
    let { left, right, top, bottom } = box;
    for (let at = element.parentElement; at && at !== document.body; at = at.parentElement) {
      const style = getComputedStyle(at);
      if (style.textOverflow !== "ellipsis" || style.overflowX === "visible") continue;
      const cut = at.getBoundingClientRect();
      left = Math.max(left, cut.left);
      right = Math.min(right, cut.right);
    }
    return { left, right, top, bottom };
  };
  for (const control of document.querySelectorAll(controls)) {
    if (!shown(control) || control.classList.contains("skip-link")) continue;
    const box = shownBox(control);
    if (box.right > width + 0.5) found.pastEdge.push(`${name(control)} to ${Math.round(box.right)}`);
    const card = cardOf(control);
    if (card && !inside(box, card.getBoundingClientRect()))
      found.outOfCard.push(`${name(control)} outside ${name(card)}`);
  }
  // Each element that holds a text from outside as its own text.
  const holders = new Set();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode())
    if (marked.test(node.textContent) && node.parentElement) holders.add(node.parentElement);
  for (const holder of holders) {
    if (!shown(holder)) continue;
    found.texts += 1;
    const box = holder.getBoundingClientRect();
    const style = getComputedStyle(holder);
    const letter = parseFloat(style.fontSize) || 16;
    // One letter a line: a box of a long text far narrower than a few letters.
    if (style.display !== "inline" && box.width < 4 * letter)
      found.narrow.push(`${name(holder)} ${Math.round(box.width)} px wide, ${Math.round(box.height)} high`);
    const card = cardOf(holder);
    // A text runs out of its card: it is drawn over what lies beside or below it, or cut off by the card's edge.
    for (const part of [shownBox(holder)])
      if (card && !inside(part, card.getBoundingClientRect())) {
        found.outOfCard.push(`text ${name(holder)} outside ${name(card)}`);
        break;
      }
  }
  return found;
}

async function walk(context, scale) {
  const page = await context.newPage();
  await page.goto(bootUrl, { waitUntil: "load" });
  const seen = new Set();
  const queue = [...pages];
  const kindsLeft = [...detailKinds];
  let texts = 0;
  while (queue.length) {
    const path = queue.shift();
    if (seen.has(path)) continue;
    seen.add(path);
    const where = `${filler} @${scale} ${path}`;
    const answer = await page.goto(origin + path, { waitUntil: "load" }).catch((error) => {
      check(false, `${where}: ${error.message.split("\n")[0]}`);
      return null;
    });
    if (!answer) continue;
    check(answer.status() === 200, `${where}: status ${answer.status()}`);
    await page.waitForTimeout(150);
    const found = await page.evaluate(measure, filler);
    texts += found.texts;
    check(found.scroll[0] <= 0 && found.scroll[1] <= 0,
          `${where}: the page scrolls sideways by ${found.scroll[0]} px (the document) and ${found.scroll[1]} px (its scroller)`);
    check(found.pastEdge.length === 0, `${where}: ${found.pastEdge.length} controls past the right edge: ${found.pastEdge.slice(0, 4).join("; ")}`);
    check(found.outOfCard.length === 0, `${where}: ${found.outOfCard.length} out of their card: ${found.outOfCard.slice(0, 4).join("; ")}`);
    check(found.narrow.length === 0, `${where}: ${found.narrow.length} texts a few letters wide: ${found.narrow.slice(0, 4).join("; ")}`);
    const file = path.replace(/^\/dashboard\/?/, "").replace(/[^a-z0-9]+/gi, "-").slice(0, 60) || "overview";
    // The page's first 4,000 pixels in one picture, its scroller let out to the page's height (the walk has
    // measured it): a passage of one word wraps a hundred thousand pixels down, a picture too large to take.
    const whole = process.env.PAGE_ENGINE !== "webkit";
    const height = whole ? await page.evaluate(() => {
      document.body.style.height = "auto";
      document.body.style.overflow = "visible";
      const scroller = document.querySelector(".page-scroll");
      if (scroller) scroller.style.overflow = "visible";
      return document.documentElement.scrollHeight;
    }) : 0;
    const shot = join(shotFolder, `${language}-${filler}-${scale}x-${file}.png`);
    await page.screenshot(whole ? { path: shot, fullPage: true, clip: { x: 0, y: 0, width: 1024, height: Math.min(height, 4000) } }
                                : { path: shot });
    // The first page of each kind of detail the lists link to.
    const links = await page.evaluate(() => [...document.querySelectorAll("main a[href^='/dashboard/']")]
      .map((a) => a.getAttribute("href")));
    for (const link of links) {
      const kind = kindsLeft.findIndex((pattern) => pattern.test(link));
      if (kind >= 0) {
        kindsLeft.splice(kind, 1);
        queue.push(link);
      }
    }
  }
  check(kindsLeft.length === 0, `${filler} @${scale}: no page linked to ${kindsLeft.join(", ")}`);
  // The walk did look at the service's texts.
  check(texts > 100, `${filler} @${scale}: only ${texts} texts from outside were shown`);
  await page.close();
}

try {
  // In WebKitGTK the runner's view holds the size and the scale (1 or 2), whatever a context asks for; a device
  // scale changes no CSS pixel of Chromium's layout.
  for (const scale of process.env.PAGE_ENGINE === "webkit" ? [Number(process.env.GDK_SCALE ?? 1)] : [1]) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 680 }, deviceScaleFactor: scale });
    await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
      route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
    await walk(context, scale);
    await context.close();
  }
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish(`every page keeps the ${filler} texts within the window and their cards`);
