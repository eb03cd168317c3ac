// WebKitGTK, the engine the launcher's window draws its pages with, for the page scripts: WebKitWebDriver on a free
// loopback port drives the engine's MiniBrowser, on the X display the script was started on (the caller gives it a
// virtual one). A small W3C WebDriver client: each command waits for the answer and throws the service's error.
import { spawn, spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { createServer } from "node:net";

export const webKitBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
export const webKitDriver = "/usr/bin/WebKitWebDriver";

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

async function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.on("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// Starts the service, opens a session on a new MiniBrowser window and gives the session's commands; close() ends
// the session and the service. `proxy` is WebDriver's proxy capability for the session, `env` the environment of the
// service and the browser it starts.
export async function launchWebKit({ proxy, env } = {}) {
  for (const program of [webKitDriver, webKitBrowser]) {
    if (!existsSync(program)) throw new Error(`${program} is missing: run scripts/setup`);
  }
  const port = await freePort();
  const service = spawn(webKitDriver, [`--port=${port}`, "--host=127.0.0.1"],
                        { stdio: ["ignore", "ignore", "inherit"], env: env ?? process.env });
  const base = `http://127.0.0.1:${port}`;
  const command = async (method, path, body) => {
    const answer = await fetch(base + path, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await answer.json();
    if (!answer.ok) throw new Error(`${method} ${path}: ${reply.value?.error}: ${reply.value?.message}`);
    return reply.value;
  };
  let ready = false;
  for (let tries = 0; tries < 200 && !ready; ++tries) {
    try {
      ready = (await command("GET", "/status")).ready === true;
    } catch {
      await pause(50);
    }
  }
  if (!ready) {
    service.kill();
    throw new Error("WebKitWebDriver was not ready within 10 s");
  }
  const capabilities = { "webkitgtk:browserOptions": { binary: webKitBrowser, args: ["--automation"] } };
  if (proxy) capabilities.proxy = proxy;
  let session;
  try {
    session = await command("POST", "/session", { capabilities: { alwaysMatch: capabilities } });
  } catch (error) {
    service.kill();
    throw error;
  }
  const at = `/session/${session.sessionId}`;
  const run = (script, ...args) => command("POST", `${at}/execute/async`, {
    script: `const done = arguments[arguments.length - 1];
             Promise.resolve((${script})(...Array.from(arguments).slice(0, -1))).then(done, (e) => done({ thrown: String(e) }));`,
    args,
  }).then((value) => {
    if (value && typeof value === "object" && "thrown" in value) throw new Error(`in the page: ${value.thrown}`);
    return value;
  });
  const browser = {
    version: session.capabilities.browserVersion,
    // The session's own commands: `at` is the session's path.
    command,
    at,
    goto: (url) => command("POST", `${at}/url`, { url }),
    url: () => command("GET", `${at}/url`),
    // Runs `fn` (a function, or its source) in the page with `args`; a Promise it gives is awaited.
    run,
    // Waits until `fn` gives something true in the page; throws naming `what` after `timeout` ms.
    async until(what, fn, timeout = 30000) {
      const end = Date.now() + timeout;
      for (;;) {
        try {
          const value = await run(fn);
          if (value) return value;
        } catch (error) {
          if (Date.now() >= end) throw error;
        }
        if (Date.now() >= end) throw new Error(`${what}: not reached within ${timeout} ms`);
        await pause(100);
      }
    },
    // Sizes the window until the page's own viewport (inside the browser's toolbar) is `width` x `height`.
    async viewport(width, height) {
      let inner = await run(() => [innerWidth, innerHeight]);
      for (let tries = 0; tries < 5 && (inner[0] !== width || inner[1] !== height); ++tries) {
        const outer = await command("GET", `${at}/window/rect`);
        await command("POST", `${at}/window/rect`, { width: outer.width + width - inner[0], height: outer.height + height - inner[1] });
        const end = Date.now() + 5000;
        const before = inner;
        while (Date.now() < end && inner[0] === before[0] && inner[1] === before[1]) {
          await pause(50);
          inner = await run(() => [innerWidth, innerHeight]);
        }
        await run(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      }
      if (inner[0] !== width || inner[1] !== height) throw new Error(`the viewport stays ${inner[0]}x${inner[1]}, not ${width}x${height}`);
    },
    async find(css) {
      const found = await command("POST", `${at}/element`, { using: "css selector", value: css });
      return Object.values(found)[0];
    },
    // Types `keys` into the element as a keyboard would; the WebDriver key codes stand for keys like the arrows.
    async keys(css, keys) {
      const element = await browser.find(css);
      await command("POST", `${at}/element/${element}/value`, { text: keys });
    },
    // The X display as the player sees it, as a PNG: the engine's own screenshot waits for a compositor frame that
    // never comes where pages are drawn in memory.
    screenshot(file) {
      const taken = spawnSync("/usr/bin/import", ["-window", "root", file], { stdio: ["ignore", "ignore", "inherit"] });
      if (taken.status !== 0) throw new Error(`the screenshot ${file} could not be taken`);
    },
    async close() {
      try {
        await command("DELETE", at);
      } finally {
        service.kill();
      }
    },
  };
  return browser;
}

// WebDriver's codes of keys without a character.
export const keyCodes = { arrowLeft: "\uE012", arrowRight: "\uE014", home: "\uE011", end: "\uE010" };
