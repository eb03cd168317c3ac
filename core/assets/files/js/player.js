// The academy lesson's video: the quality choice (remembered across pages), resuming at the saved position, saving
// the position every 15 seconds and when the page is left, reporting completion once 90 % has been watched, and
// fresh addresses from the lesson's sources after a playback error (the service's video links expire). It talks
// only to this server, and shows texts from the page's attributes as plain text.

const video = document.querySelector("video[data-player]");

if (video) {
  const STORAGE_KEY = "quarro.quality";
  const SAVE_MS = 15000;
  const COMPLETE_SHARE = 0.9;
  const END_MARGIN = 5;
  const ABORTED = 1;
  const NOT_SUPPORTED = 4;

  const number = (text) => {
    const value = Number(text);
    return text !== null && text !== "" && Number.isFinite(value) ? value : 0;
  };

  const progressUrl = video.getAttribute("data-progress-url") || "";
  const sourcesUrl = video.getAttribute("data-sources-url") || "";
  const textFailed = video.getAttribute("data-text-failed") || "";
  const textCodec = video.getAttribute("data-text-codec") || "";
  const startAt = number(video.getAttribute("data-position"));
  const knownLength = number(video.getAttribute("data-duration"));
  const message = document.querySelector("[data-player-message]");
  const chooser = document.querySelector("select[data-quality]");
  const button = document.querySelector("[data-complete]");

  let sources = [...video.querySelectorAll("source[data-quality]")].map((source) => ({
    quality: source.getAttribute("data-quality"),
    url: source.getAttribute("src"),
  }));
  let quality = sources.length ? sources[0].quality : null;
  let completed = video.getAttribute("data-completed") === "true";
  let completeTried = false;
  let played = false;
  let retried = false;
  let lastTime = startAt;
  let timer = null;
  let pending = { at: startAt, play: false };

  const length = () =>
    Number.isFinite(video.duration) && video.duration > 0 ? video.duration : knownLength;

  const position = () => {
    if (pending) return pending.at;
    if (video.currentTime > 0) return video.currentTime;
    return lastTime;
  };

  const show = (text) => {
    if (!message) return;
    message.textContent = text;
    message.hidden = false;
  };

  const hide = () => {
    if (message) message.hidden = true;
  };

  const load = (at, play) => {
    const source = sources.find((s) => s.quality === quality) || sources[0];
    if (!source) return;
    quality = source.quality;
    pending = { at, play };
    for (const child of [...video.querySelectorAll("source")]) child.remove();
    video.src = source.url;
    video.load();
  };

  const applyPending = () => {
    if (!pending) return;
    const { at, play } = pending;
    pending = null;
    const total = length();
    if (at > 0 && (total === 0 || at < total - END_MARGIN)) video.currentTime = at;
    if (play) video.play().catch(() => {});
  };

  const markCompleted = () => {
    completed = true;
    video.setAttribute("data-completed", "true");
    if (!button) return;
    const done = button.getAttribute("data-done-text");
    if (done) button.textContent = done;
    button.disabled = true;
    button.classList.remove("app-btn-primary");
  };

  const save = (leaving) => {
    if (!progressUrl || !played) return;
    const total = length();
    const at = position();
    const body = { position_seconds: Math.floor(at) };
    const finishing = !completed && !completeTried && total > 0 && at / total >= COMPLETE_SHARE;
    if (finishing) {
      body.completed = true;
      completeTried = true;
    }
    const text = JSON.stringify(body);
    if (leaving && typeof navigator.sendBeacon === "function") {
      // A text/plain beacon needs no preflight; the server reads it as JSON all the same.
      if (navigator.sendBeacon(progressUrl, new Blob([text], { type: "text/plain" }))) {
        if (finishing) markCompleted();
        return;
      }
    }
    fetch(progressUrl, {
      method: "POST",
      headers: { "Content-Type": "application/json", "x-page-script": "1" },
      body: text,
      keepalive: true,
      credentials: "same-origin",
    })
      .then((answer) => {
        if (answer.ok && finishing) markCompleted();
      })
      .catch(() => {
        // Only a lost request may report the completion again; a refusal is final for this page.
        if (finishing) completeTried = false;
      });
  };

  const stopTimer = () => {
    if (timer !== null) window.clearInterval(timer);
    timer = null;
  };

  const recover = async () => {
    const at = lastTime;
    const resume = !video.paused || played;
    try {
      const answer = await fetch(sourcesUrl, { credentials: "same-origin", headers: { "x-page-script": "1" } });
      if (!answer.ok) throw new Error(`status ${answer.status}`);
      const fresh = await answer.json();
      if (!fresh || !Array.isArray(fresh.sources) || fresh.sources.length === 0) throw new Error("no sources");
      sources = fresh.sources.map((s) => ({ quality: s.quality, url: s.url }));
      if (fresh.poster) video.poster = fresh.poster;
      hide();
      load(at, resume);
    } catch (error) {
      show(textFailed);
    }
  };

  const cannotPlayH264 = () =>
    navigator.userAgent.includes("Linux") &&
    !navigator.userAgent.includes("Android") &&
    video.canPlayType('video/mp4; codecs="avc1.42E01E"') === "";

  video.addEventListener("loadedmetadata", applyPending);

  video.addEventListener("timeupdate", () => {
    if (video.currentTime > 0) lastTime = video.currentTime;
    const total = length();
    if (!completed && !completeTried && played && total > 0 && video.currentTime / total >= COMPLETE_SHARE)
      save(false);
  });

  video.addEventListener("playing", () => {
    played = true;
    retried = false;
    hide();
    if (timer === null) timer = window.setInterval(() => save(false), SAVE_MS);
  });

  for (const name of ["pause", "ended"]) {
    video.addEventListener(name, () => {
      stopTimer();
      save(true);
    });
  }

  video.addEventListener(
    "error",
    (event) => {
      const target = event.target;
      // With source children the playback error arrives on the last one.
      if (target !== video && target.nextElementSibling) return;
      const code = video.error ? video.error.code : NOT_SUPPORTED;
      if (code === ABORTED) return;
      stopTimer();
      if (!retried) {
        retried = true;
        recover();
        return;
      }
      show(code === NOT_SUPPORTED && cannotPlayH264() ? textCodec : textFailed);
    },
    true,
  );

  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") save(true);
  });
  window.addEventListener("pagehide", () => save(true));

  if (chooser) {
    chooser.hidden = false;
    if (quality !== null) chooser.value = quality;
    chooser.addEventListener("change", () => {
      const at = position();
      const playing = !video.paused;
      quality = chooser.value;
      try {
        window.localStorage.setItem(STORAGE_KEY, quality);
      } catch (error) {
        // A blocked storage keeps the choice for this page only.
      }
      load(at, playing);
    });
  }

  let remembered = null;
  try {
    remembered = window.localStorage.getItem(STORAGE_KEY);
  } catch (error) {
    remembered = null;
  }
  if (remembered && remembered !== quality && sources.some((s) => s.quality === remembered)) {
    quality = remembered;
    if (chooser) chooser.value = remembered;
    load(pending ? pending.at : 0, false);
  } else if (video.readyState >= 1) {
    applyPending();
  }
}
