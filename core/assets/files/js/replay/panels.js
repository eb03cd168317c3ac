// The two team panels, the header's score, side tags, alive pips and clock, and the kill feed. Every element is
// touched only when the value it shows changed, so a frame that changes nothing costs no layout.
import { ALIVE, KINDS, STATE, aliveAt, bombAt, clockAt, clockText, clockTextAt, killsBy, nameAt, playerAt, scoreAt, sideOf, stateAt, steeredBy } from "./data.js";
import { armorIcon, el, factIcon, fill, headshotIcon, isolated, kindIcon, named, weaponLabel } from "./shapes.js";

const CELLS = 20;
const FEED = 4;

function setText(node, text) {
  if (node.textContent !== text) node.textContent = text;
}

export function createPanels(root, match, texts, hooks) {
  const lists = [0, 1].map((t) => root.querySelector('[data-replay-players="' + t + '"]'));
  const alive = [0, 1].map((t) => root.querySelector('[data-replay-alive="' + t + '"]'));
  const pips = [0, 1].map((t) => root.querySelector('[data-replay-pips="' + t + '"]'));
  const scores = [0, 1].map((t) => root.querySelector('[data-replay-score="' + t + '"]'));
  const clock = root.querySelector(".rp-clock");
  const clockTop = root.querySelector("[data-replay-clock-top]");
  const clockText_ = root.querySelector("[data-replay-clock-text]");
  const clockCells = [...root.querySelectorAll("[data-replay-clock-bar] i")];
  const feed = root.querySelector("[data-replay-kills]");
  const money = new Intl.NumberFormat(document.documentElement.lang || undefined);
  const at = { x: 0, y: 0, z: 0, yaw: 0, hp: 0, w: 0, alive: false, i: 0 };
  const bomb = { state: "none" };
  let round = null;
  let rows = [];
  let shown = {};

  // The parts of a player's button are drawn apart, but its name is their texts run together: "1Carol $800100"
  // is heard as one number. A pause that only a screen reader meets stands between them.
  const pause = () => el("span", "sr-only", ", ");

  function row(player, side) {
    const button = el("button", "rp-pl" + (player === match.me ? " rp-me" : ""));
    button.type = "button";
    button.dataset.side = side;
    button.dataset.player = String(player);
    const chip = el("span", "rp-chip rp-pl-chip", match.keys[player]);
    chip.dataset.side = side;
    const l1 = el("span", "rp-pl-l1");
    const name = named("span", "rp-pl-name", match.header.players[player].name);
    const by = el("span", "rp-pl-by");
    by.hidden = true;
    l1.append(name, by);
    if (player === match.me) l1.append(el("span", "rp-you", texts.you));
    const level = el("span", "rp-lvl");
    level.hidden = true;
    const cash = el("span", "rp-pl-money");
    l1.append(level, pause(), cash);
    const l2 = el("span", "rp-pl-l2");
    // The bar beside it says the health in words.
    const hp = el("span", "rp-pl-hp");
    hp.setAttribute("aria-hidden", "true");
    const bar = el("span", "rp-seg");
    bar.setAttribute("role", "img");
    const cells = [];
    for (let i = 0; i < CELLS; i++) cells.push(bar.appendChild(el("i")));
    l2.append(hp, bar);
    const l3 = el("span", "rp-pl-l3");
    button.append(chip, pause(), l1, pause(), l2, pause(), l3);
    button.addEventListener("click", () => hooks.follow(player));
    const item = el("li");
    item.appendChild(button);
    return { player, item, button, chip, name, by, level, cash, hp, bar, cells, l3, last: {} };
  }

  function holdings(r, track, player, tick, carrier) {
    const state = stateAt(track, tick);
    const parts = [el("span", "rp-pl-gun", weaponLabel(match.header.weapons[r.w]))];
    if (state && state[STATE.armor] > 0) parts.push(armorIcon(!!state[STATE.helmet], texts[state[STATE.helmet] ? "armor-helmet" : "armor"]));
    if (state) {
      const nades = el("span", "rp-nades");
      KINDS.forEach((kind, k) => {
        for (let n = 0; n < (state[STATE.smoke + k] || 0); n++) nades.appendChild(kindIcon(kind, texts["kind-" + kind]));
      });
      if (nades.childNodes.length) parts.push(nades);
      if (state[STATE.defuser]) {
        const kit = el("span", "rp-tag rp-tag-kit", texts.kit);
        kit.title = texts["kit-title"];
        parts.push(kit);
      }
    }
    if (carrier === player) {
      const c4 = el("span", "rp-tag rp-tag-c4", "C4");
      c4.title = texts["bomb-carried"];
      parts.push(c4);
    }
    return parts;
  }

  return {
    setRound(next) {
      round = next;
      shown = {};
      const focused = document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.player : undefined;
      rows = [];
      for (let team = 0; team < 2; team++) {
        const side = sideOf(match, round.head, team);
        for (const node of root.querySelectorAll('[data-replay-side="' + team + '"]')) {
          node.dataset.side = side;
          node.textContent = side.toUpperCase();
        }
        if (pips[team]) pips[team].dataset.side = side;
        const list = lists[team];
        list.replaceChildren();
        for (const player of round.present) {
          if (match.team[player] !== team) continue;
          const r = row(player, side);
          rows.push(r);
          list.appendChild(r.item);
          if (focused === String(player)) r.button.focus();
        }
      }
    },
    update(tick, followed) {
      if (!round) return;
      bombAt(match, round, tick, bomb);
      const carrier = bomb.state === "carried" ? bomb.carrier : null;
      for (const r of rows) {
        const track = round.players[r.player];
        playerAt(round, r.player, tick, at);
        const isAlive = at.alive;
        const hp = isAlive ? at.hp : 0;
        if (r.last.hp !== hp) {
          r.last.hp = hp;
          setText(r.hp, String(hp));
          const lit = Math.ceil((hp / 100) * CELLS);
          r.cells.forEach((c, k) => c.classList.toggle("on", k < lit));
          r.bar.setAttribute("aria-label", fill(texts.health, { hp }));
        }
        const state = stateAt(track, tick);
        const cash = "$" + money.format(state ? state[STATE.money] : 0);
        if (r.last.cash !== cash) setText(r.cash, (r.last.cash = cash));
        const level = isAlive ? hooks.level(at.z) : "";
        if (r.last.level !== level) {
          r.last.level = level;
          r.level.textContent = level;
          r.level.hidden = !level;
        }
        const isFollowed = followed === r.player;
        if (r.last.followed !== isFollowed) {
          r.last.followed = isFollowed;
          r.button.classList.toggle("rp-followed", isFollowed);
          r.button.setAttribute("aria-pressed", String(isFollowed));
        }
        const by = steeredBy(match, r.player, tick);
        const byText = by === null ? "" : fill(texts["steered-by"], { name: isolated(match.header.players[by].name) });
        if (r.last.by !== byText) {
          r.last.by = byText;
          r.by.textContent = byText;
          r.by.title = byText;
          r.by.hidden = !byText;
        }
        const away = (match.header.players[r.player].away || []).some(([f, u]) => tick >= f && tick < u);
        const state3 = away ? "away" : isAlive ? "alive" : "dead";
        const stateRow = state ? state.join(",") : "";
        const key = state3 + "|" + at.w + "|" + stateRow + "|" + (carrier === r.player);
        if (r.last.l3 !== key) {
          r.last.l3 = key;
          r.button.classList.toggle("rp-away", away);
          r.button.classList.toggle("rp-dead", state3 === "dead");
          r.chip.classList.toggle("rp-dead", state3 === "dead");
          if (away) r.l3.replaceChildren(el("span", "rp-pl-away", texts.away));
          else if (isAlive) r.l3.replaceChildren(...holdings(at, track, r.player, tick, carrier));
          else r.l3.replaceChildren(track.death ? fill(texts["died-at"], { time: clockTextAt(match, round, track.death.tick) }) : "");
        }
      }
      const score = scoreAt(match, round, tick);
      const counts = aliveAt(match, round, tick);
      for (let team = 0; team < 2; team++) {
        if (scores[team]) setText(scores[team], String(score[team]));
        const text = fill(texts.alive, { alive: counts.alive[team], total: counts.total[team] });
        const key = counts.alive[team] + "/" + counts.total[team];
        if (shown["pips" + team] !== key) {
          shown["pips" + team] = key;
          if (alive[team]) alive[team].textContent = text;
          if (pips[team]) {
            pips[team].setAttribute("aria-label", text);
            pips[team].replaceChildren();
            for (let k = 0; k < counts.total[team]; k++) pips[team].appendChild(el("i", k >= counts.alive[team] ? "off" : ""));
          }
        }
      }
      const c = clockAt(match, round, tick);
      setText(clockText_, clockText(c.seconds));
      const phase = c.over && c.phase !== "bomb" ? "over" : c.phase;
      if (clock.dataset.phase !== phase) clock.dataset.phase = phase;
      const lit = c.phase === "bomb" ? Math.ceil(c.share * clockCells.length) : 0;
      if (shown.lit !== lit) {
        shown.lit = lit;
        clockCells.forEach((cell, k) => cell.classList.toggle("on", k < lit));
      }
      let extra = "";
      let bold = false;
      if (c.over) extra = texts["round-over"];
      else if (c.paused) extra = texts.paused;
      else if (c.phase === "bomb") {
        extra = texts["bomb-planted"];
        bold = true;
      } else if (c.phase === "freeze") extra = texts.freeze;
      const top = fill(texts["round-n"], { n: round.head.number }) + (extra ? " · " + extra : "");
      if (shown.top !== top) {
        shown.top = top;
        clockTop.replaceChildren(fill(texts["round-n"], { n: round.head.number }));
        if (extra) {
          clockTop.append(" · ");
          clockTop.append(bold ? el("b", "", extra) : extra);
        }
      }
      const kills = killsBy(round, tick);
      if (shown.kills !== kills) {
        shown.kills = kills;
        const items = [];
        for (let k = kills - 1; k >= 0 && k >= kills - FEED; k--) {
          const kill = round.kills[k];
          const item = el("li");
          const sideTeam = (p) => sideOf(match, round.head, match.team[p]);
          if (kill.attacker !== null && kill.attacker !== undefined) {
            const chip = el("span", "rp-chip rp-chip-sm", match.keys[kill.attacker]);
            chip.dataset.side = sideTeam(kill.attacker);
            item.append(chip, named("span", "", nameAt(match, kill.attacker, kill.tick)));
          }
          const gun = el("span", "rp-kf-gun", weaponLabel(kill.weapon));
          if (kill.headshot) gun.append(headshotIcon(texts.headshot));
          if (kill.wallbang) gun.append(factIcon("wall", texts.wallbang));
          if (kill.through_smoke) gun.append(kindIcon("smoke", texts["through-smoke"], 9));
          if (kill.noscope) gun.append(factIcon("noscope", texts.noscope));
          if (kill.attacker_blind) gun.append(kindIcon("flash", texts["attacker-blind"], 9));
          const victim = el("span", "rp-chip rp-chip-sm rp-dead", match.keys[kill.victim]);
          victim.dataset.side = sideTeam(kill.victim);
          item.append(gun, victim, named("span", "", nameAt(match, kill.victim, kill.tick)));
          items.push(item);
        }
        feed.replaceChildren(...items);
      }
    },
  };
}
