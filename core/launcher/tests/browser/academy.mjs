// Drives the academy and the in-game overlay's pages of the launcher's real router in headless Chromium or WebKitGTK (the runner picks) for one page
// language: the course list, a course, its first lesson whose video plays, resumes at the saved position, switches
// quality, saves its progress on pause and reports completion at 90 %, then the next lesson; the overlay's home,
// its tabs, the simulated connection to its end, and a notice. Every page loads without a console, script or
// content-security-policy error and without a raw message id or Fluent placeable. Screenshots go to the given folder.
//
//   node academy.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { chooseOption, failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("academy.mjs");
const { failures, check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);

let problems = [];

async function inspect(page, path, name) {
  await page.waitForTimeout(150); // module scripts have run by "load"; give late errors a moment
  const url = new URL(page.url());
  check(url.pathname + url.search === path, `${name}: at ${url.pathname + url.search}, expected ${path}`);
  const lang = await page.evaluate(() => document.documentElement.lang);
  check(lang === language, `${path}: lang ${lang}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${path}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${path}: ${problems.join("; ")}`);
  problems = [];
}

async function follow(page, selector) {
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click(selector)]);
}

const videoState = (page) =>
  page.$eval("video[data-player]", (v) => ({
    time: v.currentTime,
    paused: v.paused,
    duration: v.duration,
    src: v.currentSrc,
    completed: v.getAttribute("data-completed"),
  }));

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: "reduce" });
  // A stand-in of the launcher window's call object: the overlay's events are recorded.
  await context.addInitScript(() => {
    window.__shellCalls = [];
    window.marrowfinShell = {
      minimize: async () => {},
      toggleMaximize: async () => {},
      close: async () => {},
      startDrag: async () => {},
      isMaximized: async () => false,
      emit: async (name) => { window.__shellCalls.push(`emit ${name}`); },
    };
  });
  // Pictures from outside (the player's avatar on Steam's servers) get a local stand-in: nothing leaves the machine.
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  const saves = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && new URL(request.url()).pathname.startsWith("/dashboard/academy-progress/"))
      saves.push({ type: request.headers()["content-type"], body: request.postData() });
  });

  // The boot address's front door takes the player's account language; the language switch sets the one tested.
  await page.goto(bootUrl, { waitUntil: "load" });
  const switched = await page.request.post(origin + "/locale", { form: { locale: language, next: "/dashboard" }, maxRedirects: 0 });
  check(switched.status() === 303, `the language switch answered ${switched.status()}`);
  problems = [];

  // The course list: the begun course with its resume button, then every course.
  await page.goto(origin + "/dashboard/academy", { waitUntil: "load" });
  await inspect(page, "/dashboard/academy", "courses");
  const covers = await page.$$eval("img.course-card__cover", (images) => images.map((i) => i.complete && i.naturalWidth > 0));
  check(covers.length >= 2 && covers.every(Boolean), `course covers ${JSON.stringify(covers)}`);

  // A course the player has not begun: its button starts the first lesson.
  await follow(page, "a[href='/dashboard/academy/utility-basics']");
  await inspect(page, "/dashboard/academy/utility-basics", "course");
  const start = await page.$eval(".course-header a.app-btn-primary", (a) => a.getAttribute("href"));
  check(start === "/dashboard/academy/utility-basics/smoke-lineups", `the course button leads to ${start}`);
  await follow(page, ".course-header a.app-btn-primary");

  // The lesson: the player resumes at the saved 4 s, shows its quality choice and plays.
  const lessonPath = "/dashboard/academy/utility-basics/smoke-lineups";
  await page.waitForFunction(() => document.querySelector("video[data-player]").readyState >= 1);
  const chooser = await page.$eval("select[data-quality]", (s) => ({ hidden: s.hidden, value: s.value }));
  check(!chooser.hidden && chooser.value === "360p", `quality chooser ${JSON.stringify(chooser)}`);
  let video = await videoState(page);
  check(Math.abs(video.time - 4) < 0.5 && Math.abs(video.duration - 12) < 0.5, `resumed at ${JSON.stringify(video)}`);
  await page.evaluate(() => {
    const v = document.querySelector("video[data-player]");
    v.muted = true;
    return v.play();
  });
  await page.waitForFunction(() => document.querySelector("video[data-player]").currentTime > 5.5, null, { timeout: 10000 });
  await inspect(page, lessonPath, "lesson-playing");

  // Pausing saves the position as a page-leave beacon.
  await page.evaluate(() => document.querySelector("video[data-player]").pause());
  await page.waitForTimeout(300);
  const paused = saves.at(-1);
  check(paused && paused.type.startsWith("text/plain") && /^\{"position_seconds":[5-9]\}$/.test(paused.body),
        `the pause saved ${JSON.stringify(paused)}`);

  // Another quality keeps the position and is remembered.
  const before = (await videoState(page)).time;
  await chooseOption(page, "select[data-quality]", "180p");
  // The position comes back in the player's handler of the new source's metadata, a task after the metadata is
  // there: WebKit lets a look at the video fall between the two.
  await page.waitForFunction(() => {
    const v = document.querySelector("video[data-player]");
    return v.readyState >= 1 && v.currentTime > 0;
  }, null, { timeout: 5000 }).catch(() => {});
  video = await videoState(page);
  const remembered = await page.evaluate(() => window.localStorage.getItem("quarro.quality"));
  check(video.src.endsWith("?q=180") && Math.abs(video.time - before) < 1 && remembered === "180p",
        `after the quality change ${JSON.stringify(video)}, remembered ${remembered}`);

  // Playing past 90 % reports the completion once; the button says so.
  await page.evaluate(() => {
    const v = document.querySelector("video[data-player]");
    v.currentTime = 10.6;
    return v.play();
  });
  await page.waitForFunction(() => document.querySelector("video[data-player]").getAttribute("data-completed") === "true",
                             null, { timeout: 10000 });
  const finishing = saves.filter((s) => s.body.includes('"completed":true'));
  check(finishing.length === 1 && finishing[0].type === "application/json", `completion saves ${JSON.stringify(finishing)}`);
  const button = await page.$eval("[data-complete]", (b) => ({
    disabled: b.disabled, text: b.textContent, primary: b.classList.contains("app-btn-primary"),
    done: b.getAttribute("data-done-text") }));
  check(button.disabled && !button.primary && button.text === button.done, `completion button ${JSON.stringify(button)}`);
  await page.waitForFunction(() => document.querySelector("video[data-player]").ended, null, { timeout: 10000 });
  await page.$eval("[data-complete]", (b) => b.scrollIntoView({ block: "center" }));
  await inspect(page, lessonPath, "lesson-completed");
  check(saves.filter((s) => s.body.includes('"completed":true')).length === 1, "the completion was reported twice");

  // The next lesson, which has no video.
  await follow(page, "a[rel=next]");
  await inspect(page, "/dashboard/academy/utility-basics/one-way-smokes", "next-lesson");
  check(!(await page.$("video")), "the next lesson shows a player");
  const current = await page.$$eval(".lesson-list a[aria-current=page]", (links) => links.map((a) => a.getAttribute("href")));
  check(JSON.stringify(current) === JSON.stringify(["/dashboard/academy/utility-basics/one-way-smokes"]),
        `current lessons ${JSON.stringify(current)}`);

  // The overlay's home on the routines tab, then the bootcamps tab.
  await page.goto(origin + "/overlay", { waitUntil: "load" });
  await inspect(page, "/overlay", "overlay-home");
  check((await page.$$(".routine-card")).length === 4, "the routines tab does not show four routines");
  await follow(page, ".overlay-tab:nth-child(2)");
  await inspect(page, "/overlay?tab=bootcamps", "overlay-bootcamps");
  const tabs = await page.$$eval(".overlay-tab", (links) => links.map((a) => a.getAttribute("aria-current")));
  check(JSON.stringify(tabs) === JSON.stringify([null, "page"]), `tabs ${JSON.stringify(tabs)}`);

  // The connection plays out step by step and asks the window to hide (reduced motion: 400 ms a step).
  await follow(page, ".bootcamp-card");
  await page.waitForFunction(() => document.querySelector("[data-connect]").getAttribute("data-progress") === "1");
  const midway = await page.$$eval("[data-step]", (steps) => steps.map((s) => s.getAttribute("data-state")));
  check(JSON.stringify(midway) === JSON.stringify(["done", "active", "pending"]), `steps ${JSON.stringify(midway)}`);
  await inspect(page, "/overlay/play/bootcamp/faceit-level-10", "overlay-connecting");
  await page.waitForSelector("[data-connect][data-connected]", { timeout: 5000 });
  await page.waitForTimeout(200);
  await page.screenshot({ path: join(shotFolder, `${language}-overlay-connected.png`), fullPage: true });
  await page.waitForFunction(() => window.__shellCalls.includes("emit overlay:hide"), null, { timeout: 5000 });

  // A notice: an entry that is not there, with the way back to the list.
  problems = [];
  const notice = await page.goto(origin + "/overlay/play/routine/nope", { waitUntil: "load" });
  check(notice && notice.status() === 404, `notice status ${notice && notice.status()}`);
  problems = problems.filter((p) => !p.includes("404"));
  await inspect(page, "/overlay/play/routine/nope", "overlay-notice");
  await follow(page, ".overlay-notice a.app-btn");
  check(new URL(page.url()).pathname === "/overlay", `the notice led to ${page.url()}`);
  await context.close();
} catch (error) {
  failures.push(`[${language}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish("all academy and overlay page checks passed");
