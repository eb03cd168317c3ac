// A long list of cards comes with its first cards in place and the rest in a template element (data-later-cards)
// where they belong in the grid: the page is drawn and usable at once, and the rest go in after it, one batch in
// each frame, so that no frame waits for the style and layout of hundreds of cards. Once all are in, the page
// marks "later-cards-in" (for the page's timing), and the page search and the Tab key reach every card.
const BATCH = 24;

const lists = [...document.querySelectorAll("template[data-later-cards]")];

// Puts one batch in; whether cards are left for another.
function putIn() {
  const list = lists.find((waiting) => waiting.isConnected);
  if (!list) return false;
  const batch = document.createDocumentFragment();
  while (batch.childElementCount < BATCH && list.content.firstElementChild) batch.append(list.content.firstElementChild);
  list.before(batch);
  if (!list.content.firstElementChild) list.remove();
  return lists.some((waiting) => waiting.isConnected);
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

if (lists.length > 0) next();
