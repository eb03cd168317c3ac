// What a screen reader says as a page arrives and while it stays: the focus moves to where the page's content
// begins (its main region, named by its heading), unless the page has put it somewhere on purpose (a field with an
// error, an open dialog, an address with a fragment); and what the page says changed is spoken through one live
// region that stays in the page for its whole life. A screen reader meets a live region only once it is in the
// page, so a text drawn into the page from its start (a flash) is handed to the region after the page has loaded.

// Long enough for a screen reader to read the page that has just loaded, and so to meet the region.
const SETTLE_MS = 1000;

const region = () => document.querySelector("[data-announcer]");

// When each line of the region was said: a line stays until a later one finds it older than the settling time.
const saidAt = new WeakMap();

// The page has loaded and had the settling time: a line said from then on meets a region the screen reader knows.
const settled = new Promise((done) => {
  const wait = () => window.setTimeout(done, SETTLE_MS);
  if (document.readyState === "complete") wait();
  else window.addEventListener("load", wait, { once: true });
});

// Speaks `text` once the page has settled: at once on a page that has, later on one that is still arriving.
function announceSettled(text) {
  settled.then(() => announce(text));
}

// Speaks `text` once. In the launcher's window the window itself says it, as a notification of its own: the web
// engine there hands a live region's changes to no screen reader, and a text handed to the window stays out of the
// region, so that a reader that does read live regions hears it once too. Elsewhere (a page in a browser) the
// region says it.
export function announce(text) {
  const said = (text || "").trim();
  if (!said) return;
  const shell = window.marrowfinShell;
  if (shell && typeof shell.announce === "function") {
    shell.announce(said).catch(() => sayInRegion(said));
    return;
  }
  sayInRegion(said);
}

// Work under way that a page says as it goes (a read's progress, a download's, a wait): a listener hears its first
// line, then the latest line no sooner than STEP_MS after the last one said, however often the page asks, and its end
// at once (a line after it starts other work, said at once again); the same words are never said twice in a row. A page that asks four times a second would otherwise
// speak over itself, and one that changes its line in place is heard by nobody.
const STEP_MS = 4000;
const work = { said: "", at: -Infinity, next: "", timer: 0 };

function sayWork(words) {
  work.said = words;
  work.at = performance.now();
  announce(words);
}

// Says how the work goes, at the pace above; `end` says what it came to, at once, and drops a line still waiting.
export function announceProgress(text, end = false) {
  const words = String(text ?? "").replace(/\s+/g, " ").trim();
  if (!words) return;
  settled.then(() => {
    if (end) {
      window.clearTimeout(work.timer);
      work.timer = 0;
      work.next = "";
      if (words !== work.said) sayWork(words);
      // What comes after an end is the start of other work, said at once.
      work.at = -Infinity;
      return;
    }
    if (words === work.said) {
      work.next = "";
      return;
    }
    const wait = work.at + STEP_MS - performance.now();
    if (wait <= 0 && !work.timer) {
      sayWork(words);
      return;
    }
    work.next = words;
    if (work.timer) return;
    work.timer = window.setTimeout(() => {
      work.timer = 0;
      const next = work.next;
      work.next = "";
      if (next && next !== work.said) sayWork(next);
    }, Math.max(0, wait));
  });
}

// The words a page's work is known to have said already (its lines as the page arrived, said with the page): the
// next step is said when they change.
export function progressHeard(text) {
  work.said = String(text ?? "").replace(/\s+/g, " ").trim();
  work.at = performance.now();
}

// A page about to load again because its work is over (the library's index read): the page that arrives says what
// the work came to, with its line marked `data-end-said` (the list's summary), else its title.
const ENDED_KEY = "work-ended";

export function endWithNextLoad() {
  try {
    sessionStorage.setItem(ENDED_KEY, JSON.stringify({ path: window.location.pathname, at: Date.now() }));
  } catch (error) {
    // Without storage the page arriving is said as any page is.
  }
}

function sayEnded() {
  let ended = null;
  try {
    ended = JSON.parse(sessionStorage.getItem(ENDED_KEY) || "null");
    sessionStorage.removeItem(ENDED_KEY);
  } catch (error) {
    return;
  }
  if (!ended || ended.path !== window.location.pathname || !(Date.now() - ended.at < 30000)) return;
  // Still at work (a library that opened to read demos): the page's own script says how it goes.
  if (document.querySelector("[data-opening]")) return;
  const line = [...document.querySelectorAll("[data-end-said]")].find((part) => !part.hidden && !part.closest("[hidden]"));
  announceProgress(line ? line.textContent : document.title, true);
}

// The engines tell a live region's change by a child that arrives in it, not by a text that changes in place: each
// text comes as a fresh paragraph after the last. The lines said a moment before stay, as the screen reader may not
// have met them yet (two flashes of one page, a flash beside the state a Stop brings back); older ones go, so that
// the region read in the page holds only what was said last.
function sayInRegion(said) {
  const here = region();
  if (!here) return;
  const now = performance.now();
  for (const old of [...here.children]) if (!(now - (saidAt.get(old) ?? -Infinity) < SETTLE_MS)) old.remove();
  const line = document.createElement("p");
  line.textContent = said;
  saidAt.set(line, now);
  here.append(line);
}

// A form posted from a part of the page that comes back with the page (the game card's Stop and Start) brings the
// focus back to that part: to its first control, or to the part itself when it has none now.
const RETURN_KEY = "focus-return";

function rememberReturn(event) {
  const part = event.target.closest?.("[data-focus-return]");
  if (!part) return;
  try {
    sessionStorage.setItem(RETURN_KEY, JSON.stringify({ path: window.location.pathname, part: part.getAttribute("data-focus-return") }));
  } catch (error) {
    // Without storage the page arriving takes the focus as any page does.
  }
}

// The part the focus comes back to on this page, once; nothing when the page was not left from one.
function returnedPart() {
  let wanted = null;
  try {
    wanted = JSON.parse(sessionStorage.getItem(RETURN_KEY) || "null");
    sessionStorage.removeItem(RETURN_KEY);
  } catch (error) {
    return null;
  }
  if (!wanted || wanted.path !== window.location.pathname) return null;
  for (const part of document.querySelectorAll("[data-focus-return]"))
    if (part.getAttribute("data-focus-return") === wanted.part) return part;
  return null;
}

function focusReturned(part) {
  const control = part.querySelector("button:not([disabled]), a[href], input:not([type='hidden']):not([disabled])");
  if (control) {
    control.focus({ preventScroll: true });
  } else {
    if (!part.hasAttribute("tabindex")) part.setAttribute("tabindex", "-1");
    part.focus({ preventScroll: true });
  }
  // What the part says now (the server's state after a Stop or a Start) is what the player asked to hear.
  const status = part.querySelector("[role='status']");
  if (status) window.setTimeout(() => announce(status.textContent), SETTLE_MS);
}

function focusContent() {
  const main = document.getElementById("content");
  if (!main) return;
  const chosen = document.activeElement;
  if (chosen && chosen !== document.body && chosen !== document.documentElement) return;
  if (window.location.hash || document.querySelector("dialog[open]")) return;
  const part = returnedPart();
  if (part) {
    focusReturned(part);
    return;
  }
  const heading = main.querySelector("h1");
  if (heading && !main.hasAttribute("aria-labelledby") && !main.hasAttribute("aria-label")) {
    if (!heading.id) heading.id = "content-heading";
    main.setAttribute("aria-labelledby", heading.id);
  }
  if (!main.hasAttribute("tabindex")) main.setAttribute("tabindex", "-1");
  main.focus({ preventScroll: true });
}

// The flashes drawn into the page from its start, a notice (status) or an error (alert) alike: the web engine here
// says neither of them as the page arrives.
function sayFlashes() {
  for (const flash of document.querySelectorAll(".flash[role='status'], .flash[role='alert']"))
    if (!flash.hidden && !flash.closest("[hidden]")) announce(flash.textContent);
}

function arrived() {
  focusContent();
  settled.then(sayFlashes);
  sayEnded();
}

// A page script that is no module speaks through the same region by this event, its text in `detail`, once the page
// has settled.
document.addEventListener("page:announce", (event) => announceSettled(String(event.detail ?? "")));
// Work under way, by the same way: `detail` is { text, end }, said at the pace of announceProgress; "page:ended"
// before a load that the work's end brings.
document.addEventListener("page:progress", (event) => announceProgress(event.detail?.text, event.detail?.end === true));
document.addEventListener("page:ended", endWithNextLoad);
document.addEventListener("submit", rememberReturn, true);
if (document.readyState === "complete") arrived();
else window.addEventListener("load", arrived, { once: true });
