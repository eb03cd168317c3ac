// The top bar over a scrolled page: with the page's text under it, the bar looks as it does over an empty page,
// in each engine as it draws (the window's engine may offer effects it does not draw where it draws its pages in
// memory). Screenshots go to the given folder.
//
//   node top_bar.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { spawnSync } from "node:child_process";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("top_bar.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

// A screenshot's pixels as RGBA bytes, eight bits a channel.
const pixelsOf = (file) => {
  const read = spawnSync("/usr/bin/convert", [file, "-depth", "8", "rgba:-"], { maxBuffer: 64 * 1024 * 1024 });
  if (read.status !== 0) throw new Error(`${file} could not be read`);
  return read.stdout;
};

// The bar's own backdrop (its controls hidden) as a screenshot of its box above its bottom border.
const barShot = async (page, file) => {
  const box = await page.locator(".top-bar").evaluate((bar) => {
    const rect = bar.getBoundingClientRect();
    return { x: Math.ceil(rect.left), y: Math.ceil(rect.top), width: Math.floor(bar.clientWidth), height: Math.floor(bar.clientHeight) };
  });
  await page.screenshot({ path: file, clip: box });
  return pixelsOf(file);
};

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 700 }, (problem) => problems.push(problem));
  await page.goto(`${origin}/dashboard`, { waitUntil: "load" });
  await page.evaluate(() => {
    const sheet = [...document.styleSheets].find((candidate) => candidate.href?.endsWith("/assets/app.css"));
    sheet.insertRule(".top-bar > * { visibility: hidden !important; }", sheet.cssRules.length);
    document.querySelector(".page-scroll").scrollTo({ top: 160, behavior: "instant" });
  });
  await page.waitForTimeout(200);
  // The test means something only while the page's text lies under the bar.
  const under = await page.evaluate(() => {
    const bar = document.querySelector(".top-bar").getBoundingClientRect();
    return [...document.querySelectorAll("main *")].filter((element) => {
      const rect = element.getBoundingClientRect();
      return element.childElementCount === 0 && element.textContent.trim() && rect.top < bar.bottom && rect.bottom > bar.top;
    }).length;
  });
  check(under > 0, "no text of the page lies under the top bar once scrolled");
  const over = await barShot(page, join(shotFolder, `${language}-bar-over-text.png`));
  await page.evaluate(() => {
    const sheet = [...document.styleSheets].find((candidate) => candidate.href?.endsWith("/assets/app.css"));
    sheet.insertRule("main { visibility: hidden !important; }", sheet.cssRules.length);
  });
  await page.waitForTimeout(200);
  const bare = await barShot(page, join(shotFolder, `${language}-bar-over-nothing.png`));
  let most = over.length === bare.length ? 0 : 255;
  for (let at = 0; at < Math.min(over.length, bare.length); at++) most = Math.max(most, Math.abs(over[at] - bare[at]));
  check(most <= 2, `the page's text shows through the top bar: a channel differs by ${most} of 255`);
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("the page does not show through the top bar");
