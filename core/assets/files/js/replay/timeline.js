// The rounds bar and the timeline of the round shown: pauses, kills, grenades, the bomb, markers and notes, the
// ruler with the round clock, the playhead, seeking with the pointer, and the grenade tooltip that copies a console
// line and asks for a zeduva.
import { clockText, clockTextAt, nameAt, sideOf } from "./data.js";
import { boomIcon, copyText, el, kindIcon, markIcon, weaponLabel } from "./shapes.js";
import { followPointer } from "./pointer.js";

const LABEL_ROOM = 0.06;
const HIDE_DELAY = 350;
const TIP_OFFSET = 14;
const EDGE = 40;

export function createTimeline(root, match, texts, hooks) {
  const bar = root.querySelector("[data-replay-rounds]");
  const cells = [...root.querySelectorAll("[data-replay-round]")];
  const track = root.querySelector("[data-replay-track]");
  const flags = root.querySelector("[data-replay-flags]");
  const lanes = root.querySelector("[data-replay-lanes]");
  const played = root.querySelector("[data-replay-played]");
  const bombed = root.querySelector("[data-replay-bombed]");
  const events = root.querySelector("[data-replay-events]");
  const ruler = root.querySelector("[data-replay-ruler]");
  const head = root.querySelector("[data-replay-head]");
  const tip = root.querySelector("[data-replay-tip]");
  const copy = root.querySelector("[data-replay-copy]");
  const zeduva = root.querySelector("[data-replay-zeduva]");
  const tipNote = root.querySelector("[data-replay-tip-note]");
  const copyLabel = copy ? copy.textContent : "";
  let round = null;
  let moments = [];
  let tipFor = null;
  let hideTimer = null;
  let shownAt = -1;

  const share = (tick) => {
    const h = round.head;
    const s = h.to > h.from ? (tick - h.from) / (h.to - h.from) : 0;
    return (Math.min(1, Math.max(0, s)) * 100).toFixed(3) + "%";
  };
  const clock = (tick) => clockTextAt(match, round, tick);
  const lane = (node, player) => {
    if (player === null || player === undefined) return;
    if (match.team[player] === 1) node.classList.add("rp-lane-b");
    node.dataset.side = sideOf(match, round.head, match.team[player]);
  };

  for (const cell of cells)
    cell.addEventListener("click", () => {
      const number = Number(cell.dataset.replayRound);
      const index = match.rounds.findIndex((r) => r.number === number);
      if (index >= 0) hooks.goRound(index);
    });
  // Every half is measured before any is given its width: a width set between two measurements would lay the
  // page out again for each half.
  const halves = [...root.querySelectorAll(".rp-rb-half")];
  const widths = halves.map((half) => {
    const tag = half.querySelector(".rp-side");
    const count = half.querySelectorAll("[data-replay-round]").length;
    const first = half.querySelector("[data-replay-round]");
    const number = (v) => parseFloat(v) || 0;
    const tagStyle = tag ? getComputedStyle(tag) : null;
    return (tag ? tag.offsetWidth + number(tagStyle.marginRight) : 0) + count * ((first ? number(getComputedStyle(first).minWidth) : 0) + number(getComputedStyle(half).columnGap));
  });
  halves.forEach((half, k) => {
    half.style.minWidth = widths[k] + "px";
  });
  function edges() {
    if (!bar) return;
    const more = [];
    if (bar.scrollLeft > 1) more.push("left");
    if (bar.scrollWidth - bar.clientWidth - bar.scrollLeft > 1) more.push("right");
    bar.dataset.more = more.join(" ");
  }
  if (bar) {
    bar.addEventListener("scroll", edges);
    window.addEventListener("resize", edges);
    bar.addEventListener(
      "wheel",
      (event) => {
        if (bar.scrollWidth <= bar.clientWidth) return;
        event.preventDefault();
        bar.scrollLeft += event.deltaX || event.deltaY;
      },
      { passive: false },
    );
  }

  function hideTip() {
    clearTimeout(hideTimer);
    if (!tipFor) return;
    const button = tipFor.button;
    if (tip.contains(document.activeElement)) button.focus();
    button.setAttribute("aria-expanded", "false");
    tip.hidden = true;
    tipFor = null;
  }
  function laterHide() {
    clearTimeout(hideTimer);
    hideTimer = setTimeout(hideTip, HIDE_DELAY);
  }
  function showTip(grenade, button) {
    clearTimeout(hideTimer);
    if (tipFor && tipFor.button === button) return;
    hideTip();
    tipFor = { grenade, button };
    tip.querySelector("[data-replay-tip-time]").textContent = clock(grenade.thrown);
    const kind = tip.querySelector("[data-replay-tip-kind]");
    kind.replaceChildren(kindIcon(grenade.kind, "", 10), document.createTextNode(" " + (texts["kind-" + grenade.kind] || grenade.kind)));
    if (grenade.thrower !== null && grenade.thrower !== undefined) kind.dataset.side = sideOf(match, round.head, match.team[grenade.thrower]);
    tip.querySelector("[data-replay-tip-who]").textContent = grenade.thrower === null || grenade.thrower === undefined ? "" : nameAt(match, grenade.thrower, grenade.thrown);
    button.setAttribute("aria-expanded", "true");
    copy.textContent = copyLabel;
    const from = !!grenade.from;
    copy.hidden = !from;
    zeduva.hidden = !from;
    tipNote.hidden = !from;
    tip.hidden = false;
    const left = button.offsetLeft - TIP_OFFSET;
    tip.style.left = Math.max(0, Math.min(left, track.clientWidth - tip.offsetWidth)) + "px";
  }
  if (tip) {
    tip.addEventListener("pointerenter", () => clearTimeout(hideTimer));
    tip.addEventListener("pointerleave", laterHide);
    tip.addEventListener("focusin", () => clearTimeout(hideTimer));
    tip.addEventListener("focusout", laterHide);
    tip.addEventListener("keydown", (event) => {
      if (event.key === "Escape" && tipFor) {
        event.preventDefault();
        tipFor.button.focus();
      }
    });
    copy.addEventListener("click", async () => {
      const g = tipFor && tipFor.grenade;
      if (!g || !g.from) return;
      const [x, y, z, yaw, pitch] = g.from;
      const done = await copyText("setpos " + x + " " + y + " " + z + "; setang " + pitch + " " + yaw + " 0");
      copy.textContent = done ? texts.copied : texts["copy-failed"];
    });
    zeduva.addEventListener("click", () => {
      const g = tipFor && tipFor.grenade;
      if (g && g.from) hooks.zeduva(g);
    });
  }

  followPointer(track, {
    start(event) {
      if (!round || (event.target instanceof Element && event.target.closest("button, [data-replay-tip]"))) return false;
      event.preventDefault();
      seekAt(event);
      return true;
    },
    move: seekAt,
    end() {},
  });
  function seekAt(event) {
    const box = lanes.getBoundingClientRect();
    const s = Math.min(1, Math.max(0, (event.clientX - box.left) / Math.max(1, box.width)));
    hooks.seek(round.head.from + s * (round.head.to - round.head.from));
  }

  function placeFlags() {
    const all = [...flags.children];
    all.forEach((flag) => flag.classList.remove("rp-bare"));
    // Every flag is measured before any is narrowed (a flag stands where its moment is, whatever the others'
    // widths), so that the page is laid out once for all of them rather than once per narrowed flag.
    const bare = all.map((flag, k) => {
      const next = all[k + 1];
      const room = (next ? next.offsetLeft : track.clientWidth + 2) - flag.offsetLeft - 2;
      return flag.offsetWidth > room;
    });
    all.forEach((flag, k) => {
      if (bare[k]) flag.classList.add("rp-bare");
    });
  }
  if (window.ResizeObserver) new ResizeObserver(() => round && placeFlags()).observe(track);

  function buildFlags() {
    flags.replaceChildren();
    if (!round) return;
    for (const moment of moments) {
      if (moment.index !== round.index) continue;
      const flag = el("button", "rp-tl-flag" + (moment.kind === "note" ? " rp-tl-flag-note" : ""));
      flag.type = "button";
      const title = clock(moment.tick) + " · " + moment.title;
      flag.title = title;
      flag.setAttribute("aria-label", title);
      flag.append(markIcon(moment.kind), el("span", "", moment.label));
      flag.style.left = share(moment.tick);
      flag.addEventListener("click", () => hooks.openMoment(moment));
      flags.appendChild(flag);
    }
    placeFlags();
  }

  function buildRuler() {
    ruler.replaceChildren();
    const h = round.head;
    const rate = match.rate;
    const plant = round.bombStory.planted ? round.bombStory.planted.tick : null;
    const until = Math.min(plant !== null ? plant : h.decided, h.decided);
    let firstSeconds = null;
    for (let seconds = h.time_limit; seconds >= 0; seconds -= 5) {
      const tick = h.live + (h.time_limit - seconds) * rate;
      if (tick > until) break;
      const major = seconds % 30 === 0;
      const mark = el("i", major ? "rp-major" : "");
      mark.style.left = share(tick);
      ruler.appendChild(mark);
      const first = firstSeconds === null;
      if (!first && !major) continue;
      if (!first && firstSeconds - seconds < 15) continue;
      if (!first && plant !== null && plant <= h.decided && (plant - tick) / (h.to - h.from) < LABEL_ROOM) continue;
      const label = el("span", first && h.live === h.from ? "rp-first" : "", clockText(seconds));
      label.style.left = share(tick);
      ruler.appendChild(label);
      if (first) firstSeconds = seconds;
    }
    if (plant !== null && plant <= h.decided) {
      const bombSeconds = match.header.bomb_seconds || 40;
      for (let seconds = bombSeconds; seconds >= 0; seconds -= 5) {
        const tick = plant + (bombSeconds - seconds) * rate;
        if (tick > h.decided) break;
        const major = seconds % 10 === 0;
        const mark = el("i", major ? "rp-major" : "");
        mark.style.left = share(tick);
        ruler.appendChild(mark);
        if (!major) continue;
        const label = el("span", "rp-bomb" + (tick >= h.to ? " rp-last" : ""), clockText(seconds));
        label.style.left = share(tick);
        ruler.appendChild(label);
      }
    }
  }

  function setRound(next) {
    round = next;
    shownAt = -1;
    hideTip();
    // Every cell is marked before the current one is measured, so that the bar is laid out once.
    let current = null;
    for (const cell of cells) {
      if (Number(cell.dataset.replayRound) === round.head.number) {
        cell.setAttribute("aria-current", "true");
        current = cell;
      } else cell.removeAttribute("aria-current");
    }
    if (current && bar) {
      const c = current.getBoundingClientRect();
      const b = bar.getBoundingClientRect();
      if (c.left < b.left + EDGE || c.right > b.right - EDGE) bar.scrollLeft += c.left + c.width / 2 - (b.left + b.width / 2);
    }
    edges();
    events.replaceChildren();
    const h = round.head;
    for (const [start, end] of h.paused || []) {
      const pause = el("div", "rp-tl-pause");
      pause.style.left = share(start);
      pause.style.width = (parseFloat(share(end)) - parseFloat(share(start))).toFixed(3) + "%";
      pause.title = texts.paused;
      events.appendChild(pause);
    }
    for (const kill of round.kills || []) {
      const mark = el("i", "rp-tl-kill");
      lane(mark, kill.attacker ?? kill.victim);
      if (kill.attacker === null || kill.attacker === undefined) delete mark.dataset.side;
      const who = kill.attacker === null || kill.attacker === undefined ? nameAt(match, kill.victim, kill.tick) : nameAt(match, kill.attacker, kill.tick) + " › " + nameAt(match, kill.victim, kill.tick);
      mark.title = [clock(kill.tick), who, weaponLabel(kill.weapon)].join(" · ");
      mark.style.left = share(kill.tick);
      events.appendChild(mark);
    }
    for (const grenade of round.grenades) {
      const button = el("button", "rp-tl-nade");
      button.type = "button";
      lane(button, grenade.thrower);
      button.setAttribute("aria-expanded", "false");
      const who = grenade.thrower === null || grenade.thrower === undefined ? "" : nameAt(match, grenade.thrower, grenade.thrown);
      button.setAttribute("aria-label", [clock(grenade.thrown), texts["kind-" + grenade.kind] || grenade.kind, who].join(" · "));
      button.appendChild(kindIcon(grenade.kind, "", 11));
      button.style.left = share(grenade.thrown);
      button.addEventListener("pointerenter", () => showTip(grenade, button));
      button.addEventListener("focus", () => showTip(grenade, button));
      button.addEventListener("pointerleave", laterHide);
      button.addEventListener("blur", laterHide);
      button.addEventListener("click", (event) => {
        hooks.seek(grenade.thrown);
        showTip(grenade, button);
        if (event.detail === 0 && !copy.hidden) copy.focus();
      });
      events.appendChild(button);
    }
    const story = round.bombStory;
    bombed.hidden = !story.planted;
    if (story.planted) {
      bombed.style.left = share(story.planted.tick);
      bombed.style.width = (100 - parseFloat(share(story.planted.tick))).toFixed(3) + "%";
      const plant = el("i", "rp-tl-plant");
      plant.title = [clock(story.planted.tick - 1), texts["tl-planted"], story.planted.player !== null && story.planted.player !== undefined ? nameAt(match, story.planted.player, story.planted.tick) : ""].join(" · ");
      plant.style.left = share(story.planted.tick);
      events.appendChild(plant);
    }
    for (const attempt of story.defuses) {
      const mark = el("i", "rp-tl-defuse" + (attempt.done ? " rp-done" : ""));
      mark.title = [clock(attempt.tick), texts[attempt.done ? "tl-defused" : "tl-defuse"], attempt.player !== null ? nameAt(match, attempt.player, attempt.tick) : ""].join(" · ");
      mark.style.left = share(attempt.tick);
      mark.style.width = (parseFloat(share(attempt.end)) - parseFloat(share(attempt.tick))).toFixed(3) + "%";
      events.appendChild(mark);
    }
    if (story.exploded) {
      const boom = el("span", "rp-tl-boom");
      boom.title = texts["tl-exploded"];
      boom.appendChild(boomIcon(""));
      boom.style.left = share(story.exploded.tick);
      events.appendChild(boom);
    }
    buildFlags();
    buildRuler();
    lanes.setAttribute("aria-valuemin", String(h.from));
    lanes.setAttribute("aria-valuemax", String(h.to));
  }

  return {
    setRound,
    setMoments(list) {
      moments = list;
      buildFlags();
    },
    update(tick) {
      if (!round || tick === shownAt) return;
      shownAt = tick;
      const s = share(tick);
      head.style.left = s;
      played.style.width = s;
      lanes.setAttribute("aria-valuenow", String(Math.round(tick)));
      lanes.setAttribute("aria-valuetext", clock(tick));
    },
  };
}
