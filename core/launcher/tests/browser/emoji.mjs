// Emoji in the pages' text (a player's name, a set's description) are drawn as emoji, not as empty boxes: each of
// the pages' font stacks, as the page computes it, draws an emoji in colour. Screenshots go to the given folder.
//
//   node emoji.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("emoji.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 700 }, (problem) => problems.push(problem));
  await page.goto(`${origin}/dashboard`, { waitUntil: "load" });
  const drawn = await page.evaluate(async () => {
    const stacks = {
      text: getComputedStyle(document.body).fontFamily,
      headings: getComputedStyle(document.querySelector(".page-title") ?? document.body).fontFamily,
      numbers: getComputedStyle(document.documentElement).getPropertyValue("--font-mono"),
    };
    await document.fonts.ready;
    const out = {};
    for (const [name, stack] of Object.entries(stacks)) {
      const canvas = document.createElement("canvas");
      canvas.width = 48;
      canvas.height = 48;
      const context = canvas.getContext("2d", { willReadFrequently: true });
      context.font = `32px ${stack}`;
      context.textBaseline = "top";
      context.fillStyle = "#808080";
      context.fillText("\u{1F642}", 4, 4);
      const pixels = context.getImageData(0, 0, 48, 48).data;
      let coloured = 0;
      for (let i = 0; i < pixels.length; i += 4)
        if (pixels[i + 3] > 0 && (Math.abs(pixels[i] - pixels[i + 1]) > 40 || Math.abs(pixels[i + 1] - pixels[i + 2]) > 40))
          coloured += 1;
      out[name] = { stack, coloured };
    }
    return out;
  });
  for (const [name, { stack, coloured }] of Object.entries(drawn))
    check(coloured > 50, `${name}: ${stack} draws an emoji with ${coloured} coloured pixels`);
  await page.evaluate(() => {
    const title = document.querySelector(".page-title");
    if (title) title.textContent += " \u{1F642}\u{1F3AF}";
  });
  await page.screenshot({ path: join(shotFolder, `${language}-emoji.png`), clip: { x: 0, y: 0, width: 1280, height: 260 } });
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("emoji are drawn in colour");
