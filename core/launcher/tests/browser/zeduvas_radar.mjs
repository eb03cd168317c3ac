// Shows the zeduvas page filtered by a map of the fake CS2 install in headless Chromium or WebKitGTK (the runner picks) (driven by
// desktop/tests/zeduvas_radar_browser_test.cpp, whose page server reads the install's own packages): de_mirage draws
// its upper and its lower radar level, each picture served from the install and loaded, with a mark for every
// listed throw on the level of its height; a mark clicked chooses its zeduva; de_dust2 draws its one level with its
// throws. No page has a console, script or content-security-policy error or an unfinished text. Screenshots go to
// the given folder.
//
//   node zeduvas_radar.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("zeduvas_radar.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

const arena = "d4c3b2a1-0f9e-4d8c-8b7a-6f5e4d3c2b1a";

async function inspect(page, name) {
  check(new URL(page.url()).pathname === "/dashboard/zeduvas", `${name}: at ${page.url()}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${name}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${name}: ${problems.join("; ")}`);
  problems = [];
}

// Each radar level the figure draws: its name, picture address, the picture's loaded width and its marks' keys.
async function levels(page) {
  return page.evaluate(async () => {
    // The picture's loaded width and the colour of its pixels at (128, 76) and at its centre.
    const load = (src) => new Promise((resolve) => {
      const probe = new Image();
      probe.onload = () => {
        const canvas = document.createElement("canvas");
        canvas.width = probe.naturalWidth;
        canvas.height = probe.naturalHeight;
        const drawing = canvas.getContext("2d", { willReadFrequently: true });
        drawing.drawImage(probe, 0, 0);
        const at = (x, y) => [...drawing.getImageData(x, y, 1, 1).data].join(",");
        resolve({ width: probe.naturalWidth, pixels: [at(128, 76), at(256, 256)] });
      };
      probe.onerror = () => resolve({ width: 0, pixels: [] });
      probe.src = src;
    });
    const out = [];
    for (const level of document.querySelectorAll("figure [data-level]")) {
      const src = level.querySelector("svg image").getAttribute("href");
      out.push({
        name: level.dataset.level,
        src,
        ...(await load(src)),
        label: level.querySelector(".map-level-tag")?.textContent.trim() ?? "",
        marks: [...level.querySelectorAll("a[data-throw]")].map((mark) => mark.dataset.throw),
        // Every point of every mark, with the picture's size: a throw is drawn inside the picture, those of the
        // stand-in's own zeduvas, which lie beyond the synthetic radar, held at its edge and marked.
        box: level.querySelector("svg").getAttribute("viewBox"),
        points: [...level.querySelectorAll("a[data-throw] circle")].map((c) => [Number(c.getAttribute("cx")), Number(c.getAttribute("cy"))]),
        outside: level.querySelectorAll("a[data-throw][data-outside]").length,
      });
    }
    return out;
  });
}

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 1000 } });
  // Pictures from outside (the player's avatar) get a local stand-in: nothing leaves the machine.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  const boot = await page.goto(bootUrl, { waitUntil: "load" });
  check(boot && boot.status() === 200, `boot: status ${boot && boot.status()}`);
  const origin = new URL(page.url()).origin;

  // de_mirage: the upper level first, then the lower one, both from the install's package.
  await page.goto(`${origin}/dashboard/zeduvas?map=de_mirage`, { waitUntil: "load" });
  await page.waitForFunction(() => document.querySelectorAll("figure svg image").length > 0);
  const mirage = await levels(page);
  check(JSON.stringify(mirage.map((level) => level.name)) === '["default","lower"]',
        `de_mirage: levels ${JSON.stringify(mirage.map((level) => level.name))}`);
  for (const level of mirage) {
    check(level.src.startsWith("/game/maps/de_mirage/radar.png") && level.src.includes("b=1.40.8.5"),
          `de_mirage ${level.name}: picture address ${level.src}`);
    check(level.width === 512, `de_mirage ${level.name}: the radar picture did not load (width ${level.width})`);
    check(level.label !== "", `de_mirage ${level.name}: no level label`);
  }
  check(mirage[1] && mirage[1].src.includes("level=lower"), `de_mirage: lower picture ${mirage[1] && mirage[1].src}`);
  // The install's own pictures: the upper level's floor tiles (dark at the first probe, light at the centre), the
  // lower level's tunnel across an otherwise empty picture.
  const colours = JSON.stringify(mirage.map((level) => level.pixels));
  check(colours === JSON.stringify([["118,112,98,255", "168,160,140,255"], ["0,0,0,0", "92,120,160,255"]]),
        `de_mirage: not the install's radar pictures ${colours}`);
  for (const level of [...mirage]) {
    const [, , width, height] = level.box.split(" ").map(Number);
    const off = level.points.filter(([x, y]) => !(x >= 0 && x <= width && y >= 0 && y <= height));
    check(off.length === 0, `de_mirage ${level.name}: marks outside the picture ${JSON.stringify(off)}`);
  }
  const upper = mirage[0] ? mirage[0].marks : [];
  const lower = mirage[1] ? mirage[1].marks : [];
  check(upper.includes(`${arena}:r1`) && !lower.includes(`${arena}:r1`), `de_mirage: the upper throw is on ${JSON.stringify(mirage)}`);
  check(lower.includes(`${arena}:r2`) && !upper.includes(`${arena}:r2`), `de_mirage: the lower throw is on ${JSON.stringify(mirage)}`);
  const rows = await page.locator("li[data-zeduva]").count();
  check(upper.length + lower.length === rows, `de_mirage: ${upper.length + lower.length} marks for ${rows} rows`);
  await inspect(page, "zeduvas-de_mirage");
  await page.locator("figure").scrollIntoViewIfNeeded();
  await page.locator("figure").screenshot({ path: join(shotFolder, `${language}-zeduvas-de_mirage-radar.png`) });

  // A mark on the lower level chooses its zeduva: the page comes back with its row and its mark marked.
  const key = `${arena}:r2`;
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }),
                     page.locator(`figure [data-level=lower] a[data-throw='${key}'] circle`).first().click({ force: true })]);
  const chosen = new URL(page.url());
  check(chosen.searchParams.get("zeduva") === key && chosen.searchParams.get("map") === "de_mirage", `throw: ${page.url()}`);
  check(await page.isVisible(`li[data-zeduva='${key}'][aria-current=true]`), "throw: its row is not marked");
  check(await page.isVisible(`figure [data-level=lower] a[data-throw='${key}'][aria-current=true]`), "throw: its mark is not marked");
  check((await levels(page)).every((level) => level.width === 512), "throw: a radar picture did not load");
  await inspect(page, "zeduvas-de_mirage-chosen");
  await page.locator("figure").screenshot({ path: join(shotFolder, `${language}-zeduvas-de_mirage-chosen-radar.png`) });

  // de_dust2 has one level: its picture alone, unlabelled.
  await page.goto(`${origin}/dashboard/zeduvas?map=de_dust2`, { waitUntil: "load" });
  const dust2 = await levels(page);
  check(dust2.length === 1, `de_dust2: ${dust2.length} levels`);
  if (dust2[0]) {
    check(dust2[0].src.startsWith("/game/maps/de_dust2/radar.png") && !dust2[0].src.includes("level="),
          `de_dust2: picture address ${dust2[0].src}`);
    check(dust2[0].width === 512, `de_dust2: the radar picture did not load (width ${dust2[0].width})`);
    check(dust2[0].label === "", `de_dust2: a level label "${dust2[0].label}"`);
    check(dust2[0].marks.includes(`${arena}:r3`), `de_dust2: marks ${JSON.stringify(dust2[0].marks)}`);
    check(dust2[0].marks.length === (await page.locator("li[data-zeduva]").count()), "de_dust2: marks and rows differ");
  }
  await inspect(page, "zeduvas-de_dust2");
  await page.locator("figure").screenshot({ path: join(shotFolder, `${language}-zeduvas-de_dust2-radar.png`) });
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all zeduvas radar checks passed");
