// Connects the page-drawn title bar's buttons to the launcher window: minimise, maximise or restore, close. Outside
// the launcher window (no shell call object) the buttons stay inert.
const shell = window.marrowfinShell;
const bar = document.querySelector(".titlebar");

if (shell && bar) {
  const commands = {
    minimize: () => shell.minimize(),
    maximize: () => shell.toggleMaximize(),
    close: () => shell.close(),
  };
  for (const button of bar.querySelectorAll("[data-window]")) {
    button.addEventListener("click", () => {
      const run = commands[button.getAttribute("data-window")];
      if (run) run().catch(() => {});
    });
  }

  const maximize = bar.querySelector('[data-window="maximize"]');
  if (maximize) {
    const maximizeLabel = maximize.getAttribute("aria-label");
    const restoreLabel = maximize.getAttribute("data-label-restore");
    // Maximising by the system (double click, snapping) shows up as a resize, so the state is asked again then.
    const sync = () => {
      shell.isMaximized().then((maximized) => {
        document.documentElement.toggleAttribute("data-maximized", maximized);
        maximize.setAttribute("aria-label", maximized ? restoreLabel : maximizeLabel);
      }, () => {});
    };
    sync();
    window.addEventListener("resize", sync);
  }
}
