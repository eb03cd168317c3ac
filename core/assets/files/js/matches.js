// The Matches page: copies a console line, brings a match's steps into view, and while the launcher reads demos or
// downloads one asks the status answer and reloads the page once the work is done or the list changed.
(() => {
  const root = document.querySelector("[data-matches]");
  if (!root) return;

  const showFor = 2000;

  function copyByCommand(text) {
    const area = document.createElement("textarea");
    area.className = "sr-only";
    area.readOnly = true;
    area.value = text;
    document.body.appendChild(area);
    area.select();
    let done = false;
    try {
      done = document.execCommand("copy");
    } catch {
      done = false;
    }
    area.remove();
    return done;
  }

  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      return copyByCommand(text);
    }
  }

  root.addEventListener("click", async (event) => {
    const button = event.target.closest("[data-copy]");
    if (!button || !root.contains(button) || button.hasAttribute("data-label")) return;
    event.preventDefault();
    const own = button.textContent;
    button.setAttribute("data-label", own);
    const copied = await copyText(button.getAttribute("data-copy"));
    button.textContent = button.getAttribute(copied ? "data-copied" : "data-failed");
    setTimeout(() => {
      button.textContent = own;
      button.removeAttribute("data-label");
    }, showFor);
  });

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
