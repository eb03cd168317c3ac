// The overlays page: the signed-in player's deaths, kills and grenade landings of one map drawn over its radar, with
// layer switches, zoom and pan, a tip naming the place under the pointer, and a press that opens the replay of that
// match a few seconds before the place's moment.
import { getJson } from "./data.js";
import { TAU, kindShape } from "./effects.js";
import { tokens } from "./moment.js";
import { followPointer } from "./pointer.js";
import { createRadar, gridScene, loadScene } from "./radar.js";
import { fill, kindIcon } from "./shapes.js";

const LEAD_SECONDS = 3;
const REACH = 9;
const ZOOM_STEP = 1.4;
const PRESS_SLACK = 4;

function marksOf(points) {
  const marks = [];
  const place = (layer, p) => ({ layer, x: p[0], y: p[1], z: p[2], of: p[4], round: p[5], t: p[6], px: 0, py: 0, shown: false });
  for (const g of points.grenades || []) marks.push(place(g[0], g.slice(1)));
  for (const k of points.kills || []) marks.push(place("kills", k));
  for (const d of points.deaths || []) marks.push(place("deaths", d));
  return marks;
}

function boundsOf(marks) {
  if (marks.length === 0) return [-1024, -1024, 1024, 1024];
  const box = [Infinity, Infinity, -Infinity, -Infinity];
  for (const m of marks) {
    box[0] = Math.min(box[0], m.x);
    box[1] = Math.min(box[1], m.y);
    box[2] = Math.max(box[2], m.x);
    box[3] = Math.max(box[3], m.y);
  }
  return box;
}

async function start(root) {
  const texts = JSON.parse(root.dataset.texts || "{}");
  const view = root.querySelector("[data-overlay-view]");
  const canvas = root.querySelector("[data-overlay-canvas]");
  const tip = root.querySelector("[data-overlay-tip]");
  const loading = root.querySelector("[data-overlay-loading]");
  const errorLine = root.querySelector("[data-overlay-error]");
  const buttons = [...root.querySelectorAll("[data-overlay-layer]")];
  const colors = tokens();
  const radar = createRadar(view, root.querySelector("[data-overlay-map]"), canvas, colors);
  let points;
  let scene;
  try {
    [points, scene] = await Promise.all([getJson(root.dataset.points), loadScene(root.dataset.radarInfo, root.dataset.radarPicture, texts)]);
  } catch (failure) {
    console.error(failure);
    if (loading) loading.hidden = true;
    errorLine.hidden = false;
    return;
  }
  const marks = marksOf(points);
  if (!scene) {
    scene = gridScene(boundsOf(marks));
    root.querySelector("[data-overlay-noradar]").hidden = false;
  }
  const on = {};
  let asked = false;
  const ask = () => {
    if (asked) return;
    asked = true;
    requestAnimationFrame(paint);
  };
  for (const button of buttons) {
    const layer = button.dataset.overlayLayer;
    on[layer] = !button.disabled;
    const glyph = button.querySelector("[data-overlay-glyph]");
    if (glyph && !["deaths", "kills"].includes(layer)) glyph.appendChild(kindIcon(layer, "", 10));
    button.addEventListener("click", () => {
      on[layer] = !on[layer];
      button.setAttribute("aria-pressed", String(on[layer]));
      ask();
    });
  }
  const context = radar.context;
  function paint() {
    asked = false;
    radar.changed();
    const { width, height, ratio } = radar.size;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, width, height);
    context.lineCap = "round";
    const spot = { x: 0, y: 0, level: null };
    for (const m of marks) {
      m.shown = !!on[m.layer];
      if (!m.shown) continue;
      radar.project(m.x, m.y, m.z, spot);
      m.px = spot.x;
      m.py = spot.y;
      const x = m.px;
      const y = m.py;
      if (m.layer === "deaths") {
        for (const [w, c] of [[4.5, colors.bg], [2.5, colors.danger]]) {
          context.lineWidth = w;
          context.strokeStyle = c;
          context.beginPath();
          context.moveTo(x - 4.5, y - 4.5);
          context.lineTo(x + 4.5, y + 4.5);
          context.moveTo(x + 4.5, y - 4.5);
          context.lineTo(x - 4.5, y + 4.5);
          context.stroke();
        }
      } else if (m.layer === "kills") {
        context.beginPath();
        context.arc(x, y, 4, 0, TAU);
        context.fillStyle = colors.accent;
        context.fill();
        context.lineWidth = 1.5;
        context.strokeStyle = colors.bg;
        context.stroke();
      } else if (m.layer === "decoy") {
        kindShape(context, "decoy", x, y, 10);
        context.lineWidth = 4;
        context.strokeStyle = colors.bg;
        context.stroke();
        context.lineWidth = 1.5;
        context.strokeStyle = colors.fg;
        context.stroke();
      } else {
        kindShape(context, m.layer, x, y, 10);
        context.lineWidth = 3;
        context.strokeStyle = colors.bg;
        context.stroke();
        context.fillStyle = colors.fg;
        context.fill();
      }
    }
  }
  function pick(x, y) {
    let best = null;
    let distance = REACH;
    for (const m of marks) {
      if (!m.shown) continue;
      const d = Math.hypot(m.px - x, m.py - y);
      if (d <= distance) {
        distance = d;
        best = m;
      }
    }
    return best;
  }
  function labelOf(m) {
    if (m.layer === "deaths") return fill(texts["mark-deaths"], { n: m.round });
    if (m.layer === "kills") return fill(texts["mark-kills"], { n: m.round });
    return fill(texts["mark-grenade"], { kind: texts["kind-" + m.layer] || m.layer, n: m.round });
  }
  function open(m) {
    const url = new URL(root.dataset.replayUrl + points.matches[m.of], location.href);
    url.searchParams.set("round", String(m.round));
    if (m.t !== null && m.t !== undefined) url.searchParams.set("t", Math.max(0, m.t - LEAD_SECONDS).toFixed(1));
    location.href = url.href;
  }
  const local = (event) => {
    const box = canvas.getBoundingClientRect();
    return [event.clientX - box.left, event.clientY - box.top];
  };
  canvas.addEventListener("pointermove", (event) => {
    const [x, y] = local(event);
    const m = pick(x, y);
    view.classList.toggle("ov-on-mark", !!m);
    if (!m) {
      tip.hidden = true;
      return;
    }
    tip.textContent = labelOf(m);
    tip.hidden = false;
    tip.style.left = Math.min(x + 14, view.clientWidth - tip.offsetWidth - 4) + "px";
    tip.style.top = Math.max(4, y - 30) + "px";
  });
  canvas.addEventListener("pointerleave", () => (tip.hidden = true));
  canvas.addEventListener(
    "wheel",
    (event) => {
      event.preventDefault();
      const [x, y] = local(event);
      const delta = event.deltaY * (event.deltaMode === 1 ? 32 : 1);
      radar.zoomAt(Math.exp(-delta * 0.0016), x, y);
      ask();
    },
    { passive: false },
  );
  let drag = null;
  followPointer(canvas, {
    start(event) {
      const [x, y] = local(event);
      drag = { x0: x, y0: y, x, y, moved: false };
      return true;
    },
    move(event) {
      const [x, y] = local(event);
      if (!drag.moved && Math.hypot(x - drag.x0, y - drag.y0) > PRESS_SLACK) {
        drag.moved = true;
        view.dataset.dragging = "";
      }
      if (drag.moved) {
        radar.panBy(x - drag.x, y - drag.y);
        ask();
      }
      drag.x = x;
      drag.y = y;
    },
    end(event) {
      if (!drag.moved && event.type === "pointerup") {
        const [x, y] = local(event);
        const m = pick(x, y);
        if (m) open(m);
      }
      delete view.dataset.dragging;
      drag = null;
    },
  });
  view.addEventListener("keydown", (event) => {
    if (event.key === "+" || event.key === "=") radar.zoomAt(ZOOM_STEP);
    else if (event.key === "-") radar.zoomAt(1 / ZOOM_STEP);
    else if (event.key === "Home") radar.reset();
    else return;
    event.preventDefault();
    ask();
  });
  radar.setScene(scene);
  radar.resize();
  if (window.ResizeObserver)
    new ResizeObserver(() => {
      radar.resize();
      ask();
    }).observe(view);
  if (loading) loading.hidden = true;
  ask();
}

const root = document.querySelector("[data-overlays]");
if (root) start(root);
