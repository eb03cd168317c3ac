// The Matches page: makes the list's chunks of rows from their text and shows them as they come near the view, and
// hides them again once they are far from it; brings a match's steps into view and lends the page's one forget dialog
// to the row asked. While the launcher reads demos or downloads one it asks the status answer, and when the library or
// the download moved on it asks for the rows that changed and swaps them in, into chunks not yet made as well; only a
// change of the list's order or length loads the page again. The layout's copy script copies a console line and says
// so on its button.
(() => {
  const root = document.querySelector("[data-matches]");
  if (!root) return;
  const list = root.querySelector(".match-rows");

  // A row the player has a dialog open in or is typing in stays as it is.
  const inUse = (part) => part.querySelector("details[open]") !== null || part.contains(document.activeElement);

  // A chunk not yet near the view carries its rows as text (the template says why), made into rows once: where it is
  // shown, or where a rows answer changes one of them or needs one as a place. A made chunk hidden again holds its
  // rows without boxes (the stylesheet's rule), standing as tall as it was last drawn. One observer watches the
  // chunks, a few hundred for a list of thousands, and no row is made at load.
  const pendingRows = (chunk) => chunk.querySelector(":scope > script[data-rows]");
  const maker = document.createElement("template");
  const make = (chunk) => {
    const pending = pendingRows(chunk);
    if (!pending) return;
    maker.innerHTML = `<ul>${pending.textContent}</ul>`;
    pending.replaceWith(maker.content);
  };
  const show = (chunk) => {
    make(chunk);
    chunk.style.height = "";
    chunk.setAttribute("data-shown", "");
  };
  let near = null;
  if (list && "IntersectionObserver" in window) {
    near = new IntersectionObserver(
      (entries) => {
        for (const { target, isIntersecting } of entries) {
          if (isIntersecting) {
            show(target);
          } else if (target.hasAttribute("data-shown") && !inUse(target)) {
            target.style.height = `${target.getBoundingClientRect().height}px`;
            target.removeAttribute("data-shown");
          }
        }
      },
      { root: root.closest(".page-scroll"), rootMargin: "100% 0px" },
    );
    for (const chunk of list.children) near.observe(chunk);
    // The keyboard reaches only the rows of shown chunks: a row taking the focus shows the chunks beside its own, so
    // that the next key moves on to their rows rather than past the list.
    list.addEventListener("focusin", (event) => {
      const chunk = event.target instanceof Element ? event.target.closest(".match-chunk") : null;
      for (const beside of [chunk?.previousElementSibling, chunk?.nextElementSibling]) if (beside) show(beside);
    });
  } else if (list) {
    for (const chunk of list.children) show(chunk);
  }

  // The engine keeps a page left behind, and every element of it, for a while after the next one has loaded; a
  // list of thousands left at each visit would add up to hundreds of megabytes. The page lets go of its rows as it
  // is left, and one brought back from the back-forward cache loads again rather than show an empty list.
  window.addEventListener("pagehide", () => {
    near?.disconnect();
    list?.replaceChildren();
  });
  window.addEventListener("pageshow", (event) => {
    if (event.persisted) window.location.reload();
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

  // The page holds one forget dialog; a row's forget button, a plain button rather than a menu of its own (a list of
  // thousands would hold thousands of them), opens it beside itself and points its form at that row's match. The
  // dialog moves before it opens, so that the dialog script measures it in its place; the button again closes it.
  const forgetMenu = root.querySelector("details.match-forget-menu");
  const opener = () => (forgetMenu && forgetMenu.previousElementSibling?.matches("button[data-forget]")
    ? forgetMenu.previousElementSibling : null);
  root.addEventListener("click", (event) => {
    const button = event.target instanceof Element ? event.target.closest("button[data-forget]") : null;
    if (!button || !forgetMenu) return;
    const before = opener();
    const again = forgetMenu.open && before === button;
    forgetMenu.open = false;
    before?.setAttribute("aria-expanded", "false");
    if (again) return;
    forgetMenu.querySelector("form").setAttribute("action", button.getAttribute("data-forget") || "");
    button.after(forgetMenu);
    forgetMenu.hidden = false;
    forgetMenu.open = true;
    button.setAttribute("aria-expanded", "true");
  });
  forgetMenu?.addEventListener("toggle", () => {
    if (!forgetMenu.open) opener()?.setAttribute("aria-expanded", "false");
  });

  if (root.getAttribute("data-busy") !== "true") return;

  let revision = root.getAttribute("data-revision") || "";
  let phase = root.getAttribute("data-download-phase") || "";
  let rowsRevision = root.getAttribute("data-rows") || "0";
  const statusUrl = root.getAttribute("data-status");
  const rowsUrl = root.getAttribute("data-rows-url");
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

  // The rows of chunks not yet made, counted from their text once (it stays as it is until the chunk is made).
  const pendingCounts = new WeakMap();
  const pendingCount = (pending) => {
    let count = pendingCounts.get(pending);
    if (count === undefined) {
      count = pending.textContent.split('<li class="match-row"').length - 1;
      pendingCounts.set(pending, count);
    }
    return count;
  };
  const attributeText = (value) =>
    value.replace(/[&"'<>]/g, (c) => ({ "&": "&#38;", '"': "&#34;", "'": "&#39;", "<": "&#60;", ">": "&#62;" })[c]);

  // Swaps the changed rows in. False when the page must load again: the list is new, its order changed or its
  // length no longer matches.
  function apply(answer) {
    if (!list) return answer.count === 0;
    const rows = new Map([...list.querySelectorAll("li.match-row")].map((row) => [row.getAttribute("data-row"), row]));
    const made = document.createElement("template");
    // A row of a chunk not yet made: the chunk whose text holds it is made, still hidden.
    const rowOf = (key) => {
      if (rows.has(key)) return rows.get(key);
      const mark = `data-row="${attributeText(key)}"`;
      for (const pending of list.querySelectorAll(":scope > .match-chunk > script[data-rows]")) {
        if (!pending.textContent.includes(mark)) continue;
        const chunk = pending.parentElement;
        make(chunk);
        for (const row of chunk.querySelectorAll("li.match-row")) rows.set(row.getAttribute("data-row"), row);
        break;
      }
      if (!rows.has(key)) rows.set(key, null);
      return rows.get(key);
    };
    const firstRow = (chunk) => {
      if (!chunk) return null;
      make(chunk);
      return chunk.querySelector("li.match-row");
    };
    // A row waits for the next answer while the player has a dialog open in it or is typing in it.
    for (const change of answer.rows) {
      const row = rowOf(change.key);
      if (row && inUse(row)) return null;
    }
    // The row after one, in its chunk or first in the next.
    const after = (row) => row.nextElementSibling || firstRow(row.closest(".match-chunk")?.nextElementSibling);
    // From the last to the first, so that a new row's follower is on the page when the row goes in.
    for (const change of [...answer.rows].reverse()) {
      made.innerHTML = change.html;
      const fresh = made.content.firstElementChild;
      if (!fresh) return false;
      const row = rowOf(change.key);
      if (row) {
        if (forgetMenu && row.contains(forgetMenu)) {
          forgetMenu.open = false;
          forgetMenu.hidden = true;
          root.append(forgetMenu);
        }
        row.replaceWith(fresh);
      } else if (change.before === null) {
        const last = list.lastElementChild;
        if (!last) return false;
        make(last);
        last.querySelector("ul")?.append(fresh);
        if (!fresh.isConnected) return false;
      } else {
        const next = rowOf(change.before);
        if (!next) return false;
        next.before(fresh);
      }
      rows.set(change.key, fresh);
      const following = after(fresh);
      if ((following ? following.getAttribute("data-row") : null) !== change.before) return false;
    }
    let count = list.querySelectorAll("li.match-row").length;
    for (const pending of list.querySelectorAll(":scope > .match-chunk > script[data-rows]")) count += pendingCount(pending);
    if (count !== answer.count) return false;
    const summary = root.querySelector(".match-summary");
    if (summary) summary.textContent = answer.summary;
    const used = root.querySelector(".match-storage b");
    if (used) used.textContent = answer.storage;
    const progress = root.querySelector(".match-progress");
    if (progress && answer.progress === null) progress.remove();
    else if (progress && progress.lastChild) progress.lastChild.textContent = answer.progress;
    return true;
  }

  async function refreshRows() {
    let answer;
    try {
      const asked = await fetch(`${rowsUrl}${rowsUrl.includes("?") ? "&" : "?"}since=${rowsRevision}`, {
        headers: { accept: "application/json" },
        cache: "no-store",
      });
      if (!asked.ok || asked.redirected) return false;
      answer = await asked.json();
    } catch {
      return null;
    }
    const applied = apply(answer);
    if (applied) rowsRevision = String(answer.revision);
    return applied;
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
    const nowRevision = String(status.revision);
    const nowPhase = status.download ? status.download.phase : "";
    if (status.download && nowPhase === phase) showProgress(status.download);
    interval = status.download ? 1000 : 2000;
    if (nowRevision !== revision || nowPhase !== phase || status.busy === false) {
      const applied = await refreshRows();
      if (applied === false) {
        reloadWhenFree();
        return;
      }
      if (applied) {
        revision = nowRevision;
        phase = nowPhase;
        if (status.busy === false) return;
      }
    }
    setTimeout(ask, interval);
  }

  setTimeout(ask, interval);
})();
