// The CS2 folder step of the set-up over HTTP against the real routes: the page in each state of the search and in
// every language, choosing a found folder, picking one with the folder dialog, Steam's install link, and a setup
// file that cannot be written.
#include "core/tests/languages.h"
#include "core/tests/text_count.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "html/tests/captured_log.h"
#include "core/ports/cs2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using ports::Cs2Outcome;

// The search answers what the test set; the check refuses the folders the test named.
class FakeCs2 : public ports::Cs2FolderPort {
public:
    // The whole search result is copied out while the lock is held, so a test can replace it
    // between two requests to a running server.
    ports::Cs2Search look() override { return *search.lock(); }
    base::Result<fs::path, ports::FolderProblem> check_folder(const fs::path& folder) override
    {
        // One lock covers both the lookup and the return of the problem, because `found` points
        // into the map. A folder missing from the map comes back unchanged, so with an empty map
        // the check accepts whatever it is given.
        auto refusals = refused.lock();
        if (auto found = refusals->find(folder); found != refusals->end())
            return base::unexpected(found->second);
        return folder;
    }
    // This answer is fixed: neither `search` nor `refused` changes what is said about a remembered
    // folder.
    ports::Cs2Readiness check_remembered(const fs::path&) override { return ports::Cs2Readiness::Ready; }

    base::Locked<ports::Cs2Search> search{"search"};
    base::Locked<std::map<fs::path, ports::FolderProblem>> refused{"refused"};
};

// Stands in for the folder dialog with three outcomes: a set `answer` is a picked folder, an empty
// one is a dialog closed without a choice, and `breaks` makes the call throw.
class FakeDialog : public ports::FolderDialogPort {
public:
    std::optional<fs::path> pick_folder() override
    {
        // Tested before `answer` is read, so a dialog set to break throws even when a folder is
        // waiting.
        if (breaks)
            throw std::runtime_error("the dialog broke");
        return *answer.lock();
    }
    base::Locked<std::optional<fs::path>> answer{"dialog"};
    // Atomic because the test writes it while the server may read it on another thread; the log
    // line expected for a broken dialog speaks of a blocking task.
    std::atomic<bool> breaks{false};
};

// The reason given here comes back at the end of the logged warning, after "Steam did not open: ",
// which is how the install test recognises its own failure.
class FailingBrowser : public test::QuietBrowser {
public:
    base::Result<void, ports::SteamLinkError> install_cs2() override
    {
        return base::unexpected(ports::SteamNotOpened{"no program opens steam links"});
    }
};

// Saving the folder fails without touching the stored set-up, so `cs2_root` must still be empty
// after a route has tried. The rest behaves as in MemorySetup.
class UnwritableSetup : public ports::MemorySetup {
public:
    base::Result<void, ports::SetupSaveError> save_cs2_root(const fs::path&) override
    {
        return base::unexpected(ports::SetupFileNotWritten{});
    }
};

using test::count;

// Compares the start of each captured line, so a caller can leave out trailing fields, but the
// level and the words that open the line must match exactly.
bool logged(const html::testing::CapturedLog& log, std::string_view line)
{
    for (const auto& entry : log.lines())
        if (entry.starts_with(line))
            return true;
    return false;
}

// Both paths contain spaces and slashes, so a test that posts one has to pass it through
// form_urlencode first.
const fs::path first_install = "/home/player/.steam/steam/steamapps/common/Counter-Strike Global Offensive";
const fs::path second_install = "/mnt/games/SteamLibrary/steamapps/common/Counter-Strike Global Offensive";

// GoogleTest builds a new fixture for each test, so each starts with an empty set-up and its own
// server. The fakes stay reachable through shared pointers, which lets a test change their answers
// while the server is running.
class SetupCs2OverHttp : public testing::Test {
protected:
    std::shared_ptr<FakeCs2> cs2 = std::make_shared<FakeCs2>();
    std::shared_ptr<FakeDialog> dialog = std::make_shared<FakeDialog>();
    std::shared_ptr<ports::MemorySetup> setup = std::make_shared<ports::MemorySetup>();
    // Members are initialised in the order they are declared: the three ports must stay above the
    // server that receives them, and the client below the server it talks to. The ports are
    // matched by position, with nullptr in the places this fixture does not fill.
    test::PageServer server{{nullptr, setup, nullptr, cs2, dialog}};
    test::PageClient client{server};

    // Replaces the outcome and the folders together, so nothing of an earlier search remains.
    // Calling it without folders leaves the list empty.
    void found(Cs2Outcome outcome, std::vector<fs::path> folders = {})
    {
        *cs2->search.lock() = ports::Cs2Search{outcome, std::move(folders)};
    }
    // Reading the message also takes it away. Tests that post several times rely on this: an id
    // seen after one reply cannot be mistaken for the result of the next.
    std::optional<std::string> flash_id()
    {
        auto flash = state::take_flash(server.state());
        return flash ? std::optional<std::string>(flash->id) : std::nullopt;
    }
};

TEST_F(SetupCs2OverHttp, ThePageInEachStateAndLanguage)
{
    const std::string one = "<input type=\"hidden\" name=\"root\" value=\"" + first_install.string() + "\">";
    const std::string pick = "<form method=\"post\" action=\"/setup/cs2/pick\" role=\"none\">";
    const std::string install = "<form method=\"post\" action=\"/setup/cs2/install\" role=\"none\">";
    const std::string recheck = "<a href=\"/setup/cs2\" class=\"app-btn app-btn-muted\">";
    // Left open after the action so that further attributes may follow. The quote that closes the
    // address keeps it from matching the forms for /setup/cs2/pick and /setup/cs2/install.
    const std::string choose = "<form method=\"post\" action=\"/setup/cs2\"";
    const std::string refresh =
        "<meta name=\"marrowfin-follow\" content=\"5000\"><script type=\"module\" src=\"/assets/js/follow.js\"></script>";
    // `texts` holds message ids, looked up anew in each language, while `present` and `absent`
    // hold literal markup that must be the same in all of them.
    struct Case {
        const char* name;
        Cs2Outcome outcome;
        std::vector<fs::path> folders;
        std::vector<const char*> texts;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // One ready folder becomes a hidden field; two become radio buttons with the first one
    // checked. Updating does carry a folder, yet the page must neither show it nor offer to choose
    // it, and must refresh itself instead. Picking by hand is offered in all five states.
    const Case cases[] = {
        {"OneReady", Cs2Outcome::Ready, {first_install}, {"setup-cs2-lead", "setup-cs2-found", "setup-cs2-continue"},
         {one, choose, pick}, {"type=\"radio\"", install, recheck, refresh}},
        {"SeveralReady", Cs2Outcome::Ready, {first_install, second_install},
         {"setup-cs2-lead", "setup-cs2-several", "setup-cs2-continue"},
         {"<input type=\"radio\" name=\"root\" value=\"" + first_install.string() + "\" class=\"mt-1\" checked>",
          "<input type=\"radio\" name=\"root\" value=\"" + second_install.string() + "\" class=\"mt-1\">", choose, pick},
         {"type=\"hidden\" name=\"root\"", install, recheck}},
        {"Updating", Cs2Outcome::Updating, {first_install}, {"setup-cs2-updating"},
         {refresh, pick}, {first_install.string(), choose, install, recheck}},
        {"SteamWithoutCs2", Cs2Outcome::SteamWithoutCs2, {}, {"setup-cs2-lead", "setup-cs2-none", "setup-cs2-install"},
         {install, recheck, pick}, {choose, refresh}},
        {"NoSteam", Cs2Outcome::NoSteam, {}, {"setup-cs2-lead", "setup-cs2-no-steam", "setup-cs2-recheck"},
         {recheck, pick}, {choose, install, refresh}},
    };
    for (const auto& c : cases) {
        found(c.outcome, c.folders);
        for (std::string_view code : test::language_codes) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(code));
            state::set_locale(server.state(), std::string(code));
            auto reply = client.get("/setup/cs2");
            // Stops the test here, since the checks below would say nothing useful about an error
            // page; the first 300 characters of the reply are printed to show what came instead.
            ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
            EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
            const std::string& page = reply.body;
            test::expect_finished_texts(page);
            EXPECT_NE(page.find("<html lang=\"" + std::string(code) + "\">"), std::string::npos);
            EXPECT_NE(page.find("<h1 class=\"page-title\">" + client.text(code, "setup-cs2-title") + "</h1>"),
                      std::string::npos);
            EXPECT_NE(page.find("<form method=\"post\" action=\"/setup/later\" role=\"none\">"), std::string::npos);
            EXPECT_NE(page.find(client.text(code, "setup-later")), std::string::npos);
            for (const char* id : c.texts)
                EXPECT_NE(page.find(client.text(code, id)), std::string::npos) << id;
            // Exactly one match is required, so a form or field drawn twice fails as surely as a
            // missing one.
            for (const auto& part : c.present)
                EXPECT_EQ(count(page, part), 1u) << part;
            for (const auto& part : c.absent)
                EXPECT_EQ(page.find(part), std::string::npos) << part;
        }
    }
    // The step line names the first step.
    state::set_locale(server.state(), "en");
    auto page = client.get("/setup/cs2").body;
    auto start = page.find("<p class=\"eyebrow\">");
    ASSERT_NE(start, std::string::npos);
    // Moves from the start of the tag to the text behind it. With the 19-character tag at 100, the
    // text starts at 119; if the closing tag is at 140, the next line cuts out 21 characters.
    start += std::string_view("<p class=\"eyebrow\">").size();
    std::string step = page.substr(start, page.find("</p>", start) - start);
    // Without the marks that isolate a placeable's text.
    for (std::string_view mark : {"\u2068", "\u2069"})
        for (auto at = step.find(mark); at != std::string::npos; at = step.find(mark))
            step.erase(at, mark.size());
    EXPECT_EQ(step, "Setup · 1 / 2");
}

// A broken set-up file was kept aside: the first step says that the set-up starts again and where the old file is,
// in every language; without one, nothing is said.
TEST_F(SetupCs2OverHttp, ASetUpFileKeptAsideIsSaidOnTheFirstStep)
{
    found(Cs2Outcome::Ready, {first_install});
    const fs::path aside = "/home/player/.local/share/app.tolvo.launcher/setup-nightly.json.broken-1767225600";
    // Asked before the update, to show that the marker is absent by default; otherwise finding it
    // later would not prove that the kept file caused it.
    EXPECT_EQ(client.get("/setup/cs2").body.find("data-setup-kept-aside"), std::string::npos);
    ASSERT_TRUE(setup->update([&](ports::ServerSetup& held) { held.broken_file_kept_as = aside; }).has_value());
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(code);
        state::set_locale(server.state(), std::string(code));
        auto page = client.get("/setup/cs2").body;
        auto start = page.find("data-setup-kept-aside>");
        ASSERT_NE(start, std::string::npos) << page.substr(0, 2000);
        // Cuts the page down to this one paragraph, so a path printed elsewhere on the page does
        // not count.
        auto said = page.substr(start, page.find("</p>", start) - start);
        EXPECT_NE(said.find(aside.string()), std::string::npos) << said;
        test::expect_finished_texts(page);
    }
    state::set_locale(server.state(), "en");
    auto page = client.get("/setup/cs2").body;
    // No isolating marks are stripped here, unlike in the step line test: the path must stand
    // directly between the words and the full stop.
    EXPECT_NE(page.find("The set-up saved earlier could not be read, so it starts again. The old file was kept as "
                        + aside.string() + "."),
              std::string::npos);
}

TEST_F(SetupCs2OverHttp, ThePageFollowsTheLoaderOnFailure)
{
    server.set_me(test::MeAnswer::Unauthorized);
    EXPECT_EQ(client.get("/setup/cs2").headers.get("location"), "/login");
}

TEST_F(SetupCs2OverHttp, AFolderThatIsNotValidTextIsShownAndChosenWithReplacementCharacters)
{
    // The byte 0xff cannot occur in valid UTF-8. The literal is split because a hex escape takes
    // every hex digit that follows, so the 2 would otherwise become part of it.
    const fs::path odd = std::string("/games/cs\xff" "2");
    found(Cs2Outcome::Ready, {odd});
    auto page = client.get("/setup/cs2").body;
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character: the one bad byte turns into
    // one such character.
    EXPECT_NE(page.find("value=\"/games/cs\xEF\xBF\xBD" "2\""), std::string::npos);
    // Posts back what the page showed, so the route has to find the folder by its displayed text
    // and then store the path that still has the raw byte.
    auto reply = client.post("/setup/cs2", "root=%2Fgames%2Fcs%EF%BF%BD2");
    EXPECT_EQ(reply.headers.get("location"), "/setup");
    EXPECT_EQ(setup->current().cs2_root, odd) << "the folder itself is stored, not its text";
}

// A folder's name may hold what no page shows (a control character, a mark of direction): the page leaves it out of
// what it draws, but the value the form sends back is the folder's whole text, so choosing it stores that folder.
TEST_F(SetupCs2OverHttp, AFolderWithCharactersNoPageShowsIsChosenAsItIs)
{
    const fs::path marked = "/games/cs\u202e2";
    // Holds the escape character, the delete character and, as C2 85, the control character
    // U+0085. The literal is split before b and c because both are hex digits.
    const fs::path controlled = std::string("/games/a\x1b" "b\x7f" "c\xc2\x85");
    // The values the page's form sends for "root", in the page's order.
    auto sent = [](const std::string& page) {
        std::vector<std::string> values;
        // Fits the hidden field and the radio buttons alike, since both put the name directly
        // before the value.
        const std::string field = "name=\"root\" value=\"";
        for (std::size_t at = page.find(field); at != std::string::npos; at = page.find(field, at + 1)) {
            const std::size_t from = at + field.size();
            values.push_back(page.substr(from, page.find('"', from) - from));
        }
        return values;
    };
    const std::vector<fs::path> one{marked};
    const std::vector<fs::path> two{marked, controlled};
    // One folder gives the page with the hidden field, two give the one with radio buttons, so
    // both ways of sending the value are covered.
    for (const std::vector<fs::path>& folders : {one, two}) {
        found(Cs2Outcome::Ready, folders);
        const std::vector<std::string> values = sent(client.get("/setup/cs2").body);
        // Must hold before the loop, which uses the same index for `values` and `folders`.
        ASSERT_EQ(values.size(), folders.size());
        for (std::size_t i = 0; i < folders.size(); ++i) {
            SCOPED_TRACE(folders[i].string());
            EXPECT_EQ(values[i], folders[i].string()) << "the form sends the folder's own text";
            auto reply = client.post("/setup/cs2", "root=" + base::form_urlencode(values[i]));
            EXPECT_EQ(reply.headers.get("location"), "/setup");
            EXPECT_EQ(setup->current().cs2_root, folders[i]);
            EXPECT_EQ(flash_id(), std::nullopt);
        }
    }
}

TEST_F(SetupCs2OverHttp, ChoosingAFoundFolderStoresItAndKeepsThePutOff)
{
    ASSERT_TRUE(setup->put_off());
    found(Cs2Outcome::Ready, {first_install, second_install});
    // The additional field `other` has to be ignored rather than make the form fail.
    auto reply = client.post("/setup/cs2", "root=" + base::form_urlencode(second_install.string()) + "&other=x");
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/setup");
    EXPECT_TRUE(reply.body.empty());
    EXPECT_EQ(setup->current().cs2_root, second_install);
    // The put-off was set before the choice, and storing a folder must not clear it.
    EXPECT_TRUE(setup->current().later);
    EXPECT_EQ(flash_id(), std::nullopt);
}

TEST_F(SetupCs2OverHttp, FoldersTheSearchDidNotFindReadyAreRefused)
{
    struct Case {
        const char* name;
        Cs2Outcome outcome;
        std::vector<fs::path> folders;
        std::string form;
    };
    const std::string first = "root=" + base::form_urlencode(first_install.string());
    // Each row fails for a different reason. OtherSpelling adds an encoded slash to the end of a
    // found path: it names the same directory, but its text differs from what the search gave, so
    // it is refused.
    const Case cases[] = {
        {"NoField", Cs2Outcome::Ready, {first_install}, ""},
        {"NotFound", Cs2Outcome::Ready, {first_install}, "root=" + base::form_urlencode(second_install.string())},
        {"OtherSpelling", Cs2Outcome::Ready, {first_install}, first + "%2F"},
        {"StillUpdating", Cs2Outcome::Updating, {first_install}, first},
        {"RefusedByTheCheck", Cs2Outcome::Ready, {first_install}, first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        found(c.outcome, c.folders);
        // The fake is shared by all rows, so an earlier refusal is removed first. The next step
        // refuses the folder for one row, picked by its name; renaming that row means changing the
        // comparison too.
        cs2->refused.lock()->clear();
        if (std::string_view(c.name) == "RefusedByTheCheck")
            (*cs2->refused.lock())[first_install] = ports::FolderProblem::NoMaps;
        auto reply = client.post("/setup/cs2", c.form);
        EXPECT_EQ(reply.status, 303u);
        EXPECT_EQ(reply.headers.get("location"), "/setup/cs2");
        EXPECT_EQ(flash_id(), "setup-cs2-not-cs2");
        EXPECT_FALSE(setup->current().cs2_root);
    }
    // The message is shown once on the page that follows.
    client.post("/setup/cs2", "");
    state::set_locale(server.state(), "en");
    auto page = client.get("/setup/cs2").body;
    EXPECT_NE(page.find(client.text("en", "setup-cs2-not-cs2")), std::string::npos);
    // The page before this one used up the message, so loading it again must not repeat it.
    EXPECT_EQ(client.get("/setup/cs2").body.find(client.text("en", "setup-cs2-not-cs2")), std::string::npos);

    // A field given twice refuses the form; nothing is stored and no message is left.
    found(Cs2Outcome::Ready, {first_install});
    auto twice = client.post("/setup/cs2", first + "&" + first);
    // Both values are equal and would be acceptable as text; it is the repeated name that makes
    // the form invalid, and the reply is an error rather than a redirect.
    EXPECT_EQ(twice.status, 422u);
    EXPECT_NE(twice.body.find("duplicate field `root`"), std::string::npos);
    EXPECT_FALSE(setup->current().cs2_root);
    EXPECT_EQ(flash_id(), std::nullopt);
}

TEST_F(SetupCs2OverHttp, PickingAFolder)
{
    html::testing::CapturedLog log;
    // Closed without a folder: back to the page, nothing said.
    auto cancelled = client.post("/setup/cs2/pick", "");
    // The dialog's answer has not been set yet, so it is empty, which stands for a closed dialog.
    EXPECT_EQ(cancelled.status, 303u);
    EXPECT_EQ(cancelled.headers.get("location"), "/setup/cs2");
    EXPECT_EQ(flash_id(), std::nullopt);

    // A folder without the game program: refused, logged with the problem's name.
    const fs::path picked = "/opt/Games/cs2 copy";
    *dialog->answer.lock() = picked;
    (*cs2->refused.lock())[picked] = ports::FolderProblem::NoProgram;
    auto refused = client.post("/setup/cs2/pick", "");
    EXPECT_EQ(refused.headers.get("location"), "/setup/cs2");
    EXPECT_EQ(flash_id(), "setup-cs2-not-cs2");
    EXPECT_TRUE(logged(log, "info setup.cs2: the folder was refused code=not_cs2 problem=NoProgram"));
    EXPECT_FALSE(setup->current().cs2_root);

    // A folder that holds CS2 is stored exactly as the dialog gave it, whatever the search finds.
    cs2->refused.lock()->clear();
    auto saved = client.post("/setup/cs2/pick", "");
    // Only the refusal was removed; the dialog still gives the same folder. This test never sets a
    // search result, so the pick cannot depend on the folder having been found.
    EXPECT_EQ(saved.headers.get("location"), "/setup");
    EXPECT_EQ(setup->current().cs2_root, picked);
    EXPECT_EQ(flash_id(), std::nullopt);
}

TEST_F(SetupCs2OverHttp, AFolderDialogThatBreaksAnswersTheErrorAndLeavesTheSetup)
{
    html::testing::CapturedLog log;
    dialog->breaks = true;
    auto broken = client.post("/setup/cs2/pick", "");
    EXPECT_EQ(broken.status, 500u);
    // The text of the exception thrown by the dialog ends up in the log line, which ties the 500
    // to this failure.
    EXPECT_TRUE(logged(log, "error a blocking task of a port failed error=the dialog broke"));
    EXPECT_FALSE(setup->current().cs2_root);

    // The next pick works as before.
    dialog->breaks = false;
    *dialog->answer.lock() = first_install;
    auto saved = client.post("/setup/cs2/pick", "");
    EXPECT_EQ(saved.headers.get("location"), "/setup");
    EXPECT_EQ(setup->current().cs2_root, first_install);
}

TEST(SetupCs2Install, OpensSteamsInstallPageOrSaysItCouldNot)
{
    {
        // The block ends this server before the next one is built. It covers the case that works:
        // the redirect is the same as after a failure, and the missing message tells the two
        // apart.
        test::PageServer server;
        test::PageClient client(server);
        auto reply = client.post("/setup/cs2/install", "");
        EXPECT_EQ(reply.status, 303u);
        EXPECT_EQ(reply.headers.get("location"), "/setup/cs2");
        EXPECT_FALSE(state::take_flash(server.state()));
    }
    test::PageServer server{{nullptr, nullptr, nullptr, nullptr, nullptr, std::make_shared<FailingBrowser>()}};
    test::PageClient client(server);
    html::testing::CapturedLog log;
    auto reply = client.post("/setup/cs2/install", "");
    EXPECT_EQ(reply.headers.get("location"), "/setup/cs2");
    // The outer parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"launcher-browser-failed", false}));
    EXPECT_TRUE(logged(log, "warning setup.cs2: failed to open the Steam install link "
                            "error=Steam did not open: no program opens steam links"));
}

TEST(SetupCs2Unwritable, BothChoosingRoutesKeepThePageAndSaySo)
{
    auto cs2 = std::make_shared<FakeCs2>();
    *cs2->search.lock() = ports::Cs2Search{Cs2Outcome::Ready, {first_install}};
    auto dialog = std::make_shared<FakeDialog>();
    *dialog->answer.lock() = first_install;
    // The fixture would bring a set-up that can be written, so this test builds its own ports. The
    // folder is found and passes the check, which leaves the save as the step that fails.
    auto setup = std::make_shared<UnwritableSetup>();
    test::PageServer server{{nullptr, setup, nullptr, cs2, dialog}};
    test::PageClient client(server);
    html::testing::CapturedLog log;
    // Both pairs need the same type for the list to be deduced, hence std::string() for the empty
    // form instead of a plain literal.
    for (auto [target, form] : {std::pair{"/setup/cs2", "root=" + base::form_urlencode(first_install.string())},
                                std::pair{"/setup/cs2/pick", std::string()}}) {
        SCOPED_TRACE(target);
        auto reply = client.post(target, form);
        EXPECT_EQ(reply.status, 303u);
        EXPECT_EQ(reply.headers.get("location"), "/setup/cs2");
        // Taking the message in each round means the second route has to leave one of its own.
        EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"server-error-write-denied", false}));
        EXPECT_FALSE(setup->current().cs2_root);
    }
    EXPECT_TRUE(logged(log, "warning setup.cs2: the setup file could not be written code=write_denied"));
}

} // namespace
