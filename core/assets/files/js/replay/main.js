// The replay viewer: loads the match header and one round at a time, keeps the playhead, runs the animation loop
// and hands every moment to the drawing modules. The player object `app` is what the controls, the keyboard and
// the other modules act on.
import { createMatch, getJson, killsBy, pauseEnd, playerAt, roundStore } from "./data.js";
import { createRadar, gridScene, loadScene, roundBounds } from "./radar.js";
import { createMarks } from "./marks.js";
import { fill } from "./shapes.js";
import { createPanels } from "./panels.js";
import { createReview } from "./review.js";
import { createNotes } from "./notes.js";
import { createPractise } from "./practise.js";
import { createTimeline } from "./timeline.js";
import { SPEEDS, bindControls } from "./controls.js";
import { addressedMoment, tokens, writeMoment } from "./moment.js";
import { runBench } from "./bench.js";
// What only the modules above import, named here as well, so that the engine asks for every file of the viewer at
// once rather than one level of imports after the other.
import "./effects.js";
import "./teamview.js";
import "./pointer.js";

const REST_MS = 400;
const MAX_STEP_MS = 250;

async function start(root) {
  const texts = JSON.parse(root.dataset.texts || "{}");
  const colors = tokens();
  const loading = root.querySelector("[data-replay-loading]");
  const errorLine = root.querySelector("[data-replay-error]");
  const showFailure = (failure) => {
    console.error(failure);
    loading.hidden = true;
    errorLine.hidden = false;
  };

  // The radar's description and pictures do not depend on the match: they load, and the pictures are cropped,
  // while the header is on its way. A failure counts once the first round is waited for, as it always did.
  const sceneLoad = loadScene(root.dataset.radarInfo, root.dataset.radarPicture, texts);
  sceneLoad.catch(() => {});

  let header;
  try {
    header = await getJson(root.dataset.matchUrl);
  } catch (failure) {
    showFailure(failure);
    return;
  }
  const match = createMatch(header, Number(root.dataset.left) || 0);
  const store = roundStore(match, root.dataset.roundsUrl);
  // The addressed round is asked for before the viewer is built, so that it travels while the page lays out.
  const moment = addressedMoment(match);
  let firstLoad;
  try {
    firstLoad = store.get(moment.index);
  } catch (failure) {
    firstLoad = Promise.reject(failure);
  }
  firstLoad.catch(() => {});
  const view = root.querySelector("[data-replay-view]");
  const canvas = root.querySelector("[data-replay-canvas]");
  const radar = createRadar(view, root.querySelector("[data-replay-map]"), canvas, colors);
  const marks = createMarks(radar, colors, match);

  const app = {
    match,
    round: null,
    tick: 0,
    playing: false,
    speed: 1,
    follow: null,
    show: { names: false, view: true, trails: true, shots: true, team: false },
    tool: "pan",
    strokes: [],
    stroke: null,
  };
  let dirty = true;
  let wanted = 0;
  let shownFor = 0;
  let lastFrame = 0;
  let gridBounds = null;
  let resting = null;
  let broken = false;
  let drawn = false;
  let sync = () => {};
  const at = { x: 0, y: 0, z: 0, yaw: 0, hp: 0, w: 0, alive: false, i: 0 };

  const rest = () => {
    clearTimeout(resting);
    resting = setTimeout(() => {
      if (app.round && !app.playing && location.hash !== "#bench") writeMoment(app);
    }, REST_MS);
  };
  const draw = () => {
    dirty = true;
  };

  function paint() {
    if (app.follow !== null && playerAt(app.round, app.follow, app.tick, at) && at.alive) radar.keepInView(at.x, at.y, at.z);
    radar.changed();
    panels.update(app.tick, app.follow);
    timeline.update(app.tick);
    marks.draw(frame);
  }
  const frame = {
    get round() {
      return app.round;
    },
    get tick() {
      return app.tick;
    },
    get follow() {
      return app.follow;
    },
    get show() {
      return app.show;
    },
    get strokes() {
      return app.strokes;
    },
    get stroke() {
      return app.stroke;
    },
    shownNote: () => notes.shown(),
  };

  function fail(failure) {
    shownFor = wanted;
    app.playing = false;
    sync();
    showFailure(failure);
  }

  function showRound(round, tick) {
    shownFor = wanted;
    app.round = round;
    app.tick = Math.min(Math.max(tick, round.head.from), round.head.to);
    if (gridBounds) {
      const b = roundBounds(round);
      const grown = [Math.min(gridBounds[0], b[0]), Math.min(gridBounds[1], b[1]), Math.max(gridBounds[2], b[2]), Math.max(gridBounds[3], b[3])];
      if (grown.some((v, k) => v !== gridBounds[k])) {
        gridBounds = grown;
        radar.setScene(gridScene(gridBounds));
      }
    }
    panels.setRound(round);
    timeline.setRound(round);
    review.setRound(round);
    canvas.setAttribute("aria-label", fill(texts.canvas, { n: round.head.number }));
    errorLine.hidden = true;
    draw();
    rest();
  }

  async function goRound(index, tick) {
    if (index < 0 || index >= match.rounds.length) return false;
    wanted += 1;
    const token = wanted;
    try {
      const round = await store.get(index);
      if (token !== wanted) return false;
      showRound(round, tick ?? round.head.from);
      return true;
    } catch (failure) {
      if (token === wanted) fail(failure);
      return false;
    }
  }

  function seek(tick) {
    if (!app.round) return;
    app.tick = Math.min(Math.max(tick, app.round.head.from), app.round.head.to);
    draw();
    rest();
  }

  async function openMoment(moment) {
    if (app.round && moment.index === app.round.index) {
      wanted += 1;
      shownFor = wanted;
      seek(moment.at);
    } else if (!(await goRound(moment.index, moment.at))) return;
    review.opened(moment);
    if (moment.note) notes.show(moment.note);
    else notes.hide();
  }

  Object.assign(app, {
    invalidate: draw,
    seek,
    goRound,
    stepRound(direction) {
      if (!app.round) return;
      if (direction < 0 && app.tick - app.round.head.from > match.rate) goRound(app.round.index, app.round.head.from);
      else goRound(app.round.index + direction);
    },
    stepSeconds(seconds) {
      seek(app.tick + seconds * match.rate);
    },
    stepSample(direction) {
      if (!app.round) return;
      const t0 = app.round.t0;
      const snapped = t0 + Math.round((app.tick - t0) / match.step) * match.step;
      seek(snapped + direction * match.step);
    },
    jumpKill(direction) {
      const round = app.round;
      if (!round) return;
      const kills = round.kills || [];
      const k = direction > 0 ? killsBy(round, app.tick) : killsBy(round, app.tick - 1) - 1;
      if (k >= 0 && k < kills.length) seek(kills[k].tick);
    },
    openMoment,
    writeNote: () => notes.write(),
    closeNote: () => notes.hide(),
    shownNote: () => notes.shown(),
    stepMoment(direction) {
      if (!app.round) return;
      const moment = review.step(direction, app.round.index, app.tick);
      if (moment) openMoment(moment);
    },
    setPlaying(playing) {
      if (!app.round) return;
      const last = app.round.index === match.rounds.length - 1;
      if (playing && last && app.tick >= app.round.head.to) app.tick = app.round.head.from;
      app.playing = playing;
      if (playing && shownFor !== wanted) shownFor = wanted;
      draw();
      rest();
      sync();
    },
    setSpeed(speed) {
      app.speed = SPEEDS.includes(speed) ? speed : 1;
      sync();
    },
    setFollow(player) {
      if (app.follow === player) return;
      app.follow = player;
      draw();
      rest();
      sync();
    },
    setShown(what, shown) {
      app.show[what] = shown;
      draw();
      rest();
      sync();
    },
    setTool(tool) {
      app.tool = tool === "draw" ? "draw" : "pan";
      sync();
    },
    beginStroke(point) {
      app.stroke = [point];
      draw();
    },
    extendStroke(point) {
      if (app.stroke) app.stroke.push(point);
      draw();
    },
    endStroke() {
      if (app.stroke) app.strokes.push(app.stroke);
      app.stroke = null;
      draw();
    },
    clearStrokes() {
      app.strokes = [];
      app.stroke = null;
      draw();
    },
  });

  const panels = createPanels(root, match, texts, {
    follow: (player) => app.setFollow(app.follow === player ? null : player),
    level: (z) => radar.levelName(z),
  });
  const practise = createPractise(root, app, texts);
  const timeline = createTimeline(root, match, texts, { seek, goRound: (index) => goRound(index), openMoment, zeduva: (g) => practise.zeduva(g) });
  const notes = createNotes(root, app, texts, { changed: (list) => review.setNotes(list), drawn: draw });
  const review = createReview(root, match, texts, { loaded: (index) => store.ready(index), open: openMoment, changed: (moments) => timeline.setMoments(moments) });

  let first;
  let scene;
  try {
    wanted += 1;
    [first, scene] = await Promise.all([firstLoad, sceneLoad]);
  } catch (failure) {
    showFailure(failure);
    return;
  }
  if (scene) radar.setScene(scene);
  else {
    gridBounds = roundBounds(first);
    radar.setScene(gridScene(gridBounds));
    root.querySelector("[data-replay-noradar]").hidden = false;
  }
  radar.resize();
  if (window.ResizeObserver)
    new ResizeObserver(() => {
      radar.resize();
      draw();
    }).observe(view);
  sync = bindControls(root, app, radar, marks, texts);
  showRound(first, first.head.from + moment.seconds * match.rate);
  app.follow = moment.follow;
  app.show.team = moment.team;
  if (moment.zoom > 1) {
    let px = radar.size.width / 2;
    let py = radar.size.height / 2;
    if (app.follow !== null && playerAt(first, app.follow, app.tick, at)) {
      const spot = radar.project(at.x, at.y, at.z, {});
      px = spot.x;
      py = spot.y;
    }
    radar.zoomAt(moment.zoom, px, py);
    radar.panBy(radar.size.width / 2 - px, radar.size.height / 2 - py);
  }
  sync();
  notes.load();
  loading.hidden = true;
  if (document.fonts && colors.mono)
    Promise.all([document.fonts.load("600 10px " + colors.mono), document.fonts.load("10px " + colors.mono)]).then(draw, () => {});
  if (location.hash === "#bench") {
    paint();
    runBench(root, app, paint);
  }

  function step(now) {
    const passed = Math.min(MAX_STEP_MS, now - lastFrame);
    lastFrame = now;
    if ((window.devicePixelRatio || 1) !== radar.size.ratio) {
      radar.resize();
      dirty = true;
    }
    if (app.playing && app.round) {
      app.tick += (passed / 1000) * match.rate * app.speed;
      const end = pauseEnd(app.round.head, app.tick);
      if (end !== null) app.tick = end;
      if (app.tick >= app.round.head.to) {
        const index = app.round.index;
        if (index === match.rounds.length - 1) {
          app.tick = app.round.head.to;
          app.setPlaying(false);
        } else {
          const next = store.ready(index + 1);
          if (next) {
            const over = app.tick - app.round.head.to;
            wanted += 1;
            showRound(next, next.head.from + over);
            store.get(index + 1).catch(() => {});
          } else {
            app.tick = app.round.head.to;
            if (wanted === shownFor) goRound(index + 1);
          }
        }
      }
      dirty = true;
    }
    if (dirty && app.round) {
      dirty = false;
      try {
        paint();
        // The page load benchmark reads when the player first sees the replay.
        if (!drawn) {
          drawn = true;
          performance.mark("replay-drawn");
        }
        if (broken) {
          broken = false;
          errorLine.hidden = true;
        }
      } catch (failure) {
        broken = true;
        fail(failure);
      }
    }
    requestAnimationFrame(step);
  }
  requestAnimationFrame((now) => {
    lastFrame = now;
    step(now);
  });
}

const root = document.querySelector("[data-replay]");
if (root) start(root);
