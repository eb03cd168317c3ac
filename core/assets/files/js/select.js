// Lays a combobox in the launcher's look over every single-choice <select>, also over selects added later: a
// trigger showing the chosen option and a floating list, with a search field for long lists and type-ahead for
// short ones. The native select stays in its form, hidden, and keeps the value, `required`, `form=` and its change
// events, so forms and other scripts work as before; without this script the native select shows unchanged.

const SEARCH_FROM = 7;
const TYPE_AHEAD_MS = 700;
const GAP = 4;
const MARGIN = 8;
const SVG = "http://www.w3.org/2000/svg";

const textsSource = document.querySelector("[data-select-search]");
const SEARCH_TEXT = (textsSource && textsSource.getAttribute("data-select-search")) || "Search…";
const EMPTY_TEXT = (textsSource && textsSource.getAttribute("data-select-empty")) || "No matching options";

let counter = 0;
let openCombo = null;

// Lower case without accents; "ł" counts as "l", so "Łódź" matches "lodz". Every folded character keeps the index of
// the label character it came from, so that matches found in the folded text can be marked in the label.
function foldWithMap(text) {
  let folded = "";
  const map = [];
  for (let i = 0; i < text.length; i++) {
    let piece = text[i].normalize("NFD").replace(/[\u0300-\u036f]/g, "");
    piece = piece.replace(/ł/g, "l").replace(/Ł/g, "L").toLowerCase();
    for (const unit of piece) {
      folded += unit;
      map.push(i);
    }
  }
  return { folded, map };
}

const fold = (text) => foldWithMap(text).folded;

function icon(extra, shapes) {
  const svg = document.createElementNS(SVG, "svg");
  svg.setAttribute("class", "combo-icon " + extra);
  svg.setAttribute("viewBox", "0 0 24 24");
  svg.setAttribute("fill", "none");
  svg.setAttribute("stroke", "currentColor");
  svg.setAttribute("stroke-width", "2");
  svg.setAttribute("stroke-linecap", "round");
  svg.setAttribute("stroke-linejoin", "round");
  svg.setAttribute("aria-hidden", "true");
  svg.setAttribute("focusable", "false");
  for (const [tag, attributes] of shapes) {
    const shape = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) shape.setAttribute(name, value);
    svg.append(shape);
  }
  return svg;
}

const chevronIcon = () => icon("combo-chevron", [["path", { d: "m7 15 5 5 5-5" }], ["path", { d: "m7 9 5-5 5 5" }]]);
const checkIcon = () => icon("combo-check", [["path", { d: "M20 6 9 17l-5-5" }]]);
const searchIcon = () =>
  icon("combo-search-icon", [["circle", { cx: "11", cy: "11", r: "8" }], ["path", { d: "m21 21-4.3-4.3" }]]);

// What names the select: its labels and whatever its own aria-labelledby points at (a card's heading), so that the
// trigger says what it chooses before the choice.
function labelIds(select, number) {
  const ids = [];
  for (const label of select.labels || []) {
    if (!label.id) {
      label.id = "combo-label-" + number + "-" + Math.random().toString(36).slice(2, 7).padEnd(5, "0");
    }
    ids.push(label.id);
  }
  for (const id of (select.getAttribute("aria-labelledby") || "").split(/\s+/)) {
    if (id && !ids.includes(id)) ids.push(id);
  }
  return ids;
}

function enhance(select) {
  if (select.multiple || select.size > 1 || select.hasAttribute("data-native") || select.__combo) return;
  const number = ++counter;
  const listId = "combo-list-" + number;
  const valueId = "combo-value-" + number;
  const labels = labelIds(select, number);

  const trigger = document.createElement("button");
  trigger.type = "button";
  for (const name of select.classList) if (name !== "combo-native") trigger.classList.add(name);
  trigger.classList.add("combo-trigger");
  trigger.setAttribute("role", "combobox");
  trigger.setAttribute("aria-haspopup", "listbox");
  trigger.setAttribute("aria-expanded", "false");
  trigger.setAttribute("aria-controls", listId);
  if (select.title) trigger.title = select.title;
  if (select.hasAttribute("aria-describedby")) trigger.setAttribute("aria-describedby", select.getAttribute("aria-describedby"));
  const value = document.createElement("span");
  value.className = "combo-value";
  // The choices may be names of the service's or the player's: each takes its direction from its own letters.
  value.dir = "auto";
  value.id = valueId;
  trigger.append(value, chevronIcon());

  const panel = document.createElement("div");
  panel.className = "combo-panel";
  panel.hidden = true;
  const search = document.createElement("div");
  search.className = "combo-search";
  const input = document.createElement("input");
  input.className = "combo-input";
  input.dir = "auto";
  input.type = "text";
  input.autocomplete = "off";
  input.spellcheck = false;
  input.placeholder = SEARCH_TEXT;
  input.setAttribute("role", "combobox");
  input.setAttribute("aria-autocomplete", "list");
  input.setAttribute("aria-expanded", "true");
  input.setAttribute("aria-controls", listId);
  const count = document.createElement("span");
  count.className = "combo-count";
  count.setAttribute("aria-live", "polite");
  search.append(searchIcon(), input, count);
  const list = document.createElement("ul");
  list.className = "combo-list";
  list.id = listId;
  list.setAttribute("role", "listbox");
  list.tabIndex = -1;
  if (labels.length) {
    list.setAttribute("aria-labelledby", labels.join(" "));
    input.setAttribute("aria-labelledby", labels.join(" "));
  } else if (select.hasAttribute("aria-label")) {
    list.setAttribute("aria-label", select.getAttribute("aria-label"));
    input.setAttribute("aria-label", select.getAttribute("aria-label"));
  }
  const empty = document.createElement("p");
  empty.className = "combo-empty";
  empty.textContent = EMPTY_TEXT;
  empty.hidden = true;
  panel.append(search, list, empty);

  select.classList.add("combo-native");
  select.tabIndex = -1;
  select.setAttribute("aria-hidden", "true");
  // The panel is fixed over the page, so its place in the document moves nothing; it stands after the select's
  // label rather than inside it, since a label holds no block and no second control.
  select.after(trigger);
  (select.closest("label") || trigger).after(panel);

  const combo = { select, trigger, panel, search, input, count, list, empty, items: [], groups: [], active: -1,
                  searchable: false, typed: "", typedAt: 0 };
  select.__combo = combo;

  const focusHolder = () => (combo.searchable ? input : trigger);

  // The trigger says what it chooses, then the choice ("Map All maps"). Its name is written out rather than pointed
  // at the label: the web view drops from a name the text of a label's parts that the layout makes boxes.
  function labelText() {
    if (!labels.length) return select.getAttribute("aria-label") || "";
    const parts = [];
    for (const id of labels) {
      const label = document.getElementById(id);
      if (!label) continue;
      const walker = document.createTreeWalker(label, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const holder = node.parentElement;
        if (holder.closest("select, .combo-trigger, .combo-panel, [aria-hidden=true]")) continue;
        parts.push(node.data);
      }
    }
    return parts.join(" ").replace(/\s+/g, " ").trim();
  }

  function sync() {
    const option = select.selectedOptions[0];
    value.textContent = option ? option.textContent : "";
    trigger.setAttribute("aria-label", [labelText(), value.textContent.trim()].filter(Boolean).join(" "));
    value.classList.toggle("combo-placeholder", !option || option.value === "");
    trigger.disabled = select.disabled;
    trigger.hidden = select.hidden;
  }

  function build() {
    list.replaceChildren();
    combo.items = [];
    combo.groups = [];
    const addOption = (option, group) => {
      if (option.hidden) return;
      const item = document.createElement("li");
      item.className = "combo-option";
      item.id = listId + "-" + option.index;
      item.setAttribute("role", "option");
      item.setAttribute("aria-selected", option.selected ? "true" : "false");
      if (option.disabled || (group && group.disabled)) item.setAttribute("aria-disabled", "true");
      const label = document.createElement("span");
      label.className = "combo-label";
      label.dir = "auto";
      label.textContent = option.textContent;
      item.append(label, checkIcon());
      list.append(item);
      const text = option.textContent;
      combo.items.push({ option, item, label, text, folded: foldWithMap(text), group: group ? combo.groups.length - 1 : -1 });
    };
    for (const child of select.children) {
      if (child instanceof HTMLOptGroupElement) {
        const heading = document.createElement("li");
        heading.className = "combo-group";
        heading.dir = "auto";
        heading.setAttribute("role", "presentation");
        heading.textContent = child.label;
        list.append(heading);
        combo.groups.push(heading);
        for (const option of child.children) if (option instanceof HTMLOptionElement) addOption(option, child);
      } else if (child instanceof HTMLOptionElement) {
        addOption(child, null);
      }
    }
    combo.searchable = combo.items.length >= SEARCH_FROM;
    search.hidden = !combo.searchable;
  }

  const enabled = (entry) => !entry.item.hidden && entry.item.getAttribute("aria-disabled") !== "true";

  function setActive(index) {
    if (combo.active >= 0 && combo.items[combo.active]) combo.items[combo.active].item.classList.remove("is-active");
    combo.active = index;
    const holder = focusHolder();
    if (index < 0) {
      holder.removeAttribute("aria-activedescendant");
      return;
    }
    const entry = combo.items[index];
    entry.item.classList.add("is-active");
    entry.item.scrollIntoView({ block: "nearest" });
    holder.setAttribute("aria-activedescendant", entry.item.id);
  }

  function mark(entry, terms) {
    entry.label.replaceChildren();
    const marked = new Array(entry.text.length).fill(false);
    for (const term of terms) {
      const at = entry.folded.folded.indexOf(term);
      if (at < 0) continue;
      for (let i = at; i < at + term.length; i++) marked[entry.folded.map[i]] = true;
    }
    let i = 0;
    while (i < entry.text.length) {
      let j = i;
      while (j < entry.text.length && marked[j] === marked[i]) j++;
      const piece = entry.text.slice(i, j);
      if (marked[i]) {
        const hit = document.createElement("mark");
        hit.className = "combo-hit";
        hit.textContent = piece;
        entry.label.append(hit);
      } else {
        entry.label.append(piece);
      }
      i = j;
    }
  }

  function filter() {
    const terms = fold(input.value).split(/\s+/).filter(Boolean);
    let shown = 0;
    const groupShown = combo.groups.map(() => false);
    for (const entry of combo.items) {
      const match = terms.every((term) => entry.folded.folded.includes(term));
      entry.item.hidden = !match;
      if (match) {
        shown++;
        if (entry.group >= 0) groupShown[entry.group] = true;
      }
      mark(entry, match ? terms : []);
    }
    combo.groups.forEach((heading, index) => { heading.hidden = !groupShown[index]; });
    empty.hidden = shown !== 0;
    count.textContent = terms.length ? shown + "/" + combo.items.length : String(combo.items.length);
    let active = -1;
    if (!terms.length) active = combo.items.findIndex((entry) => entry.option.selected && enabled(entry));
    if (active < 0) active = combo.items.findIndex(enabled);
    setActive(active);
  }

  function place() {
    if (panel.hidden) return;
    const box = trigger.getBoundingClientRect();
    panel.style.minWidth = box.width + "px";
    panel.style.maxHeight = "";
    const natural = panel.scrollHeight;
    const below = window.innerHeight - box.bottom - 12;
    const above = box.top - 12;
    const upwards = natural > below && above > below;
    const room = upwards ? above : below;
    const height = Math.min(Math.max(120, room), 360);
    panel.style.maxHeight = height + "px";
    list.style.maxHeight = Math.max(0, height - (combo.searchable ? search.offsetHeight : 0)) + "px";
    panel.setAttribute("data-side", upwards ? "top" : "bottom");
    const width = panel.offsetWidth;
    const left = Math.min(Math.max(box.left, MARGIN), window.innerWidth - width - MARGIN);
    const top = upwards ? box.top - GAP - panel.offsetHeight : box.bottom + GAP;
    panel.style.left = left + "px";
    panel.style.top = top + "px";
    // Fixed positioning is relative to a transformed ancestor when there is one: correct by where it landed.
    const landed = panel.getBoundingClientRect();
    if (Math.abs(landed.left - left) > 0.5) panel.style.left = left + (left - landed.left) + "px";
    if (Math.abs(landed.top - top) > 0.5) panel.style.top = top + (top - landed.top) + "px";
  }

  function open(typedKey) {
    if (select.disabled) return;
    if (openCombo && openCombo !== combo) openCombo.close(false);
    build();
    panel.hidden = false;
    trigger.setAttribute("aria-expanded", "true");
    openCombo = combo;
    input.value = combo.searchable && typedKey ? typedKey : "";
    filter();
    place();
    if (combo.searchable) input.focus();
    else if (typedKey) typeAhead(typedKey);
  }

  function close(focusTrigger) {
    if (panel.hidden) return;
    panel.hidden = true;
    trigger.setAttribute("aria-expanded", "false");
    trigger.removeAttribute("aria-activedescendant");
    input.removeAttribute("aria-activedescendant");
    if (openCombo === combo) openCombo = null;
    if (focusTrigger) trigger.focus();
  }
  combo.close = close;
  combo.place = place;

  function choose(index) {
    const entry = combo.items[index];
    if (!entry || !enabled(entry)) return;
    close(true);
    if (entry.option.selected) return;
    entry.option.selected = true;
    trigger.removeAttribute("aria-invalid");
    sync();
    select.dispatchEvent(new Event("input", { bubbles: true }));
    select.dispatchEvent(new Event("change", { bubbles: true }));
  }

  function move(step, repeat) {
    let index = combo.active;
    for (let n = 0; n < repeat; n++) {
      let next = index + step;
      while (next >= 0 && next < combo.items.length && !enabled(combo.items[next])) next += step;
      if (next < 0 || next >= combo.items.length) break;
      index = next;
    }
    if (index !== combo.active && index >= 0) setActive(index);
  }

  function edge(last) {
    const indexes = combo.items.map((entry, index) => (enabled(entry) ? index : -1)).filter((index) => index >= 0);
    if (indexes.length) setActive(last ? indexes[indexes.length - 1] : indexes[0]);
  }

  function typeAhead(key) {
    const now = Date.now();
    combo.typed = now - combo.typedAt > TYPE_AHEAD_MS ? key : combo.typed + key;
    combo.typedAt = now;
    const wanted = fold(combo.typed);
    const index = combo.items.findIndex((entry) => enabled(entry) && entry.folded.folded.startsWith(wanted));
    if (index >= 0) setActive(index);
  }

  const printable = (event) => event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey;

  function keysWhileOpen(event) {
    switch (event.key) {
      case "ArrowDown":
        if (!event.altKey) move(1, 1);
        break;
      case "ArrowUp":
        if (event.altKey) choose(combo.active);
        else move(-1, 1);
        break;
      case "PageDown":
        move(1, 8);
        break;
      case "PageUp":
        move(-1, 8);
        break;
      case "Home":
      case "End":
        if (combo.searchable && !event.ctrlKey) return;
        edge(event.key === "End");
        break;
      case "Enter":
        choose(combo.active);
        break;
      case " ":
        if (combo.searchable) return;
        choose(combo.active);
        break;
      case "Escape":
        close(true);
        event.stopPropagation();
        break;
      case "Tab":
        close(false);
        return;
      default:
        if (!combo.searchable && printable(event)) {
          typeAhead(event.key);
          break;
        }
        return;
    }
    event.preventDefault();
  }

  trigger.addEventListener("click", () => {
    if (panel.hidden) open("");
    else close(true);
  });
  trigger.addEventListener("keydown", (event) => {
    if (!panel.hidden) {
      keysWhileOpen(event);
      return;
    }
    if (["ArrowDown", "ArrowUp", "Enter", " "].includes(event.key)) {
      event.preventDefault();
      open("");
    } else if (printable(event)) {
      event.preventDefault();
      open(event.key);
    }
  });
  input.addEventListener("keydown", keysWhileOpen);
  input.addEventListener("input", filter);
  list.addEventListener("click", (event) => {
    const item = event.target instanceof Element ? event.target.closest(".combo-option") : null;
    if (item) choose(combo.items.findIndex((entry) => entry.item === item));
  });
  list.addEventListener("mousemove", (event) => {
    const item = event.target instanceof Element ? event.target.closest(".combo-option") : null;
    const index = item ? combo.items.findIndex((entry) => entry.item === item) : -1;
    if (index >= 0 && index !== combo.active && enabled(combo.items[index])) setActive(index);
  });
  // Pressing inside the panel keeps the focus on the search field.
  panel.addEventListener("mousedown", (event) => {
    if (event.target !== input) event.preventDefault();
  });
  const leave = () => {
    window.setTimeout(() => {
      const focused = document.activeElement;
      if (focused !== trigger && !panel.contains(focused)) close(false);
    }, 0);
  };
  trigger.addEventListener("blur", leave);
  input.addEventListener("blur", leave);

  select.addEventListener("change", sync);
  select.addEventListener("focus", () => trigger.focus());
  select.addEventListener("invalid", () => trigger.setAttribute("aria-invalid", "true"));
  if (select.form) select.form.addEventListener("reset", () => window.setTimeout(sync, 0));
  new MutationObserver(sync).observe(select, { childList: true, subtree: true, attributes: true,
                                               attributeFilter: ["disabled", "hidden", "selected"] });
  sync();
}

function enhanceWithin(node) {
  if (node instanceof HTMLSelectElement) enhance(node);
  else if (node instanceof Element) for (const select of node.querySelectorAll("select")) enhance(select);
}

document.addEventListener("mousedown", (event) => {
  if (!openCombo) return;
  const target = event.target;
  if (openCombo.panel.contains(target) || openCombo.trigger.contains(target)) return;
  openCombo.close(false);
}, true);

const reposition = (event) => {
  if (!openCombo || (event && event.target instanceof Node && openCombo.panel.contains(event.target))) return;
  openCombo.place();
};
window.addEventListener("resize", () => reposition());
window.addEventListener("scroll", reposition, true);

enhanceWithin(document.body);
new MutationObserver((records) => {
  for (const record of records) for (const node of record.addedNodes) enhanceWithin(node);
}).observe(document.body, { childList: true, subtree: true });
