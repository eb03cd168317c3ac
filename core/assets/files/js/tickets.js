// The ticket pages: screenshots uploaded one request each through the launcher, the preview of what the ticket
// carries from this computer, the file choices that follow the kind, and forms that are sent once.
(() => {
  const form = document.querySelector("[data-ticket-form]");
  const answer = document.querySelector("[data-answer-form]");

  // A form is sent once; the page coming back from the browser's cache gets its button back.
  function sendOnce(target, blocked) {
    const button = target.querySelector("[data-sending]");
    const label = button ? button.textContent : "";
    let sending = false;
    target.addEventListener("submit", (event) => {
      if (sending || (blocked && blocked())) {
        event.preventDefault();
        return;
      }
      sending = true;
      if (button) {
        button.textContent = button.getAttribute("data-sending") || label;
        button.disabled = true;
      }
    });
    window.addEventListener("pageshow", (event) => {
      if (!event.persisted || !sending) return;
      sending = false;
      if (button) {
        button.textContent = label;
        button.disabled = blocked ? blocked() : false;
      }
    });
    return { isSending: () => sending, button };
  }

  if (answer) sendOnce(answer, null);
  if (!form) return;

  const shots = form.querySelector("[data-shots]");
  let running = 0;
  const lock = sendOnce(form, () => running > 0);

  // Preview: only the latest fetch is shown.
  const preview = form.querySelector("[data-ticket-preview]");
  const parts = Array.from(form.querySelectorAll("[data-ticket-part]"));
  let previewRound = 0;
  function refreshPreview() {
    if (!preview || !preview.open) return;
    const output = preview.querySelector("[data-ticket-preview-text]");
    const round = ++previewRound;
    output.textContent = preview.getAttribute("data-loading") || "";
    const query = new URLSearchParams();
    for (const part of parts) if (part.checked) query.set(part.name, "1");
    fetch(preview.getAttribute("data-ticket-preview") + "?" + query.toString(), {
      credentials: "same-origin",
      headers: { "x-page-script": "1" },
    })
      .then((response) => response.text().then((text) => ({ ok: response.ok, text })))
      .then(({ ok, text }) => {
        if (round !== previewRound) return;
        output.textContent = ok ? text : preview.getAttribute("data-failed") || "";
      })
      .catch(() => {
        if (round === previewRound) output.textContent = preview.getAttribute("data-failed") || "";
      });
  }
  if (preview) preview.addEventListener("toggle", refreshPreview);
  for (const part of parts) part.addEventListener("change", refreshPreview);

  const kind = form.querySelector("[data-ticket-kind]");
  if (kind)
    kind.addEventListener("change", () => {
      for (const part of parts) part.checked = kind.value === "bug";
      refreshPreview();
    });

  if (!shots) return;
  const maxFiles = Number(shots.getAttribute("data-max")) || 3;
  const maxBytes = Number(shots.getAttribute("data-max-bytes")) || 5 * 1024 * 1024;
  const types = ["image/png", "image/jpeg"];
  const list = shots.querySelector("[data-shots-list]");
  const error = shots.querySelector("[data-shots-error]");
  const input = shots.querySelector("[data-shots-input]");
  const text = (name) => shots.getAttribute("data-msg-" + name) || "";
  let taken = 0;

  function showError(message) {
    error.textContent = message;
    error.hidden = !message;
  }
  function updateButton() {
    if (lock.button && !lock.isSending()) lock.button.disabled = running > 0;
  }
  function addChip(id, label, hidden) {
    const item = document.createElement("li");
    item.className = "chip";
    item.setAttribute("data-shot", id);
    const name = document.createElement("span");
    // A file's name is the player's: it takes its direction from its own letters.
    name.dir = "auto";
    name.textContent = label;
    const remove = document.createElement("button");
    remove.type = "button";
    remove.className = "link";
    remove.textContent = text("remove");
    remove.setAttribute("aria-label", text("remove") + ": " + label);
    remove.addEventListener("click", () => {
      item.remove();
      hidden.remove();
      taken -= 1;
      showError("");
    });
    item.append(name, " ", remove);
    list.append(item);
  }
  function upload(file) {
    const label = file.name || "image";
    const item = document.createElement("li");
    const name = document.createElement("bdi");
    name.textContent = label;
    item.append(name, " · " + text("uploading"));
    list.append(item);
    running += 1;
    updateButton();
    const done = () => {
      item.remove();
      running -= 1;
      updateButton();
    };
    fetch(shots.getAttribute("data-shots"), {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": file.type, "x-page-script": "1" },
      body: file,
    })
      .then((response) =>
        response
          .json()
          .catch(() => ({}))
          .then((answer) => ({ status: response.status, ok: response.ok, answer })),
      )
      .then(({ status, ok, answer }) => {
        done();
        if (!ok || !answer.id) {
          taken -= 1;
          showError(answer.message || (status === 413 ? text("size") : text("failed")));
          return;
        }
        const hidden = document.createElement("input");
        hidden.type = "hidden";
        hidden.name = "attachment_ids";
        hidden.value = answer.id;
        form.append(hidden);
        addChip(answer.id, label, hidden);
      })
      .catch(() => {
        done();
        taken -= 1;
        showError(text("failed"));
      });
  }
  function take(files) {
    showError("");
    for (const file of files) {
      if (!types.includes(file.type)) {
        showError(text("type"));
        continue;
      }
      if (file.size > maxBytes || file.size === 0) {
        showError(text("size"));
        continue;
      }
      if (taken >= maxFiles) {
        showError(text("count"));
        break;
      }
      taken += 1;
      upload(file);
    }
  }
  input.addEventListener("change", () => {
    const files = Array.from(input.files || []);
    input.value = "";
    take(files);
  });
  form.addEventListener("paste", (event) => {
    const files = Array.from((event.clipboardData && event.clipboardData.files) || []);
    if (files.length === 0) return;
    event.preventDefault();
    take(files);
  });
  // Ids kept from a refused send come back as chips.
  for (const hidden of form.querySelectorAll('input[type="hidden"][name="attachment_ids"]')) {
    taken += 1;
    addChip(hidden.value, text("kept") || hidden.value, hidden);
  }
})();
