// The replay's data model: the match header and its rounds as the launcher serves them, and the lookups every other
// replay script asks (where a player is, what they hold, what the clock shows, where the bomb and each grenade are).
// A moment is a tick held as a float; a round's samples lie `step` ticks apart from its `t0`. Lookups that run per
// frame fill records the caller keeps, so drawing allocates nothing.

export const ALIVE = 1;
export const STATE = { tick: 0, money: 1, armor: 2, helmet: 3, defuser: 4, bomb: 5, smoke: 6, flash: 7, he: 8, fire: 9, decoy: 10 };
export const KINDS = ["smoke", "flash", "he", "fire", "decoy"];
const BURST_SECONDS = 0.6;
const LASTS = { smoke: 22, fire: 7, decoy: 15 };
const DEFUSE_SECONDS = 10;
const KIT_DEFUSE_SECONDS = 5;
const DEFUSE_REACH = 24;

export async function getJson(url) {
  const answer = await fetch(url, { headers: { accept: "application/json", "x-page-script": "1" }, cache: "no-store" });
  if (!answer.ok) {
    const error = new Error(url + ": " + answer.status);
    error.status = answer.status;
    throw error;
  }
  return answer.json();
}

export function createMatch(header, left) {
  const rosters = [left, 1 - left];
  const players = header.players || [];
  const team = players.map((p) => (p.roster === left ? 0 : 1));
  const keys = players.map(() => "");
  const byKey = {};
  const labels = [["1", "2", "3", "4", "5"], ["6", "7", "8", "9", "0"]];
  const counts = [0, 0];
  players.forEach((p, i) => {
    const t = team[i];
    if (counts[t] < 5) {
      keys[i] = labels[t][counts[t]];
      byKey[keys[i]] = i;
    }
    counts[t] += 1;
  });
  return { header, rate: header.tick_rate || 64, step: header.step || 1, rounds: header.rounds || [], me: header.me ?? null, rosters, team, keys, byKey };
}

export function sideOf(match, roundHead, team) {
  return roundHead.sides[match.rosters[team]];
}

export function lastAtMost(list, tick, key) {
  let lo = 0;
  let hi = list.length - 1;
  let found = -1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (key(list[mid]) <= tick) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

function inSpans(spans, tick) {
  if (!spans) return false;
  for (const [from, until] of spans) if (tick >= from && tick < until) return true;
  return false;
}

export function awayAt(match, player, tick) {
  const p = match.header.players[player];
  return !!p && inSpans(p.away, tick);
}

export function steeredBy(match, bot, tick) {
  for (const [from, until, b, by] of match.header.takeovers || []) if (b === bot && tick >= from && tick < until) return by;
  return null;
}

export function nameAt(match, player, tick) {
  const p = match.header.players[player];
  if (!p) return "";
  const by = steeredBy(match, player, tick);
  if (by === null || !match.header.players[by]) return p.name;
  return p.name + " (" + match.header.players[by].name + ")";
}

export function pauseEnd(head, tick) {
  for (const [start, end] of head.paused || []) if (tick >= start && tick < end) return end;
  return null;
}

function pausedBetween(head, from, until) {
  let sum = 0;
  for (const [start, end] of head.paused || []) sum += Math.max(0, Math.min(end, until) - Math.max(start, from));
  return sum;
}

function sampleIndex(round, tick) {
  const i = Math.floor((tick - round.t0) / round.step);
  return Math.min(Math.max(i, 0), Math.max(0, round.n - 1));
}

export function stateAt(track, tick) {
  const rows = track.state;
  if (!rows || rows.length === 0) return null;
  const i = lastAtMost(rows, tick, (r) => r[0]);
  return rows[i < 0 ? 0 : i];
}

export function playerAt(round, player, tick, out) {
  const track = round.players[player];
  if (!track) return false;
  let p = (tick - round.t0) / round.step;
  p = Math.min(Math.max(p, 0), Math.max(0, round.n - 1));
  const i = Math.floor(p);
  const frac = p - i;
  out.i = i;
  out.alive = (track.f[i] & ALIVE) !== 0;
  out.hp = track.hp[i];
  out.w = track.w[i];
  out.x = track.x[i];
  out.y = track.y[i];
  out.z = track.z[i];
  out.yaw = track.yaw[i];
  if (out.alive && frac > 0 && i + 1 < round.n && (track.f[i + 1] & ALIVE) !== 0) {
    out.x += (track.x[i + 1] - track.x[i]) * frac;
    out.y += (track.y[i + 1] - track.y[i]) * frac;
    out.z += (track.z[i + 1] - track.z[i]) * frac;
    const turn = ((track.yaw[i + 1] - track.yaw[i] + 540) % 360) - 180;
    out.yaw = track.yaw[i] + turn * frac;
  }
  return true;
}

export function aliveAt(match, round, tick) {
  const alive = [0, 0];
  const total = [0, 0];
  const i = sampleIndex(round, tick);
  for (const player of round.present) {
    const t = match.team[player];
    total[t] += 1;
    if (round.players[player].f[i] & ALIVE) alive[t] += 1;
  }
  return { alive, total };
}

export function clockAt(match, round, tick) {
  const head = round.head;
  const over = tick >= head.decided;
  const at = Math.min(tick, head.decided);
  if (tick < head.live) return { phase: "freeze", seconds: (head.live - tick) / match.rate, share: 0, over: false, paused: false };
  const paused = !over && pauseEnd(head, tick) !== null;
  const played = (from) => (at - from - pausedBetween(head, from, at)) / match.rate;
  const planted = round.bombStory.planted;
  if (planted && at >= planted.tick) {
    const bombSeconds = match.header.bomb_seconds || 40;
    const seconds = Math.max(0, bombSeconds - played(planted.tick));
    return { phase: "bomb", seconds, share: seconds / bombSeconds, over, paused };
  }
  return { phase: "live", seconds: Math.max(0, head.time_limit - played(head.live)), share: 0, over, paused };
}

export function clockText(seconds) {
  const whole = Math.max(0, Math.ceil(seconds - 0.000001));
  const s = whole % 60;
  return Math.floor(whole / 60) + ":" + (s < 10 ? "0" : "") + s;
}

export function clockTextAt(match, round, tick) {
  return clockText(clockAt(match, round, tick).seconds);
}

export function scoreAt(match, round, tick) {
  let score = [0, 0];
  if (tick >= round.head.decided) score = round.head.score;
  else if (round.index > 0) score = match.rounds[round.index - 1].score;
  return [score[match.rosters[0]], score[match.rosters[1]]];
}

export function bombAt(match, round, tick, out) {
  const story = round.bombStory;
  out.carrier = null;
  out.defuse = null;
  const place = (row) => {
    out.x = row.x;
    out.y = row.y;
    out.z = row.z;
  };
  if (story.exploded && tick >= story.exploded.tick) {
    place(story.planted || story.exploded);
    out.ago = (tick - story.exploded.tick) / match.rate;
    return (out.state = "exploded");
  }
  if (story.defused && tick >= story.defused.tick) {
    place(story.planted || story.defused);
    return (out.state = "defused");
  }
  const bombSeconds = match.header.bomb_seconds || 40;
  if (story.planted && tick >= story.planted.tick) {
    place(story.planted);
    out.seconds = Math.max(0, bombSeconds - (tick - story.planted.tick - pausedBetween(round.head, story.planted.tick, tick)) / match.rate);
    out.share = out.seconds / bombSeconds;
    for (const tryRow of story.defuses) {
      if (tryRow.tick <= tick && tick < tryRow.end) {
        out.defuse = { player: tryRow.player, share: Math.min(1, (tick - tryRow.tick) / match.rate / tryRow.seconds) };
        break;
      }
    }
    return (out.state = "planted");
  }
  const i = sampleIndex(round, tick);
  for (const player of round.present) {
    const track = round.players[player];
    if (!(track.f[i] & ALIVE)) continue;
    const row = stateAt(track, tick);
    if (row && row[STATE.bomb]) {
      out.carrier = player;
      return (out.state = "carried");
    }
  }
  const rows = round.bomb || [];
  const k = lastAtMost(rows, tick, (r) => r.tick);
  if (k >= 0 && rows[k].kind === "drop") {
    place(rows[k]);
    return (out.state = "dropped");
  }
  return (out.state = "none");
}

export function grenadeAt(match, grenade, tick, out) {
  if (tick < grenade.thrown) return (out.phase = "none");
  const flying = grenade.landed === null ? tick <= grenade.flownBy : tick < grenade.landed;
  if (flying) {
    const path = grenade.path;
    if (!path || path.length === 0) return (out.phase = "none");
    let leg = Math.max(0, lastAtMost(path, tick, (p) => p[0]));
    if (leg > path.length - 1) leg = path.length - 1;
    const a = path[leg];
    const b = path[Math.min(leg + 1, path.length - 1)];
    let f = b[0] === a[0] ? 0 : (tick - a[0]) / (b[0] - a[0]);
    f = Math.min(Math.max(f, 0), 1);
    out.x = a[1] + (b[1] - a[1]) * f;
    out.y = a[2] + (b[2] - a[2]) * f;
    out.z = a[3] + (b[3] - a[3]) * f;
    out.leg = leg;
    return (out.phase = "flight");
  }
  if (grenade.landed === null || tick >= grenade.until) return (out.phase = "none");
  const d = grenade.detonated;
  out.x = d[1];
  out.y = d[2];
  out.z = d[3];
  if (grenade.kind === "flash" || grenade.kind === "he") {
    out.age = (tick - grenade.landed) / (grenade.until - grenade.landed);
    return (out.phase = "burst");
  }
  out.seconds = (grenade.until - tick) / match.rate;
  out.share = (grenade.until - tick) / (grenade.until - grenade.landed);
  return (out.phase = grenade.kind);
}

export function blindAt(match, round, player, tick) {
  let most = 0;
  for (const blind of round.blinds || []) {
    if (blind.victim !== player) continue;
    const length = blind.seconds * match.rate;
    if (tick >= blind.tick && tick < blind.tick + length) most = Math.max(most, 1 - (tick - blind.tick) / length);
  }
  return most;
}

export function killsBy(round, tick) {
  return lastAtMost(round.kills || [], tick, (k) => k.tick) + 1;
}

export function firstShotFrom(round, tick) {
  return lastAtMost(round.shots || [], tick - 0.000001, (s) => s[0]) + 1;
}

function prepareRound(match, index, data) {
  const round = Object.assign({}, data);
  round.index = index;
  round.head = match.rounds[index];
  round.step = match.step;
  round.rate = match.rate;
  round.present = [];
  round.players = data.players || [];
  round.players.forEach((track, player) => {
    if (!track) return;
    round.present.push(player);
    const gone = new Float32Array(round.n);
    let wasAlive = false;
    track.death = null;
    for (let i = 0; i < round.n; i++) {
      const alive = (track.f[i] & ALIVE) !== 0;
      if (i > 0) {
        const bothAlive = alive && (track.f[i - 1] & ALIVE) !== 0;
        gone[i] = gone[i - 1] + (bothAlive ? Math.hypot(track.x[i] - track.x[i - 1], track.y[i] - track.y[i - 1]) : 0);
      }
      if (alive) wasAlive = true;
      else if (wasAlive && !track.death) track.death = { tick: round.t0 + i * round.step, x: track.x[i], y: track.y[i], z: track.z[i] };
    }
    track.gone = gone;
    if (track.death) {
      const kill = (round.kills || []).find((k) => k.victim === player);
      if (kill) track.death.tick = kill.tick;
    }
  });
  round.grenades = (data.grenades || []).map((g) => {
    const copy = Object.assign({}, g);
    copy.landed = g.detonated ? g.detonated[0] : null;
    const last = g.path && g.path.length ? g.path[g.path.length - 1][0] : g.thrown;
    if (copy.landed === null) copy.until = null;
    else if (g.kind === "flash" || g.kind === "he") copy.until = copy.landed + BURST_SECONDS * match.rate;
    else copy.until = g.end ?? copy.landed + (LASTS[g.kind] || 15) * match.rate;
    copy.flownBy = copy.landed !== null ? copy.landed : last;
    return copy;
  });
  const rows = data.bomb || [];
  const first = (kind) => rows.find((r) => r.kind === kind) || null;
  const story = { planted: first("planted"), defused: first("defused"), exploded: first("exploded"), defuses: [] };
  rows.forEach((row, k) => {
    if (row.kind !== "defuse_start") return;
    const track = row.player === null || row.player === undefined ? null : round.players[row.player];
    const kitRow = track ? stateAt(track, row.tick) : null;
    const seconds = kitRow && kitRow[STATE.defuser] ? KIT_DEFUSE_SECONDS : DEFUSE_SECONDS;
    const next = rows[k + 1];
    let end = Math.min(next ? next.tick : round.head.to, row.tick + seconds * match.rate);
    if (track) {
      const s = sampleIndex(round, row.tick);
      const e = sampleIndex(round, end);
      for (let i = s; i <= e; i++) {
        const moved = Math.hypot(track.x[i] - track.x[s], track.y[i] - track.y[s]);
        if (!(track.f[i] & ALIVE) || moved > DEFUSE_REACH) {
          end = round.t0 + i * round.step;
          break;
        }
      }
    }
    const done = !!next && next.kind === "defused";
    if (done) end = next.tick;
    story.defuses.push({ tick: row.tick, end, player: row.player ?? null, seconds, done });
  });
  round.bombStory = story;
  return round;
}

export function roundStore(match, roundsUrl) {
  const kept = new Map();
  const fetchRound = (index) => {
    let entry = kept.get(index);
    if (entry) return entry;
    entry = { round: null, promise: null };
    entry.promise = getJson(roundsUrl + match.rounds[index].number + ".json").then(
      (data) => (entry.round = prepareRound(match, index, data)),
      (error) => {
        if (kept.get(index) === entry) kept.delete(index);
        throw error;
      },
    );
    kept.set(index, entry);
    return entry;
  };
  return {
    get(index) {
      const entry = fetchRound(index);
      for (const key of [...kept.keys()]) if (key !== index && key !== index + 1) kept.delete(key);
      if (index + 1 < match.rounds.length) fetchRound(index + 1).promise.catch(() => {});
      return entry.promise;
    },
    ready(index) {
      const entry = kept.get(index);
      return entry && entry.round ? entry.round : null;
    },
  };
}
