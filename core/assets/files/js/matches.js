// The Matches page: asks for the rows of the list's chunks as they come near the view and shows them, hides them
// again once they are far from it and lets go of their rows once their neighbours are hidden too; brings a match's
// steps into view and lends the page's one forget dialog to the row asked. While the launcher reads demos, waits for
// demos still being written or downloads one it asks the status answer, and when the library or the download moved on it asks for the rows that
// changed and swaps them in, placing new ones among the keys of chunks not yet asked for as well; only a change of
// the list's order or length loads the page again. The end of a download the player asked for here is spoken. The
// layout's copy script copies a console line and says so on its button.
(() => {
  const root = document.querySelector("[data-matches]");
  if (!root) return;
  const list = root.querySelector(".match-rows");
  // A control not available yet (the library's index still being read) is reached and says why, but sends nothing;
  // the page drawn once the read is over has it as ever.
  root.addEventListener(
    "click",
    (event) => {
      if (event.target instanceof Element && event.target.closest('[aria-disabled="true"]')) event.preventDefault();
    },
    true,
  );
  const chunkUrl = root.getAttribute("data-chunk-url") || "";
  // The most keys one request may name: a chunk's rows at first, and more once a rows answer placed some among them.
  const mostKeys = Number(root.getAttribute("data-chunk-most")) || 25;

  // Work under way said at a listener's pace, and its end at once, by the page's one announcer (arrival.js, a
  // module, which listens once the page has been read).
  const sayWork = (text, end = false) => {
    const tell = () => document.dispatchEvent(new CustomEvent("page:progress", { detail: { text, end } }));
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", tell, { once: true });
    else tell();
  };
  const progressLine = () => root.querySelector(".match-progress");
  // What the list came to once the work is over: its summary, or an empty library's heading.
  const listSaid = () =>
    (root.querySelector(".match-summary") ?? root.querySelector("#matches-empty-title"))?.textContent ?? "";

  // A row the player has a dialog open in or is typing in stays as it is.
  const inUse = (part) => part.querySelector("details[open]") !== null || part.contains(document.activeElement);
  // A chunk stays drawn, and keeps its rows, while a screen reader's caret (the selection it moves) is in it: the
  // reader would lose its place in the list.
  const read = (part) => inUse(part) || part.contains(document.getSelection()?.anchorNode ?? null);

  // The page scrolls inside its layout's scroller, whose place the engine does not keep when the page loads again:
  // a form of the page (a row's download, its cancel, the checks and settings) and a reload come back to the same
  // place, so that the row the player acted on stays in view. A place is kept for this address and a short while.
  const scroller = root.closest(".page-scroll");
  const placeKey = "matches-place";
  const here = () => window.location.pathname + window.location.search;
  const keepPlace = () => {
    if (following) keepFollowing();
    if (!scroller) return;
    try {
      sessionStorage.setItem(placeKey, JSON.stringify({ path: here(), top: scroller.scrollTop, at: Date.now() }));
    } catch {
      // No storage: the page comes back at its top, as it would anyway.
    }
  };
  try {
    const kept = JSON.parse(sessionStorage.getItem(placeKey) || "null");
    sessionStorage.removeItem(placeKey);
    if (scroller && kept && kept.path === here() && Date.now() - kept.at < 30000 && Number.isFinite(kept.top))
      scroller.scrollTo({ top: kept.top, behavior: "instant" });
  } catch {
    // A kept place that does not read is dropped.
  }
  root.addEventListener("submit", keepPlace);

  // A filter's choice loads the list again with as many rows as it lets through: the page that arrives says how many
  // (the summary counts the whole library's), where a screen reader would hear only the page's name.
  const filteredKey = "matches-filtered";
  const filters = root.querySelector(".match-filters");
  filters?.addEventListener("click", (event) => {
    if (!(event.target instanceof Element) || !event.target.closest("a[href]")) return;
    try {
      sessionStorage.setItem(filteredKey, String(Date.now()));
    } catch {
      // No storage: the list that arrives is said as any page is.
    }
  });
  try {
    const chosen = Number(sessionStorage.getItem(filteredKey));
    sessionStorage.removeItem(filteredKey);
    if (filters && Date.now() - chosen < 30000) sayWork(filters.getAttribute("data-said-count") || "", true);
  } catch {
    // A choice that does not read is not said.
  }

  // The page's list is not the library's any more: it loads again once no dialog is open.
  const reloadOnceFree = () => {
    if (document.querySelector("details[open]")) setTimeout(reloadOnceFree, 1000);
    else {
      keepPlace();
      window.location.reload();
    }
  };

  // A chunk after the first comes with its rows' names alone (the template says why), and its rows are asked for
  // once: where it is shown, and beside a shown chunk, ahead of the scroll and the keyboard. A chunk whose rows came
  // and that is hidden again holds them without boxes (the stylesheet's rule), standing as tall as it was last drawn.
  // One observer watches the chunks, a few hundred for a list of thousands. A row's name (its key here, its
  // data-row) is the number the launcher gives it, and a chunk names a run of three or more that follow one another
  // by its first and last ("7,9-31"): a list of thousands names each row in a few bytes.
  const keysOf = (chunk) => {
    const keys = [];
    for (const name of (chunk.getAttribute("data-keys") || "").split(",")) {
      const dash = name.indexOf("-");
      if (dash < 0) {
        if (name !== "") keys.push(name);
        continue;
      }
      const last = Number(name.slice(dash + 1));
      for (let number = Number(name.slice(0, dash)); number <= last; number += 1) keys.push(String(number));
    }
    return keys;
  };
  const namesOf = (keys) => {
    const names = [];
    for (let at = 0; at < keys.length;) {
      let end = at + 1;
      while (end < keys.length && Number(keys[end]) === Number(keys[end - 1]) + 1) end += 1;
      if (end - at >= 3) {
        names.push(`${keys[at]}-${keys[end - 1]}`);
        at = end;
      } else {
        names.push(keys[at]);
        at += 1;
      }
    }
    return names.join(",");
  };
  const fetched = (chunk) => !chunk.hasAttribute("data-keys");
  // To a screen reader the list is one list of its matches (the template says so): a chunk is no item of it, and one
  // whose rows are not on the page is nothing to it until they are.
  const unheard = (chunk) => {
    chunk.setAttribute("role", "none");
    chunk.setAttribute("aria-hidden", "true");
  };
  // Each row's place among all the list's rows and their count, as the rows on the page and the keys of the chunks
  // whose rows are not stand now: a row placed among them, or one swapped in, moves the places after it.
  const numberRows = () => {
    if (!list) return;
    let place = 0;
    const made = [];
    for (const chunk of list.children) {
      if (!fetched(chunk)) {
        place += countOf(chunk);
        continue;
      }
      for (const row of chunk.querySelectorAll(".match-row")) made.push([row, (place += 1)]);
    }
    const count = String(place);
    for (const [row, at] of made) {
      if (row.getAttribute("aria-posinset") !== String(at)) row.setAttribute("aria-posinset", String(at));
      if (row.getAttribute("aria-setsize") !== count) row.setAttribute("aria-setsize", count);
    }
  };
  // Far down a long list the chunks stand in stretches, each one element for many chunks (the template says why),
  // as tall as its chunks; a stretch parts into its chunks, each a request's rows, as it comes near the view or the
  // keyboard, and they take its room.
  const stretched = (chunk) => chunk.classList.contains("match-stretch");
  // Counted by their runs' ends, without a name made for each of a stretch's rows as the page loads.
  const countOf = (chunk) => (chunk.getAttribute("data-keys") || "").split(",").reduce((count, name) => {
    const dash = name.indexOf("-");
    if (dash < 0) return count + (name === "" ? 0 : 1);
    return count + Number(name.slice(dash + 1)) - Number(name.slice(0, dash)) + 1;
  }, 0);
  // A chunk not drawn takes the room of its rows (the stylesheet's rule): their count times a drawn row's height
  // with the line before it, which a chunk's own border stands for at its first row. A stretch is so as tall as its
  // chunks, which part it in place, and a row placed among a chunk's names gives it a row's room more. Measured from
  // the rows drawn, and again once the list's width or the text's size changes, so that the scroll height and the
  // place scrolled to stay where they are as chunks are drawn in their room.
  const fit = (chunk) => {
    const count = fetched(chunk) ? chunk.querySelectorAll(".match-row").length : countOf(chunk);
    chunk.style.setProperty("--rows", String(count));
  };
  const measureRows = () => {
    for (const chunk of list.querySelectorAll(":scope > [data-shown]")) {
      // The middle of the rows' heights: a row of another kind (a longer note) stands for none but itself.
      const bottoms = [...chunk.querySelectorAll(".match-row")].map((row) => row.getBoundingClientRect().bottom);
      const pitches = bottoms.slice(1).map((bottom, at) => bottom - bottoms[at]).sort((one, other) => one - other);
      const pitch = pitches[Math.floor(pitches.length / 2)];
      if (!(pitch > 0)) continue;
      list.style.setProperty("--row-height", `${pitch}px`);
      return true;
    }
    return false;
  };
  let measured = false;
  // Where the rows in view stand, marked once rows are drawn where none was (below, where the list's sizes are
  // watched).
  let placeUnmarked = null;
  if (list) {
    for (const chunk of list.children) if (!chunk.hasAttribute("data-shown")) fit(chunk);
    measured = measureRows();
  }
  if (list && "ResizeObserver" in window) {
    // A chunk hidden keeps the room it was drawn in while the window and the text stay as they are; once either
    // changes, that room is another, and it takes its rows' room as measured again.
    let width = list.getBoundingClientRect().width;
    let text = getComputedStyle(document.documentElement).fontSize;
    let coming = false;
    // The place scrolled to: the first row in view and how far below the view's top it stands, kept as the player
    // scrolls. The rooms above the view change with the text or the width, and the engine does not keep the rows in
    // view where they were once the list itself changed its size: the page puts that row back where it stood.
    let anchor = null;
    let marking = false;
    const sizes = () => [list.getBoundingClientRect().width, getComputedStyle(document.documentElement).fontSize];
    const resized = () => anchor !== null && sizes().some((size, at) => size !== anchor.sizes[at]);
    // Not while the width or the text changed since: that change moved the row, which is put back first.
    const mark = (after) => {
      marking = false;
      if (!scroller || (!after && resized())) return;
      // At the page's top the place is the top, whatever grows above the list.
      if (scroller.scrollTop === 0) {
        anchor = null;
        return;
      }
      const view = scroller.getBoundingClientRect();
      const row = [...list.querySelectorAll(":scope > [data-shown] .match-row")]
        .find((one) => one.getBoundingClientRect().bottom > view.top);
      const at = row ? row.getBoundingClientRect().top - view.top : 0;
      anchor = row && at < view.height ? { row, at, sizes: sizes(), top: scroller.scrollTop } : null;
    };
    // Once the text or the width changed, always; else only while nothing scrolled the page since the row was
    // marked (the player, the keyboard's focus, or the engine keeping the rows in place itself), which would
    // otherwise be undone.
    const hold = () => {
      if (!scroller || !anchor?.row.isConnected || (scroller.scrollTop !== anchor.top && !resized())) return;
      const moved = anchor.row.getBoundingClientRect().top - scroller.getBoundingClientRect().top - anchor.at;
      if (Math.abs(moved) >= 1) scroller.scrollBy({ top: moved, behavior: "instant" });
      anchor.top = scroller.scrollTop;
    };
    // Again once rows are drawn, which come after the scroll that asked for them.
    const markPlace = () => {
      if (marking || !scroller) return;
      marking = true;
      requestAnimationFrame(() => mark(false));
    };
    placeUnmarked = () => {
      if (!anchor?.row.isConnected) markPlace();
    };
    scroller?.addEventListener("scroll", markPlace, { passive: true });
    const remeasure = () => {
      coming = false;
      const nowWidth = list.getBoundingClientRect().width;
      const nowText = getComputedStyle(document.documentElement).fontSize;
      if (measured && nowWidth === width && nowText === text) return;
      if (!measureRows()) {
        hold();
        mark(true);
        return;
      }
      const changed = measured;
      measured = true;
      width = nowWidth;
      text = nowText;
      if (changed) {
        for (const chunk of list.children) {
          if (chunk.hasAttribute("data-shown")) continue;
          fit(chunk);
          chunk.style.height = "";
        }
      }
      hold();
      mark(true);
    };
    // After the observer's call, whose rooms changing under it would have it called again in the same frame; the
    // rows in view are put back at once, as scrolling changes no room.
    new ResizeObserver(() => {
      // A chunk above the view taking another room (drawn, or a row placed among its names) moves the rows in
      // view too, where the engine does not keep them in place.
      if (anchor?.row.isConnected) hold();
      else markPlace();
      if (coming) return;
      coming = true;
      requestAnimationFrame(remeasure);
    }).observe(list);
  }
  // The chunks of a stretch, in its place; `near` watches them.
  function part(stretch) {
    const keys = keysOf(stretch);
    const pieces = [];
    for (let at = 0; at < keys.length; at += mostKeys) {
      const piece = document.createElement("div");
      piece.className = "match-chunk";
      unheard(piece);
      piece.setAttribute("data-keys", namesOf(keys.slice(at, at + mostKeys)));
      fit(piece);
      pieces.push(piece);
    }
    near?.unobserve(stretch);
    stretch.replaceWith(...pieces);
    for (const piece of pieces) near?.observe(piece);
    return pieces;
  }
  // The chunk of a stretch at its `side` ("first" or "last") once parted; a chunk is its own.
  const partAt = (chunk, side) => {
    if (!stretched(chunk)) return chunk;
    const pieces = part(chunk);
    return side === "last" ? pieces[pieces.length - 1] : pieces[0];
  };
  const maker = document.createElement("template");
  const wanted = new Set(); // the chunks near the view or beside a focused row
  const waiting = [];
  const asking = new Set();
  const mostAsked = 4;
  // How often a rows answer changed or placed a row among a chunk's keys: rows asked for before are asked again.
  const touched = new WeakMap();
  const touch = (chunk) => touched.set(chunk, (touched.get(chunk) || 0) + 1);

  // The chunks whose rows did not come, until they are asked for again.
  const retrying = new WeakSet();

  function askRows(beside, side) {
    const chunk = partAt(beside, side);
    if (fetched(chunk) || asking.has(chunk) || waiting.includes(chunk) || retrying.has(chunk)) return;
    waiting.push(chunk);
    pump();
  }
  function pump() {
    while (asking.size < mostAsked && waiting.length > 0) {
      const chunk = waiting.shift();
      if (!chunk.isConnected || fetched(chunk)) continue;
      asking.add(chunk);
      fetchRows(chunk).then((stale) => {
        asking.delete(chunk);
        if (stale) askRows(chunk);
        pump();
      });
    }
  }
  // A chunk whose rows did not come stays as it stands and is asked for again while it is still wanted or beside a
  // shown chunk, so that no list stays blank for a failed request: once in 2 s, however often the scroll or the focus
  // comes by it meanwhile.
  const again = (chunk) => {
    if (retrying.has(chunk)) return;
    retrying.add(chunk);
    setTimeout(() => {
      retrying.delete(chunk);
      const besides = [chunk.previousElementSibling, chunk.nextElementSibling];
      if (!chunk.isConnected) return;
      if (wanted.has(chunk) || besides.some((beside) => beside?.hasAttribute("data-shown"))) askRows(chunk);
    }, 2000);
  };
  // True when a rows answer changed the chunk's keys or rows while they were asked for: they are asked for again.
  async function fetchRows(chunk) {
    const keys = chunk.getAttribute("data-keys") || "";
    const changes = touched.get(chunk) || 0;
    const named = keysOf(chunk);
    const pieces = [];
    for (let at = 0; at < named.length; at += mostKeys) pieces.push(namesOf(named.slice(at, at + mostKeys)));
    const askPiece = async (piece) => {
      const asked = await fetch(`${chunkUrl}${chunkUrl.includes("?") ? "&" : "?"}keys=${encodeURIComponent(piece)}`, {
        headers: { accept: "application/json", "x-page-script": "1" },
        cache: "no-store",
      });
      return { status: asked.status, answer: asked.ok && !asked.redirected ? await asked.json() : null };
    };
    // One piece after another: a chunk counts once among the requests out at once, however many keys it grew to.
    const asked = [];
    try {
      for (const piece of pieces) {
        const one = await askPiece(piece);
        asked.push(one);
        if (!one.answer || !chunk.isConnected || chunk.getAttribute("data-keys") !== keys) break;
      }
    } catch {
      asked.length = 0;
    }
    if (asked.some(({ status }) => status === 401)) {
      reloadOnceFree();
      return false;
    }
    const whole = asked.length === pieces.length &&
      asked.every(({ answer }) => answer && typeof answer.rows === "string" && Array.isArray(answer.missing));
    const answer = whole
      ? { rows: asked.map((one) => one.answer.rows).join(""), missing: asked.flatMap((one) => one.answer.missing) }
      : null;
    if (!chunk.isConnected) return false;
    if (chunk.getAttribute("data-keys") !== keys || (touched.get(chunk) || 0) !== changes) return true;
    if (!answer) {
      again(chunk);
      return false;
    }
    if (answer.missing.length > 0) {
      reloadOnceFree();
      return false;
    }
    maker.innerHTML = `<div role="none">${answer.rows}</div>`;
    chunk.removeAttribute("data-keys");
    chunk.replaceChildren(maker.content);
    chunk.removeAttribute("aria-hidden");
    numberRows();
    sayIfOver();
    // Rows asked for beside a shown chunk may come after that chunk was hidden and the observer's call that would
    // have let them go found them still to come: no later call names them, so they go as they come.
    if (wanted.has(chunk)) show(chunk);
    else letGo?.(chunk);
    return false;
  }
  function show(chunk) {
    if (!fetched(chunk)) {
      askRows(chunk);
      return;
    }
    chunk.style.height = "";
    chunk.setAttribute("data-shown", "");
    placeUnmarked?.();
    if (chunk.previousElementSibling) askRows(chunk.previousElementSibling, "last");
    if (chunk.nextElementSibling) askRows(chunk.nextElementSibling, "first");
  }
  // A stretch come near the view parts, and its chunks near it are wanted as the observer finds them; one beside a
  // focused row gives the chunk on the row's side.
  const want = (target, side) => {
    if (stretched(target) && !side) {
      part(target);
      return;
    }
    const chunk = partAt(target, side);
    wanted.add(chunk);
    show(chunk);
  };
  let near = null;
  let letGo = null;
  if (list && "IntersectionObserver" in window) {
    // A chunk hidden whose neighbours are hidden too lets go of its rows' elements and stands as their keys again,
    // as tall as it was last drawn: a list scrolled through would otherwise hold every row of the library. Its rows
    // are asked for again when it comes near, as they are then. The chunks beside a shown one keep theirs for the
    // keyboard and the scroll.
    // A chunk kept out of view for the focus, a dialog or the reader's caret in it, which no observer's call would
    // name again once they have left it: a reader walking the list would keep every chunk it passed through.
    const held = new Set();
    letGo = (chunk) => {
      if (!chunk || !fetched(chunk) || chunk.hasAttribute("data-shown")) return;
      if (read(chunk)) {
        held.add(chunk);
        return;
      }
      // The page's one forget dialog, closed (an open one holds its chunk), stays on the page as the rows it stood
      // among go, where it would hold them for good.
      if (forgetMenu && chunk.contains(forgetMenu)) {
        forgetMenu.open = false;
        forgetMenu.hidden = true;
        root.append(forgetMenu);
      }
      const besides = [chunk.previousElementSibling, chunk.nextElementSibling];
      if (besides.some((beside) => beside?.hasAttribute("data-shown"))) return;
      const keys = [...chunk.querySelectorAll(".match-row")].map((row) => row.getAttribute("data-row"));
      if (keys.length === 0) return;
      if (!chunk.style.height) chunk.style.height = `${chunk.getBoundingClientRect().height}px`;
      chunk.replaceChildren();
      unheard(chunk);
      chunk.setAttribute("data-keys", namesOf(keys));
      fit(chunk);
    };
    const hide = (chunk) => {
      chunk.style.height = `${chunk.getBoundingClientRect().height}px`;
      fit(chunk);
      chunk.removeAttribute("data-shown");
    };
    near = new IntersectionObserver(
      (entries) => {
        for (const { target, isIntersecting } of entries) if (isIntersecting) want(target);
        const hidden = entries.filter(({ isIntersecting }) => !isIntersecting).map(({ target }) => target);
        for (const target of hidden) {
          wanted.delete(target);
          if (target.hasAttribute("data-shown") && read(target)) held.add(target);
          else if (target.hasAttribute("data-shown")) hide(target);
        }
        for (const target of hidden) {
          for (const chunk of [target.previousElementSibling, target, target.nextElementSibling]) letGo(chunk);
        }
      },
      { root: root.closest(".page-scroll"), rootMargin: "100% 0px" },
    );
    // Once the focus, the dialog and the caret have left a chunk kept for them, it goes as the observer would have
    // let it go, unless it came near the view again meanwhile.
    let looking = false;
    const release = () => {
      looking = false;
      for (const chunk of [...held]) {
        if (chunk.isConnected && read(chunk)) continue;
        held.delete(chunk);
        if (!chunk.isConnected || wanted.has(chunk)) continue;
        if (chunk.hasAttribute("data-shown")) hide(chunk);
        for (const beside of [chunk.previousElementSibling, chunk, chunk.nextElementSibling]) letGo(beside);
      }
    };
    const lookAgain = () => {
      if (looking || held.size === 0) return;
      looking = true;
      setTimeout(release, 0);
    };
    for (const name of ["selectionchange", "focusin", "focusout"]) document.addEventListener(name, lookAgain);
    root.addEventListener("toggle", lookAgain, true);
    for (const chunk of list.children) near.observe(chunk);
    // The keyboard reaches only the rows of shown chunks: a row taking the focus shows the chunks beside its own,
    // whose rows were asked for when its own was shown, so that the next key moves on to their rows rather than past
    // the list.
    list.addEventListener("focusin", (event) => {
      const chunk = event.target instanceof Element ? event.target.closest(".match-chunk") : null;
      if (chunk?.previousElementSibling) want(chunk.previousElementSibling, "last");
      if (chunk?.nextElementSibling) want(chunk.nextElementSibling, "first");
    });
  } else if (list) {
    for (const stretch of [...list.querySelectorAll(":scope > .match-stretch")]) part(stretch);
    for (const chunk of [...list.children]) want(chunk, "first");
  }

  // The End key takes the page to the list's end as it stands, and the rows of the chunks on the way then come and
  // make the list grow under the scroll: the page follows the end until the player scrolls, points or presses another
  // key, so that End reaches the last row however many rows are still to come.
  if (list && scroller && "ResizeObserver" in window) {
    let following = false;
    const typing = (target) => target instanceof Element &&
      target.closest("input, textarea, select, [contenteditable]") !== null;
    document.addEventListener("keydown", (event) => {
      following = event.key === "End" && !event.shiftKey && !event.altKey && !typing(event.target);
    });
    for (const name of ["wheel", "pointerdown", "touchstart"])
      scroller.addEventListener(name, () => { following = false; }, { passive: true });
    new ResizeObserver(() => {
      if (following) scroller.scrollTo({ top: scroller.scrollHeight });
    }).observe(list);
  }

  // The engine keeps a page left behind, and every element of it, for a while after the next one has loaded; a
  // list of thousands left at each visit would add up to hundreds of megabytes. The page lets go of its rows as it
  // is left, and one brought back from the back-forward cache loads again rather than show an empty list.
  window.addEventListener("pagehide", () => {
    near?.disconnect();
    waiting.length = 0;
    wanted.clear();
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

  // The end of a download asked for from this page, done or failed, is spoken with its match, named as its row
  // named it when the player asked (a demo that came may name its match otherwise). The row says where the download
  // stands: while it waits for its turn or runs it reads as being found, downloaded or checked; its demo is in the
  // library once it came (the row names the match alone, with no download); a failed one is marked as such, as its
  // look is at times that of a download never asked for. The page follows the match across its own loads (the
  // form's post, a list loaded again) for its address; a page left for another lets it go.
  const followKey = "matches-download-follow";
  let following = null; // { match, map, when }
  function keepFollowing() {
    try {
      if (following) sessionStorage.setItem(followKey, JSON.stringify({ ...following, path: here() }));
      else sessionStorage.removeItem(followKey);
    } catch {
      // No storage: the download's end is shown on the page, not spoken.
    }
  }
  // A row is named on the page by its number; the match it tells is named by its map's cell.
  const rowOf = (match) => document.getElementById(`match-${match}`)?.closest(".match-row") ?? null;
  const words = (row, part) => row.querySelector(part)?.textContent.trim() ?? "";
  function sayIfOver() {
    if (!following) return;
    const row = rowOf(following.match);
    if (!row) return;
    const failed = row.hasAttribute("data-download-failed");
    if (row.hasAttribute("data-download") && !failed) return;
    const { map, when } = following;
    following = null;
    const fill = (template, parts) => Object.entries(parts).reduce(
      (text, [name, value]) => text.replace(`{${name}}`, () => value), template || "");
    const said = failed
      ? fill(root.getAttribute("data-said-download-failed"),
             { map, when, reason: words(row, ":scope > p") || words(row, ".match-state-name") })
      : fill(root.getAttribute("data-said-downloaded"), { map, when });
    // Said once the rows that changed have been drawn: WebKitGTK keeps the list's place across a change of rows
    // in the frame that draws it, and a line said in that same frame had the list come back some 80 px off.
    requestAnimationFrame(() => requestAnimationFrame(() => sayWork(said, true)));
  }
  try {
    const kept = JSON.parse(sessionStorage.getItem(followKey) || "null");
    sessionStorage.removeItem(followKey);
    if (kept && kept.path === here() && typeof kept.match === "string")
      following = { match: kept.match, map: String(kept.map ?? ""), when: String(kept.when ?? "") };
  } catch {
    // A followed match that does not read is let go.
  }
  root.addEventListener("submit", (event) => {
    const form = event.target instanceof HTMLFormElement ? event.target : null;
    const match = form?.querySelector("input[name='match']")?.value;
    if (!form || !match) return;
    const action = form.getAttribute("action") || "";
    const row = form.closest(".match-row");
    if (action.endsWith("/dashboard/matches/download") && row)
      following = { match, map: words(row, ".match-map b"), when: words(row, ".match-map span") };
    // A download the player stops is not spoken as it stops.
    else if (action.endsWith("/dashboard/matches/download/cancel") && following?.match === match) following = null;
    else return;
    keepFollowing();
  }, true);
  sayIfOver();

  if (root.getAttribute("data-busy") !== "true") return;
  // The line the page was drawn with is the work's first, said as the page arrives.
  if (progressLine()) sayWork(progressLine().textContent);

  let revision = root.getAttribute("data-revision") || "";
  let phase = root.getAttribute("data-download-phase") || "";
  let rowsRevision = root.getAttribute("data-rows") || "0";
  const statusUrl = root.getAttribute("data-status");
  const rowsUrl = root.getAttribute("data-rows-url");
  // Drawn while the library's index was being read: the rows answer says how far that has come, and the page loads
  // again once the library is open.
  const opening = root.hasAttribute("data-opening");
  // The status and the rows answer of a library being read are made from memory: asked often, the list follows its
  // read at once.
  let interval = opening ? 250 : phase ? 1000 : 2000;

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
      sayWork(label.textContent);
      return;
    }
  }

  function reloadWhenFree() {
    if (root.ownerDocument.querySelector("details[open]")) {
      setTimeout(ask, interval);
      return;
    }
    // The library's index read, the page loads to draw the list, which then says what it came to.
    if (opening) document.dispatchEvent(new CustomEvent("page:ended"));
    keepPlace();
    window.location.reload();
  }

  // Swaps the changed rows in. False when the page must load again: the list is new, its order changed or its
  // length no longer matches.
  function apply(answer) {
    if (opening) {
      if (answer.opening !== true) return false;
      const line = progressLine();
      if (line && line.lastChild && answer.progress !== null) {
        line.lastChild.textContent = answer.progress;
        sayWork(answer.progress);
      }
      return true;
    }
    if (!list) return answer.count === 0;
    // Where each key stands: a row on the page, or among the keys of a chunk whose rows were not asked for yet.
    const rows = new Map();
    const held = new Map();
    for (const chunk of list.children) {
      if (!fetched(chunk)) {
        for (const key of keysOf(chunk)) held.set(key, chunk);
        continue;
      }
      for (const row of chunk.querySelectorAll(".match-row")) rows.set(row.getAttribute("data-row"), row);
    }
    // A row waits for the next answer while the player has a dialog open in it or is typing in it.
    for (const change of answer.rows) {
      const row = rows.get(change.key);
      if (row && inUse(row)) return null;
    }
    const firstKey = (chunk) => {
      if (!chunk) return null;
      if (!fetched(chunk)) return keysOf(chunk)[0] ?? null;
      return chunk.querySelector(".match-row")?.getAttribute("data-row") ?? null;
    };
    // The key after one, in its chunk or first in the next.
    const following = (key) => {
      const row = rows.get(key);
      if (row) {
        const next = row.nextElementSibling?.getAttribute("data-row");
        return next ?? firstKey(row.closest(".match-chunk")?.nextElementSibling);
      }
      const chunk = held.get(key);
      const keys = keysOf(chunk);
      const at = keys.indexOf(key);
      return at + 1 < keys.length ? keys[at + 1] : firstKey(chunk.nextElementSibling);
    };
    // A new row among a chunk's keys: its rows, once asked for, come as they are then.
    const place = (chunk, key, before) => {
      const keys = keysOf(chunk);
      keys.splice(before === null ? keys.length : keys.indexOf(before), 0, key);
      chunk.setAttribute("data-keys", namesOf(keys));
      if (!chunk.hasAttribute("data-shown")) fit(chunk);
      held.set(key, chunk);
      touch(chunk);
    };
    const made = document.createElement("template");
    // From the last to the first, so that a new row's follower is on the page when the row goes in.
    for (const change of [...answer.rows].reverse()) {
      made.innerHTML = change.html;
      const fresh = made.content.firstElementChild;
      if (!fresh) return false;
      const row = rows.get(change.key);
      const last = list.lastElementChild;
      if (row) {
        if (forgetMenu && row.contains(forgetMenu)) {
          forgetMenu.open = false;
          forgetMenu.hidden = true;
          root.append(forgetMenu);
        }
        row.replaceWith(fresh);
        rows.set(change.key, fresh);
      } else if (held.has(change.key)) {
        touch(held.get(change.key));
      } else if (rows.has(change.before)) {
        rows.get(change.before).before(fresh);
        rows.set(change.key, fresh);
      } else if (held.has(change.before)) {
        place(held.get(change.before), change.key, change.before);
      } else if (change.before === null && last && !fetched(last)) {
        place(last, change.key, null);
      } else if (change.before === null && last) {
        last.querySelector(":scope > div")?.append(fresh);
        if (!fresh.isConnected) return false;
        rows.set(change.key, fresh);
      } else {
        return false;
      }
      if (following(change.key) !== change.before) return false;
    }
    let count = list.querySelectorAll(".match-row").length;
    for (const chunk of list.children) if (!fetched(chunk)) count += countOf(chunk);
    if (count !== answer.count) return false;
    numberRows();
    const summary = root.querySelector(".match-summary");
    if (summary) summary.textContent = answer.summary;
    const used = root.querySelector(".match-storage b");
    if (used) used.textContent = answer.storage;
    const progress = progressLine();
    if (progress && answer.progress === null) {
      progress.remove();
      // The reading is over: what the list came to.
      sayWork(listSaid(), true);
    } else if (progress && progress.lastChild) {
      progress.lastChild.textContent = answer.progress;
      sayWork(answer.progress);
    }
    return true;
  }

  async function refreshRows() {
    let answer;
    try {
      // A page drawn while the library was read asks only whether it still is: once it is not, the page loads again
      // rather than taking every row as changed.
      const asked = await fetch(`${rowsUrl}${rowsUrl.includes("?") ? "&" : "?"}since=${rowsRevision}${opening ? "&opening=1" : ""}`, {
        headers: { accept: "application/json", "x-page-script": "1" },
        cache: "no-store",
      });
      if (!asked.ok || asked.redirected) return false;
      answer = await asked.json();
    } catch {
      return null;
    }
    const applied = apply(answer);
    if (applied) {
      rowsRevision = String(answer.revision);
      sayIfOver();
    }
    return applied;
  }

  // "New demos are being read" and "…still being written…" are stale once the library is done and its rows are in.
  // The layout spaces a notice with a block of its own, which would stay behind as an empty band.
  function dropReadingNotes() {
    const notes = document.querySelectorAll("[data-reading-progress]");
    if (notes.length > 0) sayWork(listSaid(), true);
    for (const note of notes) {
      const holder = note.parentElement;
      note.remove();
      if (holder && holder.tagName !== "MAIN" && !holder.childElementCount && !holder.textContent.trim()) holder.remove();
    }
  }

  async function ask() {
    let answer;
    try {
      answer = await fetch(statusUrl, { headers: { accept: "application/json", "x-page-script": "1" }, cache: "no-store" });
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
    interval = opening ? 250 : status.download ? 1000 : 2000;
    if (opening || nowRevision !== revision || nowPhase !== phase || status.busy === false) {
      const applied = await refreshRows();
      if (applied === false) {
        reloadWhenFree();
        return;
      }
      if (applied) {
        revision = nowRevision;
        phase = nowPhase;
        if (status.busy === false) {
          dropReadingNotes();
          return;
        }
      }
    }
    setTimeout(ask, interval);
  }

  setTimeout(ask, interval);
})();
