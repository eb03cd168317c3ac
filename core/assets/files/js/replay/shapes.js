// Shared shapes and small helpers of the replay and overlays scripts: elements, the SVG icons of grenades, armour,
// kill facts and markers, weapon names, filling "{name}" holes of the page's texts, and copying text.

const SVG = "http://www.w3.org/2000/svg";

export function el(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined && text !== null) node.textContent = text;
  return node;
}

// An element showing a player's name from the demo, which takes its direction from its own letters.
export function named(tag, className, text) {
  const node = el(tag, className, text);
  node.dir = "auto";
  return node;
}

// A player's name inside a sentence of the page's: isolated, so that it reads by its own letters and leaves the
// sentence's order alone.
export function isolated(name) {
  return "\u2068" + name + "\u2069";
}

function svg(width, height, box, title) {
  const node = document.createElementNS(SVG, "svg");
  node.setAttribute("width", String(width));
  node.setAttribute("height", String(height));
  node.setAttribute("viewBox", box);
  node.setAttribute("focusable", "false");
  if (title) {
    node.setAttribute("role", "img");
    node.setAttribute("aria-label", title);
    const t = document.createElementNS(SVG, "title");
    t.textContent = title;
    node.appendChild(t);
  } else {
    node.setAttribute("aria-hidden", "true");
  }
  return node;
}

function child(parent, tag, attrs) {
  const node = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  parent.appendChild(node);
  return node;
}

export function kindIcon(kind, title, size = 11) {
  const node = svg(size, size, "0 0 12 12", title);
  const fill = { fill: "currentColor" };
  if (kind === "flash") child(node, "polygon", { points: "6,0.6 7.4,4.6 11.4,6 7.4,7.4 6,11.4 4.6,7.4 0.6,6 4.6,4.6", ...fill });
  else if (kind === "he") child(node, "path", { d: "M4.3 1.6h3.3v2.7h2.7v3.3h-2.7v2.7h-3.3v-2.7h-2.7v-3.3h2.7z", ...fill });
  else if (kind === "fire") child(node, "polygon", { points: "6,1.6 10.4,9.7 1.6,9.7", ...fill });
  else if (kind === "decoy") child(node, "circle", { cx: 6, cy: 6, r: 3.5, fill: "none", stroke: "currentColor", "stroke-width": 1.8 });
  else child(node, "circle", { cx: 6, cy: 6, r: 4.4, ...fill });
  return node;
}

// A pixel glyph from its rows ("#" filled).
function pixels(rows, width, height, title) {
  const node = svg(width, height, "0 0 " + rows[0].length + " " + rows.length, title);
  node.setAttribute("shape-rendering", "crispEdges");
  let d = "";
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; x++) if (row[x] === "#") d += "M" + x + " " + y + "h1v1h-1z";
  });
  child(node, "path", { d, fill: "currentColor" });
  return node;
}

const GLYPHS = {
  helmet: "####### ####### ####### ####### .#####. .#####. ..###.. ...#...",
  armor: "####### #.....# #.....# #.....# .#...#. .#...#. ..#.#.. ...#...",
  headshot: "..########.. .#........#. #..........# #....##....# #....##....# #..........# #.###..###.# #.###..###.# #..........# .#.#.##.#.#. .#.#.##.#.#. ..########..",
  wall: "###.### ###.### ....... #.###.# #.###.# ....... ###.###",
  noscope: "..###.. .#...## #...#.# #..#..# #.#...# ##...#. ..###..",
  untraded_death: "#.....# .#...#. ..#.#.. ...#... ..#.#.. .#...#. #.....#",
  team_flash: "...#... ...#... ..###.. ####### ..###.. ...#... ...#...",
  died_with_grenades: "....##. ...#... .####.. ######. ######. ######. .####..",
  lost_advantage: "..###.. ..###.. ..###.. ####### .#####. ..###.. ...#...",
  note: ".#####. .#...#. .#...#. .#...#. .##.##. ..###.. ...#...",
  other: "..###.. ..###.. ..###.. ..###.. ....... ..###.. ..###..",
};

export function armorIcon(helmet, title) {
  return pixels(GLYPHS[helmet ? "helmet" : "armor"].split(" "), 9, 10.29, title);
}

export function headshotIcon(title) {
  return pixels(GLYPHS.headshot.split(" "), 11, 11, title);
}

export function factIcon(name, title) {
  return pixels(GLYPHS[name === "wall" ? "wall" : "noscope"].split(" "), 8, 8, title);
}

const MARKS = ["untraded_death", "team_flash", "died_with_grenades", "lost_advantage", "note"];

// Only the marker kinds and the note have a glyph of their own; any other kind, also one named like another glyph
// of this file, gets the "other" one.
export function markIcon(kind) {
  return pixels(GLYPHS[MARKS.includes(kind) ? kind : "other"].split(" "), 7, 7, "");
}

export function boomIcon(title) {
  const node = svg(16, 16, "0 0 16 16", title);
  child(node, "path", { d: "M11.5 8H16M10.5 10.5l3.2 3.2M8 11.5V16M5.5 10.5l-3.2 3.2M4.5 8H0M5.5 5.5 2.3 2.3M8 4.5V0M10.5 5.5l3.2-3.2", stroke: "currentColor", "stroke-width": 2, fill: "none" });
  child(node, "rect", { x: 5.5, y: 5.5, width: 5, height: 5, fill: "currentColor" });
  return node;
}

const WEAPONS = {
  ak47: "AK-47", m4a1: "M4A4", m4a1_silencer: "M4A1-S", awp: "AWP", ssg08: "SSG 08", aug: "AUG", sg556: "SG 553",
  famas: "FAMAS", galilar: "Galil AR", scar20: "SCAR-20", g3sg1: "G3SG1", mp9: "MP9", mac10: "MAC-10", mp7: "MP7",
  mp5sd: "MP5-SD", ump45: "UMP-45", p90: "P90", bizon: "PP-Bizon", nova: "Nova", xm1014: "XM1014", mag7: "MAG-7",
  sawedoff: "Sawed-Off", m249: "M249", negev: "Negev", glock: "Glock-18", hkp2000: "P2000", usp_silencer: "USP-S",
  p250: "P250", elite: "Dual Berettas", fiveseven: "Five-SeveN", tec9: "Tec-9", cz75a: "CZ75-Auto",
  deagle: "Desert Eagle", revolver: "R8 Revolver", taser: "Zeus x27", c4: "C4", planted_c4: "C4", hegrenade: "HE",
  flashbang: "Flash", smokegrenade: "Smoke", molotov: "Molotov", incgrenade: "Incendiary", decoy: "Decoy",
  inferno: "Fire", world: "World",
};

export function weaponLabel(name) {
  if (!name) return "";
  if (Object.prototype.hasOwnProperty.call(WEAPONS, name)) return WEAPONS[name];
  if (name.startsWith("knife") || name === "bayonet") return "Knife";
  return name.replace(/_/g, " ").toUpperCase();
}

export function fill(text, values) {
  return String(text).replace(/\{([a-z_]+)\}/g, (hole, name) => (Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : hole));
}

export async function copyText(text) {
  try {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch (_) {
    // The page's copy command below is the second way.
  }
  try {
    const area = el("textarea", "sr-only");
    area.readOnly = true;
    area.value = text;
    document.body.appendChild(area);
    area.select();
    const done = document.execCommand("copy");
    area.remove();
    return done;
  } catch (_) {
    return false;
  }
}
