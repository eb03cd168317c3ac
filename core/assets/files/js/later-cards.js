// A long list of cards comes with its first cards in place and, where the rest belong in the grid, a block for each
// batch of them (div[data-later-cards], naming the address of its cards): the page's answer, parse, style and layout
// are those of its first screens, and the rest are asked for after it is drawn, one batch after another, and put in
// one block in each frame, so that no frame waits for the parse, style and layout of hundreds of cards. Each block
// put in is announced as a "later-cards" event on the document with the poster slots it brought (the showcase
// follows them); once all are in, the page marks "later-cards-in" (for the page's timing), and the page search and
// the Tab key reach every card.
import { afterFrame } from "./after-frame.js";
import { askBatch } from "./later-batch.js";

const blocks = [...document.querySelectorAll("[data-later-cards]")];

// A batch that did not come is asked again after a while, as long as the page is open.
const AGAIN_MS = 2000;

// What a batch that found the player's session ended stands for: the page is loaded again, which then leads to the
// sign-in and, once the player is back, to this page rather than to the batch's address.
const SIGNED_OUT = Symbol("signed out");

// The cards of a block as elements, null when they did not come, or SIGNED_OUT.
async function cardsOf(block) {
  const { text, signedOut } = await askBatch(block.getAttribute("data-later-cards"));
  if (signedOut) return SIGNED_OUT;
  if (text === null) return null;
  const cards = document.createElement("template");
  cards.innerHTML = text;
  return cards.content;
}

// A batch that did not come is marked where its cards belong, in the page's language (the block carries the text),
// until it comes on a later ask. The mark is a live region that goes in empty and takes its text after a frame: a
// screen reader hears a region whose content changes, not one that arrives with its content.
const failedMarks = new Map();

function markFailed(block) {
  if (failedMarks.has(block)) return;
  const mark = document.createElement("div");
  mark.className = "empty-state col-span-full";
  mark.setAttribute("role", "status");
  block.before(mark);
  failedMarks.set(block, mark);
  afterFrame().then(() => {
    if (!mark.isConnected) return;
    const text = document.createElement("p");
    text.textContent = block.getAttribute("data-later-failed") ?? "";
    mark.append(text);
  });
}

function putIn(block, cards) {
  const slots = [...cards.querySelectorAll("[data-showcase-poster]")];
  failedMarks.get(block)?.remove();
  failedMarks.delete(block);
  block.replaceWith(cards);
  if (slots.length > 0) document.dispatchEvent(new CustomEvent("later-cards", { detail: { slots } }));
}

// A few batches are asked for ahead of the one put in next, so that the requests' round trips overlap; they go in
// in the page's order all the same.
const AHEAD = 4;

async function putAllIn() {
  const asked = new Map();
  const ask = (i) => {
    if (i < blocks.length && !asked.has(i)) asked.set(i, cardsOf(blocks[i]));
  };
  for (let i = 0; i < blocks.length; ) {
    for (let j = i; j < i + AHEAD; ++j) ask(j);
    const [cards] = await Promise.all([asked.get(i), afterFrame()]);
    asked.delete(i);
    if (cards === SIGNED_OUT) {
      // The batches asked ahead are let end first: each one answered while signed out would name its own address
      // as the page to come back to, after the load that names this page.
      await Promise.allSettled(asked.values());
      location.reload();
      return;
    }
    if (!cards) {
      markFailed(blocks[i]);
      await new Promise((done) => setTimeout(done, AGAIN_MS));
      continue;
    }
    putIn(blocks[i], cards);
    i += 1;
  }
  performance.mark("later-cards-in");
}

if (blocks.length > 0) putAllIn();
