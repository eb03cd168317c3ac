// Drag and drop of the set builder's arena rows. A press on a row's grip makes the row draggable (so text in the
// row stays selectable); dropping it on another row sends the hidden move form with the dragged row's position as
// `from` and the target row's as `to`: the same post the up and down buttons make. Nothing else is kept or sent.

const list = document.querySelector("[data-set-items]");
const form = document.querySelector("form[data-move]");

if (list && form) {
  let dragged = null;

  const clearOver = () => {
    for (const row of list.querySelectorAll(".set-item-over")) row.classList.remove("set-item-over");
  };

  for (const row of list.querySelectorAll(".set-item")) {
    const grip = row.querySelector("[data-drag]");
    if (!grip) continue;

    grip.addEventListener("pointerdown", () => row.setAttribute("draggable", "true"));

    row.addEventListener("dragstart", (event) => {
      dragged = row;
      event.dataTransfer.effectAllowed = "move";
      event.dataTransfer.setData("text/plain", row.dataset.index);
      row.classList.add("set-item-dragging");
    });

    row.addEventListener("dragend", () => {
      row.removeAttribute("draggable");
      row.classList.remove("set-item-dragging");
      clearOver();
      dragged = null;
    });

    row.addEventListener("dragover", (event) => {
      if (!dragged || row === dragged) return;
      event.preventDefault();
      row.classList.add("set-item-over");
    });

    row.addEventListener("dragleave", () => row.classList.remove("set-item-over"));

    row.addEventListener("drop", (event) => {
      if (!dragged || row === dragged) return;
      event.preventDefault();
      form.elements.from.value = dragged.dataset.index;
      form.elements.to.value = row.dataset.index;
      // requestSubmit runs the form's submit event as a click on a submit button would.
      form.requestSubmit();
    });
  }
}
