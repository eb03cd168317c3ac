// After the next frame the window draws; a window that is covered draws no frames, and there a short timer goes on
// instead, so that what a page holds back until it is drawn is in by the time the window is seen. Shared by the pages
// that put the rest of a long list in once their first screen is drawn (later-cards.js, later-rows.js).
const COVERED_MS = 250;

export function afterFrame() {
  return new Promise((done) => {
    let taken = false;
    const step = () => {
      if (taken) return;
      taken = true;
      done();
    };
    requestAnimationFrame(() => setTimeout(step, 0));
    setTimeout(step, COVERED_MS);
  });
}
