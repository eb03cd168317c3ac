// The replay page of a read match and the overlays page in headless Chromium or WebKitGTK (the runner picks) (driven by
// core/launcher/tests/replay_browser_test.cpp): both load their scripts under the page's content security policy
// without a console, script or policy error, the replay shows its first round, and the viewer's own functions
// (clock, interpolation, stroke packing, console lines, grid, address, names) answer a table of cases in the page;
// the replay's dialogs keep the focus while open and give it back on Escape; the replay of a match whose notes
// cannot be read says so in its review.
//
//   node replay.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// The match's page is named by REPLAY_MATCH, the one whose notes cannot be read by REPLAY_UNREADABLE_NOTES. Exits 0
// when every check passed, 1 with the failures listed otherwise.
import { checkPopups, failureList, launchBrowser, openBootedPage, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder } = scriptArguments("replay.mjs");
const { check, finish } = failureList(language);
const browser = await launchBrowser(webFolder);
let problems = [];

try {
  // The account's avatar lives on the web; nothing leaves this machine.
  const { page, origin } = await openBootedPage(browser, bootUrl, { width: 1440, height: 900 }, (problem) => problems.push(problem));

  const replay = await page.goto(origin + process.env.REPLAY_MATCH, { waitUntil: "load" });
  check(replay.status() === 200, `replay: status ${replay.status()}`);
  await page.waitForSelector("[data-replay-loading][hidden]", { state: "attached", timeout: 30000 });
  check(await page.locator("[data-replay-error]").isHidden(), "replay: the failure line is shown");
  check((await page.getAttribute("[data-replay-round='1']", "aria-current")) === "true", "replay: round 1 is not current");
  await page.waitForLoadState("networkidle");
  check(await page.locator("[data-replay-notes-unreadable]").isHidden(), "replay: notes that were read are said to be unreadable");
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `replay: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-replay.png`) });

  // The replay's dialogs on the keyboard: each keeps the focus while open and gives it back on Escape.
  await checkPopups(page, check, "replay", ["[data-replay-act='keys']", "[data-replay-act='game']", "[data-replay-act='note']"]);

  // The bottom bar at the launcher's usual and smallest window sizes: no key hint and no button text breaks onto a
  // second line, every hint is shown whole or not at all, the one that opens the list of all keys always shows,
  // and nothing of the bar runs past its right edge.
  for (const size of [{ width: 1280, height: 800 }, { width: 1024, height: 680 }]) {
    await page.setViewportSize(size);
    await page.screenshot({ path: join(shotFolder, `${language}-replay-${size.width}.png`) });
    // The heads of the side panels (the teams', the kills' and review's tabs) likewise: no piece of one takes two
    // lines or runs past the head's edge, and a label too long for its room ends in an ellipsis and says itself whole
    // on hover, but for the kills' caption, which shows whole or not at all.
    const { bar, heads, captionShown } = await page.evaluate(() => {
      const out = [];
      // Whether a piece of the page breaks onto a second line: one of its text boxes starts below the first's end.
      const broken = (element) => {
        const range = document.createRange();
        range.selectNodeContents(element);
        const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
        return rects.length > 0 && rects.some((rect) => rect.top >= rects[0].bottom - 1);
      };
      const ctl = document.querySelector(".rp-ctl");
      const right = ctl.getBoundingClientRect().right - parseFloat(getComputedStyle(ctl).paddingRight);
      for (const item of ctl.children) {
        if (item.getBoundingClientRect().right > right + 0.5) out.push(`${item.className} runs past the bar's edge`);
      }
      for (const button of ctl.querySelectorAll(".rp-cb-text")) {
        if (broken(button)) out.push(`the button "${button.textContent.trim()}" takes two lines`);
      }
      const hints = ctl.querySelector(".rp-keys-hint");
      const shown = hints.getBoundingClientRect();
      for (const hint of hints.querySelectorAll(":scope > :not([aria-hidden])")) {
        const box = hint.getBoundingClientRect();
        const text = hint.textContent.trim();
        for (const piece of [hint, ...hint.children]) {
          if (broken(piece)) out.push(`the hint "${text}" breaks inside "${piece.textContent.trim()}"`);
        }
        const inside = box.top >= shown.top - 0.5 && box.bottom <= shown.bottom + 0.5 && box.left >= shown.left - 0.5 &&
          box.right <= Math.min(shown.right, right) + 0.5;
        const outside = box.top >= shown.bottom - 0.5 || box.bottom <= shown.top + 0.5;
        if (!inside && !outside) out.push(`the hint "${text}" is cut`);
        if (hint.matches(".rp-keys-open") && !inside) out.push(`the hint "${text}" to all keys is not shown`);
      }

      const heads = [];
      for (const head of document.querySelectorAll(".rp-tp-head, .rp-kf-head")) {
        const end = head.getBoundingClientRect().right - parseFloat(getComputedStyle(head).paddingRight);
        for (const piece of head.querySelectorAll("b, button, .rp-label")) {
          if (piece.closest("[hidden]") || piece.textContent.trim() === "") continue;
          const text = piece.textContent.trim();
          if (broken(piece)) heads.push(`"${text}" takes two lines`);
          const box = piece.getBoundingClientRect();
          const room = piece.closest(".rp-kf-subs")?.getBoundingClientRect();
          if (room && (box.bottom <= room.top + 0.5 || box.top >= room.bottom - 0.5)) continue;
          if (room && (box.top < room.top - 0.5 || box.bottom > room.bottom + 0.5 || box.left < room.left - 0.5))
            heads.push(`"${text}" is cut`);
          if (box.right > end + 0.5) heads.push(`"${text}" runs past the head's edge`);
          if (piece.scrollWidth > piece.clientWidth + 0.5) {
            if (getComputedStyle(piece).textOverflow !== "ellipsis") heads.push(`"${text}" is cut without an ellipsis`);
            if (piece.getAttribute("title") !== text) heads.push(`"${text}" is cut and says itself nowhere whole`);
          }
        }
      }
      const caption = document.querySelector(".rp-kf-subs > .rp-label");
      const captionShown = caption.getBoundingClientRect().top < caption.parentElement.getBoundingClientRect().bottom - 0.5;
      return { bar: out, heads, captionShown };
    });
    for (const failure of bar) check(false, `bottom bar at ${size.width}x${size.height}: ${failure}`);
    for (const failure of heads) check(false, `side panel head at ${size.width}x${size.height}: ${failure}`);
    // The caption is no hidden text: where the panel has room for it, it shows.
    if (language === "en") check(captionShown, `side panel head at ${size.width}x${size.height}: the kills' caption is hidden`);
  }
  await page.setViewportSize({ width: 1440, height: 900 });

  // A note as long as a note may be stays inside the map area, and what does not fit scrolls.
  await page.click("[data-replay-act='note']");
  await page.waitForSelector("dialog[data-replay-note][open]");
  const longNote = Array.from({ length: 50 }, (_, line) => `Line ${line + 1}: smoke`).join("\n").slice(0, 500);
  await page.fill("[data-replay-note-text]", longNote);
  await page.click("[data-replay-note-form] button[type=submit]");
  await page.waitForSelector("[data-replay-shown]:not([hidden])");
  const noteBox = await page.evaluate(() => {
    const view = document.querySelector("[data-replay-view]").getBoundingClientRect();
    const shown = document.querySelector("[data-replay-shown]").getBoundingClientRect();
    const text = document.querySelector("[data-replay-shown-text]");
    const before = text.scrollTop;
    text.scrollTop = text.scrollHeight;
    return { inside: shown.bottom <= view.bottom + 0.5, scrolled: text.scrollTop > before, bottom: shown.bottom, view: view.bottom };
  });
  check(noteBox.inside, `long note: it ends at ${noteBox.bottom} px, past the map area's ${noteBox.view} px`);
  check(noteBox.scrolled, "long note: its text cannot be scrolled");
  await page.screenshot({ path: join(shotFolder, `${language}-long-note.png`) });
  await page.click("[data-replay-act='note-close']");
  await page.waitForSelector("[data-replay-shown]", { state: "hidden" });

  const wrong = await page.evaluate(async () => {
    const data = await import("/assets/js/replay/data.js");
    const notes = await import("/assets/js/replay/notes.js");
    const practise = await import("/assets/js/replay/practise.js");
    const radar = await import("/assets/js/replay/radar.js");
    const shapes = await import("/assets/js/replay/shapes.js");
    const moment = await import("/assets/js/replay/moment.js");
    const out = [];
    const same = (name, got, want) => {
      if (JSON.stringify(got) !== JSON.stringify(want)) out.push(`${name}: ${JSON.stringify(got)} instead of ${JSON.stringify(want)}`);
    };
    same("clock 0.2 s", data.clockText(0.2), "0:01");
    same("clock 60 s", data.clockText(60), "1:00");
    same("clock 59.0000001 s", data.clockText(59.0000001), "0:59");
    const round = { t0: 0, step: 1, n: 2, players: [{ x: [0, 10], y: [0, 0], z: [0, 0], yaw: [170, -170], hp: [100, 90], w: [0, 0], f: [1, 1] }] };
    const at = {};
    data.playerAt(round, 0, 0.5, at);
    same("yaw through 180", at.yaw, 180);
    same("x half-way", at.x, 5);
    const line = (n) => Array.from({ length: n }, (_, i) => [i + 0.5, -i - 0.5, 0]);
    const thousand = notes.packed(line(1000));
    same("1000 points", [thousand.length, thousand[0]], [500, [3, -2, 0]]);
    same("1200 points", notes.packed(line(1200)).length, 401);
    same("500 points", notes.packed(line(500)).length, 500);
    same("play line", practise.playLine("replays/a b.dem"), 'playdemo "replays/a b.dem"');
    same("play line plain", practise.playLine("replays/ab.dem"), "playdemo replays/ab.dem");
    same("tick line below 0", practise.tickLine(-3.4), "demo_gototick 0");
    same("tick line half", practise.tickLine(1280.5), "demo_gototick 1281");
    same("grid", radar.gridScene([-300, -300, 500, 500]).bounds, [-768, -768, 1024, 1024]);

    // A radar picture is cropped to what it shows with alpha 128 or more, 3 pixels of its rim left out, and 14
    // pixels kept around, within the picture. Each case: the pixels drawn on a 100 x 80 picture ([x, y, width,
    // height, alpha]) and the part of it the scene keeps.
    const crops = [
      ["a block", [[30, 20, 20, 20, 1]], { x: 16, y: 6, w: 47, h: 47 }],
      ["a block in a frame on the rim", [[0, 0, 100, 1, 1], [0, 79, 100, 1, 1], [0, 0, 1, 80, 1], [99, 0, 1, 80, 1], [30, 20, 20, 20, 1]], { x: 16, y: 6, w: 47, h: 47 }],
      ["a block over a faint ghost", [[5, 5, 90, 70, 0.4], [30, 20, 20, 20, 1]], { x: 16, y: 6, w: 47, h: 47 }],
      ["scattered pixels", [[60, 5, 1, 1, 1], [10, 40, 1, 1, 1], [35, 70, 1, 1, 1]], { x: 0, y: 0, w: 74, h: 80 }],
      ["a ragged shape", [[40, 10, 10, 5, 1], [20, 30, 50, 5, 1], [45, 50, 30, 10, 1], [50, 60, 5, 8, 1]], { x: 6, y: 0, w: 82, h: 80 }],
      ["the first and last pixels inside the rim", [[3, 3, 1, 1, 1], [96, 76, 1, 1, 1]], { x: 0, y: 0, w: 100, h: 80 }],
      ["pixels on the rim only", [[2, 40, 1, 1, 1], [50, 77, 1, 1, 1]], { x: 0, y: 0, w: 100, h: 80 }],
      ["an empty picture", [], { x: 0, y: 0, w: 100, h: 80 }],
    ];
    const realFetch = window.fetch;
    window.fetch = async () => new Response(JSON.stringify({ levels: [{ name: "default", min_z: -16384, max_z: 16384 }], origin: [0, 0], scale: 1 }), { status: 200 });
    try {
      for (const [name, pixels, want] of crops) {
        const picture = document.createElement("canvas");
        picture.width = 100;
        picture.height = 80;
        const pen = picture.getContext("2d");
        for (const [x, y, w, h, alpha] of pixels) {
          pen.fillStyle = `rgba(200, 120, 40, ${alpha})`;
          pen.fillRect(x, y, w, h);
        }
        const scene = await radar.loadScene("/radar.json", picture.toDataURL("image/png"), {});
        same(`crop of ${name}`, scene && scene.levels[0].part, want);
      }
    } finally {
      window.fetch = realFetch;
    }
    same("empty round box", radar.roundBounds({ present: [], players: [] }), [-1024, -1024, 1024, 1024]);
    same("fill", shapes.fill("R{n} · {time} {other}", { n: 3, time: "1:08" }), "R3 · 1:08 {other}");
    same("knife", shapes.weaponLabel("knife_karambit"), "Knife");
    same("m4a1-s", shapes.weaponLabel("m4a1_silencer"), "M4A1-S");
    same("unknown weapon", shapes.weaponLabel("new_gun"), "NEW GUN");
    same("no weapon", shapes.weaponLabel(undefined), "");
    const header = { tick_rate: 64, step: 1, me: null, players: [{ roster: 0 }, { roster: 1 }, { roster: 0 }], rounds: [{ number: 1 }, { number: 2 }, { number: 7 }] };
    const match = data.createMatch(header, 0);
    same("keys", match.keys, ["1", "6", "2"]);
    same("address", moment.addressedMoment(match, "?round=7&t=12.5&follow=2&team=1&zoom=2"), { index: 2, seconds: 12.5, follow: 2, team: true, zoom: 2 });
    same("no such round", moment.addressedMoment(match, "?round=9&t=5&follow=&zoom=x"), { index: 0, seconds: 0, follow: null, team: false, zoom: 1 });
    same("follow past the end", moment.addressedMoment(match, "?follow=3&team=true&zoom=1").follow, null);
    same("negative follow", moment.addressedMoment(match, "?follow=-1").follow, null);

    // A player drawn on a grid is picked where the radar projects their world position, and not far from it.
    const marksModule = await import("/assets/js/replay/marks.js");
    const view = document.createElement("div");
    view.style.cssText = "position:fixed;left:0;top:0;width:400px;height:300px";
    const mapCanvas = document.createElement("canvas");
    const canvas = document.createElement("canvas");
    view.append(mapCanvas, canvas);
    document.body.appendChild(view);
    const colors = moment.tokens();
    const board = radar.createRadar(view, mapCanvas, canvas, colors);
    board.setScene(radar.gridScene([-500, -500, 500, 500]));
    board.resize();
    const two = data.createMatch({ tick_rate: 64, step: 1, me: null, weapons: [""], players: [{ name: "a", roster: 0 }, { name: "b", roster: 1 }], rounds: [{ number: 1 }] }, 0);
    const track = (x, y) => ({ x: [x, x], y: [y, y], z: [0, 0], yaw: [0, 0], hp: [100, 100], w: [0, 0], f: [1, 1], state: [], gone: new Float32Array(2), death: null });
    const shown = { t0: 0, n: 2, step: 1, rate: 64, index: 0, head: { number: 1, from: 0, to: 1, sides: ["ct", "t"] }, players: [track(-200, 100), track(300, -250)], present: [0, 1], kills: [], blinds: [], shots: [], grenades: [], bomb: [], bombStory: { planted: null, defused: null, exploded: null, defuses: [] } };
    const marks = marksModule.createMarks(board, colors, two);
    marks.draw({ round: shown, tick: 0, follow: null, show: { names: false, view: true, trails: true, shots: true, team: false }, strokes: [], stroke: null, shownNote: () => null });
    const spot = board.project(300, -250, 0, {});
    same("pick at the projection", marks.pick(spot.x, spot.y), 1);
    same("pick off the mark", marks.pick(spot.x + 40, spot.y), null);
    const back = board.unproject(spot.x, spot.y);
    same("unproject", [Math.round(back[0]), Math.round(back[1])], [300, -250]);

    // A player who is not connected is drawn hollow in the smaller body (a CT circle of radius 8, not the living
    // body's 9 scaled down), and a marker kind the page does not know gets the "other" glyph, whatever its name.
    const awayMatch = data.createMatch({ tick_rate: 64, step: 1, me: null, weapons: [""], players: [{ name: "a", roster: 0, away: [[0, 10]] }, { name: "b", roster: 1 }], rounds: [{ number: 1 }] }, 0);
    const awayMarks = marksModule.createMarks(board, colors, awayMatch);
    const upper = canvas.getContext("2d");
    const radii = [];
    const arc = upper.arc.bind(upper);
    upper.arc = (x, y, r, ...rest) => {
      radii.push(Math.round(r * 1000) / 1000);
      arc(x, y, r, ...rest);
    };
    awayMarks.draw({ round: shown, tick: 0, follow: null, show: { names: false, view: true, trails: false, shots: false, team: false }, strokes: [], stroke: null, shownNote: () => null });
    delete upper.arc;
    same("away body radius", [radii.includes(8), radii.some((r) => r > 8 && r < 9)], [true, false]);
    const glyph = (kind) => {
      try {
        return shapes.markIcon(kind).querySelector("path").getAttribute("d");
      } catch (failure) {
        return String(failure);
      }
    };
    const other = glyph("no_such_marker");
    same("marker glyphs of other kinds", ["headshot", "wall", "armor", "helmet", "noscope", "constructor", "toString"].map(glyph), Array(7).fill(other));
    same("marker glyph of a known kind", glyph("team_flash") !== other, true);

    // The grid's major lines lie on the multiples of 1024 world units that their labels name, also when the grid
    // does not begin on one (-768 here): every label stands 4 pixels beside a major line.
    board.setScene(radar.gridScene([-300, -300, 500, 500]));
    board.resize();
    const map = mapCanvas.getContext("2d");
    const majorX = new Set();
    const majorY = new Set();
    const labels = [];
    const moveTo = map.moveTo.bind(map);
    const fillText = map.fillText.bind(map);
    map.moveTo = (x, y) => {
      if (Math.abs(map.globalAlpha - 0.55) < 1e-6) {
        majorX.add(x);
        majorY.add(y);
      }
      moveTo(x, y);
    };
    map.fillText = (text, x, y) => {
      labels.push({ text, x, y, align: map.textAlign });
      fillText(text, x, y);
    };
    board.changed();
    delete map.moveTo;
    delete map.fillText;
    same("grid labels", labels.map((l) => l.text), ["0", "0"]);
    for (const label of labels) {
      const beside = label.align === "left" ? majorX.has(label.x - 4 + 0.5) : majorY.has(label.y + 7 + 0.5);
      if (!beside) out.push(`grid label ${label.text} (${label.align}) is beside no major line`);
    }
    view.remove();
    return out;
  });
  for (const failure of wrong) check(false, `viewer: ${failure}`);
  check(problems.length === 0, `replay: ${problems.join("; ")}`);
  problems = [];

  // Notes that exist but cannot be read: the review says so instead of showing no notes, and the failed answer
  // (with the notes' console line) is the only problem of the page.
  const unreadable = await page.goto(origin + process.env.REPLAY_UNREADABLE_NOTES, { waitUntil: "load" });
  check(unreadable.status() === 200, `unreadable notes: status ${unreadable.status()}`);
  await page.waitForSelector("[data-replay-loading][hidden]", { state: "attached", timeout: 30000 });
  await page.waitForSelector("[data-replay-notes-unreadable]:not([hidden])", { state: "attached", timeout: 30000 });
  await page.click("[data-replay-tab='review']");
  check(await page.locator("[data-replay-notes-unreadable]").isVisible(), "unreadable notes: the review does not say so");
  await page.screenshot({ path: join(shotFolder, `${language}-notes-unreadable.png`) });
  const expected = problems.filter((problem) => problem.includes("/notes") || problem.includes("the notes could not be read"));
  check(expected.length === problems.length && problems.some((problem) => problem.startsWith("answer 500")),
    `unreadable notes: ${problems.join("; ")}`);
  problems = [];

  const overlays = await page.goto(`${origin}/dashboard/matches/overlays`, { waitUntil: "load" });
  check(overlays.status() === 200, `overlays: status ${overlays.status()}`);
  await page.waitForSelector("[data-overlay-loading][hidden]", { state: "attached", timeout: 30000 });
  check(await page.locator("[data-overlay-error]").isHidden(), "overlays: the failure line is shown");
  await page.screenshot({ path: join(shotFolder, `${language}-overlays.png`) });
  check(problems.length === 0, `overlays: ${problems.join("; ")}`);
} finally {
  await browser.close();
}
finish("the replay and overlays pages");
