// The Matches page's load in a real browser: each page list_bench wrote ("page-<count>.html") served with the
// built stylesheet and the page's script, loaded in headless Chromium, the first load and the best of three later
// ones timed from the request to the first frame drawn after the load event. The page of 10 matches, loaded in the
// same run, is the anchor.
//
//     node core/matches/bench/page_load.mjs <pages folder> <app.css> [chromium]
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const [pages, css, executable = "/usr/bin/chromium"] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const scripts = path.join(here, "../../assets/files/js");
// The pages' own tools hold the browser driver.
const { chromium } = createRequire(path.join(here, "../../assets/web/package.json"))("playwright-core");

const server = http.createServer((request, answer) => {
  const url = new URL(request.url, "http://bench");
  let file = null;
  if (url.pathname === "/assets/app.css") file = css;
  else if (url.pathname.startsWith("/assets/js/")) file = path.join(scripts, path.basename(url.pathname));
  else if (/^\/page-\d+\.html$/.test(url.pathname)) file = path.join(pages, url.pathname.slice(1));
  if (!file || !fs.existsSync(file)) {
    answer.writeHead(404).end();
    return;
  }
  const type = file.endsWith(".css") ? "text/css" : file.endsWith(".js") ? "text/javascript" : "text/html";
  answer.writeHead(200, { "content-type": type, "cache-control": "no-store" });
  fs.createReadStream(file).pipe(answer);
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const base = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({ executablePath: executable, args: ["--no-sandbox"] });

async function timedLoad(page, url) {
  const start = Date.now();
  await page.goto(url, { waitUntil: "load", timeout: 120000 });
  await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
  return Date.now() - start;
}

const counts = fs
  .readdirSync(pages)
  .map((name) => /^page-(\d+)\.html$/.exec(name))
  .filter(Boolean)
  .map((match) => Number(match[1]))
  .sort((a, b) => a - b);
console.log("page          bytes   first ms   later ms (best of 3)");
for (const count of counts) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const url = `${base}/page-${count}.html`;
  const first = await timedLoad(page, url);
  let later = Infinity;
  for (let i = 0; i < 3; ++i) later = Math.min(later, await timedLoad(page, url));
  const bytes = fs.statSync(path.join(pages, `page-${count}.html`)).size;
  console.log(`${String(count).padEnd(8)} ${String(bytes).padStart(10)} ${String(first).padStart(10)} ${String(later).padStart(10)}`);
  await context.close();
}
await browser.close();
server.close();
