// A long list of cards comes with its first cards in place and the rest in a template element (data-later-cards)
// where they belong in the grid: the page is drawn and usable at once, and the rest go in after it, one batch in
// each frame, so that no frame waits for the style and layout of hundreds of cards. Once all are in, the page
// marks "later-cards-in" (for the page's timing), and the page search and the Tab key reach every card.
const BATCH = 24;

const lists = [...document.querySelectorAll("template[data-later-cards]")];

function putIn() {
  for (const list of lists) {
    if (!list.isConnected) continue;
    const batch = document.createDocumentFragment();
    while (batch.childElementCount < BATCH && list.content.firstElementChild) batch.append(list.content.firstElementChild);
    list.before(batch);
    if (!list.content.firstElementChild) list.remove();
    return true;
  }
  return false;
}

// After the frame that draws the page, then after each frame that draws a batch.
function next() {
  requestAnimationFrame(() =>
    setTimeout(() => {
      if (putIn()) next();
      else performance.mark("later-cards-in");
    }, 0),
  );
}

if (lists.length > 0) next();
