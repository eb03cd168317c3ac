// Plays the set page's chapters in headless Chromium or WebKitGTK (the runner picks): both arenas of the set have their pictures in the cache. The
// page opened with the view naming the second arena shows its player on that chapter (the strip's mark, the
// caption, the time and the row being played), under reduced motion it waits for the player's play, and once
// played it goes on past the last chapter to the first. No page has a console, script or content-security-policy
// error. Screenshots go to the given folder.
//
//   node showcase_set_player.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, openBootedPage, scriptArguments, waitAcrossRedraws } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("showcase_set_player.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
const problems = [];
const set = "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";
const first = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
const second = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";

// What the stage shows of the chapters: the strip's marks, the caption, the time, the tag and the played row.
function shown() {
  const stage = document.querySelector("[data-showcase]");
  const canvas = stage && stage.querySelector("[data-showcase-canvas]");
  return {
    canvas: !!canvas && !canvas.hidden,
    bar: !!stage && !stage.querySelector("[data-showcase-bar]").hidden,
    current: Array.from(document.querySelectorAll("[data-showcase-pick]")).map((pick) => pick.getAttribute("aria-current")).join("|"),
    caption: stage ? stage.querySelector("[data-showcase-caption]").innerText : "",
    time: stage ? stage.querySelector("[data-showcase-time]").textContent : "",
    tag: stage ? stage.querySelector("[data-showcase-tag]").textContent : "",
    playing: Array.from(document.querySelectorAll("li.row-playing")).map((row) => row.dataset.arena).join("|"),
    marks: stage ? stage.querySelectorAll("[data-showcase-track] b").length : 0,
  };
}

try {
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1440, height: 1600 }, (problem) => problems.push(problem));
  // Without reduced motion the player would move on to the next chapter by itself after two seconds.
  await page.emulateMedia({ reducedMotion: "reduce" });

  // The sets list asks for the set's poster first, so the first chapter's entry is there before the set page opens
  // and the page is first drawn with that chapter alone: the view's chapter still opens once it is drawn.
  await page.goto(`${origin}/dashboard/sets`, { waitUntil: "load" });
  await page.goto(`${origin}/dashboard/sets/${set}?view=${second}`, { waitUntil: "load" });
  // The showcase may still be fetching the arenas' entries when the page is first drawn; the page's script draws
  // it again until both chapters have their pictures and the player stands on the second.
  await waitAcrossRedraws(page, () => {
    const picks = document.querySelectorAll("a[data-showcase-pick]");
    const canvas = document.querySelector("[data-showcase-canvas]");
    return picks.length === 2 && canvas && !canvas.hidden &&
      document.querySelector('[data-showcase-pick="1"]').getAttribute("aria-current") === "true";
  });
  const picture = await page.locator("img[data-showcase-picture]").getAttribute("src");
  check(picture === `/showcase/arena/${second}/1.40.8.5-r8-3/start.jpg`, `player: the stage's picture ${picture}`);
  // Reduced motion: once the player has decided (it shows the big play button when it pauses), it stays paused
  // on the chapter the page opened on until the player presses play.
  await waitAcrossRedraws(page, () => {
    const play = document.querySelector("[data-showcase-play]");
    return play && !play.hidden;
  });
  let state = await page.evaluate(shown);
  check(state.canvas && state.bar, `player: the canvas or the bar is hidden (${JSON.stringify(state)})`);
  check(state.current === "false|true", `player: the strip marks ${state.current}, not the second chapter`);
  check(state.caption.includes("Arena 2 of 2"), `player: caption ${state.caption}`);
  check(state.time === "0:02 / 0:04", `player: time ${state.time}`);
  check(state.tag === "Start", `player: tag ${state.tag}`);
  check(state.playing === second, `player: the row played is ${state.playing}`);
  check(state.marks === 1, `player: ${state.marks} chapter marks on the track`);
  await page.screenshot({ path: join(shotFolder, `${language}-set-player.png`), fullPage: true });

  // Played, the second chapter's two seconds run out and the player goes round to the first.
  await page.locator("[data-showcase-play]").click();
  await page.waitForFunction(() => document.querySelector('[data-showcase-pick="0"]').getAttribute("aria-current") === "true",
    null, { timeout: 20000 }).catch(() => {});
  state = await page.evaluate(shown);
  check(state.current === "true|false", `player: after playing the strip marks ${state.current}`);
  check(state.caption.includes("Arena 1 of 2"), `player: after playing the caption reads ${state.caption}`);
  check(state.playing === first, `player: after playing the row played is ${state.playing}`);
  check(!(await page.locator("[data-showcase-play]").isVisible()), "player: the big play button stays while playing");
  check(problems.length === 0, `player: ${problems.join("; ")}`);
} finally {
  await browser.close();
}
finish("all set player checks passed");
