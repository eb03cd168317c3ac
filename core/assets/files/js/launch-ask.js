// Turns the launch question, written open in the page, into a dialog over the page. Without the dialog object the
// question stays in the page and its "Not now" link simply reloads the page.
const ask = document.querySelector("dialog[data-launch-ask]");

if (ask && window.tolvoDialog) {
  ask.close();
  window.tolvoDialog.show(ask);
  const cancel = ask.querySelector("[data-launch-ask-close]");
  if (cancel) {
    cancel.addEventListener("click", (event) => {
      event.preventDefault();
      ask.close();
    });
  }
}
