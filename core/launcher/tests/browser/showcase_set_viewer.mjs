// Shows the set page's showcase viewer in headless Chromium or WebKitGTK (the runner picks): the set's first arena has its pictures in the cache,
// its second is still waiting. The viewer shows the first arena's start picture large with the chapter's captions,
// and its strip numbers the set's arenas: the first a link to itself and current, the second a waiting tile; the rows
// carry their places and posters. No page has a console, script or content-security-policy error. Screenshots go to
// the given folder.
//
//   node showcase_set_viewer.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments, waitAcrossRedraws } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("showcase_set_viewer.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];
const set = "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";
const arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1440, height: 1600 }, (problem) => problems.push(problem));

  await page.goto(`${origin}/dashboard/sets/${set}`, { waitUntil: "load" });
  // The page's script may draw the page again while the first arena's entry is still being fetched, so the
  // picture is waited for, starting over when a redraw replaces the document.
  await waitAcrossRedraws(page, (selector) => {
    const image = document.querySelector(selector);
    return image && image.complete && image.naturalWidth > 0;
  }, ".showcase-hero img[data-showcase-picture]");
  await page.waitForLoadState("load");
  const shown = await page.locator("img[data-showcase-picture]").evaluate((img) => ({ src: img.getAttribute("src"), width: img.naturalWidth, alt: img.alt }));
  check(shown.src.startsWith(`/showcase/arena/${arena}/1.40.8.5-r8-7/`), `set: picture address ${shown.src}`);
  check(shown.src.endsWith("/start.jpg"), `set: the first arena's start is not shown (${shown.src})`);
  check(shown.width === 640, `set: the picture did not load (width ${shown.width})`);
  check(shown.alt === "The arena's starting point", `set: alternative text ${shown.alt}`);
  const strip = await page.locator(".showcase__strip--chapters li").allInnerTexts();
  check(strip.map((text) => text.replace(/\s+/g, " ").trim()).join("|") === "1|… 2", `set: strip ${strip.join("|")}`);
  const first = page.locator(".showcase__strip--chapters li").first().locator("a");
  check(await first.getAttribute("href") === `?view=${arena}`, `set: the first tile links to ${await first.getAttribute("href")}`);
  check(await first.getAttribute("aria-current") === "true", "set: the first tile is not the current one");
  const thumb = await first.locator("img").evaluate((img) => img.naturalWidth);
  check(thumb === 96, `set: the first tile's thumbnail did not load (width ${thumb})`);
  check(await page.locator(".showcase__strip--chapters li").nth(1).locator("a").count() === 0, "set: the waiting tile is a link");
  const captions = await page.locator(".showcase-hero .showcase__caption").innerText();
  check(captions.includes("Arena 1 of 2"), `set: captions ${captions}`);
  check(await page.locator(".showcase-hero header.page-header h1").count() === 1, "set: the title is not under the viewer");
  // The rows carry their places when the viewer numbers them.
  const places = await page.locator("#arenas-heading ~ * .font-mono.w-5").allInnerTexts();
  check(places.join("|") === "1|2", `set: row places ${places.join("|")}`);
  // The first row's poster comes from the viewer's own answer; the second row's slot waits with its lead ask.
  const poster = await page.locator(`[data-showcase-slot="arena:${arena}"] img`).evaluate((img) => ({ src: img.getAttribute("src"), width: img.naturalWidth }));
  check(poster.src.endsWith("/overview.thumb.jpg") && poster.width === 96, `set: the first row's poster ${poster.src} (width ${poster.width})`);
  const waiting = await page.locator('[data-showcase-slot="arena:7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b"]').getAttribute("data-showcase-poster");
  check(JSON.parse(waiting).part === "lead", `set: the second row asks ${waiting}`);
  await page.screenshot({ path: join(shotFolder, `${language}-set-viewer.png`), fullPage: true });

  await first.click();
  await page.waitForURL(new RegExp(`\\?view=${arena}$`));
  const again = await page.locator("img[data-showcase-picture]").getAttribute("src");
  check(again.endsWith("/start.jpg"), `set: the tile opens ${again}`);
  check(problems.length === 0, `set: ${problems.join("; ")}`);
} finally {
  await browser.close();
}
finish("all set viewer checks passed");
