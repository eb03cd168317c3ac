// The replay's notes: read when the replay has started, written at the playhead through a small form (a text and,
// when wanted, what was drawn on the radar), opened in a box over the radar, and deleted with two presses. Every
// list the launcher answers goes straight to the review list; a note's text is only ever set as text.
import { clockTextAt, getJson } from "./data.js";
import { fill } from "./shapes.js";

const MAX_POINTS = 500;

export function packed(stroke) {
  const every = Math.ceil(stroke.length / MAX_POINTS) || 1;
  let kept = stroke.filter((_, i) => i % every === 0 || i === stroke.length - 1);
  kept = kept.slice(-MAX_POINTS);
  return kept.map((p) => p.map((v) => Math.round(v)));
}

async function post(url, body) {
  const answer = await fetch(url, { method: "POST", headers: { accept: "application/json", "content-type": "application/json", "x-page-script": "1" }, cache: "no-store", body: JSON.stringify(body) });
  let data = {};
  try {
    data = await answer.json();
  } catch (_) {
    data = {};
  }
  return { ok: answer.ok, data: data || {} };
}

export function createNotes(root, app, texts, hooks) {
  const url = root.dataset.notesUrl;
  const dialog = root.querySelector("[data-replay-note]");
  const form = root.querySelector("[data-replay-note-form]");
  const title = root.querySelector("[data-replay-note-title]");
  const area = root.querySelector("[data-replay-note-text]");
  const drawn = root.querySelector("[data-replay-note-drawn]");
  const error = root.querySelector("[data-replay-note-error]");
  const box = root.querySelector("[data-replay-shown]");
  const when = root.querySelector("[data-replay-shown-when]");
  const text = root.querySelector("[data-replay-shown-text]");
  const remove = root.querySelector('[data-replay-act="note-delete"]');
  const close = root.querySelector('[data-replay-act="note-close"]');
  const cancel = root.querySelector('[data-replay-act="note-cancel"]');
  const save = form.querySelector('[type="submit"]');
  const unreadable = root.querySelector("[data-replay-notes-unreadable]");
  const keptAside = root.querySelector("[data-replay-notes-kept-aside]");
  let open = null;
  let moment = null;
  let sure = false;
  let saving = false;

  function showError(code) {
    const key = "note-error-" + String(code || "").replace(/^note\./, "");
    error.textContent = texts[key] || texts["note-error"];
    error.hidden = false;
  }

  async function load() {
    try {
      const answer = await getJson(url);
      unreadable.hidden = true;
      // Notes found damaged were kept aside and the review starts empty: say so, or it reads as "no notes".
      keptAside.hidden = answer.kept_aside !== true;
      hooks.changed(answer.notes || []);
    } catch (failure) {
      // Notes that exist but could not be read are said so: an empty review would tell the player there are none.
      if (failure.status >= 500) unreadable.hidden = false;
      console.warn("the notes could not be read", failure);
    }
  }

  function write() {
    if (!app.round || dialog.open) return;
    app.setPlaying(false);
    moment = { round: app.round.head.number, tick: Math.round(app.tick) };
    title.textContent = fill(texts["note-at"], { n: moment.round, time: clockTextAt(app.match, app.round, moment.tick) });
    area.value = "";
    const any = app.strokes.length > 0;
    drawn.disabled = !any;
    drawn.checked = any;
    error.hidden = true;
    if (window.tolvoDialog) window.tolvoDialog.show(dialog);
    else dialog.show();
    area.focus();
  }

  function show(note) {
    open = note;
    sure = false;
    remove.textContent = texts["note-delete"];
    const time = app.round && app.round.head.number === note.round ? clockTextAt(app.match, app.round, note.tick) : "";
    when.textContent = fill(texts["moment-at"], { n: note.round, time });
    text.textContent = note.text;
    text.hidden = !note.text;
    box.hidden = false;
    hooks.drawn();
  }

  function hide() {
    open = null;
    box.hidden = true;
    hooks.drawn();
  }

  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    if (saving) return;
    const strokes = drawn.checked ? app.strokes.map(packed) : [];
    if (area.value.trim() === "" && strokes.length === 0) {
      showError("note.empty");
      return;
    }
    saving = true;
    save.disabled = true;
    try {
      const answer = await post(url, { round: moment.round, tick: moment.tick, text: area.value, strokes });
      if (answer.ok) {
        if (strokes.length) app.clearStrokes();
        const notes = answer.data.notes || [];
        hooks.changed(notes);
        dialog.close();
        const newest = notes.reduce((best, n) => (!best || n.id > best.id ? n : best), null);
        if (newest) show(newest);
      } else showError(answer.data.code);
    } catch (_) {
      showError("");
    } finally {
      saving = false;
      save.disabled = false;
    }
  });
  cancel.addEventListener("click", () => dialog.close());
  close.addEventListener("click", hide);
  remove.addEventListener("click", async () => {
    if (!open) return;
    if (!sure) {
      sure = true;
      remove.textContent = texts["note-delete-sure"];
      return;
    }
    const note = open;
    remove.disabled = true;
    let done = false;
    try {
      const answer = await post(url + "/" + note.id + "/delete", {});
      if (answer.ok) {
        done = true;
        hooks.changed(answer.data.notes || []);
      } else await load();
    } catch (_) {
      // No answer at all: the button says so below.
    }
    remove.disabled = false;
    if (open !== note) return;
    if (done) hide();
    else {
      sure = false;
      remove.textContent = texts["note-delete-failed"];
    }
  });

  return { load, write, show, hide, shown: () => open };
}
