// The replay page of a read match in WebKitGTK, the engine of the launcher's window (driven by
// core/launcher/tests/replay_browser_test.cpp under a virtual display): at 200 % zoom of the usual and the smallest
// window (1280x800 at zoom 2 is a viewport of 640x400) the page reflows, every control within reach and no two
// pieces of a bar drawn over each other; the page is headed by the match's title; the Kills/Review switch is a tab
// list that a screen reader can name and the arrow keys move along. The bottom bar at the window's sizes is
// replay.mjs's, which runs in WebKitGTK as well.
//
//   node replay_webkit.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// The match's page is named by REPLAY_MATCH. Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, scriptArguments } from "./page_checks.mjs";
import { keyCodes, launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("replay_webkit.mjs");
const { check, finish } = failureList(language);
const browser = await launchWebKit();

// Every control of the page that is shown, and what keeps it from the player's reach: a box that clips sideways
// (and does not scroll) or the viewport's edge, which the page does not scroll past at 200 %; and the pieces of the
// page's bars that are drawn over one another.
function reachAndOverlap() {
  const out = [];
  const name = (element) => (element.getAttribute("aria-label") || element.textContent || element.className).trim().replace(/\s+/g, " ").slice(0, 40);
  const shown = (element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== "hidden";
  };
  const page = document.scrollingElement;
  if (page.scrollWidth > innerWidth + 0.5) out.push(`the page is ${page.scrollWidth} px wide in a viewport of ${innerWidth} px`);
  for (const control of document.querySelectorAll("main button, main a[href], main select, main [tabindex]")) {
    if (control.closest("dialog, [hidden], .rp-tip") || !shown(control)) continue;
    const box = control.getBoundingClientRect();
    let cut = 0;
    for (let holder = control.parentElement; holder && holder !== document.documentElement; holder = holder.parentElement) {
      const style = getComputedStyle(holder);
      if (style.overflowX === "visible") continue;
      if (style.overflowX === "auto" || style.overflowX === "scroll") break;
      const room = holder.getBoundingClientRect();
      cut = Math.max(cut, box.right - room.right, room.left - box.left);
    }
    cut = Math.max(cut, box.right - innerWidth, -box.left);
    if (cut > 0.5) out.push(`"${name(control)}" is cut by ${Math.round(cut)} px`);
  }
  // What is drawn of a piece: its text's boxes (text runs past a box that lets it) and its pictures, each within
  // the boxes that clip it.
  const drawn = (piece) => {
    const boxes = [];
    const clip = (box, from) => {
      let { left, right, top, bottom } = box;
      for (let holder = from; holder && holder !== document.documentElement; holder = holder.parentElement) {
        if (getComputedStyle(holder).overflowX === "visible") continue;
        const room = holder.getBoundingClientRect();
        left = Math.max(left, room.left); right = Math.min(right, room.right);
        top = Math.max(top, room.top); bottom = Math.min(bottom, room.bottom);
      }
      if (right - left > 0.5 && bottom - top > 0.5) boxes.push({ left, right, top, bottom });
    };
    const walker = document.createTreeWalker(piece, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
    for (let node = walker.currentNode; node; node = walker.nextNode()) {
      if (node.nodeType === Node.ELEMENT_NODE) {
        if (!shown(node)) continue;
        if (node.matches("svg, i, input, select")) clip(node.getBoundingClientRect(), node.parentElement);
        continue;
      }
      if (node.textContent.trim() === "" || !shown(node.parentElement)) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const box of range.getClientRects()) clip(box, node.parentElement);
    }
    return boxes;
  };
  for (const bar of document.querySelectorAll(".rp-hd, .rp-hd-left, .rp-sb, .rp-tools, .rp-ctl, .rp-ctl-group, .rp-kf-head")) {
    const pieces = [...bar.children].filter(shown).map((piece) => ({ piece, boxes: drawn(piece) }));
    for (let i = 0; i < pieces.length; ++i) {
      for (let j = i + 1; j < pieces.length; ++j) {
        let most = 0;
        for (const a of pieces[i].boxes) {
          for (const b of pieces[j].boxes) {
            const wide = Math.min(a.right, b.right) - Math.max(a.left, b.left);
            const high = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
            if (high > 0.5) most = Math.max(most, wide);
          }
        }
        if (most > 0.5) out.push(`"${name(pieces[i].piece)}" and "${name(pieces[j].piece)}" are drawn over each other by ${Math.round(most)} px`);
      }
    }
  }
  return out;
}

// The page's one heading of the first level, its text and how it is drawn (size, weight, family, margins).
function heading() {
  const headings = [...document.querySelectorAll("h1")].filter((h) => !h.closest("dialog"));
  const style = headings[0] && getComputedStyle(headings[0]);
  const probe = document.body.appendChild(document.createElement("span"));
  probe.style.fontFamily = "var(--font-display)";
  const display = getComputedStyle(probe).fontFamily;
  probe.remove();
  return {
    count: headings.length,
    text: headings[0]?.textContent.trim() ?? "",
    title: document.title,
    font: style ? [style.fontSize, style.fontWeight, style.fontFamily, style.marginTop, style.marginBottom] : [],
    display,
  };
}

// The Kills/Review switch as a screen reader is told it: the roles, which tab is chosen, which panel each tab
// names, and which panels show.
function tabs() {
  const list = document.querySelector(".rp-tabs");
  const tabs = [...list.querySelectorAll("[data-replay-tab]")];
  return {
    list: list.getAttribute("role"),
    tabs: tabs.map((tab) => {
      const panel = document.getElementById(tab.getAttribute("aria-controls") ?? "");
      return {
        tab: tab.dataset.replayTab,
        role: tab.getAttribute("role"),
        selected: tab.getAttribute("aria-selected"),
        tabindex: tab.tabIndex,
        focused: document.activeElement === tab,
        panel: panel ? [panel.getAttribute("role"), panel.getAttribute("aria-labelledby") === tab.id, !panel.hidden] : null,
      };
    }),
  };
}

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  await browser.viewport(1280, 800);
  await browser.goto(origin + process.env.REPLAY_MATCH);
  await browser.until("the replay is read", () => document.querySelector("[data-replay-loading]")?.hidden === true, 60000);
  check(await browser.run(() => document.querySelector("[data-replay-error]").hidden), "replay: the failure line is shown");

  // Headed by the match's title, drawn as the title line of the page's header has always been drawn.
  const head = await browser.run(heading);
  check(head.count === 1, `heading: ${head.count} headings of the first level`);
  check(head.text !== "" && head.title.startsWith(head.text), `heading: "${head.text}" is not the match's title in "${head.title}"`);
  check(head.font[0] === "16px" && head.font[1] === "700" && head.font[2] === head.display && head.font[3] === "0px" &&
        head.font[4] === "0px", `heading: drawn as ${JSON.stringify(head.font)}, not the header's bold title line of 16 px in ${head.display}`);

  // The switch is a tab list: the chosen tab alone is in the Tab order, the arrow keys move to the other tab and
  // show its panel, Home and End go to the first and the last.
  const expect = (state, chosen, when) => {
    check(state.list === "tablist", `tabs ${when}: the switch has the role ${state.list}`);
    for (const tab of state.tabs) {
      const on = tab.tab === chosen;
      check(tab.role === "tab", `tabs ${when}: ${tab.tab} has the role ${tab.role}`);
      check(tab.selected === String(on), `tabs ${when}: ${tab.tab} is aria-selected=${tab.selected}`);
      check(tab.tabindex === (on ? 0 : -1), `tabs ${when}: ${tab.tab} has tabindex ${tab.tabindex}`);
      check(JSON.stringify(tab.panel) === JSON.stringify(["tabpanel", true, on]),
            `tabs ${when}: ${tab.tab}'s panel is ${JSON.stringify(tab.panel)} (role, named by its tab, shown)`);
    }
  };
  expect(await browser.run(tabs), "kills", "at the start");
  await browser.keys("[data-replay-tab='kills']", keyCodes.arrowRight);
  const right = await browser.run(tabs);
  expect(right, "review", "after the right arrow");
  check(right.tabs.find((tab) => tab.tab === "review")?.focused, "tabs after the right arrow: the review tab has no focus");
  await browser.keys("[data-replay-tab='review']", keyCodes.arrowRight);
  expect(await browser.run(tabs), "kills", "after the right arrow on the last tab");
  await browser.keys("[data-replay-tab='kills']", keyCodes.end);
  expect(await browser.run(tabs), "review", "after End");
  await browser.keys("[data-replay-tab='review']", keyCodes.arrowLeft);
  expect(await browser.run(tabs), "kills", "after the left arrow");

  // 200 % of the usual window and of the smallest.
  for (const size of [{ width: 640, height: 400 }, { width: 512, height: 340 }]) {
    await browser.viewport(size.width, size.height);
    browser.screenshot(join(shotFolder, `${language}-webkit-200-${size.width}.png`));
    for (const failure of await browser.run(reachAndOverlap)) check(false, `at 200 % (${size.width}x${size.height}): ${failure}`);
    // The page scrolls down to the controls below the map.
    await browser.run(() => {
      const page = document.querySelector(".page-scroll");
      page.scrollTo({ top: document.querySelector(".rp-tl").getBoundingClientRect().top - page.getBoundingClientRect().top, behavior: "instant" });
      // The window is drawn a moment after the scroll.
      return new Promise((done) => setTimeout(done, 300));
    });
    browser.screenshot(join(shotFolder, `${language}-webkit-200-${size.width}-controls.png`));
    await browser.run(() => document.querySelector(".page-scroll").scrollTo({ top: 0, behavior: "instant" }));
  }
} catch (error) {
  check(false, `the run stopped: ${error.stack ?? error}`);
} finally {
  await browser.close();
}
finish(`replay in WebKit ${browser.version}`);
