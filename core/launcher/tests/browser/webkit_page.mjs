// The page scripts' browser in WebKitGTK, the engine of the launcher's window: the calls of playwright's Browser,
// BrowserContext, Page and Locator that the scripts make, over W3C WebDriver (browser/webkit.mjs), so that a script
// runs unchanged in either engine. They behave as playwright's do: an action waits for its element to be attached,
// visible, stable, enabled and the target of the pointer; a locator must match one element; a wait that runs out
// throws a TimeoutError.
//
// WebDriver has no form for what playwright reads off the network, so each context's browser talks to the pages
// through a proxy of this module's own: it gives the request, response and failure events and each document's
// status, answers the context's routes (fulfil, abort, continue), and puts a script at the head of every page,
// allowed by the page's content security policy through its hash, that runs the context's init scripts and sends
// back the page's console lines, errors, policy violations and navigations. Nothing leaves the machine: a request
// for another host that no route answers fails as a disconnected network would.
import { launchWebKit } from "./webkit.mjs";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";

const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const defaultTimeout = 30000;
const eventPath = "/__webkit_page_events";
const blankPath = "/__webkit_page_blank";
const clipboardPath = "/__webkit_page_clipboard";
// What the system clipboard may give a page's read: far more than any text the pages copy.
const clipboardLimit = 1024 * 1024;
const elementKey = "element-6066-11e4-a52e-4f735466cecf";
// What the page's request of a document's body may be read up to: the launcher's pages are far smaller.
const documentLimit = 64 * 1024 * 1024;
// What a request of the page's may carry: the largest upload the pages take (a ticket's pictures) is far smaller.
const requestLimit = 64 * 1024 * 1024;

export class TimeoutError extends Error {
  constructor(message) {
    super(message);
    this.name = "TimeoutError";
  }
}

// The size the runner asks every context's viewport to be ("<width>x<height>"), in place of the script's own.
function runnerViewport() {
  const match = /^(\d+)x(\d+)$/.exec(process.env.PAGE_VIEWPORT ?? "");
  return match ? { width: Number(match[1]), height: Number(match[2]) } : null;
}

// ---- in the page ----------------------------------------------------------------------------------------------

// The selector engine, run in the page: CSS with playwright's `:visible` and `:has-text()`, `text=`, `nth=` and
// `>>` chains, and a locator's steps (selector, has-text and has filters, nth).
function pageTools() {
  const visible = (element) => {
    if (!element || !element.isConnected) return false;
    const style = getComputedStyle(element);
    if (style.visibility !== "visible") return false;
    if (style.display === "contents") return [...element.children].some(visible);
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0;
  };
  const normal = (text) => text.replace(/\s+/g, " ").trim();
  const textOf = (element) => {
    if (element instanceof HTMLInputElement && (element.type === "submit" || element.type === "button")) return element.value;
    return element.textContent ?? "";
  };
  // A text matcher as playwright reads one: "quoted" is the whole text, case kept; /re/flags; else a part of it,
  // case ignored.
  const matcher = (text) => {
    if (typeof text === "object" && text && "source" in text) {
      const re = new RegExp(text.source, text.flags);
      return (value) => re.test(normal(value));
    }
    const quoted = /^"(.*)"$/s.exec(text) ?? /^'(.*)'$/s.exec(text);
    if (quoted) return (value) => normal(value) === normal(quoted[1]);
    const part = normal(text).toLowerCase();
    return (value) => normal(value).toLowerCase().includes(part);
  };
  const splitOutside = (text, separator) => {
    const parts = [];
    let depth = 0;
    let quote = "";
    let start = 0;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quote) {
        if (c === "\\") ++i;
        else if (c === quote) quote = "";
      } else if (c === '"' || c === "'") quote = c;
      else if (c === "(" || c === "[") ++depth;
      else if (c === ")" || c === "]") --depth;
      else if (depth === 0 && text.startsWith(separator, i)) {
        parts.push(text.slice(start, i));
        start = i + separator.length;
        i += separator.length - 1;
      }
    }
    parts.push(text.slice(start));
    return parts.map((part) => part.trim());
  };
  const byText = (roots, text) => {
    const matches = matcher(text);
    const out = new Set();
    for (const root of roots) {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.matches("script, style, head, template, noscript")) continue;
        if (!matches(textOf(node))) continue;
        if ([...node.children].some((child) => !child.matches("script, style") && matches(textOf(child)))) continue;
        out.add(node);
      }
    }
    return [...out];
  };
  const byCss = (roots, css) => {
    let wantVisible = false;
    const texts = [];
    css = css.replace(/:visible\b/g, () => {
      wantVisible = true;
      return "";
    });
    css = css.replace(/:has-text\((["'])(.*?)\1\)/g, (_, __, text) => {
      texts.push(text);
      return "";
    });
    const out = new Set();
    for (const root of roots) {
      for (const element of root.querySelectorAll(css.trim() === "" ? "*" : css)) out.add(element);
    }
    let found = [...out];
    if (wantVisible) found = found.filter(visible);
    for (const text of texts) {
      const matches = matcher(text);
      found = found.filter((element) => matches(textOf(element)));
    }
    return found;
  };
  const order = (elements) =>
    [...new Set(elements)].sort((a, b) => (a === b ? 0 : a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
  const query = (selector, roots) => {
    let found = roots;
    for (const part of splitOutside(selector, ">>")) {
      let match;
      if ((match = /^nth=(-?\d+)$/.exec(part))) {
        const at = Number(match[1]);
        const one = at < 0 ? found[found.length + at] : found[at];
        found = one ? [one] : [];
      } else if ((match = /^visible=(true|false)$/.exec(part))) {
        found = found.filter((element) => visible(element) === (match[1] === "true"));
      } else if ((match = /^text=(.*)$/s.exec(part))) {
        found = byText(found, match[1]);
      } else if (part.startsWith("//") || part.startsWith("..") || part.startsWith("xpath=")) {
        const path = part.replace(/^xpath=/, "");
        const out = [];
        for (const root of found) {
          const result = document.evaluate(path, root, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
          for (let i = 0; i < result.snapshotLength; ++i) {
            const node = result.snapshotItem(i);
            if (node.nodeType === Node.ELEMENT_NODE) out.push(node);
          }
        }
        found = order(out);
      } else {
        found = order(byCss(found, part.replace(/^css=/, "")));
      }
    }
    return found;
  };
  // The elements a locator's steps give, from the document.
  const locate = (steps, roots = [document]) => {
    let found = roots;
    for (const step of steps) {
      if (step.selector !== undefined) found = order(query(step.selector, found));
      if (step.hasText !== undefined) {
        const matches = matcher(step.hasText);
        found = found.filter((element) => matches(textOf(element)));
      }
      if (step.hasNotText !== undefined) {
        const matches = matcher(step.hasNotText);
        found = found.filter((element) => !matches(textOf(element)));
      }
      if (step.has !== undefined) found = found.filter((element) => locate(step.has, [element]).length > 0);
      if (step.hasNot !== undefined) found = found.filter((element) => locate(step.hasNot, [element]).length === 0);
      if (step.visible !== undefined) found = found.filter((element) => visible(element) === step.visible);
      if (step.nth !== undefined) {
        const one = step.nth < 0 ? found[found.length + step.nth] : found[step.nth];
        found = one ? [one] : [];
      }
    }
    return found;
  };
  const disabled = (element) => {
    if (!element.matches("button, input, select, textarea, option, optgroup")) return false;
    if (element.disabled) return true;
    const set = element.closest("fieldset[disabled]");
    return !!set && !set.querySelector(":scope > legend")?.contains(element);
  };
  const editable = (element) =>
    element.isContentEditable || ((element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement) && !element.readOnly);
  return { visible, locate, disabled, editable, normal, textOf };
}
const toolsSource = `(${pageTools})()`;

// The script at the head of every page: the console, errors, policy violations and navigations go back to the
// proxy, which hands them to the context; then the context's init scripts run.
function pageReporter(path) {
  if (window.__webkitPageReporter) return;
  window.__webkitPageReporter = true;
  const beacon = navigator.sendBeacon.bind(navigator);
  const queue = [];
  let timer = null;
  const send = (event) => {
    queue.push(event);
    if (timer === null) {
      timer = setTimeout(() => {
        timer = null;
        beacon(path, JSON.stringify(queue.splice(0)));
      }, 0);
    }
  };
  const text = (value) => {
    if (value instanceof Error) return value.message;
    if (typeof value === "object" && value !== null) {
      try {
        return JSON.stringify(value);
      } catch {
        return String(value);
      }
    }
    return String(value);
  };
  for (const type of ["log", "info", "warn", "error", "debug"]) {
    const original = console[type].bind(console);
    console[type] = (...args) => {
      send({ kind: "console", type: type === "warn" ? "warning" : type, text: args.map(text).join(" ") });
      original(...args);
    };
  }
  addEventListener("error", (event) => {
    if (!(event instanceof ErrorEvent)) return;
    // The error's own message, as playwright gives it; the event's is the engine's line ("Error: ..." in WebKit).
    const message = event.error instanceof Error ? event.error.message : event.message.replace(/^(Uncaught )?(\w*Error: )?/, "");
    send({ kind: "pageerror", message, stack: event.error?.stack ?? "" });
  }, true);
  addEventListener("unhandledrejection", (event) => send({ kind: "pageerror", message: text(event.reason), stack: event.reason?.stack ?? "" }));
  document.addEventListener("securitypolicyviolation", (event) => send({
    kind: "console",
    type: "error",
    text: `Refused to load ${event.blockedURI || "an inline resource"} because it violates the following Content Security Policy directive: "${event.violatedDirective}"`,
  }));
  const navigated = () => send({ kind: "navigated", url: location.href });
  for (const name of ["pushState", "replaceState"]) {
    const original = history[name].bind(history);
    history[name] = (...args) => {
      const out = original(...args);
      navigated();
      return out;
    };
  }
  addEventListener("popstate", navigated);
  addEventListener("hashchange", navigated);
  send({ kind: "document", url: location.href });
  addEventListener("load", () => send({ kind: "load", url: location.href }));
}

// Run in the page once the clipboard is granted: the engine's clipboard where it answers, else the display's.
function clipboardBridge(path) {
  const clipboard = navigator.clipboard;
  if (!clipboard || clipboard.__bridged) return;
  clipboard.__bridged = true;
  const readText = clipboard.readText.bind(clipboard);
  const writeText = clipboard.writeText.bind(clipboard);
  clipboard.readText = () => readText().catch(() => fetch(path).then((answer) => answer.text()));
  clipboard.writeText = (text) => writeText(text).catch(() => fetch(path, { method: "POST", body: String(text) }).then(() => undefined));
}

// ---- the proxy ------------------------------------------------------------------------------------------------

function loopback(host) {
  return host === "127.0.0.1" || host === "localhost" || host === "[::1]" || host === "::1";
}

// The kind of resource a request is for, as playwright names them, from what the engine says it fetches.
function resourceType(headers) {
  const dest = headers["sec-fetch-dest"];
  const known = { document: "document", iframe: "document", script: "script", style: "stylesheet", image: "image",
                  font: "font", video: "media", audio: "media", track: "texttrack", manifest: "manifest" };
  if (dest && dest in known) return known[dest];
  if (dest === "empty") return "fetch";
  const accept = headers.accept ?? "";
  if (accept.startsWith("text/html")) return "document";
  if (accept.startsWith("text/css")) return "stylesheet";
  if (accept.startsWith("image/")) return "image";
  return "other";
}

// The page's policy with the reporter's script allowed by its hash.
function allowScript(policy, hash) {
  const directives = policy.split(";").map((d) => d.trim()).filter((d) => d !== "");
  const source = `'sha256-${hash}'`;
  const at = directives.findIndex((d) => d.split(/\s+/)[0].toLowerCase() === "script-src");
  if (at >= 0) {
    directives[at] += ` ${source}`;
  } else {
    const fallback = directives.find((d) => d.split(/\s+/)[0].toLowerCase() === "default-src");
    if (!fallback) return policy;
    directives.push(`script-src ${fallback.split(/\s+/).slice(1).join(" ")} ${source}`);
  }
  return directives.join("; ");
}

class Request {
  constructor(method, url, headers, body) {
    this._method = method;
    this._url = url;
    this._headers = headers;
    this._body = body;
    this._failure = null;
    this._response = null;
  }
  method() { return this._method; }
  url() { return this._url; }
  headers() { return { ...this._headers }; }
  postData() { return this._body.length ? this._body.toString("utf8") : null; }
  postDataBuffer() { return this._body.length ? this._body : null; }
  resourceType() { return resourceType(this._headers); }
  isNavigationRequest() { return this.resourceType() === "document"; }
  failure() { return this._failure; }
  async response() { return this._response; }
}

class Response {
  constructor(request, status, headers, body) {
    this._request = request;
    this._status = status;
    this._headers = headers;
    this._body = body;
  }
  status() { return this._status; }
  ok() { return this._status >= 200 && this._status < 300; }
  url() { return this._request.url(); }
  headers() { return { ...this._headers }; }
  request() { return this._request; }
  async body() { return this._body ?? Buffer.alloc(0); }
  async text() { return (this._body ?? Buffer.alloc(0)).toString("utf8"); }
  async json() { return JSON.parse(await this.text()); }
}

// How a glob of playwright's (`**` any text, `*` any but "/") is matched against an address.
function globMatcher(glob) {
  let re = "";
  for (let i = 0; i < glob.length; ++i) {
    const c = glob[i];
    if (c === "*" && glob[i + 1] === "*") {
      re += ".*";
      ++i;
    } else if (c === "*") re += "[^/]*";
    else if (c === "?") re += ".";
    else re += c.replace(/[.+^${}()|[\]\\]/g, "\\$&");
  }
  const compiled = new RegExp(`^${re}$`);
  return (url) => compiled.test(url.href);
}

function urlMatcher(match) {
  if (typeof match === "function") return match;
  if (match instanceof RegExp) return (url) => match.test(url.href);
  return globMatcher(String(match));
}

class Route {
  constructor(request) {
    this._request = request;
    this.decided = new Promise((done) => { this._decide = done; });
  }
  request() { return this._request; }
  async fulfill(options = {}) {
    if (options.response) {
      const { response, ...rest } = options;
      options = { status: response.status(), headers: response.headers(), body: await response.body(), ...rest };
    }
    this._decide({ kind: "fulfill", options });
  }
  // The request sent on as it is (or changed by `options`), its answer given to the route's handler.
  async fetch(options = {}) {
    const request = this._request;
    const target = new URL(options.url ?? request.url());
    if (!loopback(target.hostname)) throw new Error(`route.fetch: ${target.href}: nothing leaves the machine`);
    const headers = { ...request.headers(), ...(options.headers ?? {}) };
    delete headers["accept-encoding"];
    delete headers["proxy-connection"];
    const body = options.postData !== undefined ? Buffer.from(options.postData) : request._body;
    headers["content-length"] = String(body.length);
    let url = target;
    let method = options.method ?? request.method();
    for (let hops = 0; ; ++hops) {
      const got = await send(url, method, headers, method === "GET" || method === "HEAD" ? Buffer.alloc(0) : body);
      const location = got.headers.location;
      if (location && got.status >= 300 && got.status < 400 && hops < (options.maxRedirects ?? 20)) {
        url = new URL(location, url);
        if (got.status === 303 || ((got.status === 301 || got.status === 302) && method === "POST")) method = "GET";
        headers["content-length"] = "0";
        continue;
      }
      return new Response(new Request(method, url.href, headers, body), got.status, { ...got.headers }, got.content);
    }
  }
  async abort(code = "failed") { this._decide({ kind: "abort", code }); }
  async continue(overrides = {}) { this._decide({ kind: "continue", overrides }); }
  async fallback() { this._decide({ kind: "fallback" }); }
}

// The failure texts the page scripts know from Chromium, by playwright's abort codes.
const abortTexts = {
  aborted: "net::ERR_ABORTED", accessdenied: "net::ERR_ACCESS_DENIED", addressunreachable: "net::ERR_ADDRESS_UNREACHABLE",
  blockedbyclient: "net::ERR_BLOCKED_BY_CLIENT", connectionaborted: "net::ERR_CONNECTION_ABORTED",
  connectionclosed: "net::ERR_CONNECTION_CLOSED", connectionfailed: "net::ERR_CONNECTION_FAILED",
  connectionrefused: "net::ERR_CONNECTION_REFUSED", connectionreset: "net::ERR_CONNECTION_RESET",
  internetdisconnected: "net::ERR_INTERNET_DISCONNECTED", namenotresolved: "net::ERR_NAME_NOT_RESOLVED",
  timedout: "net::ERR_TIMED_OUT", failed: "net::ERR_FAILED",
};

// Ends a request as a failed one. The engine sends a request again whose connection closes before any answer
// (a kept connection the server let go, as it reads it), and takes an answer that starts as one: what it gets is
// no answer at all, which it neither sends again nor takes.
function fail(answer) {
  if (!answer.headersSent && answer.socket) answer.socket.write("NOT HTTP\r\n\r\n");
  setTimeout(() => answer.destroy(), 10);
}

// One request to the page server, its whole answer read (up to what a page may be).
function send(target, method, headers, body) {
  return new Promise((done, fail) => {
    const out = http.request(target, { method, headers }, async (reply) => {
      const parts = [];
      let size = 0;
      try {
        for await (const part of reply) {
          size += part.length;
          if (size > documentLimit) throw new Error("the answer is larger than a page may be");
          parts.push(part);
        }
        done({ status: reply.statusCode, headers: reply.headers, content: Buffer.concat(parts) });
      } catch (error) {
        fail(error);
      }
    });
    out.on("error", fail);
    out.end(body);
  });
}

// A context's proxy: every request of its browser passes it.
class Proxy {
  constructor(context) {
    this.context = context;
    this.inFlight = 0;
    this.lastActivity = Date.now();
    this.documents = new Map(); // address -> the last Response of a document there
    this.server = http.createServer((request, answer) => this.handle(request, answer));
    this.server.on("connect", (request, socket) => this.tunnel(request, socket));
  }

  async start() {
    await new Promise((done, fail) => {
      this.server.once("error", fail);
      this.server.listen(0, "127.0.0.1", done);
    });
    return this.server.address().port;
  }

  close() {
    this.server.closeAllConnections?.();
    return new Promise((done) => this.server.close(() => done()));
  }

  // The reporter's script for this context: its hash goes into each page's policy.
  headScript() {
    const parts = [`(${pageReporter})(${JSON.stringify(eventPath)});`];
    const page = this.context._current;
    for (const { source: script, owner } of this.context.initScripts) {
      if (owner === null || owner === page) parts.push(`try { ${script} } catch (error) { console.error(String(error)); }`);
    }
    const source = parts.join("\n");
    return { source, hash: createHash("sha256").update(source).digest("base64") };
  }

  async decide(request) {
    const url = new URL(request.url());
    // A page's own routes answer while it is the page the context drives: the proxy cannot tell the windows apart.
    const page = this.context._current;
    for (const route of [...this.context.routes].reverse()) {
      if (route.owner !== null && route.owner !== page) continue;
      let matches = false;
      try {
        matches = route.matcher(url);
      } catch {
        matches = false;
      }
      if (!matches) continue;
      const decision = new Route(request);
      await route.handler(decision, request);
      const made = await decision.decided;
      if (made.kind !== "fallback") return made;
    }
    return { kind: "continue", overrides: {} };
  }

  failed(request, text) {
    request._failure = { errorText: text };
    this.context.emit("requestfailed", request);
  }

  async handle(incoming, answer) {
    const chunks = [];
    let size = 0;
    for await (const chunk of incoming) {
      size += chunk.length;
      if (size > requestLimit) {
        answer.writeHead(413).end();
        return;
      }
      chunks.push(chunk);
    }
    const body = Buffer.concat(chunks);
    let url;
    try {
      url = new URL(incoming.url);
    } catch {
      answer.writeHead(400).end();
      return;
    }
    if (url.pathname === eventPath) {
      answer.writeHead(204).end();
      try {
        for (const event of JSON.parse(body.toString("utf8"))) this.context.pageEvent(event);
      } catch {
        // A half-sent report from a page that went away.
      }
      return;
    }
    // The browser's own ask for an icon for its address bar, which the window does not make: no page asked for it.
    if (url.pathname === "/favicon.ico" && (incoming.headers["sec-fetch-dest"] ?? "image") === "image") {
      answer.writeHead(404).end();
      return;
    }
    if (url.pathname === clipboardPath) {
      // The display's own clipboard, which the engine pastes from and copies to.
      if (incoming.method === "POST") {
        const put = spawnSync("/usr/bin/xclip", ["-i", "-selection", "clipboard"], { input: body, stdio: ["pipe", "ignore", "inherit"] });
        answer.writeHead(put.status === 0 ? 204 : 500).end();
      } else {
        const got = spawnSync("/usr/bin/xclip", ["-o", "-selection", "clipboard"], { maxBuffer: clipboardLimit, stdio: ["ignore", "pipe", "ignore"] });
        answer.writeHead(200, { "content-type": "text/plain; charset=utf-8" }).end(got.status === 0 ? got.stdout : "");
      }
      return;
    }
    if (url.pathname === blankPath) {
      answer.writeHead(200, { "content-type": "text/html" }).end("<!doctype html><title></title>");
      return;
    }
    ++this.inFlight;
    this.lastActivity = Date.now();
    const headers = { ...incoming.headers };
    delete headers["proxy-connection"];
    const request = new Request(incoming.method, url.href, headers, body);
    let finished = false;
    answer.on("close", () => {
      if (!finished) this.failed(request, "net::ERR_ABORTED");
    });
    try {
      this.context.emit("request", request);
      const decision = await this.decide(request);
      if (decision.kind === "abort") {
        finished = true;
        this.failed(request, abortTexts[decision.code] ?? `net::ERR_${String(decision.code).toUpperCase()}`);
        fail(answer);
        return;
      }
      let status;
      let answerHeaders;
      let content;
      if (decision.kind === "fulfill") {
        const options = decision.options;
        status = options.status ?? 200;
        answerHeaders = Object.fromEntries(Object.entries(options.headers ?? {}).map(([k, v]) => [k.toLowerCase(), String(v)]));
        if (options.contentType) answerHeaders["content-type"] = options.contentType;
        if (options.json !== undefined) {
          content = Buffer.from(JSON.stringify(options.json));
          answerHeaders["content-type"] ??= "application/json";
        } else if (options.path) {
          content = readFileSync(options.path);
        } else {
          content = Buffer.isBuffer(options.body) ? options.body : Buffer.from(options.body ?? "");
        }
      } else {
        const target = new URL(decision.overrides.url ?? url.href);
        if (!loopback(target.hostname)) {
          // Nothing leaves the machine.
          finished = true;
          this.failed(request, "net::ERR_INTERNET_DISCONNECTED");
          fail(answer);
          return;
        }
        const sent = { ...headers, ...(decision.overrides.headers ?? {}) };
        delete sent["accept-encoding"]; // the reporter goes into plain bodies
        const sentBody = decision.overrides.postData !== undefined ? Buffer.from(decision.overrides.postData) : body;
        if (decision.overrides.postData !== undefined) sent["content-length"] = String(sentBody.length);
        const got = await send(target, decision.overrides.method ?? incoming.method, sent, sentBody);
        status = got.status;
        answerHeaders = { ...got.headers };
        content = got.content;
      }
      if ((answerHeaders["content-type"] ?? "").startsWith("text/html")) {
        const { source, hash } = this.headScript();
        const tag = `<script>${source}</script>`;
        let html = content.toString("utf8");
        const head = /<head[^>]*>/i.exec(html) ?? /<html[^>]*>/i.exec(html) ?? /<!doctype[^>]*>/i.exec(html);
        html = head ? html.slice(0, head.index + head[0].length) + tag + html.slice(head.index + head[0].length) : tag + html;
        content = Buffer.from(html);
        for (const name of ["content-security-policy", "content-security-policy-report-only"]) {
          if (answerHeaders[name]) answerHeaders[name] = allowScript(String(answerHeaders[name]), hash);
        }
      }
      delete answerHeaders["content-length"];
      delete answerHeaders["transfer-encoding"];
      delete answerHeaders.connection;
      answerHeaders["content-length"] = String(content.length);
      const response = new Response(request, status, answerHeaders, content);
      request._response = response;
      if (request.resourceType() === "document") this.documents.set(url.href, response);
      finished = true;
      answer.writeHead(status, answerHeaders);
      answer.end(incoming.method === "HEAD" ? undefined : content);
      this.context.emit("response", response);
      this.context.emit("requestfinished", request);
    } catch (error) {
      if (!finished) {
        finished = true;
        this.failed(request, error.code === "ECONNREFUSED" ? "net::ERR_CONNECTION_REFUSED" : "net::ERR_FAILED");
      }
      fail(answer);
    } finally {
      --this.inFlight;
      this.lastActivity = Date.now();
    }
  }

  // An encrypted request (to another host: the pages themselves are plain loopback) cannot be answered; a route
  // that would abort it says how it fails, one that would answer it keeps it from being reported.
  async tunnel(incoming, socket) {
    const request = new Request("GET", `https://${incoming.url.replace(/:443$/, "")}/`, { ...incoming.headers }, Buffer.alloc(0));
    socket.on("error", () => {});
    try {
      const decision = await this.decide(request);
      if (decision.kind === "abort") this.failed(request, abortTexts[decision.code] ?? "net::ERR_FAILED");
      else if (decision.kind === "continue") this.failed(request, "net::ERR_INTERNET_DISCONNECTED");
    } finally {
      socket.end("HTTP/1.1 502 Bad Gateway\r\n\r\n");
    }
  }
}

// ---- the calls ------------------------------------------------------------------------------------------------

class Emitter {
  constructor() { this._listeners = new Map(); }
  on(name, listener) {
    if (!this._listeners.has(name)) this._listeners.set(name, []);
    this._listeners.get(name).push(listener);
    return this;
  }
  once(name, listener) {
    const once = (...args) => {
      this.off(name, once);
      listener(...args);
    };
    return this.on(name, once);
  }
  off(name, listener) {
    const list = this._listeners.get(name) ?? [];
    const at = list.indexOf(listener);
    if (at >= 0) list.splice(at, 1);
    return this;
  }
  removeListener(name, listener) { return this.off(name, listener); }
  emit(name, ...args) {
    for (const listener of [...(this._listeners.get(name) ?? [])]) listener(...args);
  }
}

// WebDriver's codes of keys without a character, by playwright's key names.
const keyNames = {
  Backspace: "\uE003", Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", Control: "\uE009", Alt: "\uE00A",
  Escape: "\uE00C", Space: " ", PageUp: "\uE00E", PageDown: "\uE00F", End: "\uE010", Home: "\uE011",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015", Insert: "\uE016",
  Delete: "\uE017", Meta: "\uE03D", F1: "\uE031", F2: "\uE032", F3: "\uE033", F4: "\uE034", F5: "\uE035",
  F6: "\uE036", F7: "\uE037", F8: "\uE038", F9: "\uE039", F10: "\uE03A", F11: "\uE03B", F12: "\uE03C",
};
function keyCode(name) {
  if (name in keyNames) return keyNames[name];
  if ([...name].length === 1) return name;
  throw new Error(`keyboard.press: the key "${name}" is unknown`);
}
// "Control+Shift+A": the keys held, then the key pressed.
function keySequence(combo) {
  const parts = combo === "+" ? ["+"] : combo.split(/\+(?!$)/);
  const codes = parts.map((part, i) => {
    const code = keyCode(part);
    // A letter pressed with a modifier is its small letter, as the keyboard's key is.
    return i === parts.length - 1 && parts.length > 1 && /^[A-Z]$/.test(part) ? part.toLowerCase() : code;
  });
  return [...codes.map((value) => ({ type: "keyDown", value })), ...[...codes].reverse().map((value) => ({ type: "keyUp", value }))];
}

function describe(steps) {
  return steps.map((step) => {
    if (step.selector !== undefined) return `locator(${JSON.stringify(step.selector)})`;
    if (step.nth !== undefined) return step.nth === 0 ? "first()" : step.nth === -1 ? "last()" : `nth(${step.nth})`;
    if (step.hasText !== undefined) return `filter({ hasText: ${JSON.stringify(step.hasText)} })`;
    return "filter()";
  }).join(".");
}

// A locator's text matcher as the page can take it (a RegExp goes as its source and flags).
function textArgument(text) {
  return text instanceof RegExp ? { source: text.source, flags: text.flags } : text;
}

function stepOf(selector, options = {}) {
  const step = { selector };
  if (options.hasText !== undefined) step.hasText = textArgument(options.hasText);
  if (options.hasNotText !== undefined) step.hasNotText = textArgument(options.hasNotText);
  if (options.has !== undefined) step.has = options.has._steps;
  if (options.hasNot !== undefined) step.hasNot = options.hasNot._steps;
  return step;
}

class Locator {
  constructor(page, steps) {
    this._page = page;
    this._steps = steps;
  }
  toString() { return describe(this._steps); }
  locator(selector, options) { return new Locator(this._page, [...this._steps, stepOf(selector, options)]); }
  filter(options = {}) {
    const step = {};
    if (options.hasText !== undefined) step.hasText = textArgument(options.hasText);
    if (options.hasNotText !== undefined) step.hasNotText = textArgument(options.hasNotText);
    if (options.has !== undefined) step.has = options.has._steps;
    if (options.hasNot !== undefined) step.hasNot = options.hasNot._steps;
    if (options.visible !== undefined) step.visible = options.visible;
    return new Locator(this._page, [...this._steps, step]);
  }
  first() { return new Locator(this._page, [...this._steps, { nth: 0 }]); }
  last() { return new Locator(this._page, [...this._steps, { nth: -1 }]); }
  nth(index) { return new Locator(this._page, [...this._steps, { nth: index }]); }
  async count() { return this._page._run(`(steps) => ${toolsSource}.locate(steps).length`, this._steps); }
  async all() {
    const n = await this.count();
    return Array.from({ length: n }, (_, i) => this.nth(i));
  }
  click(options = {}) { return this._page._click(this._steps, true, options, "locator.click"); }
  dblclick(options = {}) { return this._page._click(this._steps, true, { ...options, clickCount: 2 }, "locator.dblclick"); }
  hover(options = {}) { return this._page._click(this._steps, true, { ...options, hoverOnly: true }, "locator.hover"); }
  fill(value, options = {}) { return this._page._fill(this._steps, true, value, options, "locator.fill"); }
  press(key, options = {}) { return this._page._press(this._steps, true, key, options, "locator.press"); }
  type(text, options = {}) { return this._page._type(this._steps, true, text, options, "locator.type"); }
  pressSequentially(text, options = {}) { return this._page._type(this._steps, true, text, options, "locator.pressSequentially"); }
  focus(options = {}) { return this._page._onElement(this._steps, true, options, "locator.focus", "attached", (e) => { e.focus(); }); }
  check(options = {}) { return this._page._check(this._steps, true, true, options, "locator.check"); }
  uncheck(options = {}) { return this._page._check(this._steps, true, false, options, "locator.uncheck"); }
  setChecked(on, options = {}) { return this._page._check(this._steps, true, on, options, "locator.setChecked"); }
  selectOption(values, options = {}) { return this._page._select(this._steps, true, values, options, "locator.selectOption"); }
  setInputFiles(files, options = {}) { return this._page._files(this._steps, true, files, options, "locator.setInputFiles"); }
  isVisible() { return this._page._isVisible(this._steps, true, "locator.isVisible"); }
  async isHidden() { return !(await this._page._isVisible(this._steps, true, "locator.isHidden")); }
  isEnabled(options = {}) { return this._page._onElement(this._steps, true, options, "locator.isEnabled", "attached", (e) => !tools().disabled(e)); }
  isDisabled(options = {}) { return this._page._onElement(this._steps, true, options, "locator.isDisabled", "attached", (e) => tools().disabled(e)); }
  isEditable(options = {}) { return this._page._onElement(this._steps, true, options, "locator.isEditable", "attached", (e) => !tools().disabled(e) && tools().editable(e)); }
  isChecked(options = {}) { return this._page._isChecked(this._steps, true, options, "locator.isChecked"); }
  getAttribute(name, options = {}) { return this._page._onElement(this._steps, true, options, "locator.getAttribute", "attached", (e, n) => e.getAttribute(n), name); }
  textContent(options = {}) { return this._page._onElement(this._steps, true, options, "locator.textContent", "attached", (e) => e.textContent); }
  innerText(options = {}) { return this._page._onElement(this._steps, true, options, "locator.innerText", "attached", (e) => e.innerText); }
  innerHTML(options = {}) { return this._page._onElement(this._steps, true, options, "locator.innerHTML", "attached", (e) => e.innerHTML); }
  inputValue(options = {}) { return this._page._inputValue(this._steps, true, options, "locator.inputValue"); }
  async allTextContents() { return this._page._run(`(steps) => ${toolsSource}.locate(steps).map((e) => e.textContent ?? "")`, this._steps); }
  async allInnerTexts() { return this._page._run(`(steps) => ${toolsSource}.locate(steps).map((e) => e.innerText)`, this._steps); }
  evaluate(fn, arg, options = {}) { return this._page._evaluateOn(this._steps, true, fn, arg, options, "locator.evaluate"); }
  evaluateAll(fn, arg) { return this._page._evaluateAll(this._steps, fn, arg); }
  dispatchEvent(type, init = {}, options = {}) { return this._page._dispatch(this._steps, true, type, init, options, "locator.dispatchEvent"); }
  dragTo(target, options = {}) { return this._page._drag(this._steps, target._steps, options, "locator.dragTo"); }
  scrollIntoViewIfNeeded(options = {}) { return this._page._scrollIntoView(this._steps, true, options, "locator.scrollIntoViewIfNeeded"); }
  boundingBox(options = {}) { return this._page._boundingBox(this._steps, true, options, "locator.boundingBox"); }
  screenshot(options = {}) { return this._page._elementShot(this._steps, true, options, "locator.screenshot"); }
  waitFor(options = {}) { return this._page._waitForState(this._steps, true, options.state ?? "visible", options.timeout, "locator.waitFor"); }
  async elementHandle(options = {}) {
    await this._page._waitForState(this._steps, true, "attached", options.timeout, "locator.elementHandle");
    const element = await this._page._run(`(steps) => ${toolsSource}.locate(steps)[0] ?? null`, this._steps);
    return element ? new ElementHandle(this._page, element) : null;
  }
}

// Playwright's element handle: one element found once.
class ElementHandle {
  constructor(page, reference) {
    this._page = page;
    this._reference = reference;
    this._steps = null;
  }
  async _call(fn, ...args) { return this._page._run(fn, this._reference, ...args); }
  evaluate(fn, arg) { return this._page._run(`(e, arg) => (${fn})(e, arg)`, this._reference, arg); }
  getAttribute(name) { return this._call((e, n) => e.getAttribute(n), name); }
  textContent() { return this._call((e) => e.textContent); }
  innerText() { return this._call((e) => e.innerText); }
  isVisible() { return this._call(`(e) => ${toolsSource}.visible(e)`); }
  async isHidden() { return !(await this.isVisible()); }
  isChecked() { return this._call((e) => e.checked); }
  inputValue() { return this._call((e) => e.value); }
  focus() { return this._call((e) => { e.focus(); }); }
  scrollIntoViewIfNeeded() {
    return this._call((e) => {
      const box = e.getBoundingClientRect();
      if (box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth) e.scrollIntoView({ block: "center", inline: "center" });
    });
  }
  boundingBox() {
    return this._call((e) => {
      const box = e.getBoundingClientRect();
      return box.width === 0 && box.height === 0 ? null : { x: box.x, y: box.y, width: box.width, height: box.height };
    });
  }
  async click(options = {}) {
    const at = await this._call((e) => {
      e.scrollIntoView({ block: "center", inline: "center" });
      const box = e.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    await this._page.mouse.click(at.x, at.y, options);
  }
  async $(selector) {
    const found = await this._page._run(`(root, selector) => ${toolsSource}.locate([{ selector }], [root])[0] ?? null`, this._reference, selector);
    return found ? new ElementHandle(this._page, found) : null;
  }
  async $$(selector) {
    const found = await this._page._run(`(root, selector) => ${toolsSource}.locate([{ selector }], [root])`, this._reference, selector);
    return found.map((element) => new ElementHandle(this._page, element));
  }
  async dispose() {}
}

// A function that runs in the page, sent there with the page's tools bound to `tools` (the locator calls' functions
// name it; they never run in node).
function withTools(fn) {
  return `(...args) => { const tools = () => ${toolsSource}; return (${fn})(...args); }`;
}

class Keyboard {
  constructor(page) { this._page = page; }
  async press(key, options = {}) {
    const actions = keySequence(key);
    if (options.delay) actions.splice(actions.length / 2, 0, { type: "pause", duration: options.delay });
    await this._page._keys(actions);
  }
  async type(text, options = {}) {
    const actions = [];
    for (const c of text) {
      actions.push({ type: "keyDown", value: c }, { type: "keyUp", value: c });
      if (options.delay) actions.push({ type: "pause", duration: options.delay });
    }
    await this._page._keys(actions);
  }
  async insertText(text) {
    await this._page._run((value) => document.execCommand("insertText", false, value), text);
  }
  async down(key) { await this._page._keys([{ type: "keyDown", value: keyCode(key) }]); }
  async up(key) { await this._page._keys([{ type: "keyUp", value: keyCode(key) }]); }
}

class Mouse {
  constructor(page) { this._page = page; }
  async move(x, y) {
    await this._page._pointer([{ type: "pointerMove", duration: 0, origin: "viewport", x: Math.round(x), y: Math.round(y) }]);
  }
  async click(x, y, options = {}) {
    const button = { left: 0, middle: 1, right: 2 }[options.button ?? "left"];
    const actions = [{ type: "pointerMove", duration: 0, origin: "viewport", x: Math.round(x), y: Math.round(y) }];
    for (let i = 0; i < (options.clickCount ?? 1); ++i) {
      actions.push({ type: "pointerDown", button });
      if (options.delay) actions.push({ type: "pause", duration: options.delay });
      actions.push({ type: "pointerUp", button });
    }
    await this._page._pointer(actions);
  }
  async down(options = {}) { await this._page._pointer([{ type: "pointerDown", button: { left: 0, middle: 1, right: 2 }[options.button ?? "left"] }]); }
  async up(options = {}) { await this._page._pointer([{ type: "pointerUp", button: { left: 0, middle: 1, right: 2 }[options.button ?? "left"] }]); }
  async wheel(deltaX, deltaY) {
    await this._page._command("POST", "/actions", {
      actions: [{ type: "wheel", id: "wheel", actions: [{ type: "scroll", x: 1, y: 1, deltaX: Math.round(deltaX), deltaY: Math.round(deltaY), origin: "viewport" }] }],
    });
  }
}

// Playwright's clock: the page's timers, Date and performance.now run on a time the test moves on. Installed in the
// document the page is at and in every later one.
function fakeClock(start) {
  if (window.__webkitPageClock) return;
  const real = { setTimeout: window.setTimeout.bind(window), Date: window.Date, now: performance.now.bind(performance) };
  let now = start;
  const perfStart = real.now();
  const timers = new Map();
  let next = 1;
  const add = (fn, delay, args, every) => {
    const id = next++;
    const wait = Math.max(0, Number(delay) || 0);
    timers.set(id, { fn, at: now + wait, args, every: every ? Math.max(1, wait) : 0 });
    return id;
  };
  window.setTimeout = (fn, delay, ...args) => add(fn, delay, args, false);
  window.setInterval = (fn, delay, ...args) => add(fn, delay, args, true);
  window.clearTimeout = window.clearInterval = (id) => { timers.delete(id); };
  window.requestAnimationFrame = (fn) => add(() => fn(perfStart + now - start), 16, [], false);
  window.cancelAnimationFrame = (id) => { timers.delete(id); };
  class FakeDate extends real.Date {
    constructor(...args) {
      if (args.length === 0) super(now);
      else super(...args);
    }
    static now() { return now; }
  }
  window.Date = FakeDate;
  performance.now = () => perfStart + now - start;
  window.__webkitPageClock = {
    // Runs every timer due within `ms`, in time order, letting the page's promises settle after each.
    async runFor(ms) {
      const end = now + ms;
      for (;;) {
        let due = null;
        for (const [id, timer] of timers) {
          if (timer.at <= end && (due === null || timer.at < due[1].at)) due = [id, timer];
        }
        if (due === null) break;
        const [id, timer] = due;
        now = Math.max(now, timer.at);
        if (timer.every) timer.at += timer.every;
        else timers.delete(id);
        try {
          if (typeof timer.fn === "function") timer.fn(...timer.args);
        } catch (error) {
          reportError(error);
        }
        await new Promise((done) => real.setTimeout(done, 0));
      }
      now = end;
    },
    setSystemTime(time) { now = time; },
  };
}

class Clock {
  constructor(page) { this._page = page; }
  async install(options = {}) {
    const start = options.time === undefined ? Date.now() : new Date(options.time).getTime();
    const source = `(${fakeClock})(${start});`;
    await this._page.addInitScript(source);
    await this._page._run(`() => { ${source} }`).catch(() => {});
  }
  async runFor(ticks) {
    const ms = typeof ticks === "number" ? ticks : Number(ticks);
    await this._page._run((ms) => window.__webkitPageClock.runFor(ms), ms);
  }
  async fastForward(ticks) { await this.runFor(ticks); }
  async setSystemTime(time) {
    await this._page._run((t) => window.__webkitPageClock.setSystemTime(t), new Date(time).getTime());
  }
}

const mainFrame = Symbol("main frame");

class Page extends Emitter {
  constructor(context, handle) {
    super();
    this._context = context;
    this._handle = handle;
    this._url = "about:blank";
    this._viewport = null;
    this._closed = false;
    this._documents = 0; // documents that have started in this page
    this._loads = 0;
    this._navigations = 0;
    this.clock = new Clock(this);
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.request = context.request;
    this._frame = { [mainFrame]: true, url: () => this._url, page: () => this, name: () => "", parentFrame: () => null };
  }

  // ---- WebDriver, in this page's window
  _command(method, path, body) { return this._context._command(this, method, path, body); }
  async _run(fn, ...args) {
    const source = typeof fn === "function" ? String(fn) : fn;
    const value = await this._command("POST", "/execute/async", {
      // The value comes back as JSON of the page's own, which keeps the order of an object's keys, with the
      // elements in it as WebDriver's references beside it.
      script: `const done = arguments[arguments.length - 1];
               const give = (value) => {
                 const elements = [];
                 const json = JSON.stringify(value === undefined ? null : value, (key, v) => {
                   if (v instanceof Element) {
                     elements.push(v);
                     return { __element: elements.length - 1 };
                   }
                   return v;
                 });
                 done({ json: json === undefined ? "null" : json, elements });
               };
               try {
                 Promise.resolve((${source})(...Array.from(arguments).slice(0, -1)))
                   .then(give, (e) => done({ __thrown: String(e && e.stack ? e.message : e) }));
               } catch (e) { done({ __thrown: String(e && e.message ? e.message : e) }); }`,
      args,
    });
    if (value && typeof value === "object" && "__thrown" in value) throw new Error(value.__thrown);
    return JSON.parse(value.json, (key, v) =>
      v && typeof v === "object" && Object.keys(v).length === 1 && typeof v.__element === "number" ? value.elements[v.__element] : v);
  }
  async _keys(actions) {
    await this._command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    await this._settle();
  }
  async _pointer(actions) {
    await this._command("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
    });
    await this._command("DELETE", "/actions").catch(() => {});
    await this._settle();
  }
  // After an input the address the page is at, which page.url() gives without waiting.
  async _settle() {
    await this._refreshUrl();
  }
  async _refreshUrl() {
    try {
      this._url = await this._command("GET", "/url");
    } catch {
      // A page between documents keeps the last address it was at.
    }
  }

  // ---- events from the proxy and the reporter
  _pageEvent(event) {
    if (event.kind === "console") {
      this.emit("console", {
        type: () => event.type,
        text: () => event.text,
        args: () => [],
        location: () => ({ url: this._url, lineNumber: 0, columnNumber: 0 }),
        page: () => this,
      });
    } else if (event.kind === "pageerror") {
      const error = new Error(event.message);
      error.stack = event.stack || `Error: ${event.message}`;
      this.emit("pageerror", error);
    } else if (event.kind === "document") {
      ++this._documents;
      this._url = event.url;
      this.emit("framenavigated", this._frame);
      this.emit("domcontentloaded", this);
    } else if (event.kind === "load") {
      ++this._loads;
      this.emit("load", this);
    } else if (event.kind === "navigated") {
      ++this._navigations;
      this._url = event.url;
      this.emit("framenavigated", this._frame);
    }
  }

  // ---- the page
  url() { return this._url; }
  mainFrame() { return this._frame; }
  frames() { return [this._frame]; }
  context() { return this._context; }
  viewportSize() { return this._viewport; }
  isClosed() { return this._closed; }
  async title() { return this._command("GET", "/title"); }
  async content() { return this._run(() => document.documentElement.outerHTML); }
  async bringToFront() { await this._context._switchTo(this); }

  _response(url) {
    return this._context._proxy.documents.get(url) ?? this._context._proxy.documents.get(url.replace(/#.*$/, "")) ?? null;
  }

  async _waitForLoad(state, timeout, api) {
    const end = Date.now() + timeout;
    for (;;) {
      let ready = null;
      try {
        ready = await this._run(() => document.readyState);
      } catch {
        ready = null;
      }
      if (ready === "complete" || (state === "domcontentloaded" && ready === "interactive")) break;
      if (Date.now() >= end) throw new TimeoutError(`${api}: Timeout ${timeout}ms exceeded.`);
      await pause(50);
    }
    if (state === "networkidle") {
      const proxy = this._context._proxy;
      for (;;) {
        if (proxy.inFlight === 0 && Date.now() - proxy.lastActivity >= 500) break;
        if (Date.now() >= end) throw new TimeoutError(`${api}: Timeout ${timeout}ms exceeded.`);
        await pause(50);
      }
    }
  }

  async goto(url, options = {}) {
    const timeout = options.timeout ?? defaultTimeout;
    try {
      await this._command("POST", "/url", { url });
    } catch (error) {
      throw new Error(`page.goto: ${error.message}\nCall log:\n  - navigating to "${url}"`);
    }
    await this._refreshUrl();
    const state = options.waitUntil ?? "load";
    if (state !== "commit") await this._waitForLoad(state, timeout, "page.goto");
    return this._response(this._url);
  }

  async reload(options = {}) {
    await this._command("POST", "/refresh", {});
    await this._refreshUrl();
    await this._waitForLoad(options.waitUntil ?? "load", options.timeout ?? defaultTimeout, "page.reload");
    return this._response(this._url);
  }

  async goBack(options = {}) {
    const before = this._url;
    await this._command("POST", "/back", {});
    await this._refreshUrl();
    if (this._url === before) return null;
    await this._waitForLoad(options.waitUntil ?? "load", options.timeout ?? defaultTimeout, "page.goBack");
    return this._response(this._url);
  }

  async goForward(options = {}) {
    await this._command("POST", "/forward", {});
    await this._refreshUrl();
    await this._waitForLoad(options.waitUntil ?? "load", options.timeout ?? defaultTimeout, "page.goForward");
    return this._response(this._url);
  }

  // Resolves on the next navigation of the page after this call: a new document once it reached `waitUntil`, or
  // a move within the document.
  async waitForNavigation(options = {}) {
    const timeout = options.timeout ?? defaultTimeout;
    const documents = this._documents;
    const navigations = this._navigations;
    const matches = options.url === undefined ? () => true : urlTest(options.url);
    const end = Date.now() + timeout;
    for (;;) {
      if ((this._documents > documents || this._navigations > navigations) && matches(this._url)) break;
      if (Date.now() >= end) throw new TimeoutError(`page.waitForNavigation: Timeout ${timeout}ms exceeded.`);
      await pause(20);
    }
    if (this._documents > documents) {
      await this._waitForLoad(options.waitUntil ?? "load", Math.max(0, end - Date.now()), "page.waitForNavigation");
      await this._refreshUrl();
      return this._response(this._url);
    }
    return null;
  }

  async waitForURL(url, options = {}) {
    const timeout = options.timeout ?? defaultTimeout;
    const matches = urlTest(url);
    const end = Date.now() + timeout;
    for (;;) {
      await this._refreshUrl();
      if (matches(this._url)) break;
      if (Date.now() >= end) throw new TimeoutError(`page.waitForURL: Timeout ${timeout}ms exceeded.`);
      await pause(50);
    }
    await this._waitForLoad(options.waitUntil ?? "load", Math.max(1000, end - Date.now()), "page.waitForURL");
  }

  async waitForLoadState(state = "load", options = {}) {
    await this._waitForLoad(state, options.timeout ?? defaultTimeout, "page.waitForLoadState");
  }

  async waitForTimeout(ms) { await pause(ms); }

  async waitForFunction(fn, arg, options = {}) {
    const timeout = options.timeout ?? defaultTimeout;
    const every = typeof options.polling === "number" ? options.polling : 50;
    const source = typeof fn === "function" ? String(fn) : `() => (${fn})`;
    const end = Date.now() + timeout;
    for (;;) {
      let value;
      let thrown = null;
      try {
        value = await this._run(source, arg ?? null);
      } catch (error) {
        thrown = error;
      }
      // An error of the predicate itself ends the wait, as it does in playwright; one of a page between two
      // documents does not.
      if (thrown && !/JavaScript|navigat|no such|stale|not found|unknown error/i.test(thrown.message)) throw thrown;
      if (!thrown && value) return { jsonValue: async () => value, dispose: async () => {}, evaluate: async (f) => f(value) };
      if (Date.now() >= end) throw new TimeoutError(`page.waitForFunction: Timeout ${timeout}ms exceeded.`);
      await pause(every);
    }
  }

  async waitForSelector(selector, options = {}) {
    const steps = [{ selector }];
    const state = options.state ?? "visible";
    await this._waitForState(steps, options.strict ?? false, state, options.timeout, "page.waitForSelector");
    if (state === "detached" || state === "hidden") return null;
    const element = await this._run(`(steps) => ${toolsSource}.locate(steps)[0] ?? null`, steps);
    return element ? new ElementHandle(this, element) : null;
  }

  async waitForEvent(name, options = {}) {
    const timeout = typeof options === "number" ? options : options.timeout ?? defaultTimeout;
    const predicate = typeof options === "function" ? options : options.predicate ?? (() => true);
    return new Promise((done, fail) => {
      const timer = setTimeout(() => {
        this.off(name, listener);
        fail(new TimeoutError(`page.waitForEvent: Timeout ${timeout}ms exceeded while waiting for event "${name}"`));
      }, timeout);
      const listener = async (value) => {
        if (!(await predicate(value))) return;
        clearTimeout(timer);
        this.off(name, listener);
        done(value);
      };
      this.on(name, listener);
    });
  }

  async waitForResponse(match, options = {}) {
    const test = typeof match === "function" ? match : (response) => urlTest(match)(response.url());
    return this.waitForEvent("response", { predicate: test, timeout: options.timeout });
  }

  async waitForRequest(match, options = {}) {
    const test = typeof match === "function" ? match : (request) => urlTest(match)(request.url());
    return this.waitForEvent("request", { predicate: test, timeout: options.timeout });
  }

  async evaluate(fn, arg) {
    const source = typeof fn === "function" ? String(fn) : `() => (${fn})`;
    const value = await this._run(source, arg === undefined ? null : arg);
    await this._refreshUrl();
    return value;
  }

  async evaluateHandle(fn, arg) {
    const value = await this.evaluate(fn, arg);
    return { jsonValue: async () => value, dispose: async () => {} };
  }

  async addInitScript(script, arg) { await this._context._addInitScript(script, arg, this); }
  async route(match, handler) { this._context.routes.push({ match, matcher: urlMatcher(match), handler, owner: this }); }
  async unroute(match, handler) { await this._context._unroute(match, handler, this); }

  // The engine reads reduced motion from the desktop's settings when it starts: a page that asks for another goes
  // to a browser of the context's started with it, at the address it was at.
  async emulateMedia(options = {}) {
    if (options.reducedMotion !== undefined && options.reducedMotion !== null) await this._context._emulate(this, options.reducedMotion);
    if (options.media !== undefined && options.media !== null && options.media !== "screen")
      throw new Error(`page.emulateMedia: WebDriver has no form for the media type "${options.media}"`);
  }

  async setViewportSize(size) {
    await this._context._switchTo(this);
    let inner = await this._run(() => [innerWidth, innerHeight]);
    for (let tries = 0; tries < 6 && (inner[0] !== size.width || inner[1] !== size.height); ++tries) {
      const outer = await this._command("GET", "/window/rect");
      await this._command("POST", "/window/rect", { width: outer.width + size.width - inner[0], height: outer.height + size.height - inner[1] });
      const end = Date.now() + 5000;
      const before = inner;
      while (Date.now() < end && inner[0] === before[0] && inner[1] === before[1]) {
        await pause(50);
        inner = await this._run(() => [innerWidth, innerHeight]);
      }
      await this._run(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      inner = await this._run(() => [innerWidth, innerHeight]);
    }
    if (inner[0] !== size.width || inner[1] !== size.height)
      throw new Error(`page.setViewportSize: the viewport stays ${inner[0]}x${inner[1]}, not ${size.width}x${size.height}`);
    this._viewport = { width: size.width, height: size.height };
  }

  // The X display as the player sees it: the engine's own screenshot waits for a compositor frame that never comes
  // where pages are drawn in memory. Only what the window shows: a full page is the viewport.
  async screenshot(options = {}) {
    await this._context._switchTo(this);
    await this._run(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    return this._shoot(options.path, options.clip ?? null);
  }

  async _shoot(path, clip) {
    const file = path ?? join(this._context._folder, "shot.png");
    const args = ["-window", "root"];
    if (clip) {
      // Where the viewport lies on the display, in the display's pixels.
      const rect = await this._command("GET", "/window/rect");
      const [width, height, scale] = await this._run(() => [innerWidth, innerHeight, devicePixelRatio]);
      const left = rect.x + (rect.width - width);
      const top = rect.y + (rect.height - height);
      const x = Math.max(0, Math.round((left + clip.x) * scale));
      const y = Math.max(0, Math.round((top + clip.y) * scale));
      args.push("-crop", `${Math.max(1, Math.round(clip.width * scale))}x${Math.max(1, Math.round(clip.height * scale))}+${x}+${y}`);
    }
    args.push(file);
    const taken = spawnSync("/usr/bin/import", args, { stdio: ["ignore", "ignore", "inherit"] });
    if (taken.status !== 0) throw new Error(`page.screenshot: ${file} could not be taken`);
    return readFileSync(file);
  }

  async close() {
    if (this._closed) return;
    this._closed = true;
    await this._context._closePage(this);
  }

  // ---- selector shortcuts of the page (not strict, as playwright's are unless told)
  locator(selector, options) { return new Locator(this, [stepOf(selector, options)]); }
  getByText(text, options = {}) {
    return new Locator(this, [{ selector: `text=${options.exact && typeof text === "string" ? JSON.stringify(text) : text instanceof RegExp ? "*" : text}`, ...(text instanceof RegExp ? { hasText: textArgument(text) } : {}) }]);
  }
  click(selector, options = {}) { return this._click([{ selector }], options.strict ?? false, options, "page.click"); }
  dblclick(selector, options = {}) { return this._click([{ selector }], options.strict ?? false, { ...options, clickCount: 2 }, "page.dblclick"); }
  hover(selector, options = {}) { return this._click([{ selector }], options.strict ?? false, { ...options, hoverOnly: true }, "page.hover"); }
  fill(selector, value, options = {}) { return this._fill([{ selector }], options.strict ?? false, value, options, "page.fill"); }
  press(selector, key, options = {}) { return this._press([{ selector }], options.strict ?? false, key, options, "page.press"); }
  type(selector, text, options = {}) { return this._type([{ selector }], options.strict ?? false, text, options, "page.type"); }
  focus(selector, options = {}) { return this._onElement([{ selector }], options.strict ?? false, options, "page.focus", "attached", (e) => { e.focus(); }); }
  check(selector, options = {}) { return this._check([{ selector }], options.strict ?? false, true, options, "page.check"); }
  uncheck(selector, options = {}) { return this._check([{ selector }], options.strict ?? false, false, options, "page.uncheck"); }
  selectOption(selector, values, options = {}) { return this._select([{ selector }], options.strict ?? false, values, options, "page.selectOption"); }
  setInputFiles(selector, files, options = {}) { return this._files([{ selector }], options.strict ?? false, files, options, "page.setInputFiles"); }
  isVisible(selector, options = {}) { return this._isVisible([{ selector }], options.strict ?? false, "page.isVisible"); }
  async isHidden(selector, options = {}) { return !(await this._isVisible([{ selector }], options.strict ?? false, "page.isHidden")); }
  isChecked(selector, options = {}) { return this._isChecked([{ selector }], options.strict ?? false, options, "page.isChecked"); }
  isEnabled(selector, options = {}) { return this.locator(selector).first().isEnabled(options); }
  isDisabled(selector, options = {}) { return this.locator(selector).first().isDisabled(options); }
  getAttribute(selector, name, options = {}) { return this._onElement([{ selector }], options.strict ?? false, options, "page.getAttribute", "attached", (e, n) => e.getAttribute(n), name); }
  textContent(selector, options = {}) { return this._onElement([{ selector }], options.strict ?? false, options, "page.textContent", "attached", (e) => e.textContent); }
  innerText(selector, options = {}) { return this._onElement([{ selector }], options.strict ?? false, options, "page.innerText", "attached", (e) => e.innerText); }
  inputValue(selector, options = {}) { return this._inputValue([{ selector }], options.strict ?? false, options, "page.inputValue"); }
  dispatchEvent(selector, type, init = {}, options = {}) { return this._dispatch([{ selector }], options.strict ?? false, type, init, options, "page.dispatchEvent"); }
  async $(selector) {
    const element = await this._run(`(steps) => ${toolsSource}.locate(steps)[0] ?? null`, [{ selector }]);
    return element ? new ElementHandle(this, element) : null;
  }
  async $$(selector) {
    const elements = await this._run(`(steps) => ${toolsSource}.locate(steps)`, [{ selector }]);
    return elements.map((element) => new ElementHandle(this, element));
  }
  async $eval(selector, fn, arg) {
    const value = await this._run(`(steps, arg) => {
      const element = ${toolsSource}.locate(steps)[0];
      if (!element) throw new Error(${JSON.stringify(`page.$eval: Failed to find element matching selector "${selector}"`)});
      return (${fn})(element, arg);
    }`, [{ selector }], arg === undefined ? null : arg);
    await this._refreshUrl();
    return value;
  }
  async $$eval(selector, fn, arg) {
    return this._run(`(steps, arg) => (${fn})(${toolsSource}.locate(steps), arg)`, [{ selector }], arg === undefined ? null : arg);
  }

  // ---- the element calls' common ground
  // Waits until the steps give an element in `state` ("attached", "visible", or for an action "actionable" with
  // `checks` made in the page); gives what `then` (run in the page on it) gives. A locator that is strict throws
  // when the steps give more than one element.
  async _withElement(steps, strict, state, timeout, api, then, ...args) {
    timeout ??= defaultTimeout;
    const end = Date.now() + timeout;
    let last = "";
    for (;;) {
      let result;
      try {
        result = await this._elementStep(steps, strict, state, then, ...args);
      } catch (error) {
        if (!/navigat|stale|no such window|JavaScript execution context/i.test(error.message)) throw error;
        result = { wait: "the page is between documents" };
      }
      if (result.strict !== undefined)
        throw new Error(`${api}: Error: strict mode violation: ${describe(steps)} resolved to ${result.strict} elements`);
      if (result.wait === undefined) return result.value;
      last = result.wait;
      if (Date.now() >= end)
        throw new TimeoutError(`${api}: Timeout ${timeout}ms exceeded.\nCall log:\n  - waiting for ${describe(steps)}\n  - ${last}\n  - at ${this._url}`);
      await pause(50);
    }
  }

  // One look at the element: the checks of `state`, then `then` on it, in one script.
  async _elementStep(steps, strict, state, then, ...args) {
    const fn = then.fn ?? then;
    return this._run(withTools(`(steps, strict, state, enabled, editable, ...args) => {
      const t = tools();
      const found = t.locate(steps);
      if (found.length === 0) return { wait: "no element matches" };
      if (strict && found.length > 1) return { strict: found.length };
      const element = found[0];
      if ((state === "visible" || state === "actionable") && !t.visible(element)) return { wait: "the element is not visible" };
      if (state === "actionable" && enabled && t.disabled(element)) return { wait: "the element is not enabled" };
      if (state === "actionable" && editable && !t.editable(element)) return { wait: "the element is not editable" };
      return Promise.resolve((${fn})(element, ...args)).then((value) => ({ value }));
    }`), steps, strict, state, !!then.enabled, !!then.editable, ...args);
  }

  async _onElement(steps, strict, options, api, state, fn, ...args) {
    return this._withElement(steps, strict, state, options.timeout, api, { fn: withTools(fn) }, ...args);
  }

  async _isVisible(steps, strict, api) {
    const result = await this._run(`(steps, strict) => {
      const t = ${toolsSource};
      const found = t.locate(steps);
      if (strict && found.length > 1) return { strict: found.length };
      return { visible: found.length > 0 && t.visible(found[0]) };
    }`, steps, strict);
    if (result.strict !== undefined)
      throw new Error(`${api}: Error: strict mode violation: ${describe(steps)} resolved to ${result.strict} elements`);
    return result.visible;
  }

  async _waitForState(steps, strict, state, timeout, api) {
    timeout ??= defaultTimeout;
    const end = Date.now() + timeout;
    for (;;) {
      let result;
      try {
        result = await this._run(`(steps, strict) => {
          const t = ${toolsSource};
          const found = t.locate(steps);
          if (strict && found.length > 1) return { strict: found.length };
          return { count: found.length, visible: found.length > 0 && t.visible(found[0]) };
        }`, steps, strict);
      } catch (error) {
        if (!/navigat|stale|no such window|JavaScript execution context/i.test(error.message)) throw error;
        result = null;
      }
      if (result && result.strict !== undefined)
        throw new Error(`${api}: Error: strict mode violation: ${describe(steps)} resolved to ${result.strict} elements`);
      if (result) {
        const reached = { attached: result.count > 0, detached: result.count === 0, visible: result.visible, hidden: !result.visible }[state];
        if (reached) return;
      }
      if (Date.now() >= end)
        throw new TimeoutError(`${api}: Timeout ${timeout}ms exceeded.\nCall log:\n  - waiting for ${describe(steps)} to be ${state}`);
      await pause(50);
    }
  }

  // Scrolls the element into view, waits until it stands still and is what the pointer would hit at its centre,
  // and gives that point.
  async _pointAt(steps, strict, options, api) {
    const end = Date.now() + (options.timeout ?? defaultTimeout);
    for (;;) {
      const remaining = Math.max(1, end - Date.now());
      const point = await this._withElement(steps, strict, options.force ? "attached" : "actionable", remaining, api, {
        enabled: !options.hoverOnly,
        fn: `(element, force, position) => new Promise((done) => {
          const box = element.getBoundingClientRect();
          if (box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth)
            element.scrollIntoView({ block: "center", inline: "center", behavior: "instant" });
          const first = element.getBoundingClientRect();
          requestAnimationFrame(() => requestAnimationFrame(() => {
            const box = element.getBoundingClientRect();
            const stable = box.x === first.x && box.y === first.y && box.width === first.width && box.height === first.height;
            // Where the pointer goes: the given spot, else the centre of the element's first box in the viewport.
            const rect = [...element.getClientRects()].find((r) => r.width > 0 && r.height > 0) ?? box;
            const x = position ? box.x + position.x : rect.x + rect.width / 2;
            const y = position ? box.y + position.y : rect.y + rect.height / 2;
            if (force) return done({ x, y });
            if (!stable) return done({ retry: "the element is moving" });
            const hit = document.elementFromPoint(x, y);
            const label = hit && hit.closest("label");
            if (!hit || !(element.contains(hit) || (label && label.control === element) || (element.control && element.contains(label))))
              return done({ retry: "another element would get the click: " + (hit ? hit.outerHTML.slice(0, 120) : "nothing") });
            done({ x, y });
          }));
        })`,
      }, !!options.force, options.position ?? null);
      if (point.retry === undefined) return point;
      if (Date.now() >= end)
        throw new TimeoutError(`${api}: Timeout ${options.timeout ?? defaultTimeout}ms exceeded.\nCall log:\n  - waiting for ${describe(steps)}\n  - ${point.retry}`);
      await pause(50);
    }
  }

  async _click(steps, strict, options, api) {
    const point = await this._pointAt(steps, strict, options, api);
    const modifiers = (options.modifiers ?? []).map((name) => keyCode(name === "ControlOrMeta" ? "Control" : name));
    if (modifiers.length) await this._command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: modifiers.map((value) => ({ type: "keyDown", value })) }] });
    if (options.hoverOnly) await this.mouse.move(point.x, point.y);
    else await this.mouse.click(point.x, point.y, options);
    if (modifiers.length) await this._command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: modifiers.map((value) => ({ type: "keyUp", value })) }] });
  }

  // The pointer pressed on the source, and the drag's events as the engine sends them, from the pressed element's
  // draggable holder to what lies under the target point. The engine under automation starts a drag of its own
  // from a pointer moved while pressed, but never ends it (no drop, no dragend): the pointer is let go where it
  // was pressed and the drag is told in the page.
  async _drag(source, target, options, api) {
    const from = await this._pointAt(source, true, { ...options, position: options.sourcePosition }, api);
    const to = await this._pointAt(target, true, { ...options, position: options.targetPosition, hoverOnly: true }, api);
    await this._pointer([{ type: "pointerMove", duration: 0, origin: "viewport", x: Math.round(from.x), y: Math.round(from.y) },
                         { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]);
    await this._run((from, to) => {
      const pressed = document.elementFromPoint(from.x, from.y);
      const dragged = pressed?.closest("[draggable=true], a[href], img");
      if (!dragged) return;
      const transfer = new DataTransfer();
      const fire = (element, type, at) => element.dispatchEvent(new DragEvent(type, {
        bubbles: true, cancelable: true, composed: true, clientX: at.x, clientY: at.y, dataTransfer: transfer,
      }));
      if (!fire(dragged, "dragstart", from)) return;
      fire(dragged, "drag", from);
      const over = document.elementFromPoint(to.x, to.y) ?? document.body;
      fire(over, "dragenter", to);
      // A dragover that the page cancels lets the drop happen there.
      const dropAllowed = !fire(over, "dragover", to);
      if (dropAllowed) fire(over, "drop", to);
      else fire(over, "dragleave", to);
      fire(dragged, "dragend", to);
    }, from, to);
    await this._refreshUrl();
  }

  async _fill(steps, strict, value, options, api) {
    await this._withElement(steps, strict, options.force ? "attached" : "actionable", options.timeout, api, {
      enabled: true,
      editable: true,
      fn: `(element, value) => {
        const direct = ["color", "date", "time", "datetime-local", "month", "range", "week"];
        if (element instanceof HTMLInputElement && direct.includes(element.type)) {
          element.focus();
          element.value = value;
          element.dispatchEvent(new Event("input", { bubbles: true }));
          element.dispatchEvent(new Event("change", { bubbles: true }));
          return;
        }
        element.focus();
        if (element.isContentEditable) {
          const range = document.createRange();
          range.selectNodeContents(element);
          getSelection().removeAllRanges();
          getSelection().addRange(range);
        } else {
          element.select();
        }
        if (value === "") {
          if (!document.execCommand("delete")) {
            element.value = "";
            element.dispatchEvent(new Event("input", { bubbles: true }));
          }
        } else if (!document.execCommand("insertText", false, value)) {
          element.value = value;
          element.dispatchEvent(new Event("input", { bubbles: true }));
        }
      }`,
    }, String(value));
    await this._refreshUrl();
  }

  async _focused(steps, strict, options, api) {
    await this._withElement(steps, strict, "attached", options.timeout, api, { fn: "(element) => { element.focus(); }" });
  }

  async _press(steps, strict, key, options, api) {
    await this._focused(steps, strict, options, api);
    await this.keyboard.press(key, options);
  }

  async _type(steps, strict, text, options, api) {
    await this._focused(steps, strict, options, api);
    await this.keyboard.type(text, options);
  }

  async _isChecked(steps, strict, options, api) {
    return this._withElement(steps, strict, "attached", options.timeout, api, {
      fn: `(element) => {
        if (element instanceof HTMLInputElement && (element.type === "checkbox" || element.type === "radio")) return element.checked;
        const aria = element.getAttribute("aria-checked");
        if (aria === "true" || aria === "false") return aria === "true";
        throw new Error("Not a checkbox or radio button");
      }`,
    });
  }

  async _check(steps, strict, on, options, api) {
    if ((await this._isChecked(steps, strict, options, api)) === on) return;
    await this._click(steps, strict, options, api);
    if ((await this._isChecked(steps, strict, options, api)) !== on) throw new Error(`${api}: Clicking the checkbox did not change its state`);
  }

  async _select(steps, strict, values, options, api) {
    const wanted = (Array.isArray(values) ? values : [values]).map((v) => (typeof v === "string" ? { valueOrLabel: v } : v));
    return this._withElement(steps, strict, options.force ? "attached" : "actionable", options.timeout, api, {
      enabled: true,
      fn: `(element, wanted) => {
        if (!(element instanceof HTMLSelectElement)) throw new Error("Element is not a <select> element");
        const options = [...element.options];
        const picked = wanted.map((w) => options.find((o) =>
          (w.valueOrLabel !== undefined && (o.value === w.valueOrLabel || o.label === w.valueOrLabel)) ||
          (w.value !== undefined && o.value === w.value) || (w.label !== undefined && o.label === w.label) ||
          (w.index !== undefined && o.index === w.index)));
        if (picked.some((o) => !o)) return new Promise(() => {}); // not there yet: the wait runs out
        for (const o of options) o.selected = picked.includes(o);
        element.dispatchEvent(new Event("input", { bubbles: true }));
        element.dispatchEvent(new Event("change", { bubbles: true }));
        return picked.map((o) => o.value);
      }`,
    }, wanted);
  }

  async _files(steps, strict, files, options, api) {
    const list = (Array.isArray(files) ? files : [files]).map((file) => {
      if (typeof file === "string") return { name: basename(file), mimeType: mimeOf(file), data: readFileSync(file).toString("base64") };
      return { name: file.name, mimeType: file.mimeType, data: Buffer.from(file.buffer).toString("base64") };
    });
    await this._withElement(steps, strict, "attached", options.timeout, api, {
      fn: `(element, list) => {
        if (!(element instanceof HTMLInputElement) || element.type !== "file") throw new Error("Node is not an HTMLInputElement of type file");
        const transfer = new DataTransfer();
        for (const file of list) {
          const bytes = Uint8Array.from(atob(file.data), (c) => c.charCodeAt(0));
          transfer.items.add(new File([bytes], file.name, { type: file.mimeType }));
        }
        element.files = transfer.files;
        element.dispatchEvent(new Event("input", { bubbles: true }));
        element.dispatchEvent(new Event("change", { bubbles: true }));
      }`,
    }, list);
  }

  async _inputValue(steps, strict, options, api) {
    return this._withElement(steps, strict, "attached", options.timeout, api, {
      fn: `(element) => {
        if (!(element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement))
          throw new Error("Not an <input>, <textarea> or <select> element");
        return element.value;
      }`,
    });
  }

  async _evaluateOn(steps, strict, fn, arg, options, api) {
    const value = await this._withElement(steps, strict, "attached", options.timeout, api, { fn: String(fn) }, arg === undefined ? null : arg);
    await this._refreshUrl();
    return value;
  }

  async _evaluateAll(steps, fn, arg) {
    return this._run(`(steps, arg) => (${fn})(${toolsSource}.locate(steps), arg)`, steps, arg === undefined ? null : arg);
  }

  async _dispatch(steps, strict, type, init, options, api) {
    await this._withElement(steps, strict, "attached", options.timeout, api, {
      fn: `(element, type, init) => {
        const mouse = ["click", "dblclick", "mousedown", "mouseup", "mouseover", "mouseout", "mousemove", "mouseenter", "mouseleave"];
        const event = mouse.includes(type) ? new MouseEvent(type, { bubbles: true, cancelable: true, composed: true, ...init })
                                           : new Event(type, { bubbles: true, cancelable: true, composed: true, ...init });
        element.dispatchEvent(event);
      }`,
    }, type, init);
  }

  async _scrollIntoView(steps, strict, options, api) {
    await this._withElement(steps, strict, "visible", options.timeout, api, {
      fn: `(element) => {
        const box = element.getBoundingClientRect();
        if (box.top < 0 || box.left < 0 || box.bottom > innerHeight || box.right > innerWidth)
          element.scrollIntoView({ block: "center", inline: "center", behavior: "instant" });
      }`,
    });
  }

  async _boundingBox(steps, strict, options, api) {
    return this._withElement(steps, strict, "attached", options.timeout, api, {
      fn: `(element) => {
        const box = element.getBoundingClientRect();
        if (box.width === 0 && box.height === 0 && getComputedStyle(element).display === "none") return null;
        return { x: box.x, y: box.y, width: box.width, height: box.height };
      }`,
    });
  }

  async _elementShot(steps, strict, options, api) {
    await this._scrollIntoView(steps, strict, options, api);
    const box = await this._boundingBox(steps, strict, options, api);
    await this._context._switchTo(this);
    return this._shoot(options.path, box);
  }
}

function urlTest(match) {
  if (typeof match === "function") return (url) => match(new URL(url));
  if (match instanceof RegExp) return (url) => match.test(url);
  if (String(match).includes("*")) {
    const glob = globMatcher(String(match));
    return (url) => glob(new URL(url));
  }
  return (url) => url === String(match);
}

function mimeOf(file) {
  const types = { png: "image/png", jpg: "image/jpeg", jpeg: "image/jpeg", gif: "image/gif", webp: "image/webp",
                  txt: "text/plain", json: "application/json", zip: "application/zip", zst: "application/zstd" };
  return types[file.split(".").pop().toLowerCase()] ?? "application/octet-stream";
}

// Playwright's APIRequestContext of a browser context: requests from node with the browser's cookies, whose
// cookies go back into the browser.
class RequestContext {
  constructor(context) { this._context = context; }
  async fetch(url, options = {}) {
    const target = new URL(url);
    if (!loopback(target.hostname)) throw new Error(`apiRequestContext.fetch: ${url}: nothing leaves the machine`);
    const headers = { ...(options.headers ?? {}) };
    const cookies = await this._context.cookies(target.href);
    if (cookies.length) headers.cookie = cookies.map((c) => `${c.name}=${c.value}`).join("; ");
    let body;
    if (options.form !== undefined) {
      body = new URLSearchParams(options.form).toString();
      headers["content-type"] ??= "application/x-www-form-urlencoded";
    } else if (options.data !== undefined) {
      if (typeof options.data === "string" || Buffer.isBuffer(options.data)) body = options.data;
      else {
        body = JSON.stringify(options.data);
        headers["content-type"] ??= "application/json";
      }
    } else if (options.multipart !== undefined) {
      const form = new FormData();
      for (const [name, value] of Object.entries(options.multipart)) {
        if (typeof value === "object" && value && "buffer" in value) form.append(name, new Blob([value.buffer], { type: value.mimeType }), value.name);
        else form.append(name, String(value));
      }
      body = form;
    }
    const method = options.method ?? (body === undefined ? "GET" : "POST");
    const answer = await fetch(target, {
      method,
      headers,
      body,
      redirect: options.maxRedirects === 0 ? "manual" : "follow",
      signal: AbortSignal.timeout(options.timeout ?? defaultTimeout),
    });
    const content = Buffer.from(await answer.arrayBuffer());
    for (const line of answer.headers.getSetCookie?.() ?? []) await this._context._setCookieLine(line, target);
    const request = new Request(method, target.href, headers, Buffer.from(typeof body === "string" ? body : ""));
    const response = new Response(request, answer.status, Object.fromEntries(answer.headers.entries()), content);
    response.url = () => answer.url || target.href;
    return response;
  }
  get(url, options = {}) { return this.fetch(url, { ...options, method: "GET" }); }
  post(url, options = {}) { return this.fetch(url, { ...options, method: "POST" }); }
  put(url, options = {}) { return this.fetch(url, { ...options, method: "PUT" }); }
  delete(url, options = {}) { return this.fetch(url, { ...options, method: "DELETE" }); }
  head(url, options = {}) { return this.fetch(url, { ...options, method: "HEAD" }); }
  patch(url, options = {}) { return this.fetch(url, { ...options, method: "PATCH" }); }
  async dispose() {}
}

// One WebKitGTK browser of a context: its MiniBrowser windows, driven one command at a time. A context has one for
// each reduced-motion setting its pages ask for, since the engine reads that setting of the desktop's when it starts.
class Session {
  constructor(context, reducedMotion) {
    this.context = context;
    this.reducedMotion = reducedMotion;
    this.queue = Promise.resolve();
    this.handle = null;
    this.spare = null; // the browser's first window, until a page takes it
    this.pages = 0;
    this.live = new Set(); // the windows the pages have
  }

  async start(port) {
    const config = join(this.context._folder, `config-${this.reducedMotion}`);
    mkdirSync(join(config, "gtk-3.0"), { recursive: true });
    writeFileSync(join(config, "gtk-3.0", "settings.ini"),
                  `[Settings]\ngtk-enable-animations=${this.reducedMotion === "reduce" ? "false" : "true"}\n`);
    this.webkit = await launchWebKit({
      proxy: { proxyType: "manual", httpProxy: `127.0.0.1:${port}`, sslProxy: `127.0.0.1:${port}` },
      env: { ...process.env, XDG_CONFIG_HOME: config },
    });
    this.spare = await this.webkit.command("GET", `${this.webkit.at}/window`);
    this.handle = this.spare;
  }

  command(handle, method, path, body) {
    const run = async () => {
      if (handle && this.handle !== handle) {
        await this.webkit.command("POST", `${this.webkit.at}/window`, { handle });
        this.handle = handle;
      }
      return this.webkit.command(method, `${this.webkit.at}${path}`, body);
    };
    const result = this.queue.then(run, run);
    this.queue = result.catch(() => {});
    return result;
  }

  // A window for a new page: the first one, else a new one.
  async window() {
    ++this.pages;
    if (this.spare !== null) {
      const handle = this.spare;
      this.spare = null;
      this.live.add(handle);
      return handle;
    }
    // A new window is opened from one that is there.
    const { handle } = await this.command([...this.live][0], "POST", "/window/new", { type: "window" });
    this.live.add(handle);
    return handle;
  }

  // A page's window goes; the browser's last one stays for the next page, as WebDriver ends the session with it.
  async release(handle) {
    --this.pages;
    this.live.delete(handle);
    if (this.pages > 0 || this.spare !== null) {
      await this.command(handle, "DELETE", "/window").catch(() => {});
      this.handle = null;
    } else {
      await this.command(handle, "POST", "/url", { url: "about:blank" }).catch(() => {});
      this.spare = handle;
    }
  }

  close() { return this.webkit?.close(); }
}

class Context extends Emitter {
  constructor(browser, options) {
    super();
    this._browser = browser;
    this._options = options;
    this._reducedMotion = options.reducedMotion ?? "no-preference";
    this._sessions = new Map();
    this._pages = [];
    this._current = null;
    this.routes = [];
    this.initScripts = [];
    this.request = new RequestContext(this);
    this._folder = mkdtempSync(join(tmpdir(), "webkit-context-"));
  }

  async _start() {
    this._proxy = new Proxy(this);
    this._port = await this._proxy.start();
    this._primary = await this._session(this._reducedMotion);
  }

  // The browser with a reduced-motion setting, started with the cookies of the context's first one.
  async _session(reducedMotion) {
    if (this._sessions.has(reducedMotion)) return this._sessions.get(reducedMotion);
    const session = new Session(this, reducedMotion);
    this._sessions.set(reducedMotion, session);
    await session.start(this._port);
    // WebDriver gives the cookies of the document a window is at: one of the first browser's pages at the pages'.
    const donor = this._pages.find((page) => page._session === this._primary && /^https?:/.test(page._url));
    if (donor) {
      const cookies = await this._primary.command(donor._handle, "GET", "/cookie");
      await session.command(session.handle, "POST", "/url", { url: new URL(donor._url).origin + blankPath });
      for (const cookie of cookies) {
        // Host-only cookies as they were: WebDriver refuses a domain that is an address.
        const { name, value, path, secure, httpOnly, expiry, sameSite } = cookie;
        const sent = { name, value, path, secure, httpOnly, sameSite };
        if (expiry !== undefined) sent.expiry = expiry;
        await session.command(session.handle, "POST", "/cookie", { cookie: sent });
      }
    }
    return session;
  }

  get _webkit() { return this._primary?.webkit; }

  // WebDriver's commands of this context, one at a time for each browser, each in the window of `page`.
  _command(page, method, path, body) {
    if (page) this._current = page;
    const session = page ? page._session : this._primary;
    return session.command(page ? page._handle : null, method, path, body);
  }

  async _switchTo(page) {
    await this._command(page, "GET", "/window");
  }

  // The reporter's events go to the page that the context last drove: the proxy cannot tell the windows apart.
  pageEvent(event) {
    const page = this._current ?? this._pages[this._pages.length - 1];
    if (page) page._pageEvent(event);
  }

  emit(name, ...args) {
    super.emit(name, ...args);
    if (["request", "response", "requestfailed", "requestfinished"].includes(name)) {
      const page = this._current ?? this._pages[this._pages.length - 1];
      if (page) page.emit(name, ...args);
    }
  }

  pages() { return [...this._pages]; }
  browser() { return this._browser; }

  async newPage() {
    const page = new Page(this, await this._primary.window());
    page._session = this._primary;
    this._pages.push(page);
    this._current = page;
    await page.setViewportSize(this._viewport());
    this.emit("page", page);
    return page;
  }

  _viewport() {
    return runnerViewport() ?? this._options.viewport ?? { width: 1280, height: 720 };
  }

  // The page moves to the browser with that setting, at the address it was at.
  async _emulate(page, reducedMotion) {
    if (page._session.reducedMotion === reducedMotion) return;
    const session = await this._session(reducedMotion);
    const url = page._url;
    const old = page._session;
    const handle = await session.window();
    await old.release(page._handle);
    page._session = session;
    page._handle = handle;
    await page.setViewportSize(page._viewport ?? this._viewport());
    if (/^https?:/.test(url)) await page.goto(url);
  }

  async _closePage(page) {
    this._pages = this._pages.filter((p) => p !== page);
    this.routes = this.routes.filter((route) => route.owner !== page);
    this.initScripts = this.initScripts.filter((script) => script.owner !== page);
    if (this._current === page) this._current = this._pages[this._pages.length - 1] ?? null;
    await page._session.release(page._handle);
  }

  addInitScript(script, arg) { return this._addInitScript(script, arg, null); }

  async _addInitScript(script, arg, owner) {
    let source;
    if (typeof script === "function") source = `(${script})(${arg === undefined ? "" : JSON.stringify(arg)});`;
    else if (typeof script === "string") source = script;
    else if (script.path) source = readFileSync(script.path, "utf8");
    else source = script.content;
    this.initScripts.push({ source, owner });
  }

  async route(match, handler) { this.routes.push({ match, matcher: urlMatcher(match), handler, owner: null }); }
  unroute(match, handler) { return this._unroute(match, handler, null); }
  async _unroute(match, handler, owner) {
    this.routes = this.routes.filter((route) =>
      route.owner !== owner || route.match !== match || (handler !== undefined && route.handler !== handler));
  }
  async unrouteAll() { this.routes = []; }

  // The engine lets a page at the clipboard only in answer to the player's input; a granted read or write from a
  // script of the test's goes to the display's clipboard through the proxy instead, where the engine's own refuses.
  async grantPermissions(permissions) {
    if (this._clipboard || !permissions.some((name) => name.startsWith("clipboard-"))) return;
    this._clipboard = true;
    const source = `(${clipboardBridge})(${JSON.stringify(clipboardPath)});`;
    this.initScripts.push({ source, owner: null });
    for (const page of this._pages) await page._run(`() => { ${source} }`).catch(() => {});
  }
  async clearPermissions() {}
  async setExtraHTTPHeaders() { throw new Error("browserContext.setExtraHTTPHeaders: no WebDriver form"); }

  // WebDriver adds a cookie to the document it is on: the page goes to a blank one of the cookie's origin first.
  // Cookies do not tell ports apart: a page at the origin's host will do, else the first page goes to a blank one.
  async _onOrigin(origin) {
    const host = new URL(origin).hostname;
    const there = this._pages.find((page) => /^https?:/.test(page._url) && new URL(page._url).hostname === host);
    if (there) return there;
    const at = this._current ?? this._pages[0] ?? null;
    await this._command(at, "POST", "/url", { url: origin + blankPath });
    if (at) await at._refreshUrl();
    return at;
  }

  async addCookies(cookies) {
    for (const cookie of cookies) {
      const origin = cookie.url ? new URL(cookie.url).origin : `http://${cookie.domain.replace(/^\./, "")}`;
      const page = await this._onOrigin(origin);
      const sent = { name: cookie.name, value: cookie.value, path: cookie.path ?? "/" };
      if (cookie.domain) sent.domain = cookie.domain;
      if (cookie.httpOnly !== undefined) sent.httpOnly = cookie.httpOnly;
      if (cookie.secure !== undefined) sent.secure = cookie.secure;
      if (cookie.expires !== undefined && cookie.expires > 0) sent.expiry = Math.floor(cookie.expires);
      if (cookie.sameSite) sent.sameSite = cookie.sameSite;
      await this._command(page, "POST", "/cookie", { cookie: sent });
    }
  }

  async _setCookieLine(line, target) {
    const [pair, ...attributes] = line.split(";").map((part) => part.trim());
    const at = pair.indexOf("=");
    if (at <= 0) return;
    const cookie = { name: pair.slice(0, at), value: pair.slice(at + 1), url: target.origin };
    for (const attribute of attributes) {
      const [key, value = ""] = attribute.split("=");
      const name = key.toLowerCase();
      if (name === "path") cookie.path = value;
      if (name === "httponly") cookie.httpOnly = true;
      if (name === "max-age" && Number(value) <= 0) cookie.expires = 1;
    }
    if (cookie.expires === 1) {
      const page = await this._onOrigin(target.origin);
      await this._command(page, "DELETE", `/cookie/${encodeURIComponent(cookie.name)}`).catch(() => {});
      return;
    }
    await this.addCookies([cookie]);
  }

  async cookies(url) {
    if (url === undefined) {
      const page = this._current ?? this._pages[0] ?? null;
      return this._command(page, "GET", "/cookie");
    }
    // WebDriver reads the cookies of the document a window is at. Cookies do not tell ports apart, so a page at the
    // address's host has them all; the page is not sent elsewhere to read them.
    const host = new URL(Array.isArray(url) ? url[0] : url).hostname;
    const page = this._pages.find((candidate) => /^https?:/.test(candidate._url) && new URL(candidate._url).hostname === host);
    return page ? this._command(page, "GET", "/cookie") : [];
  }

  async clearCookies() {
    const page = this._current ?? this._pages[0] ?? null;
    await this._command(page, "DELETE", "/cookie");
  }

  async close() {
    if (this._closed) return;
    this._closed = true;
    try {
      for (const session of this._sessions.values()) await session.close().catch(() => {});
    } finally {
      await this._proxy?.close();
      rmSync(this._folder, { recursive: true, force: true });
      this._browser._contexts.delete(this);
    }
  }
}

// Playwright's Browser for WebKitGTK: each context is a WebDriver session of its own (its own MiniBrowser, its own
// cookies), as a playwright context is a browser profile of its own.
export async function launchWebKitPages() {
  const browser = {
    _contexts: new Set(),
    _version: "",
    async newContext(options = {}) {
      const context = new Context(browser, options);
      browser._contexts.add(context);
      try {
        await context._start();
      } catch (error) {
        await context.close().catch(() => {});
        throw error;
      }
      browser._version ||= context._webkit.version;
      return context;
    },
    async newPage(options = {}) {
      const context = await browser.newContext(options);
      return context.newPage();
    },
    contexts() { return [...browser._contexts]; },
    version() { return browser._version; },
    browserType() { return { name: () => "webkit" }; },
    isConnected() { return true; },
    async close() {
      for (const context of [...browser._contexts]) await context.close().catch(() => {});
    },
  };
  return browser;
}
