// The page checks of the accessibility sweep, run in the launcher's window as the body of a WebDriver script: the
// caller appends a call of one of the functions below. State between two calls (the Tab walk) lives on `window`.

const describe = (e) => {
  if (!e || e === document.body) return 'body';
  let text = e.tagName.toLowerCase();
  if (e.id) text += '#' + e.id;
  for (const name of ['name', 'href', 'data-window', 'aria-label', 'type', 'value']) {
    const value = e.getAttribute(name);
    if (value !== null && value !== '') { text += '[' + name + '=' + JSON.stringify(value.slice(0, 60)) + ']'; break; }
  }
  if (e.classList.length) text += '.' + [...e.classList].slice(0, 2).join('.');
  const label = (e.getAttribute('aria-label') || e.textContent || '').trim().replace(/\s+/g, ' ').slice(0, 30);
  return label ? text + ' "' + label + '"' : text;
};

// What the keyboard can reach: each control that takes the focus by Tab and is drawn. The radios of one group are
// one stop, as the keyboard moves between them with the arrows.
const tabbable = (root = document) => {
  const candidates = root.querySelectorAll(
    'a[href], area[href], button, input, select, textarea, summary, iframe, [tabindex], [contenteditable=""], ' +
    '[contenteditable=true], audio[controls], video[controls]');
  const stops = [];
  const groups = new Set();
  for (const e of candidates) {
    if (e.tabIndex < 0 || e.disabled || e.closest('[inert]')) continue;
    if (e.tagName === 'INPUT' && e.type === 'hidden') continue;
    if (e.tagName === 'SUMMARY' && e.parentElement?.tagName !== 'DETAILS') continue;
    if (e.tagName !== 'SUMMARY' && e.closest('details:not([open])') &&
        !e.closest('details:not([open]) > summary')) continue;
    if (!e.checkVisibility({visibilityProperty: true}) || e.getClientRects().length === 0) continue;
    if (e.tagName === 'INPUT' && e.type === 'radio' && e.name) {
      const key = (e.form ? 'form' : 'doc') + ':' + e.name;
      if (groups.has(key)) continue;
      groups.add(key);
      stops.push(document.querySelectorAll('input[type=radio][name="' + CSS.escape(e.name) + '"]'));
      continue;
    }
    stops.push([e]);
  }
  return stops;
};

// The look of a box that tells a focus: its outline, shadow, underline and the colours of its edge and ground.
const look = (e) => {
  e.getAnimations?.({subtree: false}).forEach((a) => { try { a.finish(); } catch {} });
  const s = getComputedStyle(e);
  return {
    outline: s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0 ? s.outlineStyle + ' ' + s.outlineWidth : '',
    shadow: s.boxShadow === 'none' ? '' : s.boxShadow,
    underline: s.textDecorationLine.includes('underline'),
    border: s.borderTopColor, borderWidth: s.borderTopWidth, background: s.backgroundColor, color: s.color,
  };
};

const parse = (text) => {
  const m = /^rgba?\(([^)]*)\)$/.exec(text.trim());
  if (!m) return [0, 0, 0, 0];
  const p = m[1].split(/[\s,\/]+/).filter(Boolean).map(Number);
  return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
};
const over = (top, below) => [0, 1, 2].map((i) => top[i] * top[3] + below[i] * (1 - top[3])).concat(1);
const ground = (e) => {
  const layers = [];
  for (let x = e; x; x = x.parentElement) layers.push(parse(getComputedStyle(x).backgroundColor));
  return layers.reverse().reduce((below, top) => over(top, below), [255, 255, 255, 1]);
};
const luminance = (c) => {
  const [r, g, b] = c.slice(0, 3).map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const ratio = (a, b) => { const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };

// The boxes that may carry an element's focus: itself and the two boxes around it (a field's frame, say).
const carriers = (e) => [e, e.parentElement, e.parentElement?.parentElement].filter(Boolean);

// Whether a box looks focused by more than a change of colour: a ring (outline or shadow) it did not wear before, a
// new underline, or an edge or ground whose colour changed by at least 3:1.
const shows_focus = (before, after, behind) => {
  if (after.outline && after.outline !== before.outline) return true;
  if (after.shadow && after.shadow !== before.shadow) return true;
  if (after.underline && !before.underline) return true;
  const edge = ratio(over(parse(after.border), behind), over(parse(before.border), behind));
  if (parseFloat(after.borderWidth) >= 2 && edge >= 3) return true;
  return ratio(over(parse(after.background), behind), over(parse(before.background), behind)) >= 3;
};

// How far a box that hides its overflow cuts the control off, or nothing. A scroll container on the way up lets the
// player scroll to what lies outside it, so on that axis the control counts as what the container shows. A text
// shortened with an ellipsis on purpose is no cut control.
const cut_off = (e) => {
  const r = e.getBoundingClientRect();
  if (r.width <= 1 || r.height <= 1) return null;
  const box = {left: r.left, right: r.right, top: r.top, bottom: r.bottom};
  const into = (low, high, frame_low, frame_high) => {
    const a = Math.max(box[low], frame_low);
    const b = Math.min(box[high], frame_high);
    if (a < b) { box[low] = a; box[high] = b; } else { box[low] = frame_low; box[high] = Math.min(frame_high, frame_low + (box[high] - box[low])); }
  };
  for (let a = e.parentElement; a && a !== document.documentElement; a = a.parentElement) {
    const s = getComputedStyle(a);
    const frame = a.getBoundingClientRect();
    const scrolls = (v) => v === 'auto' || v === 'scroll';
    const hides = (v) => v === 'hidden' || v === 'clip';
    if (s.textOverflow === 'ellipsis') continue;
    let by = 0;
    if (hides(s.overflowX)) by = Math.max(by, box.right - frame.right, frame.left - box.left);
    if (hides(s.overflowY)) by = Math.max(by, box.bottom - frame.bottom, frame.top - box.top);
    if (by > 1) return {by: Math.round(by), in: a};
    if (scrolls(s.overflowX)) into('left', 'right', frame.left, frame.right);
    if (scrolls(s.overflowY)) into('top', 'bottom', frame.top, frame.bottom);
  }
  return null;
};

const sweep = {
  // Takes the focus off the page, notes how every stop looks without it, and records each focus that follows. With
  // the selector of an opened state, the walk starts at its summary (or where it put the focus) and counts only
  // the state's own controls.
  walk_start(scope) {
    const root = scope ? document.querySelector(scope) : null;
    if (scope && !root) return -1;
    if (root) root.querySelector(':scope > summary')?.focus();
    else document.activeElement?.blur?.();
    const stops = tabbable(root ?? document).filter((stop) => stop[0] !== document.activeElement);
    const calm = new Map();
    for (const stop of stops)
      for (const e of stop) for (const c of carriers(e)) if (!calm.has(c)) calm.set(c, look(c));
    const walk = {stops, calm, reached: new Set(), unseen: new Map(), order: []};
    window.__sweep_walk = walk;
    document.addEventListener('focusin', (event) => {
      const e = event.target;
      if (window.__sweep_walk !== walk || !(e instanceof Element) || walk.reached.has(e)) return;
      walk.reached.add(e);
      walk.order.push(describe(e));
      if (!walk.stops.some((stop) => [...stop].includes(e))) return;
      const seen = carriers(e).some((c) => calm.has(c) && shows_focus(calm.get(c), look(c), ground(c.parentElement ?? c)));
      if (!seen) walk.unseen.set(e, describe(e));
    }, true);
    return stops.length;
  },

  // The stops the walk never reached and those it reached without a visible focus.
  walk_end() {
    const walk = window.__sweep_walk;
    if (!walk) return {missed: ['the walk never started'], unseen: []};
    const missed = walk.stops.filter((stop) => ![...stop].some((e) => walk.reached.has(e))).map((stop) => describe(stop[0]));
    return {missed, unseen: [...walk.unseen.values()], order: walk.order, last: describe(document.activeElement)};
  },

  // The page as at 200 %: every length doubled and the media queries asked about a viewport of half the width and
  // height in CSS pixels. Gives the sideways scroll of the page and the controls that a box which hides its overflow
  // cuts.
  reflow(factor) {
    const scale = (text) => text.replace(/(\d*\.?\d+)(px|rem|em)\b/g, (all, n, unit) => String(Number(n) * factor) + unit);
    const rules = (list) => {
      for (const rule of list) {
        if (rule instanceof CSSMediaRule && /width|height/.test(rule.media.mediaText)) rule.media.mediaText = scale(rule.media.mediaText);
        if (rule.cssRules) rules(rule.cssRules);
      }
    };
    for (const sheet of document.styleSheets) { try { rules(sheet.cssRules); } catch {} }
    document.documentElement.style.zoom = String(factor);
    return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => {
      const faults = [];
      const scrollers = [document.scrollingElement, document.body];
      const main = document.querySelector('main');
      for (let e = main; e && e !== document.body; e = e.parentElement) scrollers.push(e);
      let sideways = 0;
      for (const e of scrollers) {
        if (!e) continue;
        const s = getComputedStyle(e);
        if (e !== document.scrollingElement && !['auto', 'scroll'].includes(s.overflowX)) continue;
        sideways = Math.max(sideways, e.scrollWidth - e.clientWidth);
      }
      if (sideways > 1) faults.push('the page scrolls sideways by ' + sideways + ' px');
      for (const stop of tabbable()) {
        const e = stop[0];
        let cut = cut_off(e);
        // A control that moves into view when it takes the focus (a skip link) is measured focused.
        if (cut) { e.focus({preventScroll: true}); cut = cut_off(e); e.blur(); }
        if (cut) faults.push(describe(e) + ' cut by ' + cut.by + ' px in ' + describe(cut.in));
      }
      done(faults);
    })));
  },

  // Every text the page draws for the eye, one entry for each run of text, with its spaces folded: what the
  // accessibility tree has to hold too. A text hidden from assistive technology on purpose (aria-hidden, inert)
  // is left out, and so is what is not drawn at all; a box left undrawn until it is scrolled near counts as drawn.
  shown_texts() {
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.data.replace(/\s+/g, ' ').trim();
      let e = node.parentElement;
      if (!text || !e || e.closest('script, style, template, textarea, svg, progress, meter, [aria-hidden=true], [inert]')) continue;
      // A box of `display: contents` draws its text in the box around it.
      while (e.parentElement && getComputedStyle(e).display === 'contents') e = e.parentElement;
      if (!e.checkVisibility({visibilityProperty: true})) continue;
      texts.push(text);
    }
    return texts;
  },

  // Whether the document is a whole page, not a part of one that a page's script fetches into itself.
  whole() {
    return document.head.childElementCount > 0 && !!document.querySelector('main, [role=main]') ? 'whole' : 'part';
  },

  // The closed menus, drawers and dialogs the page offers (a `details` with a drawn summary), each by a name that
  // is the same on every page it is on.
  openers() {
    const found = [];
    for (const d of document.querySelectorAll('details:not([open])')) {
      const summary = d.querySelector(':scope > summary');
      if (!summary || !summary.checkVisibility({visibilityProperty: true}) || summary.getClientRects().length === 0) continue;
      const marks = [...d.attributes].filter((a) => a.name.startsWith('data-')).map((a) => a.name);
      const said = (summary.getAttribute('aria-label') || summary.textContent || '').trim().replace(/\s+/g, ' ').slice(0, 24);
      const name = ['details', ...d.classList].join('.') + marks.map((m) => '[' + m + ']').join('') + ' "' + said + '"';
      d.dataset.sweepOpener = String(found.length);
      found.push(name);
    }
    return found;
  },
};
