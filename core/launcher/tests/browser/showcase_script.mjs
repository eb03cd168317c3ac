// The showcase script alone: under reduced motion a stage plays only once the player pressed play, and that choice
// holds for the whole page: the stage drawn again while pictures come in goes on playing instead of pausing again.
// A hidden window pauses the stage and a visible one lets it play on. An answer without a list (JSON null) makes
// the stage and the poster slots back off and ask again. A poster slot whose work pauses is drawn again to say
// so. A poster slot that a long list puts in after the page is drawn (later-cards.js) is asked for once it is in,
// and taken from the page drawn again, which brings it from the address its block names. The page, the states answers and the page drawn
// again are served here, so the stage is redrawn exactly once, after the play. The page drawn again, or a batch of
// it, answered by the way to another page brings nothing from it: the offline page leaves the page as it is, the
// sign-in page has the page loaded again.
//
//   node showcase_script.mjs <page assets folder> <address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments } from "./page_checks.mjs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const { webFolder, bootUrl, language } = scriptArguments("showcase_script.mjs");
const { check, finish } = failureList(language);
const scripts = join(dirname(fileURLToPath(import.meta.url)), "../../../assets/files/js");
const script = await readFile(join(scripts, "showcase.js"), "utf8");
const laterScript = await readFile(join(scripts, "later-cards.js"), "utf8");
const batchScript = await readFile(join(scripts, "later-batch.js"), "utf8");
const frameScript = await readFile(join(scripts, "after-frame.js"), "utf8");
const origin = new URL(bootUrl).origin;
const problems = [];

function escaped(text) {
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
}

// A set stage of one chapter whose start still is drawn; `status` is its entry's status, `drawn` marks the page.
function entry(status) {
  return { arena: "a1", zeduva: null, status, reason: null, key: "k1",
           stills: [{ id: "start", kind: "start", done: true }], poster: "start", gameplay: null };
}

function page(status, drawn) {
  const state = entry(status);
  const data = { kind: "set", asks: [{ arena: "a1", zeduva: null, part: "all" }], states: [state], view: null,
                 chapters: [{ arena: "a1", caption: ["Arena 1 of 1"] }],
                 texts: { play: "Play", pause: "Pause", gameplay: "Gameplay", start: "Start" } };
  return `<!doctype html><html lang="en"><head><title>stage</title></head><body>
<figure data-showcase="${escaped(JSON.stringify(data))}" data-showcase-kind="set" data-drawn="${drawn}">
<div data-showcase-view tabindex="-1" style="width:960px;height:540px">
<canvas width="960" height="540" hidden data-showcase-canvas></canvas>
<span data-showcase-tag></span>
<button type="button" hidden data-showcase-play>Play</button>
<div hidden data-showcase-bar><button type="button" data-showcase-toggle><svg><path data-showcase-toggle-icon/></svg></button>
<span data-showcase-time>0:00 / 0:00</span><div data-showcase-track><input type="range" min="0" max="1000" value="0" step="1" data-showcase-seek><i data-showcase-fill></i></div></div>
</div>
<figcaption data-showcase-caption><span>Arena 1 of 1</span></figcaption>
</figure>
<script src="/assets/js/showcase.js"></script>
</body></html>`;
}

const browser = await launchBrowser(webFolder);
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  let answer = null;
  const answered = new Promise((resolve) => { answer = resolve; });
  await context.route(`${origin}/**`, async (route) => {
    const request = route.request();
    const url = new URL(request.url());
    if (url.pathname === "/assets/js/showcase.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: script });
    if (url.pathname === "/assets/js/later-batch.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: batchScript });
    if (url.pathname === "/showcase/states") {
      // The entry is drawn only once the player has pressed play.
      await answered;
      return route.fulfill({ status: 200, contentType: "application/json",
                             body: JSON.stringify({ items: [entry("ready")] }) });
    }
    if (url.pathname === "/stage") {
      const again = request.headers()["x-showcase-redraw"] === "1";
      return route.fulfill({ status: 200, contentType: "text/html", body: again ? page("ready", 2) : page("rendering", 1) });
    }
    return route.fulfill({ status: 200, contentType: "image/svg+xml",
                           body: '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"/>' });
  });
  const tab = await context.newPage();
  reportProblems(tab, (problem) => problems.push(problem));
  await tab.emulateMedia({ reducedMotion: "reduce" });
  await tab.goto(`${origin}/stage`, { waitUntil: "load" });

  // Reduced motion: the player waits for the play button.
  await tab.waitForFunction(() => !document.querySelector("[data-showcase-play]").hidden, null, { timeout: 10000 }).catch(() => {});
  check(!(await tab.locator("[data-showcase-play]").isHidden()), "reduced motion: the stage started by itself");
  await tab.evaluate(() => document.querySelector("[data-showcase-play]").click());
  check(await tab.locator("[data-showcase-play]").isHidden(), "reduced motion: pressing play did not play");

  // The entry's pictures arrive: the stage is drawn again and goes on playing.
  answer();
  await tab.waitForFunction(() => document.querySelector("figure[data-drawn='2']"), null, { timeout: 15000 }).catch(() => {});
  check(await tab.locator("figure[data-drawn='2']").count() === 1, "redraw: the stage was not drawn again");
  await tab.waitForTimeout(500);
  check(await tab.locator("[data-showcase-play]").isHidden(),
    "redraw: the stage drawn again paused although the player pressed play on this page");

  // A hidden window pauses the stage, so that it goes on from where it was once the window shows again.
  const showing = async (state) => tab.evaluate((value) => {
    Object.defineProperty(document, "visibilityState", { value, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, state);
  await showing("hidden");
  check(!(await tab.locator("[data-showcase-play]").isHidden()), "hidden: the stage went on playing in a hidden window");
  await showing("visible");
  check(await tab.locator("[data-showcase-play]").isHidden(), "visible again: the stage did not play on");
  check(problems.length === 0, `page: ${problems.join("; ")}`);

  // An answer of JSON null holds no list: the stage and the poster slot back off and ask again.
  const second = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const asked = { stage: 0, poster: 0 };
  await second.route(`${origin}/**`, async (route) => {
    const url = new URL(route.request().url());
    if (url.pathname === "/assets/js/showcase.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: script });
    if (url.pathname === "/assets/js/later-batch.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: batchScript });
    if (url.pathname === "/showcase/states") {
      asked[route.request().postData().includes('"poster"') ? "poster" : "stage"] += 1;
      return route.fulfill({ status: 200, contentType: "application/json", body: "null" });
    }
    if (url.pathname === "/stage") {
      const slot = `<a href="/elsewhere" data-showcase-slot="arena:a2" data-showcase-poster="${escaped(JSON.stringify({ arena: "a2", zeduva: null, part: "poster" }))}" data-showcase-status="preparing" data-showcase-ready="false"></a>`;
      return route.fulfill({ status: 200, contentType: "text/html",
                             body: page("rendering", 1).replace("</figure>", `</figure>${slot}`) });
    }
    return route.fulfill({ status: 200, contentType: "image/svg+xml",
                           body: '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"/>' });
  });
  const lost = await second.newPage();
  await lost.goto(`${origin}/stage`, { waitUntil: "load" });
  await lost.waitForTimeout(4500);
  check(asked.stage >= 2, `null answer: the stage asked ${asked.stage} times and then gave up`);
  check(asked.poster >= 2, `null answer: the poster slot asked ${asked.poster} times and then gave up`);

  // A poster slot's work pauses while the game runs: the slot says so, from the page drawn again, without its
  // picture having come.
  const third = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const slotOf = (status, words) => `<span data-showcase-slot="arena:a3" data-showcase-poster="${escaped(JSON.stringify({ arena: "a3", zeduva: null, part: "poster" }))}" data-showcase-status="${status}" data-showcase-ready="false">${words}</span>`;
  await third.route(`${origin}/**`, async (route) => {
    const request = route.request();
    const url = new URL(request.url());
    if (url.pathname === "/assets/js/showcase.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: script });
    if (url.pathname === "/assets/js/later-batch.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: batchScript });
    if (url.pathname === "/showcase/states")
      return route.fulfill({ status: 200, contentType: "application/json",
                             body: JSON.stringify({ items: [{ ...entry("paused"), arena: "a3", stills: [], poster: null }] }) });
    const again = request.headers()["x-showcase-redraw"] === "1";
    return route.fulfill({ status: 200, contentType: "text/html",
                           body: `<!doctype html><html lang="en"><head><title>slot</title></head><body>${again ? slotOf("paused", "Paused") : slotOf("preparing", "Preparing")}<script src="/assets/js/showcase.js"></script></body></html>` });
  });
  const pausing = await third.newPage();
  await pausing.goto(`${origin}/list`, { waitUntil: "load" });
  await pausing.waitForFunction(() => document.querySelector("[data-showcase-slot]").textContent === "Paused", null, { timeout: 10000 }).catch(() => {});
  check(await pausing.locator("[data-showcase-slot]").textContent() === "Paused",
    "paused: the slot still says what it said before its work paused");

  // A card past the first screens is asked for after the page is drawn and goes in, its poster slot with it; the
  // page drawn again brings it from the same address.
  const fourth = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const laterAsks = [];
  let unmarkedBatches = 0;
  const laterCard = (drawn) =>
    `<a href="/set" data-showcase-slot="set:s3" data-showcase-poster="${escaped(JSON.stringify({ arena: "a3", zeduva: null, part: "poster" }))}" data-showcase-status="preparing" data-showcase-ready="${drawn === 2}" data-drawn="${drawn}"></a>`;
  const listPage = () =>
    `<!doctype html><html lang="en"><head><title>list</title></head><body><div class="set-grid">
<article class="set-card">first</article>
<div class="contents" data-later-cards="/list/later"></div>
</div><script type="module" src="/assets/js/later-cards.js"></script><script src="/assets/js/showcase.js"></script>
</body></html>`;
  await fourth.route(`${origin}/**`, async (route) => {
    const request = route.request();
    const url = new URL(request.url());
    if (url.pathname === "/assets/js/showcase.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: script });
    if (url.pathname === "/assets/js/later-batch.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: batchScript });
    if (url.pathname === "/assets/js/later-cards.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: laterScript });
    if (url.pathname === "/assets/js/after-frame.js")
      return route.fulfill({ status: 200, contentType: "text/javascript", body: frameScript });
    if (url.pathname === "/showcase/states") {
      laterAsks.push(request.postData());
      return route.fulfill({ status: 200, contentType: "application/json",
                             body: JSON.stringify({ items: [{ ...entry("ready"), arena: "a3" }] }) });
    }
    if (url.pathname === "/list")
      return route.fulfill({ status: 200, contentType: "text/html", body: listPage() });
    if (url.pathname === "/list/later") {
      // Engines that send no fetch mode leave the launcher only this mark to tell a batch from a page the window
      // loads, whose notices it would take.
      unmarkedBatches += request.headers()["x-page-script"] === "1" ? 0 : 1;
      const again = request.headers()["x-showcase-redraw"] === "1";
      return route.fulfill({ status: 200, contentType: "text/html",
                             body: `<article class="set-card">${laterCard(again ? 2 : 1)}</article>` });
    }
    return route.fulfill({ status: 200, contentType: "image/svg+xml",
                           body: '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"/>' });
  });
  const list = await fourth.newPage();
  reportProblems(list, (problem) => problems.push(problem));
  await list.goto(`${origin}/list`, { waitUntil: "load" });
  await list.waitForFunction(() => document.querySelector("a[data-drawn='2']"), null, { timeout: 15000 }).catch(() => {});
  check(laterAsks.some((body) => body && body.includes('"a3"')),
    `later cards: the poster slot put in later was not asked for (${laterAsks.join("; ")})`);
  check(await list.locator(".set-grid > article.set-card a[data-drawn='2'][data-showcase-ready='true']").count() === 1,
    "later cards: the slot put in later was not taken from the page drawn again");
  check(await list.locator("[data-later-cards]").count() === 0, "later cards: a block of cards was not put in");
  check(unmarkedBatches === 0, `later cards: ${unmarkedBatches} batch request(s) went without the script's mark`);
  check(problems.length === 0, `list page: ${problems.join("; ")}`);

  // The page drawn again, or its batch, answered by the way to another page: the offline page (the service is down)
  // brings nothing, although it may hold what looks like a slot of the page; the sign-in page (the session has
  // ended) has the page loaded again, which then leads to the sign-in, as a refused states answer does.
  // A fulfilled redirect is followed past the routes, so these pages come from a server of the test's own.
  const redirectedCases = [
    { name: "offline", part: "/list/later", to: "/offline", reloads: false },
    { name: "sign-in", part: "/list/later", to: "/login", reloads: true },
    { name: "page offline", part: "/list", to: "/offline", reloads: false },
    { name: "page sign-in", part: "/list", to: "/login", reloads: true },
  ];
  for (const c of redirectedCases) {
    let listLoads = 0;
    const served = createServer((request, answer) => {
      const url = new URL(request.url, "http://127.0.0.1");
      const send = (status, type, body, headers = {}) => {
        answer.writeHead(status, { "content-type": type, "cache-control": "no-store", ...headers });
        answer.end(body);
      };
      const scriptBodies = { "/assets/js/showcase.js": script, "/assets/js/later-cards.js": laterScript,
                             "/assets/js/later-batch.js": batchScript, "/assets/js/after-frame.js": frameScript };
      if (url.pathname in scriptBodies)
        return send(200, "text/javascript", scriptBodies[url.pathname]);
      if (url.pathname === "/showcase/states")
        return send(200, "application/json", JSON.stringify({ items: [{ ...entry("ready"), arena: "a3" }] }));
      if (url.pathname === "/list") {
        // The page drawn again is fetched too: only a load of the page counts. A session that ended leads the page's
        // next load to the sign-in.
        if (request.headers["x-showcase-redraw"] !== "1")
          listLoads += 1;
        if ((c.reloads && listLoads > 1) || (c.part === "/list" && request.headers["x-showcase-redraw"] === "1"))
          return send(303, "text/plain", "", { location: c.to });
        return send(200, "text/html", listPage());
      }
      if (url.pathname === "/list/later") {
        if (c.part === "/list/later" && request.headers["x-showcase-redraw"] === "1")
          return send(303, "text/plain", "", { location: c.to });
        return send(200, "text/html", `<article class="set-card">${laterCard(1)}</article>`);
      }
      if (url.pathname === c.to)
        return send(200, "text/html",
          `<!doctype html><html lang="en"><head><title>${c.name}</title></head><body>${laterCard(3)}</body></html>`);
      return send(200, "image/svg+xml", '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"/>');
    });
    await new Promise((done) => served.listen(0, "127.0.0.1", done));
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    try {
      const tab = await context.newPage();
      await tab.goto(`http://127.0.0.1:${served.address().port}/list`, { waitUntil: "load" });
      await tab.waitForFunction(() => document.querySelector("[data-later-cards]") === null, null, { timeout: 15000 }).catch(() => {});
      if (c.reloads) {
        await tab.waitForURL((url) => url.pathname === c.to, { timeout: 10000 }).catch(() => {});
        check(new URL(tab.url()).pathname === c.to, `redirected (${c.name}): the page stayed at ${tab.url()}`);
      } else {
        await tab.waitForTimeout(3000);
        check(await tab.locator("a[data-drawn='3']").count() === 0,
          `redirected (${c.name}): the page it was sent to went into the page drawn again`);
      }
      check(listLoads === (c.reloads ? 2 : 1), `redirected (${c.name}): the page was loaded ${listLoads} time(s)`);
    } finally {
      await context.close();
      served.closeAllConnections();
      await new Promise((done) => served.close(done));
    }
  }
} finally {
  await browser.close();
}
finish("all showcase script checks passed");
