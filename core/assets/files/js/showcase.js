// Follows the showcase's work for the stages and the poster slots of a page: while anything is on its way the
// states are asked of /showcase/states (each second, five while the game runs and the work is paused; a failure
// backs off, doubling up to a minute), and once what the page shows would differ the page is drawn again in the
// background and the changed parts are taken from it. A session the service refused reloads the page, which then
// leads to the sign-in.
const waiting = new Set(["preparing", "rendering", "paused"]);

// The answer to the asks, or null when the launcher could not be reached. The asks are the page's own JSON texts,
// sent as they were written.
async function postStates(asks) {
  try {
    return await fetch("/showcase/states", {
      method: "POST",
      headers: { "content-type": "application/json", accept: "application/json", "x-page-script": "1" },
      body: `{"items":[${asks.join(",")}]}`,
    });
  } catch (error) {
    return null;
  }
}

function segment(text) {
  return encodeURIComponent(text);
}

// The stages: each element marked data-showcase carries its asks and the states it was drawn from. While any of
// them is on its way the stage asks again, writes the clip's percent in place, and draws the page again once an
// answer differs from what it shows (the page is fetched in the background and the stage replaced). A stage with
// a canvas plays its complete gameplay in a loop, frame by frame, with its controls.
const POLL = 1000;
const POLL_PAUSED = 5000;
const BACKOFF_MAX = 60000;
const STILL_SECONDS = 2;
const AHEAD = 45;
const BEHIND = 15;
const STEP_SECONDS = 5;
const REDRAW_GAP = 3000;
const PAUSED_KEY = `showcase-paused:${location.pathname}`;
const PAUSE_PATH = "M6 4h4v16H6zM14 4h4v16h-4z";
const PLAY_PATH = "M7 4v16l13-8z";
const pictures = new Map();
// A play the player pressed lets every stage of this page play under reduced motion, also the ones drawn again.
let playPressed = false;

function busy(state) {
  return waiting.has(state.status);
}

function completeGameplay(state) {
  const clip = state.gameplay;
  return !!clip && clip.frames > 0 && clip.done >= clip.frames;
}

function percent(clip) {
  if (!clip.frames)
    return 100;
  return Math.floor(Math.min(clip.done, clip.frames) * 100 / clip.frames);
}

// What decides a redraw: the clip's progress is written in place and is no part of it.
function shape(states) {
  return JSON.stringify(states.map((s) => [s.arena, s.zeduva, s.status === "rendering" ? "preparing" : s.status,
    s.reason, s.key, s.poster, (s.stills || []).map((still) => `${still.id}:${still.done}`),
    s.gameplay ? [completeGameplay(s), s.gameplay.first, s.gameplay.frames] : null]));
}

function clock(seconds) {
  const s = Math.max(0, Math.floor(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

// The whole seconds played of the clip's length, the length rounded up: a clip shorter than a second lasts
// "0:01", not "0:00".
function timeText(position, total) {
  return `${clock(position)} / ${clock(Math.ceil(total - 1e-9))}`;
}

function entryBase(state) {
  return state.zeduva
    ? `/showcase/zeduva/${segment(state.arena)}/${segment(state.zeduva)}/${segment(state.key)}`
    : `/showcase/arena/${segment(state.arena)}/${segment(state.key)}`;
}

function cachedPicture(address) {
  let image = pictures.get(address);
  if (!image) {
    image = new Image();
    image.decoding = "async";
    image.src = address;
    pictures.set(address, image);
  }
  return image;
}

function releaseFrames(keep) {
  for (const [address, image] of pictures)
    if (address.includes("/gameplay/") && !keep.has(address)) {
      image.src = "";
      pictures.delete(address);
    }
}

// One page redraw at a time, shared by every stage and the posters that ask meanwhile; each of them is handed the
// page drawn again and takes what it waits for from it.
let redrawing = null;
let lastRedraw = 0;
const drawnKeys = new Map();

// The page drawn again with the cards of its later batches (later-cards.js) in place of their blocks, so that the
// slots of those cards are matched too; a batch that did not come leaves its cards as they are. A batch that found
// the session ended reloads the page, which then leads to the sign-in, and nothing is taken from the drawing.
async function withLaterCards(drawn) {
  if (!drawn)
    return null;
  const blocks = [...drawn.querySelectorAll("[data-later-cards]")];
  if (blocks.length === 0)
    return drawn;
  // Imported here, not at the top, so that the script still runs where it is loaded as a classic script.
  const { askBatch } = await import("/assets/js/later-batch.js");
  const answers = await Promise.all(blocks.map((block) =>
    askBatch(block.getAttribute("data-later-cards"), { "X-Showcase-Redraw": "1" })));
  if (answers.some((answer) => answer.signedOut)) {
    location.reload();
    return null;
  }
  answers.forEach(({ text }, i) => {
    if (text === null)
      return;
    const cards = drawn.createElement("template");
    cards.innerHTML = text;
    blocks[i].replaceWith(cards.content);
  });
  return drawn;
}

// The page itself is read as its batches are (later-batch.js): fetched, it fails as they do, and the way to another
// page that the fetch followed is that page, not this one drawn again. The way to the sign-in page reloads the page,
// which then leads there; any other brings no drawing.
async function drawnAgain() {
  const { askBatch } = await import("/assets/js/later-batch.js");
  const { text, signedOut } = await askBatch(location.href, { "X-Showcase-Redraw": "1" });
  if (signedOut) {
    location.reload();
    return null;
  }
  return text ? new DOMParser().parseFromString(text, "text/html") : null;
}

function redrawPage() {
  if (!redrawing) {
    lastRedraw = Date.now();
    redrawing = drawnAgain()
      .then(withLaterCards)
      .catch(() => null)
      .then((drawn) => {
        if (drawn) {
          for (const stage of stages.slice())
            stage.take(drawn);
          if (posters)
            posters.take(drawn);
        }
        return drawn;
      })
      .finally(() => { redrawing = null; });
  }
  return redrawing;
}

// How long to wait before drawing the page for a final answer key (null while something is on its way): a key
// never drawn goes at once, one drawn before ever more slowly.
function redrawWait(key) {
  const gap = Math.max(0, REDRAW_GAP - (Date.now() - lastRedraw));
  if (key === null)
    return gap;
  const times = drawnKeys.get(key) || 0;
  if (times === 0)
    return 0;
  return Math.max(gap, Math.min(BACKOFF_MAX, REDRAW_GAP * 2 ** (times - 1)));
}

function playlist(data) {
  const states = data.kind === "set" ? data.states : data.states.slice(0, 1);
  const segments = [];
  let offset = 0;
  states.forEach((state, chapter) => {
    if (!state.key)
      return;
    const base = entryBase(state);
    if (completeGameplay(state)) {
      const clip = state.gameplay;
      const fps = clip.fps > 0 ? clip.fps : 30;
      const seconds = clip.frames / fps;
      const marks = (clip.marks || []).map((mark) => mark - clip.first / fps);
      segments.push({ chapter, clip: true, base, first: clip.first, frames: clip.frames, fps, seconds, marks, offset });
      offset += seconds;
      return;
    }
    if (data.kind !== "set")
      return;
    const stills = state.stills || [];
    const still = stills.find((s) => s.kind === "start" && s.done) || stills.find((s) => s.id === state.poster && s.done);
    if (!still)
      return;
    segments.push({ chapter, clip: false, still: `${base}/${segment(still.id)}.jpg`, seconds: STILL_SECONDS, marks: [], offset });
    offset += STILL_SECONDS;
  });
  return { segments, total: offset };
}

class Player {
  constructor(stage, data, start) {
    this.stage = stage;
    this.data = data;
    this.view = stage.querySelector("[data-showcase-view]");
    this.canvas = stage.querySelector("[data-showcase-canvas]");
    this.list = playlist(data);
    this.position = 0;
    this.playing = false;
    this.chosen = false;
    this.moved = false;
    this.listeners = [];
    if (!this.canvas || this.list.segments.length === 0 || !(this.list.total > 0)) {
      this.none = true;
      return;
    }
    this.context = this.canvas.getContext("2d");
    this.reported = new Set();
    this.missing = null;
    this.play = stage.querySelector("[data-showcase-play]");
    this.bar = stage.querySelector("[data-showcase-bar]");
    this.toggle = stage.querySelector("[data-showcase-toggle]");
    this.icon = stage.querySelector("[data-showcase-toggle-icon]");
    this.time = stage.querySelector("[data-showcase-time]");
    this.seek = stage.querySelector("[data-showcase-seek]");
    this.fill = stage.querySelector("[data-showcase-fill]");
    this.track = stage.querySelector("[data-showcase-track]");
    this.tag = stage.querySelector("[data-showcase-tag]");
    this.canvas.hidden = false;
    if (this.bar)
      this.bar.hidden = false;
    const full = stage.querySelector("[data-showcase-fullscreen]");
    if (full && !(document.fullscreenEnabled || document.webkitFullscreenEnabled))
      full.hidden = true;
    this.marks = [];
    const total = this.list.total;
    const marks = data.kind === "set"
      ? this.list.segments.slice(1).map((s) => s.offset)
      : this.list.segments.flatMap((s) => s.marks.map((m) => m + s.offset));
    for (const mark of marks)
      if (mark > 0 && mark < total && this.track) {
        const b = document.createElement("b");
        b.style.left = `${(mark / total) * 100}%`;
        this.track.append(b);
        this.marks.push(b);
      }
    this.position = Math.min(Math.max(0, this.startAt(start)), Math.max(0, total - 0.001));
    // The chapter the page's view names may not be drawn yet; until it is, or until the player moves the player,
    // a redraw still opens on it.
    this.awaitsView = !this.namedSegment() && !!(this.data.kind === "set" && this.data.view) &&
      (!start || (start.awaitsView && !start.moved));
    this.on(this.toggle, "click", () => (this.playing ? this.pause(true) : this.start(true)));
    this.on(this.play, "click", () => this.start(true));
    this.on(this.canvas, "click", () => (this.playing ? this.pause(true) : this.start(true)));
    this.on(this.seek, "input", () => {
      this.moved = true;
      this.moveTo((Number(this.seek.value) / 1000) * this.list.total);
    });
    this.on(stage, "keydown", (event) => this.key(event));
    this.on(stage.querySelector("[data-showcase-fullscreen]"), "click", () => this.fullScreen());
    this.observer = new IntersectionObserver((entries) => {
      this.seen = entries.some((entry) => entry.intersectionRatio >= 0.5);
      this.decide();
    }, { threshold: 0.5 });
    this.observer.observe(this.view);
    this.draw();
  }

  // A player made after a redraw goes on from the same chapter and moment into it (else from the same place in the
  // whole); a set's first player opens on the chapter of the arena the page's view names.
  startAt(start) {
    const segments = this.list.segments;
    const named = this.namedSegment();
    if (start && start.awaitsView && !start.moved && named)
      return named.offset;
    if (start) {
      const same = segments.find((s) => s.chapter === start.chapter);
      if (same)
        return same.offset + Math.min(Math.max(0, start.within), Math.max(0, same.seconds - 0.001));
      return start.position;
    }
    if (named)
      return named.offset;
    return 0;
  }

  // The segment of the chapter that a set page's view names, when that chapter is drawn.
  namedSegment() {
    if (this.data.kind !== "set" || !this.data.view)
      return undefined;
    const states = this.data.states || [];
    return this.list.segments.find((s) => states[s.chapter] && states[s.chapter].arena === this.data.view);
  }

  // Where the player is, to go on from in the stage of a page drawn again.
  moment() {
    const s = this.segmentAt(this.position);
    return { chapter: s.chapter, within: this.position - s.offset, position: this.position,
             awaitsView: this.awaitsView, moved: this.moved || this.chosen };
  }

  on(element, type, handler) {
    if (!element)
      return;
    element.addEventListener(type, handler);
    this.listeners.push([element, type, handler]);
  }

  // Plays by itself while half the view is seen and the page is visible, unless motion is to be reduced (until
  // the player pressed play on this page) or the player paused it.
  decide() {
    const reduced = window.matchMedia("(prefers-reduced-motion: reduce)").matches && !playPressed;
    const paused = sessionStorage.getItem(PAUSED_KEY) === "1";
    if (this.seen && document.visibilityState === "visible" && !reduced && !paused)
      this.start(false);
    else
      this.pause(false);
  }

  start(chosen) {
    if (chosen) {
      sessionStorage.removeItem(PAUSED_KEY);
      this.chosen = true;
      playPressed = true;
    }
    if (this.playing)
      return;
    this.playing = true;
    this.last = performance.now();
    this.controls();
    const step = (now) => {
      if (!this.playing)
        return;
      // An animation frame's time is when the frame began, which can be before the moment play was pressed.
      this.position = (this.position + Math.max(0, now - this.last) / 1000) % this.list.total;
      this.last = Math.max(this.last, now);
      this.draw();
      this.frame = requestAnimationFrame(step);
    };
    this.frame = requestAnimationFrame(step);
  }

  pause(chosen) {
    if (chosen)
      sessionStorage.setItem(PAUSED_KEY, "1");
    this.playing = false;
    if (this.frame)
      cancelAnimationFrame(this.frame);
    this.controls();
  }

  controls() {
    if (this.play)
      this.play.hidden = this.playing;
    if (this.icon)
      this.icon.setAttribute("d", this.playing ? PAUSE_PATH : PLAY_PATH);
    if (this.toggle)
      this.toggle.setAttribute("aria-label", this.playing ? this.data.texts.pause : this.data.texts.play);
  }

  moveTo(position) {
    this.position = Math.min(Math.max(0, position), Math.max(0, this.list.total - 0.001));
    this.draw();
  }

  key(event) {
    if (event.altKey || event.ctrlKey || event.metaKey)
      return;
    const focus = document.activeElement;
    const control = focus && focus.closest && focus.closest("button, a, input");
    if (event.key === " " && !control) {
      event.preventDefault();
      this.playing ? this.pause(true) : this.start(true);
    } else if ((event.key === "ArrowLeft" || event.key === "ArrowRight") && (!control || control === this.seek)) {
      event.preventDefault();
      this.moved = true;
      this.moveTo(this.position + (event.key === "ArrowLeft" ? -STEP_SECONDS : STEP_SECONDS));
    } else if (event.key === "f" || event.key === "F") {
      this.fullScreen();
    }
  }

  fullScreen() {
    const current = document.fullscreenElement || document.webkitFullscreenElement;
    if (current)
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    else if (this.view.requestFullscreen)
      this.view.requestFullscreen();
    else if (this.view.webkitRequestFullscreen)
      this.view.webkitRequestFullscreen();
  }

  segmentAt(position) {
    let found = this.list.segments[0];
    for (const s of this.list.segments)
      if (s.offset <= position)
        found = s;
    return found;
  }

  frameAddress(s, n) {
    return `${s.base}/gameplay/${s.first + n}.jpg`;
  }

  draw() {
    const total = this.list.total;
    const s = this.segmentAt(this.position);
    let wanted;
    if (s.clip) {
      const n = Math.max(0, Math.min(s.frames - 1, Math.floor((this.position - s.offset) * s.fps)));
      const keep = new Set();
      for (let i = Math.max(0, n - BEHIND); i < n; ++i)
        keep.add(this.frameAddress(s, i));
      // The frames ahead continue into the following segments, once round at most.
      let left = AHEAD;
      const segments = this.list.segments;
      let index = segments.indexOf(s);
      let from = n;
      for (let pass = 0; pass < segments.length && left > 0; ++pass) {
        const next = segments[(index + pass) % segments.length];
        if (next.clip) {
          for (let i = pass === 0 ? from : 0; i < next.frames && left > 0; ++i, --left)
            keep.add(this.frameAddress(next, i));
        } else {
          cachedPicture(next.still);
          --left;
        }
      }
      for (const address of keep)
        cachedPicture(address);
      releaseFrames(keep);
      wanted = cachedPicture(this.frameAddress(s, n));
    } else {
      wanted = cachedPicture(s.still);
    }
    this.wanted = wanted;
    if (s.clip)
      this.watchFrame(wanted);
    if (wanted.complete && wanted.naturalWidth > 0)
      this.paint(wanted);
    else
      wanted.addEventListener("load", () => { if (this.wanted === wanted && !this.playing) this.paint(wanted); }, { once: true });
    const share = this.position / total;
    if (this.fill)
      this.fill.style.width = `${share * 100}%`;
    if (this.seek) {
      this.seek.value = String(Math.round(share * 1000));
      this.seek.setAttribute("aria-valuetext", timeText(this.position, total));
    }
    if (this.time)
      this.time.textContent = timeText(this.position, total);
    this.label(s);
  }

  // A clip frame that fails to load while it is still the cache's picture for its address is reported once; one
  // that loads again clears the count.
  watchFrame(image) {
    if (image.watched)
      return;
    image.watched = true;
    const address = image.getAttribute("src");
    image.addEventListener("error", () => {
      if (pictures.get(address) !== image || this.reported.has(address))
        return;
      this.reported.add(address);
      this.missing = address;
      if (this.onMissing)
        this.onMissing(address);
    });
    image.addEventListener("load", () => {
      this.reported.clear();
      this.missing = null;
    });
  }

  // Stops and shows the picture under the canvas again.
  rest() {
    this.stop();
    this.canvas.hidden = true;
    if (this.bar)
      this.bar.hidden = true;
    if (this.play)
      this.play.hidden = true;
  }

  paint(image) {
    const canvas = this.canvas;
    const scale = Math.max(canvas.width / image.naturalWidth, canvas.height / image.naturalHeight);
    const width = image.naturalWidth * scale;
    const height = image.naturalHeight * scale;
    this.context.drawImage(image, (canvas.width - width) / 2, (canvas.height - height) / 2, width, height);
  }

  label(s) {
    if (!this.tag)
      return;
    let text = null;
    const shots = this.data.texts.shots;
    if (this.data.kind === "set") {
      if (this.chapter !== s.chapter) {
        this.chapter = s.chapter;
        text = s.clip ? this.data.texts.gameplay : this.data.texts.start;
        this.stage.querySelectorAll("[data-showcase-pick]").forEach((pick) =>
          pick.setAttribute("aria-current", String(Number(pick.dataset.showcasePick) === s.chapter)));
        const chapter = (this.data.chapters || [])[s.chapter];
        const caption = this.stage.querySelector("[data-showcase-caption]");
        if (chapter && caption)
          caption.replaceChildren(...chapter.caption.map((part) => {
            const span = document.createElement("span");
            // The caption names the arena and its map, the service's texts: each by its own letters.
            span.dir = "auto";
            span.textContent = part;
            return span;
          }));
        // The set's list marks the row of the arena being played.
        const arena = chapter ? chapter.arena : (this.data.states[s.chapter] || {}).arena;
        document.querySelectorAll("li.row-playing").forEach((row) => {
          if (row.dataset.arena !== arena)
            row.classList.remove("row-playing");
        });
        document.querySelectorAll("li[data-arena]").forEach((row) => {
          if (row.dataset.arena === arena)
            row.classList.add("row-playing");
        });
      }
    } else if (Array.isArray(shots) && shots.length === 3 && s.clip) {
      const within = this.position - s.offset;
      const passed = s.marks.filter((mark) => mark <= within).length;
      if (s.marks.length >= 2)
        text = shots[Math.min(passed, 2)];
      else if (s.marks.length === 1)
        text = passed ? shots[2] : shots[0];
      else
        text = this.data.texts.gameplay;
    }
    if (text !== null && this.tag.textContent !== text)
      this.tag.textContent = text;
  }

  stop() {
    if (this.none)
      return;
    this.pause(false);
    if (this.observer)
      this.observer.disconnect();
    for (const [element, type, handler] of this.listeners)
      element.removeEventListener(type, handler);
    for (const b of this.marks)
      b.remove();
  }
}

class Stage {
  constructor(element, start) {
    this.element = element;
    try {
      this.data = JSON.parse(element.dataset.showcase);
    } catch (error) {
      this.gone = true;
      return;
    }
    this.drawn = shape(this.data.states || []);
    this.states = this.data.states || [];
    this.failures = 0;
    this.waits = 0;
    this.player = new Player(element, this.data, start);
    this.missingAsks = 0;
    this.lastMissingAsk = 0;
    this.player.onMissing = () => this.frameMissing();
    this.schedule();
  }

  // A missing frame asks for the states again on the next turn, at most once a POLL, unless something already runs.
  frameMissing() {
    if (this.gone || this.asking || this.timer || this.failures > 0 || Date.now() - this.lastMissingAsk < POLL)
      return;
    this.lastMissingAsk = Date.now();
    this.askedForMissing = true;
    setTimeout(() => this.ask(), 0);
  }

  // The state still says the clip is there while its frame answers 404 (the cache's budget may have taken it):
  // after three such asks a fetch past every cache decides, and a 404 leaves the poster shown.
  async checkMissing() {
    const player = this.player;
    if (!this.askedForMissing || player.none || !player.missing)
      return;
    this.askedForMissing = false;
    this.missingAsks += 1;
    if (this.missingAsks < 3)
      return;
    this.missingAsks = 0;
    const answer = await fetch(player.missing, { cache: "no-store", headers: { "x-page-script": "1" } }).catch(() => null);
    if (answer && answer.status === 404) {
      player.rest();
      this.stop();
    }
  }

  busy() {
    return this.states.some(busy);
  }

  schedule() {
    if (this.gone || this.timer)
      return;
    if (!this.deferred && !this.busy())
      return;
    const paused = this.states.some((state) => state.status === "paused");
    this.later(paused ? POLL_PAUSED : POLL);
  }

  later(wait) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => { this.timer = null; this.ask(); }, wait);
  }

  backOff() {
    this.failures += 1;
    this.later(Math.min(BACKOFF_MAX, POLL * 2 ** this.failures));
  }

  async ask() {
    if (this.gone || this.asking || document.visibilityState === "hidden")
      return;
    this.asking = true;
    const answer = await postStates((this.data.asks || []).map((ask) => JSON.stringify(ask)));
    this.asking = false;
    if (this.gone)
      return;
    if (answer && (answer.status === 401 || answer.status === 403)) {
      location.reload();
      return;
    }
    let items = null;
    if (answer && answer.ok)
      items = await answer.json().then((body) => (body ? body.items : null), () => null);
    if (!Array.isArray(items)) {
      this.backOff();
      return;
    }
    this.failures = 0;
    this.states = items;
    if (items.length > 0 && items.every((state) => state.status === "off")) {
      this.stop();
      location.reload();
      return;
    }
    if (items[0] && items[0].gameplay)
      this.element.querySelectorAll("[data-showcase-progress]").forEach((place) => {
        place.textContent = `${percent(items[0].gameplay)}%`;
      });
    if (shape(items) === this.drawn) {
      await this.checkMissing();
      this.schedule();
      return;
    }
    this.deferred = true;
    const key = this.busy() ? null : `stage ${this.data.kind} ${shape(items)}`;
    this.finalKey = key;
    const wait = redrawWait(key);
    if (wait === 0)
      this.redraw();
    else
      this.redrawLater(wait);
  }

  redrawLater(wait) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => { this.timer = null; this.redraw(); }, wait);
  }

  inUse() {
    const full = document.fullscreenElement || document.webkitFullscreenElement;
    return this.element.contains(document.activeElement) && document.activeElement !== document.body ||
      (full && this.element.contains(full));
  }

  async redraw() {
    if (this.gone || document.visibilityState === "hidden")
      return;
    if (this.inUse()) {
      // Focus and full screen would be lost with the element: wait until the player leaves the stage.
      this.waits += 1;
      this.redrawLater(Math.min(BACKOFF_MAX, POLL * 2 ** this.waits));
      return;
    }
    if (this.finalKey !== null && this.finalKey !== undefined)
      drawnKeys.set(this.finalKey, (drawnKeys.get(this.finalKey) || 0) + 1);
    const drawn = await redrawPage();
    // The page drawn again has replaced this stage, or a redraw in use waits on its timer.
    if (this.gone || (drawn && this.timer))
      return;
    this.backOff();
  }

  // The stage of the same kind in the page drawn again takes this one's place and goes on from the moment shown.
  take(drawn) {
    if (!this.deferred)
      return;
    if (this.inUse()) {
      this.waits += 1;
      this.redrawLater(Math.min(BACKOFF_MAX, POLL * 2 ** this.waits));
      return;
    }
    const kind = this.element.dataset.showcaseKind;
    const fresh = Array.from(drawn.querySelectorAll("[data-showcase]")).find((e) => e.dataset.showcaseKind === kind);
    const position = this.player && !this.player.none ? this.player.moment() : null;
    this.stop();
    if (!fresh)
      return;
    const element = document.importNode(fresh, true);
    this.element.replaceWith(element);
    stages.splice(stages.indexOf(this), 1, new Stage(element, position));
  }

  resume() {
    if (!this.gone && !this.timer && !this.asking && (this.deferred || this.busy()))
      this.ask();
  }

  stop() {
    this.gone = true;
    clearTimeout(this.timer);
    if (this.player)
      this.player.stop();
  }
}

// The poster slots of list rows and cards: each carries its ask, its status and whether its poster is drawn. While
// any is on its way their asks are posted (60 to a request, only the slots still on their way); an answer updates
// the slots' statuses at once, and a poster drawn (or a slot whose line would say something else: paused, on its
// way again, unavailable) draws the page again, from which every slot with the same slot and ask is taken.
const POSTERS_CHUNK = 60;

// What a slot without its picture says in a status: drawing and preparing say the same.
function posterLine(status) {
  return status === "rendering" ? "preparing" : status;
}

function posterKey(element) {
  return `${element.dataset.showcaseSlot}\n${element.dataset.showcasePoster}`;
}

class Posters {
  constructor(elements) {
    this.elements = elements;
    this.failures = 0;
    this.redrawFailures = 0;
    this.ask();
  }

  busy() {
    return this.elements.some((element) => waiting.has(element.dataset.showcaseStatus));
  }

  async ask() {
    if (this.gone || this.asking || document.visibilityState === "hidden")
      return;
    this.asking = true;
    try {
      await this.round();
    } finally {
      this.asking = false;
    }
  }

  async round() {
    const asks = [...new Set(this.elements.filter((element) => waiting.has(element.dataset.showcaseStatus))
      .map((element) => element.dataset.showcasePoster))];
    for (let start = 0; start < asks.length; start += POSTERS_CHUNK) {
      const chunk = asks.slice(start, start + POSTERS_CHUNK);
      const answer = await postStates(chunk);
      if (this.gone)
        return;
      if (answer && (answer.status === 401 || answer.status === 403)) {
        location.reload();
        return;
      }
      const items = answer && answer.ok ? await answer.json().then((body) => (body ? body.items : null), () => null) : null;
      if (!Array.isArray(items) || items.length !== chunk.length) {
        this.failures += 1;
        this.later(Math.min(BACKOFF_MAX, POLL * 2 ** this.failures), () => this.ask());
        return;
      }
      this.failures = 0;
      items.forEach((state, i) => this.follow(chunk[i], state));
    }
    if (this.deferred) {
      const key = this.busy() ? null
        : `posters ${this.elements.map((e) => `${e.dataset.showcasePoster}=${e.dataset.showcaseStatus}`).join(",")}`;
      this.finalKey = key;
      const wait = redrawWait(key);
      if (wait === 0)
        this.redraw();
      else
        this.later(wait, () => this.redraw());
      return;
    }
    this.schedule();
  }

  // The slots of one ask follow its answer at once, so that the next ask goes by it before the page is drawn again.
  follow(ask, state) {
    const ready = !!state && !!state.poster &&
      (state.stills || []).some((still) => still.id === state.poster && still.done);
    const status = ready ? "ready" : state && state.status;
    for (const element of this.elements) {
      if (element.dataset.showcasePoster !== ask)
        continue;
      if (String(ready) !== element.dataset.showcaseReady ||
          (!!status && posterLine(status) !== posterLine(element.dataset.showcaseStatus)))
        this.deferred = true;
      element.dataset.showcaseStatus = status;
    }
  }

  schedule() {
    if (this.gone || this.timer || (!this.deferred && !this.busy()))
      return;
    const paused = this.elements.some((element) => element.dataset.showcaseStatus === "paused");
    this.later(paused ? POLL_PAUSED : POLL, () => this.ask());
  }

  later(wait, then) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => { this.timer = null; then(); }, wait);
  }

  async redraw() {
    if (this.gone || document.visibilityState === "hidden")
      return;
    if (this.finalKey !== null && this.finalKey !== undefined)
      drawnKeys.set(this.finalKey, (drawnKeys.get(this.finalKey) || 0) + 1);
    const drawn = await redrawPage();
    if (this.gone)
      return;
    if (!drawn) {
      this.redrawFailures += 1;
      this.later(Math.min(BACKOFF_MAX, POLL * 2 ** this.redrawFailures), () => this.ask());
      return;
    }
    this.redrawFailures = 0;
    this.schedule();
  }

  // Slots that came into the page after it was drawn, followed from then on.
  adopt(elements) {
    this.elements.push(...elements);
    this.resume();
  }

  // Every slot with an exact match in the page drawn again (with its later cards, withLaterCards) is replaced by
  // it; the others stay as they are.
  take(drawn) {
    if (this.gone)
      return;
    const found = [...drawn.querySelectorAll("[data-showcase-poster]")];
    const fresh = new Map();
    for (const element of found)
      if (!fresh.has(posterKey(element)))
        fresh.set(posterKey(element), element);
    this.elements = this.elements.map((element) => {
      const match = fresh.get(posterKey(element));
      if (!match || !element.isConnected)
        return element;
      const taken = document.importNode(match, true);
      element.replaceWith(taken);
      return taken;
    });
    this.deferred = false;
  }

  resume() {
    if (!this.gone && !this.timer && !this.asking)
      this.ask();
  }

  stop() {
    this.gone = true;
    clearTimeout(this.timer);
  }
}

let stages = [];
let posters = null;

function start() {
  stages = Array.from(document.querySelectorAll("[data-showcase]")).map((element) => new Stage(element, null));
  const slots = Array.from(document.querySelectorAll("[data-showcase-poster]"));
  posters = slots.length > 0 ? new Posters(slots) : null;
}

start();
// The cards a long list puts in after the page is drawn (later-cards.js) bring their poster slots as they come.
document.addEventListener("later-cards", (event) => {
  const slots = event.detail.slots;
  if (!posters)
    posters = new Posters(slots);
  else if (!posters.gone)
    posters.adopt(slots);
});
window.addEventListener("pagehide", () => {
  playPressed = false;
  for (const stage of stages)
    stage.stop();
  if (posters)
    posters.stop();
  releaseFrames(new Set());
});
window.addEventListener("pageshow", (event) => {
  if (event.persisted)
    start();
});
document.addEventListener("visibilitychange", () => {
  // A hidden window pauses the players (no frame is drawn meanwhile, and the clip must not leap on by the time it
  // was away); a visible one lets them decide again.
  if (document.visibilityState !== "visible") {
    for (const stage of stages)
      if (!stage.gone && stage.player && !stage.player.none)
        stage.player.decide();
    return;
  }
  for (const stage of stages) {
    stage.resume();
    if (stage.player && !stage.player.none)
      stage.player.decide();
  }
  if (posters)
    posters.resume();
});
