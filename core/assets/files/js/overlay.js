// The in-game overlay's controls: Escape, the close button and a click on the dimmed area ask the launcher to hide
// the overlay; an open-the-launcher control asks it to show the main window. On the connect page it also plays out
// the simulated connection step by step. Outside the launcher (no shell bridge) nothing is sent.

const shell = window.marrowfinShell;

function emit(name) {
  if (!shell) return;
  try {
    shell.emit(name).catch(() => {});
  } catch (error) {
    // A bridge that refuses the call leaves the overlay as it is.
  }
}

document.addEventListener("keydown", (event) => {
  if (event.key === "Escape") emit("overlay:hide");
});

document.addEventListener("click", (event) => {
  const target = event.target;
  if (!(target instanceof Element)) return;
  if (target.closest("[data-overlay-main]")) {
    event.preventDefault();
    emit("overlay:show-main");
    return;
  }
  if (target.closest("[data-overlay-hide]") || target.hasAttribute("data-overlay-backdrop")) {
    event.preventDefault();
    emit("overlay:hide");
  }
});

const panel = document.querySelector("[data-connect]");
if (panel) {
  const reduced = window.matchMedia("(prefers-reduced-motion: reduce)").matches;
  const STEP_MS = reduced ? 400 : 1200;
  const SETTLE_MS = 400;
  const DONE_MS = 1500;
  const steps = [...panel.querySelectorAll("[data-step]")];

  const advance = (index) => {
    steps.forEach((step, position) => {
      step.setAttribute("data-state", position < index ? "done" : position === index ? "active" : "pending");
    });
    panel.setAttribute("data-progress", String(index));
    if (index === steps.length) {
      window.setTimeout(() => {
        panel.setAttribute("data-connected", "");
        window.setTimeout(() => emit("overlay:hide"), DONE_MS);
      }, SETTLE_MS);
      return;
    }
    window.setTimeout(() => advance(index + 1), STEP_MS);
  };

  // Reading the layout commits the empty bar, so that its first fill is animated.
  void panel.getBoundingClientRect();
  panel.setAttribute("data-live", "");
  advance(0);
}
