// Grenades and the bomb on the radar's upper canvas. Sizes are CSS pixels except what has a size in the world
// (a smoke, a fire), which follows the radar's zoom through `unit`.
import { bombAt, clockText, grenadeAt } from "./data.js";

export const TAU = Math.PI * 2;
export const TOP = -Math.PI / 2;
const SMOKE_RADIUS = 144;
const FLAME_REACH = 34;

export function kindShape(context, kind, x, y, size) {
  const half = size / 2;
  context.beginPath();
  if (kind === "flash") {
    for (let i = 0; i < 8; i++) {
      const a = TOP + (i * Math.PI) / 4;
      const r = half * (i % 2 === 0 ? 1.1 : 0.38);
      const px = x + Math.cos(a) * r;
      const py = y + Math.sin(a) * r;
      if (i === 0) context.moveTo(px, py);
      else context.lineTo(px, py);
    }
    context.closePath();
  } else if (kind === "he") {
    const w = 0.72 * half;
    context.rect(x - w / 2, y - half, w, size);
    context.rect(x - half, y - w / 2, size, w);
  } else if (kind === "fire") {
    context.moveTo(x, y - 0.95 * half);
    context.lineTo(x + half, y + 0.8 * half);
    context.lineTo(x - half, y + 0.8 * half);
    context.closePath();
  } else if (kind === "decoy") {
    context.arc(x, y, 0.72 * half, 0, TAU);
  } else {
    context.arc(x, y, 0.86 * half, 0, TAU);
  }
}

export function haloText(context, colors, text, x, y, color) {
  context.lineJoin = "round";
  context.lineWidth = 3;
  context.strokeStyle = colors.bg;
  context.strokeText(text, x, y);
  context.fillStyle = color;
  context.fillText(text, x, y);
}

export function shareArc(context, x, y, radius, share) {
  const s = Math.min(1, Math.max(0, share));
  context.beginPath();
  context.arc(x, y, radius, TOP, TOP + s * TAU);
  context.stroke();
}

export function createEffects(radar, colors, match) {
  const at = { phase: "none", x: 0, y: 0, z: 0, leg: 0, age: 0, seconds: 0, share: 0 };
  const spot = { x: 0, y: 0, level: null };
  const bombSpot = { x: 0, y: 0 };
  const bomb = { state: "none", x: 0, y: 0, z: 0, carrier: null, defuse: null, seconds: 0, share: 0, ago: 0 };
  const patterns = new Map();
  const context = radar.context;

  function dots() {
    const ratio = radar.size.ratio;
    if (patterns.has(ratio)) return patterns.get(ratio);
    const tile = document.createElement("canvas");
    tile.width = Math.max(1, Math.round(5 * ratio));
    tile.height = tile.width;
    const c = tile.getContext("2d");
    c.scale(ratio, ratio);
    c.globalAlpha = 0.55;
    c.fillStyle = colors.fg;
    c.fillRect(1, 1, 1.5, 1.5);
    const pattern = context.createPattern(tile, "repeat");
    if (pattern && pattern.setTransform) pattern.setTransform(new DOMMatrix().scale(1 / ratio));
    patterns.set(ratio, pattern);
    return pattern;
  }

  function secondsText(x, y, seconds) {
    context.font = "600 11px " + colors.mono;
    haloText(context, colors, String(Math.ceil(seconds)), x, y, colors.fg);
  }

  function ground(g, frame) {
    radar.project(at.x, at.y, at.z, spot);
    const x = spot.x;
    const y = spot.y;
    const unit = radar.unit;
    context.globalAlpha = 1;
    if (at.phase === "smoke") {
      const r = SMOKE_RADIUS * unit;
      context.beginPath();
      context.arc(x, y, r, 0, TAU);
      context.globalAlpha = 0.26;
      context.fillStyle = colors.muted;
      context.fill();
      context.globalAlpha = 1;
      const pattern = dots();
      if (pattern) {
        context.fillStyle = pattern;
        context.fill();
      }
      context.lineWidth = 2;
      context.strokeStyle = colors.fg;
      shareArc(context, x, y, r + 3, at.share);
      secondsText(x, y, at.seconds);
    } else if (at.phase === "fire") {
      const d = g.detonated;
      let widest = 0;
      context.beginPath();
      for (let i = 0; i < 16; i++) {
        const a = (i * Math.PI) / 8;
        const dx = Math.cos(a);
        const dy = Math.sin(a);
        let reach = 0;
        for (const [bx, by] of g.burn || []) reach = Math.max(reach, (bx - d[1]) * dx + (d[2] - by) * dy);
        let r = (reach + FLAME_REACH) * unit;
        if (i % 2 === 1) r *= 2 / 3;
        widest = Math.max(widest, r);
        if (i === 0) context.moveTo(x + dx * r, y + dy * r);
        else context.lineTo(x + dx * r, y + dy * r);
      }
      context.closePath();
      context.globalAlpha = 0.2;
      context.fillStyle = colors.danger;
      context.fill();
      context.save();
      context.clip();
      context.globalAlpha = 0.6;
      context.strokeStyle = colors.danger;
      context.lineWidth = 1.5;
      context.beginPath();
      for (let k = -widest * 2; k < widest * 2; k += 5) {
        context.moveTo(x + k - widest, y - widest);
        context.lineTo(x + k + widest, y + widest);
      }
      context.stroke();
      context.restore();
      context.globalAlpha = 1;
      context.lineWidth = 1.5;
      context.strokeStyle = colors.danger;
      context.stroke();
      context.lineWidth = 2;
      shareArc(context, x, y, widest + 5, at.share);
      secondsText(x, y, at.seconds);
    } else if (at.phase === "burst") {
      const fade = Math.max(0, 1 - at.age);
      const r = g.kind === "flash" ? 21 : 10 + 14 * at.age;
      context.beginPath();
      context.arc(x, y, r, 0, TAU);
      context.globalAlpha = fade * 0.07;
      context.fillStyle = colors.fg;
      context.fill();
      context.globalAlpha = fade * 0.4;
      context.lineWidth = 1;
      context.strokeStyle = colors.fg;
      context.stroke();
      context.globalAlpha = fade;
      context.lineWidth = 1.5;
      context.beginPath();
      for (let i = 0; i < 8; i++) {
        const a = (i * Math.PI) / 4;
        const outer = i % 2 === 0 ? 14 : 10;
        context.moveTo(x + Math.cos(a) * 6, y + Math.sin(a) * 6);
        context.lineTo(x + Math.cos(a) * outer, y + Math.sin(a) * outer);
      }
      context.stroke();
      context.fillStyle = colors.fg;
      if (g.kind === "flash") {
        context.beginPath();
        context.arc(x, y, 3, 0, TAU);
        context.fill();
      } else {
        kindShape(context, "he", x, y, 8);
        context.fill();
      }
      context.globalAlpha = 1;
    } else if (at.phase === "decoy") {
      kindShape(context, "decoy", x, y, 12);
      context.lineWidth = 1.5;
      context.strokeStyle = colors.fg;
      context.stroke();
    }
  }

  function flying(g) {
    radar.project(at.x, at.y, at.z, spot);
    const level = spot.level;
    context.globalAlpha = 0.75;
    context.setLineDash([2, 4]);
    context.lineCap = "round";
    context.lineWidth = 1.5;
    context.strokeStyle = colors.fg;
    context.beginPath();
    let started = false;
    const point = { x: 0, y: 0, level: null };
    for (let k = 0; k <= at.leg && k < g.path.length; k++) {
      const p = g.path[k];
      radar.project(p[1], p[2], p[3], point);
      if (point.level !== level) continue;
      if (!started) context.moveTo(point.x, point.y);
      else context.lineTo(point.x, point.y);
      started = true;
    }
    if (started) {
      context.lineTo(spot.x, spot.y);
      context.stroke();
    }
    context.setLineDash([]);
    context.globalAlpha = 1;
    if (g.kind === "decoy") {
      kindShape(context, "decoy", spot.x, spot.y, 10);
      context.lineWidth = 4;
      context.strokeStyle = colors.bg;
      context.stroke();
      context.lineWidth = 1.5;
      context.strokeStyle = colors.fg;
      context.stroke();
    } else {
      kindShape(context, g.kind, spot.x, spot.y, 10);
      context.lineWidth = 3;
      context.strokeStyle = colors.bg;
      context.stroke();
      context.fillStyle = colors.fg;
      context.fill();
    }
  }

  return {
    grenades(frame, inFlight, shown) {
      const round = frame.round;
      for (const g of round.grenades) {
        const phase = grenadeAt(match, g, frame.tick, at);
        if (phase === "none") continue;
        if (inFlight !== (phase === "flight")) continue;
        if (inFlight && !shown(g.thrower ?? null)) continue;
        if (inFlight) flying(g);
        else ground(g, frame);
      }
    },
    bomb(frame) {
      const state = bombAt(match, frame.round, frame.tick, bomb);
      if (state === "carried") return bomb.carrier;
      if (state === "none") return null;
      radar.project(bomb.x, bomb.y, bomb.z, spot);
      const x = spot.x;
      const y = spot.y;
      bombSpot.x = x;
      bombSpot.y = y;
      context.globalAlpha = 1;
      if (state === "dropped" || state === "planted") {
        const size = state === "dropped" ? 10 : 12;
        context.beginPath();
        context.rect(x - size / 2, y - size / 2, size, size);
        context.rect(x - 2, y - 2, 4, 4);
        if (state === "dropped") {
          context.lineWidth = 3;
          context.strokeStyle = colors.bg;
          context.stroke();
        }
        context.fillStyle = colors.danger;
        context.fill("evenodd");
      } else if (state === "defused") {
        context.lineWidth = 2;
        context.strokeStyle = colors.ct;
        context.strokeRect(x - 5, y - 5, 10, 10);
      } else if (state === "exploded") {
        context.strokeStyle = colors.danger;
        if (bomb.ago < 1) {
          context.globalAlpha = 1 - bomb.ago;
          context.lineWidth = 3;
          context.beginPath();
          context.arc(x, y, 16 + 60 * bomb.ago, 0, TAU);
          context.stroke();
          context.globalAlpha = 1;
        }
        context.lineWidth = 2;
        context.beginPath();
        for (let i = 0; i < 8; i++) {
          const a = (i * Math.PI) / 4;
          context.moveTo(x + Math.cos(a) * 5, y + Math.sin(a) * 5);
          context.lineTo(x + Math.cos(a) * 10, y + Math.sin(a) * 10);
        }
        context.stroke();
        context.fillStyle = colors.danger;
        context.fillRect(x - 2.5, y - 2.5, 5, 5);
      }
      return null;
    },
    bombClock() {
      if (bomb.state !== "planted") return;
      const x = bombSpot.x;
      const y = bombSpot.y;
      context.strokeStyle = colors.danger;
      context.lineWidth = 3;
      context.globalAlpha = 0.28;
      context.beginPath();
      context.arc(x, y, 16, 0, TAU);
      context.stroke();
      context.globalAlpha = 1;
      shareArc(context, x, y, 16, bomb.share);
      if (bomb.defuse) {
        context.strokeStyle = colors.ct;
        context.lineWidth = 2;
        shareArc(context, x, y, 21, bomb.defuse.share);
      }
      context.font = "600 10px " + colors.mono;
      haloText(context, colors, clockText(bomb.seconds), x, y + 29, colors.danger);
    },
  };
}
