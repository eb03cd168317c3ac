// A list of arena rows that runs past the window's first screen (ul[data-rows-later]) holds its rows after that
// screen (li[data-later-row]) without boxes: the stylesheet hides them while the list carries the attribute, so the
// page's first drawing styles and lays out only the rows it shows. Once that drawing is done the list shows them all
// in one go, and from then on the page search, the Tab key and a screen reader reach every row; the page marks
// "later-rows-in" (for the page's timing).
import { afterFrame } from "./after-frame.js";

const lists = [...document.querySelectorAll("ul[data-rows-later]")];

if (lists.length > 0) {
  afterFrame().then(() => {
    for (const list of lists) list.removeAttribute("data-rows-later");
    performance.mark("later-rows-in");
  });
}
