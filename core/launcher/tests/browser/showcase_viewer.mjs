// Shows the arena page's showcase viewer in headless Chromium or WebKitGTK (the runner picks): the page opens while the showcase still fetches the
// arena's document (the viewer says the pictures are being prepared), its script follows the entry and draws the
// page again once the pictures are there: the poster large, a strip of the two stills under it, and the strip's
// other still opens in the viewer. No page has a console, script or content-security-policy error. Screenshots go
// to the given folder.
//
//   node showcase_viewer.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments, waitAcrossRedraws } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("showcase_viewer.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];
const arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1440, height: 1600 }, (problem) => problems.push(problem));

  await page.goto(`${origin}/dashboard/arenas/${arena}`, { waitUntil: "load" });
  // The script may already be drawing the page again, so the viewer is waited for, not counted at once.
  await page.waitForSelector("[data-showcase]", { timeout: 30000 });
  // As on the set and zeduva pages: the back link first, then the hero holding the figure and the header beside it.
  const layout = await page.evaluate(() => {
    const column = document.querySelector("main .page");
    const hero = column?.querySelector(":scope > .showcase-hero");
    return {
      first: column?.firstElementChild?.className,
      hero: hero ? [...hero.children].map((child) => child.tagName.toLowerCase()).join(" ") : null,
      side: (() => {
        const figure = hero?.querySelector(":scope > figure")?.getBoundingClientRect();
        const header = hero?.querySelector(":scope > header")?.getBoundingClientRect();
        return figure && header ? figure.top < header.bottom && header.top < figure.bottom : false;
      })(),
    };
  });
  check(layout.first === "page-back", `arena: the page opens with ${layout.first}, not the back link`);
  check(layout.hero === "figure header", `arena: the hero holds ${layout.hero}, not the figure and the header`);
  check(layout.side, "arena: the figure and the header do not stand side by side");
  await page.screenshot({ path: join(shotFolder, `${language}-arena-first.png`), fullPage: true });

  // The wait starts over when the script's redraw replaces the document under it.
  await waitAcrossRedraws(page, (selector) => {
    const image = document.querySelector(selector);
    return image && image.complete && image.naturalWidth > 0;
  }, "img[data-showcase-picture]");
  await page.waitForLoadState("load");
  const shown = await page.locator("img[data-showcase-picture]").evaluate((img) => ({ src: img.getAttribute("src"), width: img.naturalWidth, alt: img.alt }));
  check(shown.src.startsWith(`/showcase/arena/${arena}/1.40.8.5-r8-7/`), `arena: picture address ${shown.src}`);
  check(shown.src.endsWith("/start.jpg"), `arena: the poster is not shown first (${shown.src})`);
  check(shown.width === 640, `arena: the picture did not load (width ${shown.width})`);
  check(shown.alt === "The arena's starting point", `arena: alternative text ${shown.alt}`);
  // WebKit's inner text keeps the line breaks around a tile's block-level picture and caption; Chromium's does not.
  const strip = (await page.locator(".showcase__strip li").allInnerTexts()).map((text) => text.trim());
  check(strip.join("|") === "Start|Overview", `arena: strip ${strip.join("|")}`);
  const captions = await page.locator(".showcase__caption").innerText();
  check(captions.includes("Pictures only, no gameplay clip"), `arena: captions ${captions}`);
  await page.screenshot({ path: join(shotFolder, `${language}-arena-viewer.png`), fullPage: true });

  await page.locator(".showcase__strip a", { hasText: "Overview" }).click();
  await page.waitForURL(/\?view=overview$/);
  const current = await page.locator(".showcase__strip [aria-current=true]").innerText();
  check(current.trim() === "Overview", `arena: the strip marks ${current} as shown`);
  const overview = await page.locator("img[data-showcase-picture]").getAttribute("src");
  check(overview.endsWith("/overview.jpg"), `arena: the strip's overview opens ${overview}`);
  await page.screenshot({ path: join(shotFolder, `${language}-arena-overview.png`), fullPage: true });
  check(problems.length === 0, `arena: ${problems.join("; ")}`);
} finally {
  await browser.close();
}
finish("all showcase viewer checks passed");
