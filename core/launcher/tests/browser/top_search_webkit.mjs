// The top bar's search field in WebKitGTK, the engine of the launcher's window, at the usual and the smallest
// window: a query longer than the field, typed to its end, shows that end whole, with nothing of the engine's drawn
// inside the field's text box; the field's clear button lies beside the text, not over it, shows only while there
// is something to clear, and clearing gives the focus back to the field.
//
//   node top_search_webkit.mjs <page assets folder> <boot address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, scriptArguments } from "./page_checks.mjs";
import { launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("top_search_webkit.mjs");
const { check, finish } = failureList(language);
const browser = await launchWebKit();

// The field's text box against its content box: how wide the typed text is (a copy of it in the field's font), how
// far the field scrolls it at most, and so how much of the field's width the text is drawn in; and the clear
// button's place beside it.
function measure() {
  const field = document.querySelector("#top-search");
  const style = getComputedStyle(field);
  const copy = document.body.appendChild(document.createElement("span"));
  for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle", "letterSpacing", "wordSpacing", "fontFeatureSettings"])
    copy.style[property] = style[property];
  copy.style.whiteSpace = "pre";
  copy.style.position = "absolute";
  copy.textContent = field.value;
  const text = copy.getBoundingClientRect().width;
  copy.remove();
  const at = field.scrollLeft;
  field.scrollLeft = 1e6;
  const most = field.scrollLeft;
  field.scrollLeft = at;
  const content = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const clear = document.querySelector("[data-top-search-clear]");
  const box = field.getBoundingClientRect();
  const button = clear && !clear.hidden ? clear.getBoundingClientRect() : null;
  return {
    text,
    shown: text - most,
    content,
    field: [box.left, box.right, box.top, box.bottom],
    clear: button && [button.left, button.right, button.top, button.bottom],
    name: clear ? (clear.getAttribute("aria-label") || clear.getAttribute("title") || clear.textContent).trim() : "",
    focused: document.activeElement === field,
    value: field.value,
  };
}

const query = "a query longer than the field holds, to see whether its end stays readable ZQ";

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  for (const size of [{ width: 1280, height: 800 }, { width: 1024, height: 680 }]) {
    const at = `${size.width}x${size.height}`;
    await browser.viewport(size.width, size.height);
    await browser.goto(`${origin}/dashboard/arenas`);
    await browser.until("the top search", () => document.querySelector("#top-search")?.getBoundingClientRect().width > 0);
    const empty = await browser.run(measure);
    check(empty.clear === null, `${at}: an empty field shows its clear button`);

    await browser.keys("#top-search", query);
    await browser.run(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const typed = await browser.run(measure);
    browser.screenshot(join(shotFolder, `${language}-top-search-${size.width}.png`));
    check(typed.value === query, `${at}: the field holds "${typed.value}"`);
    check(typed.text > typed.content, `${at}: the query (${Math.round(typed.text)} px) is not longer than the field (${Math.round(typed.content)} px)`);
    check(typed.shown >= typed.content - 1,
          `${at}: the text is drawn in ${Math.round(typed.shown)} px of the field's ${Math.round(typed.content)} px: something of the engine's covers the rest`);
    if (typed.clear === null) {
      check(false, `${at}: a field with text shows no clear button`);
      continue;
    }
    const [fieldLeft, fieldRight, fieldTop, fieldBottom] = typed.field;
    const [left, right, top, bottom] = typed.clear;
    const apart = left >= fieldRight + 2 || right <= fieldLeft - 2 || top >= fieldBottom || bottom <= fieldTop;
    check(apart, `${at}: the clear button (${Math.round(left)}..${Math.round(right)}) lies over the text (${Math.round(fieldLeft)}..${Math.round(fieldRight)})`);
    check(typed.name !== "", `${at}: the clear button has no name`);

    await browser.run(() => document.querySelector("[data-top-search-clear]").click());
    const cleared = await browser.run(measure);
    check(cleared.value === "", `${at}: the clear button left "${cleared.value}"`);
    check(cleared.clear === null, `${at}: the clear button stays on an empty field`);
    check(cleared.focused, `${at}: after clearing, the focus is not in the field`);
  }
} catch (error) {
  check(false, `the run stopped: ${error.stack ?? error}`);
} finally {
  await browser.close();
}
finish(`the top search shows a long query's end beside its clear button in WebKit ${browser.version}`);
