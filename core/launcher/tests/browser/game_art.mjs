// Shows the map pictures in headless Chromium: the sets catalogue, whose single-map sets show their map's artwork
// from "/game/maps/<map>/art.png" (loaded, not broken), then the radar picture, its lower level and the radar's
// placement at their own addresses. No page has a console, script or content-security-policy error. Screenshots
// go to the given folder.
//
//   node game_art.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchChromium, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("game_art.mjs");
const { check, finish } = failureList(language);
const browser = await launchChromium(webFolder);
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
} finally {
  await browser.close();
}
finish();
