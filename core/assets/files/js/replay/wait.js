// The waiting view of a replay: asks the library's status every second and loads the page again once the library
// moved on (another revision, no longer busy) or the session ended.
const EVERY = 1000;

const root = document.querySelector('[data-replay-wait="waiting"]');
if (root) {
  const ask = async () => {
    let stale = false;
    try {
      const answer = await fetch(root.dataset.status, { headers: { accept: "application/json", "x-page-script": "1" }, cache: "no-store" });
      if (answer.ok) {
        const status = await answer.json();
        stale = String(status.revision) !== root.dataset.revision || status.busy === false;
      } else stale = answer.status === 401;
    } catch (_) {
      stale = false;
    }
    if (stale) location.reload();
    else setTimeout(ask, EVERY);
  };
  setTimeout(ask, EVERY);
}
