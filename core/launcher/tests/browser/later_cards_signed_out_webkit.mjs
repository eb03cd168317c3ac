// The player's sets page in WebKitGTK (driven by core/launcher/tests/training_lists_browser_test.cpp under a virtual
// display) while the batch of cards past the first screens finds the player's session ended: the batch is answered
// with the way to the sign-in page, and the page is loaded again, which leads there, as the other pages do for a
// session that ended while they were shown. The batch is not asked again, and the sign-in page says that the session
// expired.
//
//   SIGNED_OUT_NOTICE=<text> node later_cards_signed_out_webkit.mjs <page assets folder> <boot address> <language>
//                            <screenshot folder>
//
// The test's server answers the built list's later batches as a session the service refused, and counts the asks at
// GET /test/later-cards/asks. Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, makeOwnSets, scriptArguments } from "./page_checks.mjs";
import { launchWebKit } from "./webkit.mjs";
import { join } from "node:path";

const { bootUrl, language, shotFolder } = scriptArguments("later_cards_signed_out_webkit.mjs");
const { check, finish } = failureList(language);
const browser = await launchWebKit();

// More than the page sends in place, so that one batch comes later.
const madeSets = 30;

try {
  await browser.goto(bootUrl);
  const origin = new URL(await browser.url()).origin;
  await browser.viewport(1280, 800);

  const made = await makeOwnSets(browser, "Later card", madeSets);
  check(made === madeSets, `my sets: ${made} of ${madeSets} sets made`);

  await browser.goto(origin + "/dashboard/my-sets");
  const signIn = await browser.until("the sign-in page", () => location.pathname === "/login", 20000).catch(() => false);
  check(signIn, `my sets: a batch that found the session ended left the page at ${await browser.url()}`);
  // The batch's fetch followed the way to the sign-in page too: the notice that the session expired is for the page
  // the player is shown, not for that fetch.
  const notice = await browser.run(() => document.querySelector(".flash")?.textContent ?? null);
  check(notice === process.env.SIGNED_OUT_NOTICE,
        `my sets: the sign-in page said ${JSON.stringify(notice)}, not ${JSON.stringify(process.env.SIGNED_OUT_NOTICE)}`);
  browser.screenshot(join(shotFolder, "my-sets-batch-signed-out.png"));
  const asks = await browser.run(async () => Number(await (await fetch("/test/later-cards/asks")).text()));
  check(asks === 1, `my sets: the batch was asked ${asks} times, not once`);
} finally {
  await browser.close();
}

finish("a later batch that found the session ended leads to the sign-in");
