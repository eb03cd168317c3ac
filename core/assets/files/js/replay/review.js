// The moments worth a look: the match's markers and the player's notes, in round order, with stepping through them.
import { clockText, clockTextAt } from "./data.js";
import { el, fill, markIcon } from "./shapes.js";

const LEAD_SECONDS = 3;
const HERE_SECONDS = 1;

export function createReview(root, match, texts, hooks) {
  const list = root.querySelector("[data-replay-review]");
  const none = root.querySelector("[data-replay-review-none]");
  const count = root.querySelector("[data-replay-review-count]");
  const tabs = [...root.querySelectorAll("[data-replay-tab]")];
  const panes = [...root.querySelectorAll("[data-replay-pane]")];
  let notes = [];
  let moments = [];
  let rows = [];
  let round = null;
  let last = null;

  const roundIndex = (number) => match.rounds.findIndex((r) => r.number === number);

  function when(moment) {
    const head = match.rounds[moment.index];
    const loaded = hooks.loaded(moment.index);
    const time = loaded ? clockTextAt(match, loaded, moment.tick) : clockText(Math.max(0, head.time_limit - Math.max(0, moment.tick - head.live) / match.rate));
    return fill(texts["moment-at"], { n: head.number, time });
  }

  function build() {
    moments = [];
    for (const marker of match.header.markers || []) {
      const index = roundIndex(marker.round);
      if (index < 0) continue;
      const label = texts["marker-" + marker.kind] || marker.kind;
      const at = Math.max(match.rounds[index].from, marker.tick - LEAD_SECONDS * match.rate);
      moments.push({ key: "marker " + marker.round + " " + marker.tick + " " + marker.kind, index, tick: marker.tick, at, kind: marker.kind, label, title: label, note: null });
    }
    for (const note of notes) {
      const index = roundIndex(note.round);
      if (index < 0) continue;
      moments.push({ key: "note " + note.id, index, tick: note.tick, at: note.tick, kind: "note", label: texts.note, title: note.text || texts.note, note });
    }
    moments.sort((a, b) => a.index - b.index || a.at - b.at || a.tick - b.tick);
    const focused = document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.key : undefined;
    rows = moments.map((moment) => {
      const button = el("button", "rp-rv-row" + (moment.note ? " rp-rv-note" : ""));
      button.type = "button";
      button.title = moment.title;
      button.dataset.key = moment.key;
      const whenNode = el("span", "rp-rv-when", when(moment));
      button.append(markIcon(moment.kind), el("span", "rp-rv-what", moment.note ? moment.title : moment.label), whenNode);
      button.addEventListener("click", () => hooks.open(moment));
      const item = el("li");
      item.appendChild(button);
      return { moment, button, whenNode, item };
    });
    list.replaceChildren(...rows.map((r) => r.item));
    for (const r of rows) if (r.moment.key === focused) r.button.focus();
    none.hidden = moments.length > 0;
    count.textContent = String(moments.length);
    mark();
    hooks.changed(moments);
  }

  function mark() {
    for (const r of rows) {
      if (round && r.moment.index === round.index) r.button.setAttribute("aria-current", "true");
      else r.button.removeAttribute("aria-current");
      r.whenNode.textContent = when(r.moment);
    }
  }

  // A tab list: the chosen tab alone is in the Tab order, and the arrow keys, Home and End choose along it (the
  // playhead's own arrow keys do not fire from a tab).
  function select(name) {
    for (const tab of tabs) {
      const chosen = tab.dataset.replayTab === name;
      tab.setAttribute("aria-selected", String(chosen));
      tab.tabIndex = chosen ? 0 : -1;
    }
    for (const pane of panes) pane.hidden = pane.dataset.replayPane !== name;
  }
  for (const tab of tabs) {
    tab.addEventListener("click", () => select(tab.dataset.replayTab));
    tab.addEventListener("keydown", (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const at = tabs.indexOf(tab);
      const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: tabs.length - 1 }[event.key];
      if (to === undefined) return;
      event.preventDefault();
      const next = tabs[(to + tabs.length) % tabs.length];
      select(next.dataset.replayTab);
      next.focus();
    });
  }

  build();
  return {
    setNotes(list_) {
      notes = list_ || [];
      build();
    },
    setRound(next) {
      round = next;
      mark();
    },
    show() {
      select("review");
    },
    opened(moment) {
      last = moment;
    },
    step(direction, index, tick) {
      const slack = HERE_SECONDS * match.rate;
      if (last && last.index === index && Math.abs(tick - last.at) <= slack) {
        const k = moments.findIndex((m) => m.key === last.key);
        if (k >= 0) return moments[k + direction] || null;
      }
      if (direction > 0) return moments.find((m) => m.index > index || (m.index === index && m.at > tick + slack)) || null;
      for (let k = moments.length - 1; k >= 0; k--) {
        const m = moments[k];
        if (m.index < index || (m.index === index && m.at < tick - slack)) return m;
      }
      return null;
    },
  };
}
