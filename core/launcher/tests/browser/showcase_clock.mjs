// The showcase player's time text, read from the script itself on a page with no stage: whole seconds played of
// the clip's length, the length rounded up, so that a clip shorter than a second is not "0:00 / 0:00".
//
//   node showcase_clock.mjs <page assets folder> <address> <language> <screenshot folder>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, scriptArguments } from "./page_checks.mjs";
import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const { language } = scriptArguments("showcase_clock.mjs");
const { check, finish } = failureList(language);
const script = await readFile(join(dirname(fileURLToPath(import.meta.url)), "../../../assets/files/js/showcase.js"), "utf8");

const none = () => {};
const page = {
  document: { querySelectorAll: () => [], querySelector: () => null, addEventListener: none, visibilityState: "visible" },
  window: { addEventListener: none },
  location: { pathname: "/stage" },
};
vm.createContext(page);
vm.runInContext(`${script}\nglobalThis.timeText = timeText;`, page);

const cases = [
  [0, 0.2, "0:00 / 0:01"],
  [0.19, 0.2, "0:00 / 0:01"],
  [0, 4, "0:00 / 0:04"],
  [2.5, 4, "0:02 / 0:04"],
  [59.9, 90.01, "0:59 / 1:31"],
  [0, 0, "0:00 / 0:00"],
];
for (const [position, total, expected] of cases) {
  const text = page.timeText(position, total);
  check(text === expected, `time ${position} of ${total}: ${text}, not ${expected}`);
}
finish("showcase clock checks passed");
