// A long list of cards comes with its first cards in place and the rest as text, a batch of cards in each data
// block (script[data-later-cards], which no browser runs) where they belong in the grid: the page is parsed, drawn
// and usable at once, and the rest go in after it, one block in each frame, so that no frame waits for the parse,
// style and layout of hundreds of cards. Each block put in is announced as a "later-cards" event on the document
// with the poster slots it brought (the showcase follows them); once all are in, the page marks "later-cards-in"
// (for the page's timing), and the page search and the Tab key reach every card.
const blocks = [...document.querySelectorAll("script[data-later-cards]")];

// Puts one block in; whether blocks are left for another frame.
function putIn() {
  const block = blocks.shift();
  if (!block) return false;
  const cards = document.createElement("template");
  cards.innerHTML = block.textContent;
  const slots = [...cards.content.querySelectorAll("[data-showcase-poster]")];
  block.replaceWith(cards.content);
  if (slots.length > 0) document.dispatchEvent(new CustomEvent("later-cards", { detail: { slots } }));
  return blocks.length > 0;
}

// After the frame that draws the page, then after each frame that draws a batch; a window that is covered draws no
// frames, and there a short timer goes on instead, so that every card is in by the time the window is seen.
const COVERED_MS = 250;

function next() {
  let taken = false;
  const step = () => {
    if (taken) return;
    taken = true;
    if (putIn()) next();
    else performance.mark("later-cards-in");
  };
  requestAnimationFrame(() => setTimeout(step, 0));
  setTimeout(step, COVERED_MS);
}

if (blocks.length > 0) next();
