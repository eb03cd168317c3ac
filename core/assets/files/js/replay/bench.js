// Measures the drawing of 600 moments spread over the round shown, for a headless browser to read from the page's
// `data-bench` attribute and its title.
const FRAMES = 600;

export function runBench(root, app, paint) {
  const first = performance.now();
  const round = app.round;
  const { from, to } = round.head;
  const canvas = root.querySelector("[data-replay-canvas]");
  const probe = document.createElement("canvas");
  probe.width = 1;
  probe.height = 1;
  const context = probe.getContext("2d", { willReadFrequently: true });
  let sum = 0;
  let worst = 0;
  for (let i = 0; i < FRAMES; i++) {
    app.tick = from + ((to - from) * i) / (FRAMES - 1);
    const start = performance.now();
    paint();
    context.drawImage(canvas, 0, 0, 1, 1, 0, 0, 1, 1);
    context.getImageData(0, 0, 1, 1);
    void root.offsetHeight;
    const took = performance.now() - start;
    sum += took;
    worst = Math.max(worst, took);
  }
  app.seek(from);
  const result = { frames: FRAMES, round: round.head.number, mean_ms: Number((sum / FRAMES).toFixed(3)), worst_ms: Number(worst.toFixed(3)), first_frame_ms: Number(first.toFixed(1)) };
  const text = JSON.stringify(result);
  root.dataset.bench = text;
  document.title = "bench " + text;
  return result;
}
