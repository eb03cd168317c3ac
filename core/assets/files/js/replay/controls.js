// The replay's buttons, keyboard and the pointer on the radar, bound to the player object `app`; `sync` shows the
// player's state on the controls after every change.
import { followPointer } from "./pointer.js";

export const SPEEDS = [0.25, 0.5, 1, 2, 4, 8];
const ZOOM_STEP = 1.4;
const PRESS_SLACK = 4;

function keepsFocus(button) {
  return !!button.closest("dialog, .rp-tl-nade, [data-replay-tip], [role='combobox'], .combo-panel");
}

function typing(target) {
  if (!(target instanceof Element)) return false;
  return !!target.closest("input, select, textarea, [contenteditable=''], [contenteditable='true'], [role='combobox'], .combo-panel");
}

export function bindControls(root, app, radar, marks, texts) {
  const view = root.querySelector("[data-replay-view]");
  const canvas = root.querySelector("[data-replay-canvas]");
  const keysDialog = root.querySelector("[data-replay-keys]");
  const follow = root.querySelector("[data-replay-follow]");
  const play = root.querySelector('[data-replay-act="play"]');
  const draw = root.querySelector('[data-replay-act="draw"]');

  const actions = {
    "prev-round": () => app.stepRound(-1),
    "next-round": () => app.stepRound(1),
    "prev-kill": () => app.jumpKill(-1),
    "next-kill": () => app.jumpKill(1),
    "step-back": (e) => (e.shiftKey ? app.stepSample(-1) : app.stepSeconds(-1)),
    "step-forward": (e) => (e.shiftKey ? app.stepSample(1) : app.stepSeconds(1)),
    play: () => app.setPlaying(!app.playing),
    draw: () => app.setTool(app.tool === "draw" ? "pan" : "draw"),
    clear: () => {
      app.clearStrokes();
      app.closeNote();
    },
    note: () => app.writeNote(),
    "zoom-in": () => {
      radar.zoomAt(ZOOM_STEP);
      app.invalidate();
    },
    "zoom-out": () => {
      radar.zoomAt(1 / ZOOM_STEP);
      app.invalidate();
    },
    "zoom-reset": () => {
      radar.reset();
      app.invalidate();
    },
    keys: () => toggleKeys(),
  };

  function toggleKeys() {
    if (!keysDialog) return;
    if (keysDialog.open) keysDialog.close();
    else if (window.tolvoDialog) window.tolvoDialog.show(keysDialog);
    else keysDialog.show();
  }

  root.addEventListener("click", (event) => {
    const button = event.target instanceof Element ? event.target.closest("button") : null;
    if (!button || !root.contains(button)) return;
    if (event.detail !== 0 && !keepsFocus(button)) button.blur();
    const act = button.dataset.replayAct;
    if (act && actions[act]) actions[act](event);
    else if (button.dataset.replayToggle) {
      const what = button.dataset.replayToggle;
      app.setShown(what, !app.show[what]);
    } else if (button.dataset.replaySpeed) app.setSpeed(Number(button.dataset.replaySpeed));
  });
  if (follow) follow.addEventListener("change", () => app.setFollow(follow.value === "" ? null : Number(follow.value)));

  document.addEventListener("keydown", (event) => {
    if (event.defaultPrevented || event.metaKey) return;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.altKey) && !altGraph) return;
    if (typing(event.target)) return;
    if (document.querySelector("dialog[open]")) return;
    const key = event.key;
    if ((key === " " || key === "Enter") && event.target instanceof Element && event.target.closest("button, a, summary")) return;
    let handled = true;
    switch (key) {
      case " ":
        app.setPlaying(!app.playing);
        break;
      case "ArrowLeft":
        if (event.shiftKey) app.stepSample(-1);
        else app.stepSeconds(-1);
        break;
      case "ArrowRight":
        if (event.shiftKey) app.stepSample(1);
        else app.stepSeconds(1);
        break;
      case "ArrowUp":
      case "ArrowDown": {
        const at = SPEEDS.indexOf(app.speed);
        const next = Math.min(SPEEDS.length - 1, Math.max(0, (at < 0 ? 2 : at) + (key === "ArrowUp" ? 1 : -1)));
        app.setSpeed(SPEEDS[next]);
        break;
      }
      case "PageUp":
      case "[":
        app.stepRound(-1);
        break;
      case "PageDown":
      case "]":
        app.stepRound(1);
        break;
      case ",":
        app.jumpKill(-1);
        break;
      case ".":
        app.jumpKill(1);
        break;
      case ";":
        app.stepMoment(-1);
        break;
      case "'":
        app.stepMoment(1);
        break;
      case "d":
      case "D":
        app.setTool(app.tool === "draw" ? "pan" : "draw");
        break;
      case "t":
      case "T":
        app.setShown("team", !app.show.team);
        break;
      case "n":
      case "N":
        app.writeNote();
        break;
      case "+":
      case "=":
        actions["zoom-in"]();
        break;
      case "-":
        actions["zoom-out"]();
        break;
      case "Home":
        actions["zoom-reset"]();
        break;
      case "?":
        toggleKeys();
        break;
      case "Escape":
        app.setFollow(null);
        break;
      default:
        if (key.length === 1 && key >= "0" && key <= "9" && app.match.byKey[key] !== undefined) {
          const player = app.match.byKey[key];
          app.setFollow(app.follow === player ? null : player);
        } else handled = false;
    }
    if (handled) event.preventDefault();
  });

  canvas.addEventListener(
    "wheel",
    (event) => {
      if (!radar.scene) return;
      event.preventDefault();
      const box = canvas.getBoundingClientRect();
      const delta = event.deltaY * (event.deltaMode === 1 ? 32 : 1);
      radar.zoomAt(Math.exp(-delta * 0.0016), event.clientX - box.left, event.clientY - box.top);
      app.invalidate();
    },
    { passive: false },
  );

  let drag = null;
  followPointer(canvas, {
    start(event) {
      if (!radar.scene) return false;
      const box = canvas.getBoundingClientRect();
      const x = event.clientX - box.left;
      const y = event.clientY - box.top;
      drag = { x0: x, y0: y, x, y, moved: false, drawing: app.tool === "draw" };
      view.dataset.dragging = "";
      if (drag.drawing) app.beginStroke(radar.unproject(x, y));
      return true;
    },
    move(event) {
      if (!drag) return;
      const box = canvas.getBoundingClientRect();
      const x = event.clientX - box.left;
      const y = event.clientY - box.top;
      if (!drag.moved && Math.hypot(x - drag.x0, y - drag.y0) > PRESS_SLACK) drag.moved = true;
      if (drag.drawing) {
        if (Math.hypot(x - drag.x, y - drag.y) < 2) return;
        app.extendStroke(radar.unproject(x, y));
      } else if (drag.moved) {
        radar.panBy(x - drag.x, y - drag.y);
        app.invalidate();
      }
      drag.x = x;
      drag.y = y;
    },
    end(event) {
      if (!drag) return;
      if (drag.drawing) app.endStroke();
      if (!drag.moved && event.type === "pointerup") {
        const box = canvas.getBoundingClientRect();
        const player = marks.pick(event.clientX - box.left, event.clientY - box.top);
        if (player !== null) app.setFollow(app.follow === player ? null : player);
      }
      delete view.dataset.dragging;
      drag = null;
    },
  });

  return function sync() {
    play.setAttribute("aria-pressed", String(app.playing));
    const label = app.playing ? texts.pause : texts.play;
    // The title names the button and shows its word to a pointer; an aria-label beside it would be read twice.
    play.title = label;
    draw.setAttribute("aria-pressed", String(app.tool === "draw"));
    view.dataset.tool = app.tool;
    for (const button of root.querySelectorAll("[data-replay-speed]")) button.setAttribute("aria-checked", String(Number(button.dataset.replaySpeed) === app.speed));
    for (const button of root.querySelectorAll("[data-replay-toggle]")) button.setAttribute("aria-pressed", String(!!app.show[button.dataset.replayToggle]));
    if (follow) {
      const value = app.follow === null ? "" : String(app.follow);
      if (follow.value !== value) {
        follow.value = value;
        follow.dispatchEvent(new Event("change", { bubbles: true }));
      }
    }
  };
}
