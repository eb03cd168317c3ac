// Shows a zeduva's page in headless Chromium or WebKitGTK (the runner picks): the stage shows the pictures of the cache (after the state line, when
// the page came before the entry was known; the script then puts the stage drawn again in place): the throw's clip, asked for by the page's view, plays on the canvas over the aim step, with its controls,
// the shot named in the tag and the strip of the clip and the three numbered steps; pausing holds the clip, and a
// step of the strip opens that still. The arena's other zeduvas are listed, the one whose poster is drawn with it. No page has a console, script or
// content-security-policy error. Screenshots go to the given folder.
//
//   node zeduva_viewer.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments, waitAcrossRedraws } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("zeduva_viewer.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];
const arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";

// Waits for the condition, starting over when the script's redraw replaces the stage under it; a wait that runs out
// says what it waited for.
function waitFor(page, condition, what, argument = null) {
  return waitAcrossRedraws(page, condition, argument).catch((error) => {
    throw new Error(`${what}: ${error.message}`);
  });
}

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1440, height: 1400 }, (problem) => problems.push(problem));
  // The page opens on the aim step; the clip plays when the page is asked for it.
  await page.goto(`${origin}/dashboard/zeduvas/${arena}/z1?view=gameplay`, { waitUntil: "load" });
  await page.waitForSelector("[data-showcase-kind=zeduva]", { timeout: 30000 });
  const first = await page.locator("[data-showcase-kind=zeduva]").evaluate((stage) => ({
    empty: stage.querySelector("[data-showcase-empty]")?.innerText ?? null,
  }));
  await page.screenshot({ path: join(shotFolder, `${language}-zeduva-first.png`), fullPage: true });
  check(first.empty === null || first.empty.includes("Preparing the pictures"), `zeduva: first stage ${first.empty}`);
  check(await page.locator("h1.page-title").innerText() === "Stairs smoke", "zeduva: the page's title");
  const others = await page.locator("[aria-labelledby=zeduva-others] li[data-zeduva]").evaluateAll((rows) => rows.map((row) => row.dataset.zeduva));
  check(others.join("|") === `${arena}:z2|${arena}:z5`, `zeduva: other rows ${others.join("|")}`);
  await waitFor(page, (slot) => {
    const image = document.querySelector(`[data-showcase-slot="${slot}"] img`);
    return image && image.complete && image.naturalWidth > 0;
  }, "the flash's poster", `zeduva:${arena}:z2`);
  const poster = await page.locator(`[data-showcase-slot="zeduva:${arena}:z2"] img`).getAttribute("src");
  check(poster === `/showcase/zeduva/${arena}/z2/1.40.8.5-r8-7/aim.thumb.jpg`, `zeduva: the flash's poster ${poster}`);
  const placeholder = await page.locator(`[data-showcase-slot="zeduva:${arena}:z5"] .media-thumb--tile`).innerText();
  check(placeholder.trim() === "Mirage", `zeduva: the molotov's placeholder ${placeholder}`);

  // The clip: the canvas shown, the controls with it, and frames drawn while it plays.
  await waitFor(page, () => {
    const canvas = document.querySelector("[data-showcase-canvas]");
    if (!canvas || canvas.hidden)
      return false;
    const pixel = canvas.getContext("2d").getImageData(480, 270, 1, 1).data;
    return pixel[3] > 0;
  }, "the clip is not drawn");
  const times = new Set();
  const tags = new Set();
  const until = Date.now() + 15000;
  while ((times.size < 2 || tags.size < 3) && Date.now() < until) {
    times.add(await page.locator("[data-showcase-time]").innerText());
    tags.add(await page.locator("[data-showcase-tag]").innerText());
    await page.waitForTimeout(100);
  }
  check(times.size >= 2, `zeduva: the clip does not move (${[...times].join(", ")})`);
  check([...tags].every((tag) => ["Gameplay · Throw", "Gameplay · Flight", "Gameplay · Landing"].includes(tag)) && tags.size === 3,
    `zeduva: the tag follows the shots (${[...tags].join(", ")})`);
  const stage = await page.locator("[data-showcase-kind=zeduva]").evaluate((element) => ({
    bar: !element.querySelector("[data-showcase-bar]").hidden,
    play: element.querySelector("[data-showcase-play]").hidden,
    marks: element.querySelectorAll("[data-showcase-track] b").length,
    picture: element.querySelector("img[data-showcase-picture]")?.getAttribute("src") ?? "",
    strip: Array.from(element.querySelectorAll(".showcase__strip li")).map((li) => li.innerText.trim()),
    current: element.querySelector(".showcase__strip [aria-current=true]")?.innerText.trim(),
  }));
  check(stage.bar && stage.play, "zeduva: the control bar is shown and the big play button hidden while playing");
  check(stage.marks === 2, `zeduva: ${stage.marks} marks on the track`);
  check(stage.picture === `/showcase/zeduva/${arena}/z1/1.40.8.5-r8-7/aim.jpg`, `zeduva: picture under the clip ${stage.picture}`);
  check(stage.strip.join("|") === "Gameplay|1 · Where to stand|2 · Where to aim|3 · Where it lands", `zeduva: strip ${stage.strip.join("|")}`);
  check(stage.current === "Gameplay", `zeduva: current pick ${stage.current}`);
  await page.screenshot({ path: join(shotFolder, `${language}-zeduva-clip.png`), fullPage: true });

  // Pausing holds the position and shows the big play button.
  await page.locator("[data-showcase-toggle]").click();
  const held = await page.locator("[data-showcase-time]").innerText();
  await page.waitForTimeout(600);
  check(await page.locator("[data-showcase-time]").innerText() === held, "zeduva: the paused clip moved on");
  check(await page.locator("[data-showcase-play]").isVisible(), "zeduva: no big play button while paused");
  check(await page.locator("[data-showcase-toggle]").getAttribute("aria-label") === "Play", "zeduva: the toggle's label while paused");

  await page.locator(".showcase__strip a", { hasText: "1 · Where to stand" }).click();
  await page.waitForURL(/\?view=stand$/);
  const still = await page.locator("img[data-showcase-picture]").getAttribute("src");
  check(still.endsWith("/stand.jpg"), `zeduva: the strip's stand step opens ${still}`);
  check(await page.locator("[data-showcase-canvas]").count() === 0, "zeduva: a step shown has no canvas");
  const caption = await page.locator(".showcase__caption").innerText();
  check(caption.includes("1 · Where to stand"), `zeduva: caption ${caption}`);
  await page.screenshot({ path: join(shotFolder, `${language}-zeduva-stand.png`), fullPage: true });
  check(problems.length === 0, `zeduva: ${problems.join("; ")}`);
} finally {
  await browser.close();
}
finish("all zeduva viewer checks passed");
