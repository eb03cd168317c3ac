// The radar's upper canvas for one moment: trails, ground effects, deaths, the bomb, shot tracers, the players
// (the followed one last), grenades in flight, labels and strokes. Per-player records are kept and reused, so a
// frame allocates nothing per player.
import { ALIVE, awayAt, blindAt, firstShotFrom, nameAt, playerAt } from "./data.js";
import { TAU, TOP, createEffects, haloText } from "./effects.js";
import { weaponLabel } from "./shapes.js";
import { seenShare, viewingTeam } from "./teamview.js";

const TRAIL_SECONDS = 3;
const TRACER_SECONDS = 0.15;
const PICK_REACH = 16;

// A T mark is a diamond of that half-diagonal, a CT mark a circle of that radius; the two bodies are sized apart,
// not scaled from each other.
const BODY = { diamond: 10.5, circle: 9 };
const SMALL_BODY = { diamond: 9.5, circle: 8 };

function sideShape(context, side, x, y, body) {
  context.beginPath();
  if (side === "t") {
    const size = body.diamond;
    context.moveTo(x, y - size);
    context.lineTo(x + size, y);
    context.lineTo(x, y + size);
    context.lineTo(x - size, y);
    context.closePath();
  } else {
    context.arc(x, y, body.circle, 0, TAU);
  }
}

export function createMarks(radar, colors, match) {
  const context = radar.context;
  const effects = createEffects(radar, colors, match);
  const states = match.header.players.map(() => ({ on: false, x: 0, y: 0, z: 0, yaw: 0, hp: 0, w: 0, alive: false, i: 0, px: 0, py: 0, level: null, side: "ct", color: "", away: false, foe: false, seen: 1, spot: { x: 0, y: 0, level: null } }));
  const point = { x: 0, y: 0, level: null };
  const shot = { x: 0, y: 0, z: 0, yaw: 0, hp: 0, w: 0, alive: false, i: 0 };

  function place(frame, round, player, s, viewing) {
    s.on = playerAt(round, player, frame.tick, s);
    if (!s.on) return;
    radar.project(s.x, s.y, s.z, s.spot);
    s.px = s.spot.x;
    s.py = s.spot.y;
    s.level = s.spot.level;
    s.side = round.head.sides[match.header.players[player].roster];
    s.color = s.side === "t" ? colors.t : colors.ct;
    s.away = awayAt(match, player, frame.tick);
    s.foe = frame.show.team && match.team[player] !== viewing;
    s.seen = s.foe ? seenShare(round, round.players[player], s.i, frame.tick) : 1;
  }

  function trail(round, player, s, tick) {
    const track = round.players[player];
    const from = Math.max(0, Math.floor((tick - TRAIL_SECONDS * round.rate - round.t0) / round.step));
    context.setLineDash([0.01, 5]);
    context.lineCap = "round";
    context.lineWidth = 2;
    context.globalAlpha = 0.75;
    context.strokeStyle = s.color;
    context.lineDashOffset = (track.gone[from] * radar.unit) % 5;
    context.beginPath();
    let open = false;
    let level = null;
    for (let i = from; i <= s.i; i++) {
      if (!(track.f[i] & ALIVE)) {
        open = false;
        continue;
      }
      radar.project(track.x[i], track.y[i], track.z[i], point);
      if (!open || point.level !== level) context.moveTo(point.x, point.y);
      else context.lineTo(point.x, point.y);
      open = true;
      level = point.level;
    }
    if (open && level === s.level) context.lineTo(s.px, s.py);
    context.stroke();
    context.setLineDash([]);
    context.globalAlpha = 1;
  }

  function mark(frame, player, s, carrier) {
    const x = s.px;
    const y = s.py;
    const seen = s.seen * (s.away ? 0.5 : 1);
    const angle = (-s.yaw * Math.PI) / 180;
    const blind = blindAt(match, frame.round, player, frame.tick);
    if (frame.show.view && !s.away) {
      context.beginPath();
      context.arc(x, y, 31, angle - 0.42, angle + 0.42);
      context.arc(x, y, 17, angle + 0.42, angle - 0.42, true);
      context.closePath();
      if (blind > 0) {
        context.globalAlpha = seen;
        context.setLineDash([2, 3]);
        context.lineWidth = 1;
        context.strokeStyle = s.color;
        context.stroke();
        context.setLineDash([]);
      } else {
        context.globalAlpha = 0.5 * seen;
        context.fillStyle = s.color;
        context.fill();
      }
    }
    context.globalAlpha = 0.55 * seen;
    context.fillStyle = colors.bg;
    context.beginPath();
    context.arc(x, y, 15, 0, TAU);
    context.fill();
    context.lineWidth = 3;
    context.globalAlpha = 0.16 * seen;
    context.strokeStyle = colors.fg;
    context.beginPath();
    context.arc(x, y, 13.5, 0, TAU);
    context.stroke();
    context.globalAlpha = seen;
    context.strokeStyle = s.color;
    context.beginPath();
    context.arc(x, y, 13.5, TOP, TOP + (Math.min(100, s.hp) / 100) * TAU);
    context.stroke();
    if (blind > 0) {
      sideShape(context, s.side, x, y, SMALL_BODY);
      context.fillStyle = colors.fg;
      context.fill();
      context.lineWidth = 2;
      context.strokeStyle = s.color;
      context.stroke();
      const ticks = Math.ceil(blind * 8);
      context.beginPath();
      for (let i = 0; i < ticks; i++) {
        const a = TOP + (i * Math.PI) / 4;
        context.moveTo(x + Math.cos(a) * 17.5, y + Math.sin(a) * 17.5);
        context.lineTo(x + Math.cos(a) * 22.5, y + Math.sin(a) * 22.5);
      }
      context.stroke();
    } else if (s.away) {
      sideShape(context, s.side, x, y, SMALL_BODY);
      context.lineWidth = 2;
      context.strokeStyle = s.color;
      context.stroke();
    } else {
      sideShape(context, s.side, x, y, BODY);
      context.fillStyle = s.color;
      context.fill();
    }
    const key = match.keys[player];
    if (key) {
      context.font = "600 10px " + colors.mono;
      context.fillStyle = s.away ? s.color : colors.bg;
      context.fillText(key, x, y + 0.5);
    }
    if (carrier === player) {
      context.fillStyle = colors.danger;
      context.fillRect(x + 4, y - 18, 7, 7);
      context.lineWidth = 1.5;
      context.strokeStyle = colors.bg;
      context.strokeRect(x + 4, y - 18, 7, 7);
    }
    if (match.me === player) {
      context.lineWidth = 2;
      context.strokeStyle = colors.accent;
      context.beginPath();
      for (const [dx, dy] of [[-1, -1], [1, -1], [1, 1], [-1, 1]]) {
        context.moveTo(x + dx * 21, y + dy * 13);
        context.lineTo(x + dx * 21, y + dy * 21);
        context.lineTo(x + dx * 13, y + dy * 21);
      }
      context.stroke();
    }
    context.globalAlpha = 1;
  }

  function label(frame, player, s) {
    const size = radar.size;
    const weapon = weaponLabel(match.header.weapons[s.w]);
    const text = (nameAt(match, player, frame.tick) + (weapon ? " · " + weapon : "")).toUpperCase();
    context.font = "600 10px " + colors.mono;
    const width = Math.ceil(context.measureText(text).width) + 12;
    let top = s.py - 44;
    if (!(top > 4)) top = Math.min(size.height - 20, s.py + 28);
    let left = Math.min(Math.max(2, s.px - width / 2), size.width - width - 2);
    top = Math.round(top);
    left = Math.round(left);
    const mine = match.me === player;
    context.fillStyle = mine ? colors.accent : colors.bg;
    context.fillRect(left, top, width, 16);
    if (!mine) {
      context.lineWidth = 1;
      context.strokeStyle = colors.fg;
      context.strokeRect(left + 0.5, top + 0.5, width - 1, 15);
    }
    context.fillStyle = mine ? colors.bg : colors.fg;
    context.fillText(text, left + width / 2, top + 8.5);
  }

  function stroke(points) {
    if (!points || points.length === 0) return;
    context.beginPath();
    points.forEach((p, k) => {
      radar.project(p[0], p[1], p[2], point);
      if (k === 0) context.moveTo(point.x, point.y);
      else context.lineTo(point.x, point.y);
    });
    if (points.length === 1) context.lineTo(point.x + 0.01, point.y);
    context.stroke();
  }

  return {
    draw(frame) {
      const size = radar.size;
      context.setTransform(size.ratio, 0, 0, size.ratio, 0, 0);
      context.clearRect(0, 0, size.width, size.height);
      const round = frame.round;
      if (!radar.scene || !round) return;
      context.textAlign = "center";
      context.textBaseline = "middle";
      const viewing = viewingTeam(match, frame.follow);
      for (const s of states) s.on = false;
      for (const player of round.present) place(frame, round, player, states[player], viewing);
      if (frame.show.trails)
        for (const player of round.present) {
          const s = states[player];
          if (s.on && s.alive && !s.foe) trail(round, player, s, frame.tick);
        }
      const shown = (player) => player === null || !states[player] || !states[player].foe;
      effects.grenades(frame, false, shown);
      for (const player of round.present) {
        const s = states[player];
        const track = round.players[player];
        if (!s.on || s.alive || !track.death || track.death.tick > frame.tick) continue;
        radar.project(track.death.x, track.death.y, track.death.z, point);
        context.globalAlpha = 0.55;
        context.lineWidth = 1;
        context.strokeStyle = s.color;
        sideShape(context, s.side, point.x, point.y, BODY);
        context.stroke();
        context.globalAlpha = 1;
        context.lineWidth = 2.5;
        context.beginPath();
        context.moveTo(point.x - 4.5, point.y - 4.5);
        context.lineTo(point.x + 4.5, point.y + 4.5);
        context.moveTo(point.x + 4.5, point.y - 4.5);
        context.lineTo(point.x - 4.5, point.y + 4.5);
        context.stroke();
        const key = match.keys[player];
        if (key) {
          context.globalAlpha = 0.85;
          context.font = "9px " + colors.mono;
          context.fillStyle = s.color;
          context.fillText(key, point.x + 12, point.y + 11);
          context.globalAlpha = 1;
        }
      }
      const carrier = effects.bomb(frame);
      if (frame.show.shots) {
        const shots = round.shots || [];
        for (let k = firstShotFrom(round, frame.tick - TRACER_SECONDS * round.rate); k < shots.length && shots[k][0] <= frame.tick; k++) {
          const [tick, player] = shots[k];
          const s = states[player];
          if (!s || s.foe || !playerAt(round, player, tick, shot) || !shot.alive) continue;
          radar.project(shot.x, shot.y, shot.z, point);
          const a = (-shot.yaw * Math.PI) / 180;
          const age = (frame.tick - tick) / round.rate;
          const x0 = point.x + Math.cos(a) * 17;
          const y0 = point.y + Math.sin(a) * 17;
          const x1 = point.x + Math.cos(a) * 87;
          const y1 = point.y + Math.sin(a) * 87;
          const gradient = context.createLinearGradient(x0, y0, x1, y1);
          gradient.addColorStop(0, s.color);
          gradient.addColorStop(1, "transparent");
          context.globalAlpha = Math.max(0, 1 - age / TRACER_SECONDS);
          context.strokeStyle = gradient;
          context.lineWidth = 1.5;
          context.beginPath();
          context.moveTo(x0, y0);
          context.lineTo(x1, y1);
          context.stroke();
        }
        context.globalAlpha = 1;
      }
      for (const player of round.present) {
        const s = states[player];
        if (s.on && s.alive && s.seen > 0 && player !== frame.follow) mark(frame, player, s, carrier);
      }
      const followed = frame.follow !== null ? states[frame.follow] : null;
      if (followed && followed.on && followed.alive && followed.seen > 0) mark(frame, frame.follow, followed, carrier);
      effects.bombClock();
      effects.grenades(frame, true, shown);
      if (followed && followed.on && followed.alive && followed.seen > 0) label(frame, frame.follow, followed);
      if (frame.show.names) {
        context.font = "600 9px " + colors.mono;
        for (const player of round.present) {
          const s = states[player];
          if (player === frame.follow || !s.on || !s.alive || s.seen <= 0) continue;
          haloText(context, colors, nameAt(match, player, frame.tick), s.px, s.py + 26, colors.fg);
        }
      }
      context.lineWidth = 3;
      context.lineCap = "round";
      context.lineJoin = "round";
      context.globalAlpha = 0.92;
      context.strokeStyle = colors.fg;
      const note = frame.shownNote ? frame.shownNote() : null;
      if (note) for (const s of note.strokes || []) stroke(s);
      for (const s of frame.strokes || []) stroke(s);
      if (frame.stroke) stroke(frame.stroke);
      context.globalAlpha = 1;
    },
    pick(x, y) {
      let best = null;
      let bestDistance = PICK_REACH;
      states.forEach((s, player) => {
        if (!s.on || !s.alive || s.seen <= 0) return;
        const d = Math.hypot(s.px - x, s.py - y);
        if (d <= bestDistance) {
          bestDistance = d;
          best = player;
        }
      });
      return best;
    },
  };
}
