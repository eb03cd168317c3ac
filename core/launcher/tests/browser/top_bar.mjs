// The top bar over a scrolled page where the engine does not draw its blur: the stylesheet's fallback for such
// engines makes the bar opaque, so the page under it does not show through. Headless Chromium draws the blur, so
// the script takes the blur away and applies what the stylesheet gives engines without it. Screenshots go to the
// given folder.
//
//   node top_bar.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("top_bar.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1280, height: 700 }, (problem) => problems.push(problem));
  await page.goto(`${origin}/dashboard`, { waitUntil: "load" });
  const fallback = await page.evaluate(() => {
    const rules = [];
    const walk = (list) => {
      for (const rule of list) {
        if (rule instanceof CSSSupportsRule && rule.conditionText.includes("backdrop-filter") &&
            rule.conditionText.trim().startsWith("not"))
          rules.push(...[...rule.cssRules].map((inner) => inner.cssText));
        else if (rule.cssRules) walk(rule.cssRules);
      }
    };
    for (const sheet of document.styleSheets) walk(sheet.cssRules);
    return rules;
  });
  check(fallback.length > 0, "the stylesheet gives engines without backdrop-filter nothing");
  // The pages' policy refuses inline style sheets; the object model's rules are the page's own. The blur lies on
  // the bar's layer behind its content, which only a rule reaches.
  await page.evaluate(() => {
    const sheet = [...document.styleSheets].find((candidate) => candidate.href?.endsWith("/assets/app.css"));
    sheet.insertRule(".top-bar::before { backdrop-filter: none !important; -webkit-backdrop-filter: none !important; }",
                     sheet.cssRules.length);
  });
  await page.evaluate(() => document.querySelector(".page-scroll").scrollTo(0, 140));
  await page.waitForTimeout(100);
  await page.screenshot({ path: join(shotFolder, `${language}-no-blur.png`) });
  await page.evaluate((rules) => {
    const sheet = [...document.styleSheets].find((candidate) => candidate.href?.endsWith("/assets/app.css"));
    for (const rule of rules) sheet.insertRule(rule, sheet.cssRules.length);
  }, fallback);
  await page.waitForTimeout(100);
  const alpha = await page.locator(".top-bar").evaluate((bar) => {
    const probe = document.createElement("canvas").getContext("2d");
    probe.fillStyle = getComputedStyle(bar, "::before").backgroundColor;
    probe.fillRect(0, 0, 1, 1);
    return probe.getImageData(0, 0, 1, 1).data[3];
  });
  check(alpha === 255, `the top bar without its blur lets ${255 - alpha} of 255 through`);
  await page.screenshot({ path: join(shotFolder, `${language}-no-blur-fallback.png`) });
  check(problems.length === 0, problems.join("; "));
} finally {
  await browser.close();
}
finish("the top bar stays opaque without its blur");
