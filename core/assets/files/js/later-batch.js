// One batch of a long list's cards, asked for after its page was drawn, read the same way wherever it is asked: by
// later-cards.js, which puts the batches in, and by showcase.js, which draws the page again with them.
//
// The batch routes fail like the pages do: a session the service refused, or the service down, is answered with the
// way to the sign-in page or to the offline page, and the fetch follows it. What it followed to is that page, not a
// part of the grid.
const SIGN_IN = "/login";

// Marks the request as a script's, kept on the way it is sent on: the page it reaches leaves its one-shot notice (the
// session expired) for the page the window loads next. Engines that send the fetch mode tell it by that as well.
const SCRIPT_MARK = { "x-page-script": "1" };

// The answer to the batch at `address`: `text` is the cards' markup, or null when they did not come (no answer, a
// failure, or the way to another page); `signedOut` is true when the player's session has ended (the service refused
// it, or the answer is the way to the sign-in page), which the page's own load then leads to the sign-in.
export async function askBatch(address, headers = {}) {
  const failed = { text: null, signedOut: false };
  const answer = await fetch(address, { headers: { accept: "text/html", ...SCRIPT_MARK, ...headers } }).catch(() => null);
  if (!answer) return failed;
  if (answer.status === 401 || answer.status === 403) return { text: null, signedOut: true };
  if (answer.redirected) {
    const to = new URL(answer.url, location.href);
    return { text: null, signedOut: to.origin === location.origin && to.pathname === SIGN_IN };
  }
  if (!answer.ok) return failed;
  return { text: await answer.text().catch(() => null), signedOut: false };
}
