// The Matches page: brings a match's steps into view, lends the page's one forget dialog to the row asked, and while the launcher reads demos or downloads one asks the
// status answer and reloads the page once the work is done or the list changed. The layout's copy script copies a
// console line and says so on its button.
(() => {
  const root = document.querySelector("[data-matches]");
  if (!root) return;

  root.addEventListener(
    "toggle",
    (event) => {
      const details = event.target;
      if (!(details instanceof HTMLDetailsElement) || !details.classList.contains("match-get") || !details.open) return;
      const steps = details.closest(".match-row")?.querySelector(".match-getit");
      if (!steps) return;
      const calm = window.matchMedia("(prefers-reduced-motion: reduce)").matches;
      steps.scrollIntoView({ block: "nearest", behavior: calm ? "auto" : "smooth" });
    },
    true,
  );

  // The page holds one forget dialog; a row's forget button takes it in and points its form at that row's match.
  // The panel moves on click, before the details opens, so that the dialog script measures it in its place.
  const forgetPanel = root.querySelector("[data-forget-dialog]");
  root.addEventListener("click", (event) => {
    const summary = event.target instanceof Element ? event.target.closest("summary[data-forget]") : null;
    if (!summary || !forgetPanel) return;
    const details = summary.parentElement;
    if (forgetPanel.parentElement === details) return;
    const previous = forgetPanel.parentElement;
    if (previous instanceof HTMLDetailsElement) previous.open = false;
    forgetPanel.querySelector("form").setAttribute("action", summary.getAttribute("data-forget") || "");
    forgetPanel.hidden = false;
    details.append(forgetPanel);
  });

  if (root.getAttribute("data-busy") !== "true") return;

  const revision = root.getAttribute("data-revision") || "";
  const phase = root.getAttribute("data-download-phase") || "";
  const loadedAt = Date.now();
  const statusUrl = root.getAttribute("data-status");
  let interval = phase ? 1000 : 2000;

  function showProgress(download) {
    for (const row of root.querySelectorAll("[data-download]")) {
      if (row.getAttribute("data-download") !== download.match) continue;
      const label = row.querySelector("[data-download-label]");
      if (!label) return;
      const received = Number(download.received) || 0;
      const total = Number(download.total) || 0;
      if (total !== 0) {
        const percent = Math.min(100, Math.floor((received * 100) / total));
        label.textContent = (label.getAttribute("data-percent") || "").replace("{percent}", String(percent));
      } else {
        const megabytes = Math.max(1, Math.ceil(received / 1048576));
        label.textContent = (label.getAttribute("data-size") || "").replace("{size}", `${megabytes} MB`);
      }
      return;
    }
  }

  function reloadWhenFree() {
    if (root.ownerDocument.querySelector("details[open]")) {
      setTimeout(ask, interval);
      return;
    }
    window.location.reload();
  }

  async function ask() {
    let answer;
    try {
      answer = await fetch(statusUrl, { headers: { accept: "application/json" }, cache: "no-store" });
    } catch {
      setTimeout(ask, interval);
      return;
    }
    if (answer.status === 401) {
      reloadWhenFree();
      return;
    }
    if (!answer.ok) {
      setTimeout(ask, interval);
      return;
    }
    let status;
    try {
      status = await answer.json();
    } catch {
      setTimeout(ask, interval);
      return;
    }
    const changed = String(status.revision) !== revision;
    const nowPhase = status.download ? status.download.phase : "";
    if (status.download && nowPhase === phase) showProgress(status.download);
    interval = status.download ? 1000 : 2000;
    const stale = status.busy === false || nowPhase !== phase || (changed && Date.now() - loadedAt >= 10000);
    if (stale) {
      reloadWhenFree();
      return;
    }
    setTimeout(ask, interval);
  }

  setTimeout(ask, interval);
})();
