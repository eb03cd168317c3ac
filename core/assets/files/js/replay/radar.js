// The radar: the map's pictures as the player's CS2 install has them (one per level, side by side, the upper one
// first), where a world position falls on them, and the fit, zoom and pan between pictures and canvas. The map
// canvas below is drawn only when the view changed; the marks canvas above is drawn every frame by the marks.
// Without a radar picture the map is a grid of world units around where the players were.
import { getJson } from "./data.js";

const PAD = 26;
const MAX_ZOOM = 12;
const GAP = 44;
const CROP_MARGIN = 14;
const SOLID = 128;
const RIM = 3;
const GRID_SCALE = 4;
const GRID_MINOR = 256;
const GRID_MAJOR = 1024;

function loadImage(url) {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = url;
  });
}

function shownPart(image) {
  const whole = { x: 0, y: 0, w: image.width, h: image.height };
  try {
    const probe = document.createElement("canvas");
    probe.width = image.width;
    probe.height = image.height;
    const context = probe.getContext("2d", { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    // Only the box's edges are looked for, so a picture costs about its empty margins rather than all its pixels:
    // rows from the top and from the bottom until one shows something, then in each row between them only the
    // pixels outside the left and right edges found so far.
    const stride = image.width * 4;
    const x0 = RIM;
    const x1 = image.width - RIM;
    const shows = (y) => {
      const end = y * stride + x1 * 4;
      for (let i = y * stride + x0 * 4 + 3; i < end; i += 4) if (data[i] >= SOLID) return true;
      return false;
    };
    let top = RIM;
    while (top < image.height - RIM && !shows(top)) top++;
    if (top >= image.height - RIM) return whole;
    let bottom = image.height - RIM - 1;
    while (!shows(bottom)) bottom--;
    let left = x1;
    let right = x0 - 1;
    for (let y = top; y <= bottom; y++) {
      const row = y * stride + 3;
      for (let x = x0; x < left; x++)
        if (data[row + x * 4] >= SOLID) {
          left = x;
          break;
        }
      for (let x = x1 - 1; x > right; x--)
        if (data[row + x * 4] >= SOLID) {
          right = x;
          break;
        }
    }
    const x = Math.max(0, left - CROP_MARGIN);
    const y = Math.max(0, top - CROP_MARGIN);
    return { x, y, w: Math.min(image.width, right + CROP_MARGIN) - x, h: Math.min(image.height, bottom + CROP_MARGIN) - y };
  } catch (_) {
    return whole;
  }
}

function arrange(scene) {
  let left = 0;
  let top = Infinity;
  let bottom = -Infinity;
  for (const level of scene.levels) {
    level.left = left;
    left += level.part.w + GAP;
    top = Math.min(top, level.part.y);
    bottom = Math.max(bottom, level.part.y + level.part.h);
  }
  scene.top = top;
  scene.width = left - GAP;
  scene.height = bottom - top;
  return scene;
}

export async function loadScene(infoUrl, pictureUrl, texts) {
  if (!infoUrl || !pictureUrl) return null;
  let info;
  try {
    info = await getJson(infoUrl);
  } catch (_) {
    return null;
  }
  let levels = (info.levels || []).map((l, k) => ({ name: l.name, label: "", minZ: l.min_z, maxZ: l.max_z, main: k === 0, image: null, part: null, left: 0 }));
  levels.sort((a, b) => b.maxZ - a.maxZ);
  await Promise.all(
    levels.map(async (level) => {
      const url = new URL(pictureUrl, document.baseURI);
      if (!level.main) url.searchParams.set("level", level.name);
      level.image = await loadImage(url.href);
    }),
  );
  levels = levels.filter((l) => l.image);
  if (!levels.some((l) => l.main)) return null;
  for (const level of levels) level.part = shownPart(level.image);
  if (levels.length === 2) {
    levels[0].label = texts["level-upper"] || "";
    levels[1].label = texts["level-lower"] || "";
  } else if (levels.length > 2) {
    for (const level of levels) level.label = level.name;
  }
  return arrange({ grid: false, origin: info.origin, scale: info.scale, levels });
}

export function gridScene(bounds) {
  const minX = Math.floor((bounds[0] - 384) / GRID_MINOR) * GRID_MINOR;
  const minY = Math.floor((bounds[1] - 384) / GRID_MINOR) * GRID_MINOR;
  const maxX = Math.ceil((bounds[2] + 384) / GRID_MINOR) * GRID_MINOR;
  const maxY = Math.ceil((bounds[3] + 384) / GRID_MINOR) * GRID_MINOR;
  const level = { name: "default", label: "", minZ: -Infinity, maxZ: Infinity, main: true, image: null, part: { x: 0, y: 0, w: (maxX - minX) / GRID_SCALE, h: (maxY - minY) / GRID_SCALE }, left: 0 };
  return arrange({ grid: true, origin: [minX, maxY], scale: GRID_SCALE, levels: [level], bounds: [minX, minY, maxX, maxY] });
}

export function roundBounds(round) {
  let box = null;
  for (const player of round.present || []) {
    const track = round.players[player];
    for (let i = 0; i < track.x.length; i++) {
      if (!box) box = [track.x[i], track.y[i], track.x[i], track.y[i]];
      box[0] = Math.min(box[0], track.x[i]);
      box[1] = Math.min(box[1], track.y[i]);
      box[2] = Math.max(box[2], track.x[i]);
      box[3] = Math.max(box[3], track.y[i]);
    }
  }
  return box || [-1024, -1024, 1024, 1024];
}

export function createRadar(view, mapCanvas, canvas, colors) {
  const mapContext = mapCanvas.getContext("2d");
  const radar = {
    context: canvas.getContext("2d"),
    scene: null,
    unit: 1,
    size: { width: 1, height: 1, ratio: 1 },
  };
  const state = { zoom: 1, centerX: 0, centerY: 0, fit: 1, scale: 1, stale: true };

  function levelOf(z) {
    const levels = radar.scene.levels;
    if (levels.length === 1) return levels[0];
    for (const level of levels) if (level.minZ <= z && z < level.maxZ) return level;
    return levels.find((l) => l.main) || levels[0];
  }

  function settle() {
    const scene = radar.scene;
    if (!scene) return;
    const { width, height } = radar.size;
    state.fit = Math.max(0.01, Math.min((width - 2 * PAD) / scene.width, (height - 2 * PAD) / scene.height));
    state.scale = state.fit * state.zoom;
    const hold = (centre, canvasSize, sceneSize) => {
      const half = (canvasSize - 2 * PAD) / state.scale / 2;
      if (sceneSize <= 2 * half) return sceneSize / 2;
      return Math.min(Math.max(centre, half), sceneSize - half);
    };
    state.centerX = hold(state.centerX, width, scene.width);
    state.centerY = hold(state.centerY, height, scene.height);
    radar.unit = state.scale / scene.scale;
    state.stale = true;
  }

  radar.resize = () => {
    const box = view.getBoundingClientRect();
    const width = Math.max(1, box.width);
    const height = Math.max(1, box.height);
    const ratio = window.devicePixelRatio || 1;
    radar.size = { width, height, ratio };
    for (const c of [mapCanvas, canvas]) {
      c.width = Math.round(width * ratio);
      c.height = Math.round(height * ratio);
    }
    settle();
  };
  radar.reset = () => {
    if (!radar.scene) return;
    state.zoom = 1;
    state.centerX = radar.scene.width / 2;
    state.centerY = radar.scene.height / 2;
    settle();
  };
  radar.setScene = (scene) => {
    radar.scene = scene;
    radar.reset();
  };
  radar.project = (x, y, z, out) => {
    const scene = radar.scene;
    const level = levelOf(z);
    out.x = (level.left + (x - scene.origin[0]) / scene.scale - level.part.x - state.centerX) * state.scale + radar.size.width / 2;
    out.y = ((scene.origin[1] - y) / scene.scale - scene.top - state.centerY) * state.scale + radar.size.height / 2;
    out.level = level;
    return out;
  };
  radar.unproject = (px, py) => {
    const scene = radar.scene;
    const sx = (px - radar.size.width / 2) / state.scale + state.centerX;
    const sy = (py - radar.size.height / 2) / state.scale + state.centerY;
    const levels = scene.levels;
    const level = levels.find((l) => l.left + l.part.w + GAP / 2 > sx) || levels[levels.length - 1];
    const x = (sx - level.left + level.part.x) * scene.scale + scene.origin[0];
    const y = scene.origin[1] - (sy + scene.top) * scene.scale;
    let z = 0;
    if (levels.length > 1) {
      const lo = Math.min(Math.max(level.minZ, -16384), 16384);
      const hi = Math.min(Math.max(level.maxZ, -16384), 16384);
      z = (lo + hi) / 2;
    }
    return [x, y, z];
  };
  radar.zoomAt = (factor, px = radar.size.width / 2, py = radar.size.height / 2) => {
    if (!radar.scene) return;
    const sx = (px - radar.size.width / 2) / state.scale + state.centerX;
    const sy = (py - radar.size.height / 2) / state.scale + state.centerY;
    state.zoom = Math.min(MAX_ZOOM, Math.max(1, state.zoom * factor));
    const scale = state.fit * state.zoom;
    state.centerX = sx - (px - radar.size.width / 2) / scale;
    state.centerY = sy - (py - radar.size.height / 2) / scale;
    settle();
  };
  radar.panBy = (dx, dy) => {
    if (!radar.scene) return;
    state.centerX -= dx / state.scale;
    state.centerY -= dy / state.scale;
    settle();
  };
  radar.keepInView = (x, y, z) => {
    if (!radar.scene || state.zoom <= 1) return;
    const at = radar.project(x, y, z, {});
    const mx = Math.min(120, radar.size.width * 0.25);
    const my = Math.min(120, radar.size.height * 0.25);
    let dx = 0;
    let dy = 0;
    if (at.x < mx) dx = mx - at.x;
    else if (at.x > radar.size.width - mx) dx = radar.size.width - mx - at.x;
    if (at.y < my) dy = my - at.y;
    else if (at.y > radar.size.height - my) dy = radar.size.height - my - at.y;
    if (dx || dy) radar.panBy(dx, dy);
  };
  radar.levelName = (z) => {
    if (!radar.scene || radar.scene.levels.length < 2) return "";
    const level = levelOf(z);
    return level === radar.scene.levels[0] ? "" : level.label;
  };
  radar.zoom = () => state.zoom;

  function drawGrid(box, scene) {
    const unit = state.scale / GRID_SCALE;
    const [minX, minY, maxX, maxY] = scene.bounds;
    // Lines on the multiples of `every`: the grid's box begins on a multiple of the minor step only, and the
    // major lines are the ones the labels name.
    const lines = (every, color, alpha) => {
      mapContext.globalAlpha = alpha;
      mapContext.strokeStyle = color;
      mapContext.lineWidth = 1;
      mapContext.beginPath();
      for (let x = Math.ceil(minX / every) * every; x <= maxX; x += every) {
        const px = Math.round(box.x + (x - minX) * unit) + 0.5;
        mapContext.moveTo(px, box.y);
        mapContext.lineTo(px, box.y + box.h);
      }
      for (let y = Math.ceil(minY / every) * every; y <= maxY; y += every) {
        const py = Math.round(box.y + (maxY - y) * unit) + 0.5;
        mapContext.moveTo(box.x, py);
        mapContext.lineTo(box.x + box.w, py);
      }
      mapContext.stroke();
    };
    lines(GRID_MINOR, colors.edge, 0.7);
    lines(GRID_MAJOR, colors.outline, 0.55);
    mapContext.globalAlpha = 1;
    mapContext.fillStyle = colors.subtle;
    mapContext.font = "9px " + colors.mono;
    mapContext.textBaseline = "alphabetic";
    mapContext.textAlign = "left";
    for (let x = Math.ceil(minX / GRID_MAJOR) * GRID_MAJOR; x < maxX; x += GRID_MAJOR)
      mapContext.fillText(String(x), Math.round(box.x + (x - minX) * unit) + 4, box.y + 8 + 8);
    mapContext.textAlign = "right";
    for (let y = Math.ceil(minY / GRID_MAJOR) * GRID_MAJOR; y < maxY; y += GRID_MAJOR)
      mapContext.fillText(String(y), box.x + box.w - 4, Math.round(box.y + (maxY - y) * unit) - 7);
  }

  function frame(box, level) {
    const x = Math.round(box.x) + 0.5;
    const y = Math.round(box.y) + 0.5;
    const w = Math.round(box.w);
    const h = Math.round(box.h);
    mapContext.lineWidth = 1;
    mapContext.strokeStyle = colors.edge;
    mapContext.strokeRect(x, y, w, h);
    mapContext.strokeStyle = colors.outline;
    mapContext.beginPath();
    for (const [cx, cy, sx, sy] of [[x, y, 1, 1], [x + w, y, -1, 1], [x, y + h, 1, -1], [x + w, y + h, -1, -1]]) {
      mapContext.moveTo(cx + sx * 9, cy);
      mapContext.lineTo(cx, cy);
      mapContext.lineTo(cx, cy + sy * 9);
    }
    mapContext.stroke();
    if (level.label) {
      mapContext.font = "600 10px " + colors.mono;
      const text = level.label.toUpperCase();
      const width = mapContext.measureText(text).width + 14;
      mapContext.fillStyle = colors.fg;
      mapContext.fillRect(x - 0.5, y - 17, width, 17);
      mapContext.fillStyle = colors.bg;
      mapContext.textAlign = "left";
      mapContext.textBaseline = "middle";
      mapContext.fillText(text, x + 6.5, y - 8.5);
    }
  }

  radar.changed = () => {
    if (!state.stale || !radar.scene) return false;
    state.stale = false;
    const { width, height, ratio } = radar.size;
    const scene = radar.scene;
    mapContext.setTransform(ratio, 0, 0, ratio, 0, 0);
    mapContext.clearRect(0, 0, width, height);
    mapContext.imageSmoothingQuality = "high";
    const boxOf = (level) => ({
      x: (level.left - state.centerX) * state.scale + width / 2,
      y: (level.part.y - scene.top - state.centerY) * state.scale + height / 2,
      w: level.part.w * state.scale,
      h: level.part.h * state.scale,
    });
    const upper = scene.levels[0];
    scene.levels.forEach((level, k) => {
      const box = boxOf(level);
      if (level.image) mapContext.drawImage(level.image, level.part.x, level.part.y, level.part.w, level.part.h, box.x, box.y, box.w, box.h);
      else drawGrid(box, scene);
      frame(box, level);
      if (k > 0) {
        const ux = Math.max(level.part.x, upper.part.x);
        const uy = Math.max(level.part.y, upper.part.y);
        const ux2 = Math.min(level.part.x + level.part.w, upper.part.x + upper.part.w);
        const uy2 = Math.min(level.part.y + level.part.h, upper.part.y + upper.part.h);
        if (ux2 > ux && uy2 > uy) {
          const ub = boxOf(upper);
          mapContext.setLineDash([1, 3]);
          mapContext.strokeStyle = colors.subtle;
          mapContext.strokeRect(ub.x + (ux - upper.part.x) * state.scale, ub.y + (uy - upper.part.y) * state.scale, (ux2 - ux) * state.scale, (uy2 - uy) * state.scale);
          mapContext.setLineDash([]);
        }
      }
    });
    return true;
  };
  return radar;
}
