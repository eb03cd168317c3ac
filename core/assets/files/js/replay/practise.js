// Practise from the replay: the round shown, as the followed player or on one grenade, taken into the arena editor
// by the launcher, with the outcome in a message line over the radar; and the "In the game" dialog with the two
// console lines that open the demo in the game at the playhead.
import { copyText } from "./shapes.js";

const SAID_MS = 6000;
const REFUSED_MS = 12000;

export function playLine(path) {
  return "playdemo " + (/\s/.test(path) ? '"' + path + '"' : path);
}

export function tickLine(tick) {
  return "demo_gototick " + Math.max(0, Math.round(tick));
}

export function createPractise(root, app, texts) {
  const say = root.querySelector("[data-replay-say]");
  const button = root.querySelector('[data-replay-act="practise"]');
  const game = root.querySelector("[data-replay-game]");
  const gameButton = root.querySelector('[data-replay-act="game"]');
  let busy = false;
  let timer = null;

  function tell(text, refused) {
    clearTimeout(timer);
    say.textContent = text;
    say.dataset.kind = refused ? "refused" : "said";
    say.hidden = false;
    timer = setTimeout(() => (say.hidden = true), refused ? REFUSED_MS : SAID_MS);
  }

  async function ask(body) {
    if (busy || !app.round) return;
    busy = true;
    button.disabled = true;
    tell(texts["practise-starting"], false);
    try {
      const answer = await fetch(root.dataset.practiseUrl, { method: "POST", headers: { accept: "application/json", "content-type": "application/json", "x-page-script": "1" }, cache: "no-store", body: JSON.stringify(body) });
      let data = {};
      try {
        data = (await answer.json()) || {};
      } catch (_) {
        data = {};
      }
      if (answer.ok && data.started === true) tell(texts["practise-started"], false);
      else tell(data.message || texts["practise-error"], true);
    } catch (_) {
      tell(texts["practise-error"], true);
    } finally {
      busy = false;
      button.disabled = false;
    }
  }

  button.addEventListener("click", () => {
    if (!app.round) return;
    const player = app.follow !== null ? app.follow : app.match.me;
    ask({ round: app.round.head.number, player: player ?? null });
  });

  if (game && gameButton) {
    const lines = [...game.querySelectorAll("[data-replay-game-line]")];
    for (const line of lines) {
      const copy = line.querySelector("button");
      copy.dataset.label = copy.textContent;
      copy.addEventListener("click", async () => {
        const done = await copyText(line.querySelector("code").textContent);
        copy.textContent = done ? texts.copied : texts["copy-failed"];
      });
    }
    gameButton.addEventListener("click", () => {
      if (!app.round) return;
      app.setPlaying(false);
      const texts_ = [playLine(root.dataset.gamePath), tickLine(app.tick)];
      lines.forEach((line, k) => {
        line.querySelector("code").textContent = texts_[k];
        const copy = line.querySelector("button");
        copy.textContent = copy.dataset.label;
      });
      if (window.tolvoDialog) window.tolvoDialog.show(game);
      else game.show();
    });
  }

  return {
    zeduva(grenade) {
      if (!app.round) return;
      ask({ round: app.round.head.number, grenade: grenade.index });
    },
  };
}
