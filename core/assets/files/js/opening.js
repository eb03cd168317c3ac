// A page that needs the match library's index, drawn while the index is read (a replay, the overlays): it asks how
// far the read has come four times a second, as the Matches page does, shows it on its reading line and says it at a
// listener's pace, and loads again once the read is over, which draws the page itself and says so.
import { announceProgress, endWithNextLoad } from "./arrival.js";

// The answer is made from memory: asked often, the page follows the read at once.
const EVERY = 250;

const line = document.querySelector("p.match-progress[data-opening]");
if (line) {
  const url = line.getAttribute("data-opening");
  announceProgress(line.textContent);
  const ask = async () => {
    let answer = null;
    try {
      const asked = await fetch(url, { headers: { accept: "application/json", "x-page-script": "1" }, cache: "no-store" });
      // Signed out meanwhile: the page loaded again meets the sign-in as any page does.
      if (asked.status === 401) {
        window.location.reload();
        return;
      }
      if (asked.ok && !asked.redirected) answer = await asked.json();
    } catch {
      // No answer: the next turn asks again.
    }
    if (answer && answer.opening === false) {
      endWithNextLoad();
      window.location.reload();
      return;
    }
    if (answer && typeof answer.progress === "string" && line.lastChild) {
      line.lastChild.textContent = answer.progress;
      announceProgress(answer.progress);
    }
    window.setTimeout(ask, EVERY);
  };
  window.setTimeout(ask, EVERY);
}
