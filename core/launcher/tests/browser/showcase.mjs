// Shows the showcase's posters in headless Chromium or WebKitGTK (the runner picks): the arenas list opens with its poster slots, the page's script asks /showcase/states until the arena whose pictures are in the cache is answered ready, and its
// card then shows the poster from the showcase's picture route (loaded, not broken). No page has a console,
// script or content-security-policy error. Screenshots go to the given folder.
//
//   node showcase.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("showcase.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];
const arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1440, height: 1600 }, (problem) => problems.push(problem));

  await page.goto(`${origin}/dashboard/arenas`, { waitUntil: "load" });
  const slot = page.locator(`[data-showcase-slot="arena:${arena}"]`);
  await slot.waitFor({ timeout: 30000 });
  await page.screenshot({ path: join(shotFolder, `${language}-arenas-waiting.png`), fullPage: true });

  await page.waitForFunction((name) => {
    const image = document.querySelector(`[data-showcase-slot="arena:${name}"] img`);
    return image && image.complete && image.naturalWidth > 0;
  }, arena, { timeout: 30000 });
  const poster = await slot.locator("img").evaluate((img) => ({ src: img.getAttribute("src"), width: img.naturalWidth }));
  check(poster.src.startsWith(`/showcase/arena/${arena}/1.40.8.5-r8-7/`), `arenas: poster address ${poster.src}`);
  check(poster.src.endsWith("/start.thumb.jpg"), `arenas: poster file ${poster.src}`);
  check(poster.width === 96, `arenas: the poster did not load (width ${poster.width})`);
  check(await slot.getAttribute("data-showcase-status") === "ready", "arenas: the slot's status is not ready");
  await page.screenshot({ path: join(shotFolder, `${language}-arenas-with-poster.png`), fullPage: true });
  check(problems.length === 0, `arenas: ${problems.join("; ")}`);
} finally {
  await browser.close();
}
finish("all showcase poster checks passed");
