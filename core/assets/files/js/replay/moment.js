// The moment address of the replay page (round, seconds into it, followed player, team view, zoom) and the drawing
// colours read from the page's design tokens.

export function tokens() {
  const style = getComputedStyle(document.documentElement);
  const read = (name) => style.getPropertyValue(name).trim();
  return {
    bg: read("--color-bg"),
    fg: read("--color-fg"),
    muted: read("--color-fg-muted"),
    subtle: read("--color-fg-subtle"),
    edge: read("--color-edge"),
    outline: read("--color-outline"),
    accent: read("--color-accent"),
    danger: read("--color-danger"),
    t: read("--color-side-t"),
    ct: read("--color-side-ct"),
    mono: read("--font-mono") || "monospace",
  };
}

export function addressedMoment(match, search = location.search) {
  const query = new URLSearchParams(search);
  const wanted = query.get("round");
  let index = match.rounds.findIndex((r) => String(r.number) === wanted);
  let seconds = 0;
  if (index < 0) index = 0;
  else {
    const t = Number(query.get("t"));
    if (query.has("t") && Number.isFinite(t) && t >= 0) seconds = t;
  }
  let follow = null;
  const f = query.get("follow");
  if (f && /^[0-9]+$/.test(f) && Number(f) < match.header.players.length) follow = Number(f);
  const team = query.get("team") === "1";
  const z = Number(query.get("zoom"));
  const zoom = query.has("zoom") && Number.isFinite(z) && z > 1 ? z : 1;
  return { index, seconds, follow, team, zoom };
}

export function writeMoment(app) {
  const url = new URL(location.href);
  const query = url.searchParams;
  query.set("round", String(app.round.head.number));
  query.set("t", ((app.tick - app.round.head.from) / app.match.rate).toFixed(1));
  if (app.follow !== null) query.set("follow", String(app.follow));
  else query.delete("follow");
  if (app.show.team) query.set("team", "1");
  else query.delete("team");
  query.delete("zoom");
  try {
    history.replaceState(history.state, "", url.pathname + "?" + query.toString() + url.hash);
  } catch (_) {
    // Browsers limit how often the entry may change; the next rest writes again.
  }
}
