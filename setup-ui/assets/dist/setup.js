// The setup page: draws the screens the shell sends, fills them with the shell's texts, sends the player's choices
// back as commands, animates between screens and smooths the progress bar. It decides nothing about the install.
"use strict";
(() => {
  const EASE_OUT = "cubic-bezier(0.2, 0.8, 0.2, 1)";
  const EASE_IN = "cubic-bezier(0.4, 0, 1, 1)";
  const TIP_EVERY_MS = 5000;
  const SMOOTHING_S = 0.18;

  const shell = window.marrowfinShell;
  const stage = document.getElementById("stage");
  const frame = document.getElementById("frame");
  const reducedMotion = () => window.matchMedia("(prefers-reduced-motion: reduce)").matches;

  const state = {
    texts: {},
    view: null,
    defaultFolder: null,
    chosen: null,
    folder: null,
    desktop: true,
    editor: true,
    direction: 1,
    progress: { shown: 0, target: 0, frame: null, last: 0 },
    tipTimer: null,
    focusBeforeLegal: null,
  };

  const t = (id) => (Object.prototype.hasOwnProperty.call(state.texts, id) ? state.texts[id] : id);
  const invoke = (command, args) => shell.invoke(command, args || {});
  const logFailure = (command) => (error) => console.error(command + " failed", error);
  const current = () => stage.querySelector(".screen:not(.leaving)");
  // A screen may carry more than one primary button, of which its texts show one.
  const shown = (root, selector) => root.querySelector(selector + ":not([hidden])");

  function fillFixed(root) {
    root.querySelectorAll("[data-t]").forEach((el) => { el.textContent = t(el.dataset.t); });
    root.querySelectorAll("[data-t-aria]").forEach((el) => el.setAttribute("aria-label", t(el.dataset.tAria)));
    root.querySelectorAll("[data-t-title]").forEach((el) => el.setAttribute("title", t(el.dataset.tTitle)));
  }

  // A path breaks only after its separators: its pieces go in as text, with a chance to break after each "/".
  function setPathText(el, text) {
    el.textContent = "";
    text.split(/(?<=[\/\\])/).forEach((piece, index) => {
      if (index > 0) el.appendChild(document.createElement("wbr"));
      el.appendChild(document.createTextNode(piece));
    });
  }

  function fillSlots(root, attribute, texts) {
    root.querySelectorAll("[data-" + attribute + "]").forEach((el) => {
      const text = texts ? texts[el.dataset[attribute]] : undefined;
      if (el.hasAttribute("data-path")) setPathText(el, text || "");
      else el.textContent = text || "";
      el.hidden = !text;
    });
  }

  function operationOf(screen) {
    return screen.operation || screen.then || screen.retry || "";
  }

  // --- drawing ---------------------------------------------------------------------------------------------

  function draw(view) {
    const previous = state.view;
    state.view = view;
    const onStage = current();
    if (previous && previous.screen.screen === view.screen.screen && onStage) {
      const focused = document.activeElement;
      fillSlots(onStage, "v", view.texts);
      // A button the new texts hide gives the focus to the one that stands in its place.
      if (focused && onStage.contains(focused) && focused.closest("[hidden]")) {
        const focus = shown(onStage, "[data-autofocus]");
        if (focus) focus.focus({ preventScroll: true });
      }
      chrome();
      return;
    }
    const template = document.getElementById("screen-" + view.screen.screen);
    const node = template.content.firstElementChild.cloneNode(true);
    node.dataset.operation = operationOf(view.screen);
    fillFixed(node);
    fillSlots(node, "v", view.texts);
    prepare(node, view.screen);
    swap(node, state.direction);
    state.direction = 1;
    chrome();
  }

  function prepare(node, screen) {
    if (screen.screen === "options") {
      setSwitch(node.querySelector("#switch-desktop"), state.desktop);
      setSwitch(node.querySelector("#switch-editor"), state.editor);
      fillSlots(node, "f", null);
      queueMicrotask(() => checkFolder(state.chosen || state.defaultFolder));
    } else if (screen.screen === "installing") {
      state.progress.shown = 0;
      state.progress.target = 0;
      node.querySelectorAll("[data-p='phase'], [data-p='eta']").forEach((el) => { el.textContent = ""; el.hidden = true; });
      node.querySelector("[data-p='percent']").textContent = "0";
      if (screen.operation !== "uninstall") startTips(node); else stopTips();
    }
  }

  function swap(node, direction) {
    const still = reducedMotion();
    let leaving = false;
    stage.querySelectorAll(".screen:not(.leaving)").forEach((old) => {
      leaving = true;
      old.classList.add("leaving");
      old.inert = true;
      const animation = still
        ? old.animate([{ opacity: 1 }, { opacity: 0 }], { duration: 120, fill: "forwards" })
        : old.animate([{ opacity: 1, transform: "translateX(0)" }, { opacity: 0, transform: "translateX(" + (-24 * direction) + "px)" }],
                      { duration: 160, easing: EASE_IN, fill: "forwards" });
      const remove = () => old.remove();
      animation.onfinish = remove;
      animation.oncancel = remove;
    });
    stage.appendChild(node);
    const delay = leaving && !still ? 120 : 0;
    if (still) {
      node.animate([{ opacity: 0 }, { opacity: 1 }], { duration: 120, fill: "backwards" });
    } else {
      node.animate([{ opacity: 0, transform: "translateX(" + (24 * direction) + "px)" }, { opacity: 1, transform: "translateX(0)" }],
                   { duration: 280, delay, easing: EASE_OUT, fill: "backwards" });
      node.querySelectorAll("[data-stagger]").forEach((el, index) => {
        el.animate([{ opacity: 0, transform: "translateY(12px)" }, { opacity: 1, transform: "translateY(0)" }],
                   { duration: 440, delay: delay + 100 + 70 * index, easing: EASE_OUT, fill: "backwards" });
      });
    }
    const focus = shown(node, "[data-autofocus]");
    if (focus) setTimeout(() => { if (node.isConnected && !node.classList.contains("leaving")) focus.focus({ preventScroll: true }); }, delay + 60);
  }

  function chrome() {
    const screen = state.view.screen;
    const name = screen.screen;
    const operation = operationOf(screen);
    const wizard = name === "welcome" || name === "options" || operation === "install";
    const steps = { welcome: 1, options: 2, installing: 3, app_running: 3, failed: 3, done: 4 };
    const step = steps[name] || 0;
    const indicator = document.getElementById("steps");
    indicator.hidden = !(wizard && step !== 0);
    if (step >= 1 && step <= 3) indicator.setAttribute("aria-label", t("setup-steps") + ": " + t("setup-step-" + step));
    indicator.querySelectorAll(".step").forEach((mark) => {
      const number = Number(mark.dataset.step);
      mark.classList.toggle("done", number < step);
      mark.classList.toggle("active", number === step);
    });
    const busy = name === "installing";
    document.body.classList.toggle("busy", busy);
    if (!busy) {
      stopTips();
      if (state.progress.frame !== null) cancelAnimationFrame(state.progress.frame);
      state.progress.frame = null;
    }
  }

  // --- progress --------------------------------------------------------------------------------------------

  function onProgress(message) {
    const progress = state.progress;
    progress.target = Math.max(progress.target, Number(message.target) || 0);
    const node = current();
    if (node && node.dataset.screen === "installing") {
      const phase = node.querySelector("[data-p='phase']");
      const eta = node.querySelector("[data-p='eta']");
      phase.textContent = message.phase_text || "";
      phase.hidden = !message.phase_text;
      eta.textContent = message.eta_text || "";
      eta.hidden = !message.eta_text;
    }
    if (!document.body.classList.contains("busy")) return;
    if (progress.frame === null) {
      progress.last = performance.now();
      progress.frame = requestAnimationFrame(stepProgress);
    }
  }

  function stepProgress(now) {
    const progress = state.progress;
    const seconds = Math.min((now - progress.last) / 1000, 0.1);
    progress.last = now;
    progress.shown += (progress.target - progress.shown) * (1 - Math.exp(-seconds / SMOOTHING_S));
    if (progress.target - progress.shown < 0.0005) progress.shown = progress.target;
    const node = current();
    if (node && node.dataset.screen === "installing") {
      const percent = Math.floor(progress.shown * 100);
      node.querySelector(".fill").style.transform = "scaleX(" + progress.shown + ")";
      node.querySelector("[data-p='percent']").textContent = String(percent);
      node.querySelector("[role='progressbar']").setAttribute("aria-valuenow", String(percent));
    }
    progress.frame = progress.shown >= progress.target && progress.target >= 1 ? null : requestAnimationFrame(stepProgress);
  }

  function startTips(node) {
    stopTips();
    const block = node.querySelector("[data-tips]");
    if (!block) return;
    const ids = block.dataset.tips.split(" ");
    const text = block.querySelector(".tip-text");
    let index = Math.floor(Math.random() * ids.length);
    text.textContent = t(ids[index]);
    state.tipTimer = setInterval(() => {
      index = (index + 1) % ids.length;
      if (reducedMotion()) { text.textContent = t(ids[index]); return; }
      text.animate([{ opacity: 1 }, { opacity: 0 }], { duration: 180, easing: EASE_IN, fill: "forwards" }).onfinish = () => {
        text.textContent = t(ids[index]);
        text.animate([{ opacity: 0, transform: "translateY(4px)" }, { opacity: 1, transform: "translateY(0)" }],
                     { duration: 260, easing: EASE_OUT, fill: "forwards" });
      };
    }, TIP_EVERY_MS);
  }

  function stopTips() {
    if (state.tipTimer !== null) clearInterval(state.tipTimer);
    state.tipTimer = null;
  }

  // --- folders ---------------------------------------------------------------------------------------------

  async function checkFolder(path) {
    if (!path) return;
    let answer;
    try { answer = await invoke("check_folder", { path }); } catch (error) { logFailure("check_folder")(error); return; }
    if (path !== (state.chosen || state.defaultFolder)) return; // a slower answer of an earlier pick
    state.folder = answer;
    const node = current();
    const field = node && node.querySelector("#folder");
    if (!field) return;
    field.value = answer.check.path;
    fillSlots(node, "f", answer.texts);
    const problem = answer.check.problem !== null;
    node.classList.toggle("has-problem", problem);
    const primary = node.querySelector("[data-primary]");
    if (problem) primary.setAttribute("aria-disabled", "true"); else primary.removeAttribute("aria-disabled");
  }

  function refuse(node) {
    const button = node && shown(node, "[data-primary]");
    if (button) button.animate([{ transform: "translateX(0)" }, { transform: "translateX(-6px)" }, { transform: "translateX(6px)" },
                                { transform: "translateX(-3px)" }, { transform: "translateX(0)" }], { duration: 320, easing: EASE_OUT });
    const problem = node && node.querySelector("[data-f='folder-problem']");
    if (problem && !problem.hidden) problem.animate([{ opacity: 0.4 }, { opacity: 1 }], { duration: 400 });
  }

  async function start(overrides) {
    const request = Object.assign({ operation: "install", folder: null, desktopShortcut: true, editor: true, purge: false }, overrides);
    const node = current();
    try {
      await invoke("start", { request });
    } catch (error) {
      logFailure("start")(error);
      refuse(node);
      if (request.operation === "install") checkFolder(state.chosen || state.defaultFolder);
    }
  }

  function setSwitch(button, on) {
    if (button) button.setAttribute("aria-checked", on ? "true" : "false");
  }

  // --- legal drawer ----------------------------------------------------------------------------------------

  const drawer = document.getElementById("drawer");
  const drawerBackdrop = document.getElementById("drawer-backdrop");

  function openLegal() {
    state.focusBeforeLegal = document.activeElement;
    drawer.hidden = false;
    drawerBackdrop.hidden = false;
    if (!reducedMotion()) {
      drawer.animate([{ transform: "translateX(100%)" }, { transform: "translateX(0)" }], { duration: 280, easing: EASE_OUT });
      drawerBackdrop.animate([{ opacity: 0 }, { opacity: 1 }], { duration: 200 });
    }
    const first = drawer.querySelector(".link-row");
    if (first) first.focus({ preventScroll: true });
  }

  function closeLegal() {
    const done = () => {
      drawer.hidden = true;
      drawerBackdrop.hidden = true;
      if (state.focusBeforeLegal) state.focusBeforeLegal.focus({ preventScroll: true });
    };
    if (reducedMotion()) { done(); return; }
    drawerBackdrop.animate([{ opacity: 1 }, { opacity: 0 }], { duration: 180, fill: "forwards" });
    drawer.animate([{ transform: "translateX(0)" }, { transform: "translateX(100%)" }], { duration: 200, easing: EASE_IN, fill: "forwards" })
      .onfinish = () => { drawer.getAnimations().forEach((a) => a.cancel()); drawerBackdrop.getAnimations().forEach((a) => a.cancel()); done(); };
  }

  // --- actions ---------------------------------------------------------------------------------------------

  function quit() {
    if (!shell) { window.close(); return; }
    invoke("quit").catch(logFailure("quit"));
  }

  const actions = {
    next: () => invoke("dispatch", { event: "next" }).catch(logFailure("dispatch")),
    back: () => { state.direction = -1; invoke("dispatch", { event: "back" }).catch(logFailure("dispatch")); },
    cancel: () => {
      const screen = state.view && state.view.screen;
      if (screen && screen.screen === "confirm_uninstall" && screen.back === null) { quit(); return; }
      state.direction = -1;
      invoke("dispatch", { event: "cancel" }).catch(logFailure("dispatch"));
    },
    legal: openLegal,
    "legal-close": closeLegal,
    url: (el) => invoke("open_url", { key: el.dataset.url }).catch(logFailure("open_url")),
    "choose-folder": async () => {
      let picked;
      try { picked = await invoke("choose_folder", { current: state.chosen || state.defaultFolder }); } catch (error) { logFailure("choose_folder")(error); return; }
      if (!picked) return;
      state.chosen = picked;
      checkFolder(picked);
    },
    "toggle-desktop": (el) => { state.desktop = !state.desktop; setSwitch(el, state.desktop); },
    "toggle-editor": (el) => { state.editor = !state.editor; setSwitch(el, state.editor); },
    install: () => {
      if (!state.folder || state.folder.check.problem !== null) { refuse(current()); return; }
      start({ operation: "install", folder: state.folder.check.path, desktopShortcut: state.desktop, editor: state.editor });
    },
    "manage-primary": () => {
      if (state.view.screen.relation === "newer") start({ operation: "update" });
      else invoke("launch").catch(logFailure("launch"));
    },
    repair: () => start({ operation: "repair" }),
    "ask-uninstall": () => invoke("dispatch", { event: "ask_uninstall" }).catch(logFailure("dispatch")),
    uninstall: () => start({ operation: "uninstall", purge: Boolean(current().querySelector("#purge").checked) }),
    "close-app": async (el) => {
      el.disabled = true;
      try { await invoke("close_running_app"); } catch (error) { logFailure("close_running_app")(error); }
      el.disabled = false;
    },
    launch: () => invoke("launch").catch(logFailure("launch")),
    quit,
    minimize: () => invoke("minimize").catch(logFailure("minimize")),
    recover: () => {
      const screen = state.view.screen;
      if (screen.error && screen.error.kind === "corrupt_payload") invoke("open_url", { key: "download" }).catch(logFailure("open_url"));
      else invoke("dispatch", { event: "retry" }).catch(logFailure("dispatch"));
    },
    // Where no program opens the log, the shell says so with the log's place, in place of the place alone.
    "open-log": () => invoke("open_log").then((note) => {
      const place = current().querySelector("[data-v='error-log']");
      if (typeof note !== "string" || !place) return;
      setPathText(place, note);
      place.hidden = false;
      place.classList.add("problem");
    }).catch(logFailure("open_log")),
  };

  document.addEventListener("click", (event) => {
    const el = event.target.closest("[data-action]");
    if (!el || el.closest(".leaving")) return;
    const action = actions[el.dataset.action];
    if (action) action(el);
  });

  // --- keyboard --------------------------------------------------------------------------------------------

  const keyboardKeys = new Set(["Tab", "Enter", "Escape", " ", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"]);
  document.addEventListener("keydown", (event) => {
    if (keyboardKeys.has(event.key)) document.documentElement.classList.add("keyboard");
  }, true);
  document.addEventListener("pointerdown", () => document.documentElement.classList.remove("keyboard"), true);

  const visible = (el) => el && !el.hidden && el.offsetParent !== null;
  document.addEventListener("keydown", (event) => {
    if (!drawer.hidden) {
      if (event.key === "Escape") { event.preventDefault(); closeLegal(); return; }
      if (event.key === "Tab") {
        const buttons = Array.from(drawer.querySelectorAll("button"));
        const at = buttons.indexOf(document.activeElement);
        const next = event.shiftKey ? (at <= 0 ? buttons.length - 1 : at - 1) : (at + 1) % buttons.length;
        event.preventDefault();
        buttons[next].focus();
        return;
      }
      event.preventDefault();
      return;
    }
    const node = current();
    if (!node) return;
    if (event.key === "Enter") {
      const focused = document.activeElement;
      if (focused && focused.closest("button, input, a")) return;
      const primary = shown(node, "[data-primary]");
      if (visible(primary)) { event.preventDefault(); primary.click(); }
    } else if (event.key === "Escape") {
      if (document.body.classList.contains("busy")) return;
      const back = node.querySelector("[data-back]");
      if (visible(back)) back.click(); else quit();
    }
  });

  // --- boot ------------------------------------------------------------------------------------------------

  function bootFailure(error) {
    console.error("boot failed", error);
    stage.textContent = "";
    const section = document.createElement("section");
    section.className = "screen centered";
    const title = document.createElement("h1");
    title.textContent = "Nie można uruchomić instalatora";
    const lead = document.createElement("p");
    lead.className = "lead";
    lead.textContent = "Pobierz go jeszcze raz ze strony tolvo.";
    const english = document.createElement("p");
    english.className = "note";
    english.textContent = "The installer can't start. Download it again from the tolvo website.";
    const button = document.createElement("button");
    button.type = "button";
    button.className = "primary";
    button.dataset.action = "quit";
    button.dataset.primary = "";
    button.textContent = "Zamknij · Close";
    section.append(title, lead, english, button);
    stage.appendChild(section);
    frame.classList.add("ready");
    button.focus({ preventScroll: true });
  }

  async function boot() {
    if (!shell || typeof shell.invoke !== "function") { bootFailure(new Error("the shell object is missing")); return; }
    try {
      const channel = shell.channel();
      channel.onmessage = (message) => {
        if (message && message.type === "view") draw({ screen: message.screen, texts: message.texts });
        else onProgress(message);
      };
      const reply = await invoke("boot", { onUpdate: channel.id });
      state.texts = reply.texts;
      state.defaultFolder = reply.default_folder;
      document.documentElement.lang = reply.lang;
      document.title = t("setup-window-title");
      fillFixed(document);
      const version = reply.version || reply.installed_version;
      document.getElementById("version").textContent = version ? "v" + version : "";
      draw(reply.view);
      requestAnimationFrame(() => frame.classList.add("ready"));
      // An uninstall run beside this window may have taken the install away: the window looks again whenever it
      // comes back to the player.
      const recheck = () => { if (!document.hidden) invoke("recheck").catch(logFailure("recheck")); };
      window.addEventListener("focus", recheck);
      document.addEventListener("visibilitychange", recheck);
    } catch (error) {
      bootFailure(error);
    }
  }

  boot();
})();
