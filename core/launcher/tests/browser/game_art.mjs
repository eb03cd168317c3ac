// Shows the map pictures in headless Chromium or WebKitGTK (the runner picks): the sets catalogue, whose single-map sets show their map's artwork
// from "/game/maps/<map>/art.png" (loaded, not broken), then the radar picture, its lower level and the radar's
// placement at their own addresses. No page has a console, script or content-security-policy error. Screenshots
// go to the given folder.
//
//   node game_art.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("game_art.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1440, height: 2400 }, (problem) => problems.push(problem));

  await page.goto(`${origin}/dashboard/sets`, { waitUntil: "load" });
  const pictures = page.locator("img.map-art");
  await page.waitForFunction(() => [...document.querySelectorAll("img.map-art")].every((img) => img.complete));
  const art = await pictures.evaluateAll((images) => images.map((img) => ({ src: img.getAttribute("src"), width: img.naturalWidth })));
  check(art.length > 0, "sets: no set card shows its map's artwork");
  for (const { src, width } of art) {
    check(/^\/game\/maps\/[a-z0-9_]+\/art\.png\?b=1\.40\.8\.5$/.test(src), `sets: artwork address ${src}`);
    check(width === 640, `sets: ${src} did not load (width ${width})`);
  }
  await page.screenshot({ path: join(shotFolder, `${language}-sets-with-artwork.png`), fullPage: true });
  check(problems.length === 0, `sets: ${problems.join("; ")}`);
  problems = [];

  for (const [name, path, width] of [["radar", "/game/maps/de_mirage/radar.png?b=1.40.8.5", 512],
                                     ["radar-lower", "/game/maps/de_mirage/radar.png?level=lower&b=1.40.8.5", 512],
                                     ["artwork", "/game/maps/de_inferno/art.png?b=1.40.8.5", 640]]) {
    const answer = await page.goto(origin + path, { waitUntil: "load" });
    check(answer.status() === 200, `${name}: status ${answer.status()}`);
    check(answer.headers()["content-type"] === "image/png", `${name}: type ${answer.headers()["content-type"]}`);
    const shown = await page.evaluate(() => document.images[0]?.naturalWidth ?? 0);
    check(shown === width, `${name}: shown ${shown} wide`);
    await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`) });
  }

  const json = await page.goto(`${origin}/game/maps/de_mirage/radar.json?b=1.40.8.5`, { waitUntil: "load" });
  const info = JSON.parse(await json.text());
  check(JSON.stringify(Object.keys(info)) === '["width","height","origin","scale","levels"]', `radar.json: keys ${Object.keys(info)}`);
  check(info.levels.map((level) => level.name).join() === "default,lower", `radar.json: levels ${JSON.stringify(info.levels)}`);
  check((await page.request.get(`${origin}/game/maps/de_nuke/radar.png`)).status() === 404, "de_nuke: a radar the game lacks");
  check((await page.request.get(`${origin}/game/maps/De_Mirage/radar.png`)).status() === 404, "De_Mirage: a name out of the rule");

  // The zeduva list of de_mirage on the synthetic radar, which covers less of the world than the stand-in's throws
  // of the map: every mark stays on the picture, those beyond it held at the edge and marked, none lost.
  // (Chromium's own viewer of the pictures opened above styles its page inline, against the policy: not ours.)
  problems = [];
  await page.goto(`${origin}/dashboard/zeduvas?map=de_mirage`, { waitUntil: "load" });
  await page.waitForFunction(() => document.querySelectorAll("figure svg image").length > 0);
  const marks = await page.evaluate(() => [...document.querySelectorAll("figure [data-level]")].map((level) => {
    const [, , width, height] = level.querySelector("svg").getAttribute("viewBox").split(" ").map(Number);
    return {
      width, height,
      marks: level.querySelectorAll("a[data-throw]").length,
      outside: level.querySelectorAll("a[data-throw][data-outside]").length,
      points: [...level.querySelectorAll("a[data-throw] circle, a[data-throw] line")].flatMap((shape) =>
        shape.tagName === "line"
          ? [[+shape.getAttribute("x1"), +shape.getAttribute("y1")], [+shape.getAttribute("x2"), +shape.getAttribute("y2")]]
          : [[+shape.getAttribute("cx"), +shape.getAttribute("cy")]]),
    };
  }));
  const rows = await page.locator("li[data-zeduva]").count();
  const drawn = marks.reduce((sum, level) => sum + level.marks, 0);
  check(rows > 0 && drawn === rows, `zeduvas: ${drawn} marks for ${rows} rows`);
  for (const level of marks) {
    const off = level.points.filter(([x, y]) => !(x >= 0 && x <= level.width && y >= 0 && y <= level.height));
    check(off.length === 0, `zeduvas: points outside the ${level.width}-unit picture ${JSON.stringify(off)}`);
  }
  check(marks.some((level) => level.outside > 0), `zeduvas: the throws beyond the radar are not marked ${JSON.stringify(marks)}`);
  check(problems.length === 0, `zeduvas: ${problems.join("; ")}`);
  await page.screenshot({ path: join(shotFolder, `${language}-zeduvas-de_mirage.png`), fullPage: true });
  // The figure alone; the picture taker's own styles are no page error.
  await page.locator("figure").screenshot({ path: join(shotFolder, `${language}-zeduvas-de_mirage-radar.png`) });
  problems = [];
} finally {
  await browser.close();
}
finish();
