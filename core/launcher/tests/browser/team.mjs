// Drives the team pages of the launcher's real router in headless Chromium or WebKitGTK (the runner picks), one player's turn at a time (the test
// signs the launcher in as the player of the turn between runs), in the page language the player's account gives:
//   owner:   a refused name shown in its field, renaming the team, a new invite link;
//   joiner:  the invite's join page (where the deep link leads) and joining it;
//   handing: the owner makes the new member a coach and hands the team over;
//   leaving: the new owner is refused leaving, the old link is inactive, the old owner leaves.
// Every page loads without a console, script or content-security-policy error and without a raw message id.
//
//   TEAM_TURN=<turn> TEAM_CODE=<invite code> TEAM_OLD_CODE=<code> TEAM_LAUNCH_COOKIE=<value after the first turn>
//   node team.mjs <assets> <boot address> <language> <shots>
//
// Exits 0 when every check passed, 1 with the failures listed otherwise.
import { failureList, launchBrowser, reportProblems, scriptArguments, unfinishedTexts } from "./page_checks.mjs";
import { join } from "node:path";

const { webFolder, bootUrl, language, shotFolder, origin } = scriptArguments("team.mjs");
const { failures, check, finish } = failureList(language);
const turn = process.env.TEAM_TURN;
const code = process.env.TEAM_CODE || "";
const oldCode = process.env.TEAM_OLD_CODE || "";
const teamPath = "/dashboard/team/3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c";
const rook = "e5b7a1c3-9d2f-4e6a-8b0c-3f1d5a7e9b24";
const browser = await launchBrowser(webFolder);

let problems = [];

async function inspect(page, path, name) {
  await page.waitForTimeout(150);
  const url = new URL(page.url());
  check(url.pathname === path, `${name}: at ${url.pathname}, expected ${path}`);
  const unfinished = await unfinishedTexts(page);
  check(unfinished.length === 0, `${path}: unfinished texts ${JSON.stringify(unfinished.slice(0, 5))}`);
  await page.screenshot({ path: join(shotFolder, `${language}-${turn}-${name}.png`), fullPage: true });
  check(problems.length === 0, `${path}: ${problems.join("; ")}`);
  problems = [];
}

async function submit(page, selector) {
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click(selector)]);
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent.trim()).catch(() => "");
const flash = (page) => text(page, ".flash");

try {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: "reduce" });
  await context.route((url) => url.hostname !== "127.0.0.1", (route) =>
    route.fulfill({ status: 200, contentType: "image/svg+xml", body: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>' }));
  const page = await context.newPage();
  reportProblems(page, (problem) => problems.push(problem));
  // The boot address works once: later turns carry the launch cookie it set.
  if (process.env.TEAM_LAUNCH_COOKIE)
    await context.addCookies([{ name: "quarro_launch", value: process.env.TEAM_LAUNCH_COOKIE, url: origin }]);
  else
    await page.goto(bootUrl, { waitUntil: "load" });
  problems = [];

  if (turn === "owner") {
    await page.goto(origin + "/dashboard/team", { waitUntil: "load" });
    await inspect(page, "/dashboard/team", "team");
    await page.fill("input[name=name]", " X ");
    await submit(page, `form[action='${teamPath}/name'] button[type=submit]`);
    check(await page.$("input[name=name][aria-invalid=true]"), "the refused name is marked");
    check((await page.inputValue("input[name=name]")) === " X ", "the refused name is shown as typed");
    await inspect(page, teamPath + "/name", "refused-name");
    await page.fill("input[name=name]", "Night Owls");
    await submit(page, `form[action='${teamPath}/name'] button[type=submit]`);
    check((await text(page, "h2.team-name")) === "Night Owls", "the new name is shown");
    check((await page.$(".flash-success")) !== null, `renamed: ${await flash(page)}`);
    await inspect(page, "/dashboard/team", "renamed");
    await submit(page, `form[action='${teamPath}/invite-link'] button[type=submit]:not([formaction])`);
    check((await page.$(".flash-success")) !== null, `new link: ${await flash(page)}`);
    const link = await page.inputValue("input.team-link");
    check(/\/team\/join\/[A-Za-z0-9_-]{16}$/.test(link), `the invite link ${link}`);
    // Copying the link says so on its button for a moment, then the button reads as before.
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    const copyButton = page.locator(`button[data-copy='${link}']`);
    const copyLabel = (await copyButton.textContent()).trim();
    await copyButton.click();
    await page.waitForFunction(([selector, label]) => document.querySelector(selector)?.textContent.trim() !== label,
                               [`button[data-copy='${link}']`, copyLabel], { timeout: 5000 }).catch(() => {});
    const copiedLabel = (await copyButton.textContent()).trim();
    check(copiedLabel !== copyLabel && copiedLabel.length > 0, `copy: the button still reads "${copiedLabel}"`);
    check((await page.evaluate(() => navigator.clipboard.readText())) === link, "copy: the clipboard does not hold the link");
    await page.waitForFunction(([selector, label]) => document.querySelector(selector)?.textContent.trim() === label,
                               [`button[data-copy='${link}']`, copyLabel], { timeout: 5000 }).catch(() => {});
    check((await copyButton.textContent()).trim() === copyLabel, "copy: the button does not read as before");
    await page.click("details.team-menu:last-of-type summary");
    await inspect(page, "/dashboard/team", "new-link");

    // Without a network the members' pictures on Steam's servers cannot load: a row shows the member's initials in
    // the picture's place, never a broken picture. (The route added last is asked first.)
    await context.route((url) => url.hostname !== "127.0.0.1", (route) => route.abort("internetdisconnected"));
    await page.goto(origin + "/dashboard/team", { waitUntil: "load" });
    await page.waitForTimeout(300);
    const offline = await page.evaluate(() => {
      const rows = [...document.querySelectorAll(".team-row")];
      const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
      return {
        broken: rows.flatMap((row) => [...row.querySelectorAll("img")])
          .filter((img) => shown(img) && img.complete && img.naturalWidth === 0).length,
        initials: rows.flatMap((row) => [...row.querySelectorAll("[data-avatar-initials]")]).filter(shown)
          .map((e) => e.textContent.trim()),
      };
    });
    check(offline.broken === 0, `offline: ${offline.broken} broken member pictures`);
    check(JSON.stringify(offline.initials) === '["N"]', `offline: the members' avatars show ${JSON.stringify(offline.initials)}`);
    await page.screenshot({ path: join(shotFolder, `${language}-${turn}-offline-avatars.png`), fullPage: true });
    const unrelated = problems.filter((p) => !p.startsWith("request failed: https://avatars.steamstatic.com/"));
    check(unrelated.length === 0, `/dashboard/team offline: ${unrelated.join("; ")}`);
    problems = [];
  } else if (turn === "joiner") {
    await page.goto(origin + "/team/join/" + code, { waitUntil: "load" });
    check((await text(page, "dd")) === "Night Owls", "the join page names the team");
    await inspect(page, "/team/join/" + code, "join-page");
    await submit(page, "form[method=post] button[type=submit]");
    check((await page.$(".flash-success")) !== null, `joined: ${await flash(page)}`);
    check((await page.$(`a[href='${teamPath}/leave']`)) !== null, "a member gets the leave link");
    await inspect(page, "/dashboard/team", "joined");
  } else if (turn === "handing") {
    await page.goto(origin + `${teamPath}/members/${rook}/role`, { waitUntil: "load" });
    await inspect(page, `${teamPath}/members/${rook}/role`, "role-page");
    await page.check("input[value=coach]");
    await submit(page, "button.btn-primary[type=submit]");
    check((await page.$(".flash-success")) !== null, `role: ${await flash(page)}`);
    await inspect(page, "/dashboard/team", "role-changed");
    await page.goto(origin + `${teamPath}/members/${rook}/hand-over`, { waitUntil: "load" });
    await inspect(page, `${teamPath}/members/${rook}/hand-over`, "hand-over-page");
    await submit(page, "button.btn-danger");
    check((await page.$(".flash-success")) !== null, `handed over: ${await flash(page)}`);
    check((await page.$(`a[href='${teamPath}/leave']`)) !== null, "the old owner gets the leave link");
    await inspect(page, "/dashboard/team", "handed-over");
  } else if (turn === "leaving") {
    // The new owner: leaving is refused, and a link from before the hand-over is inactive.
    await page.goto(origin + "/team/join/" + oldCode, { waitUntil: "load" });
    check((await page.$("form[method=post]")) === null, "an inactive link has no Join button");
    await inspect(page, "/team/join/" + oldCode, "inactive-link");
    // Every result that cannot join leads back into the launcher: the inactive link and a team that needs a newer
    // launcher.
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("a[href='/dashboard']")]);
    check(new URL(page.url()).pathname === "/dashboard", `the inactive link's way back went to ${page.url()}`);
    await page.goto(origin + "/team/join/Jn4-wR8_tY2uI6oP", { waitUntil: "load" });
    check((await page.$("form[method=post]")) === null, "a team needing a newer launcher has no Join button");
    check((await page.$("a[href='/dashboard']")) !== null, "a team needing a newer launcher has no way back");
    await inspect(page, "/team/join/Jn4-wR8_tY2uI6oP", "update-needed");
    await page.goto(origin + "/team/join/" + oldCode, { waitUntil: "load" });
    const refused = await page.request.post(origin + teamPath + "/leave", { form: {}, maxRedirects: 0 });
    check(refused.status() === 303, `the refused leave answered ${refused.status()}`);
    await page.goto(origin + "/dashboard/team", { waitUntil: "load" });
    check((await page.$(".flash-error")) !== null, `refused leave: ${await flash(page)}`);
    await inspect(page, "/dashboard/team", "owner-cannot-leave");
  } else if (turn === "left") {
    await page.goto(origin + teamPath + "/leave", { waitUntil: "load" });
    await inspect(page, teamPath + "/leave", "leave-page");
    await submit(page, "button.btn-danger");
    check((await page.$(".flash-success")) !== null, `left: ${await flash(page)}`);
    check((await page.$("#no-team-heading")) !== null, "no team is left");
    await inspect(page, "/dashboard/team", "left");
  } else {
    failures.push(`unknown turn ${turn}`);
  }
  await context.close();
} catch (error) {
  failures.push(`[${language} ${turn}] ${error.stack || error}`);
} finally {
  await browser.close();
}

finish(`the team pages' ${turn} turn passed`);
