// A page's poster slot in WebKitGTK, the engine of the launcher's window, whose page is drawn again once its picture
// is there, after the player's session ended: the redraw is answered with the way to the sign-in page, the page is
// loaded again, which leads there, and the sign-in page says that the session expired.
//
//   SIGNED_OUT_NOTICE=<text> node showcase_signed_out_webkit.mjs <page assets folder> <boot address> <language>
//                            <screenshot folder>
//
// The test's server serves the page at /dashboard/test/poster-page and refuses the session for its redraw. Exits 0
// when every check passed, 1 with the failures listed otherwise.
import { failureList, scriptArguments } from "./page_checks.mjs";
import { launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("showcase_signed_out_webkit.mjs");
const { check, finish } = failureList(language);
const browser = await launchWebKit();

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  await browser.viewport(1280, 800);
  await browser.goto(origin + "/dashboard/test/poster-page");
  const signIn = await browser.until("the sign-in page", () => location.pathname === "/login", 30000).catch(() => false);
  check(signIn, `poster page: a redraw that found the session ended left the page at ${await browser.url()}`);
  browser.screenshot(join(shotFolder, "poster-page-redraw-signed-out.png"));
  const notice = await browser.run(() => document.querySelector(".flash")?.textContent ?? null);
  check(notice === process.env.SIGNED_OUT_NOTICE,
        `poster page: the sign-in page said ${JSON.stringify(notice)}, not ${JSON.stringify(process.env.SIGNED_OUT_NOTICE)}`);
} finally {
  await browser.close();
}

finish("a redraw that found the session ended leads to the sign-in, which says so");
