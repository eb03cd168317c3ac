// Scripted runs of the real editor against the web API stand-in (the marrowfin_devapi program on a free port):
// the sign-in goes through a browser stand-in that follows the site's redirect to the editor's loopback listener,
// and the arena made, saved, refused as stale, reloaded and deleted is checked on the stand-in itself.
#include "arena-format/document.h"
#include "cs2-render/load/tests/synthetic_install.h"
#include "tools/cs2_files/training_map.h"
#include "platform/process.h"
#include "platform/tests/stop_process.h"
#include "platform/tests/temp_folder.h"
#include "test-support/loopback_client.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using editor::testing::lines_with;
using editor::testing::read_all;

// Polls `condition` every 50 ms until it holds or `limit` passes; the limit only bounds a test that has failed.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit = 120s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

struct HttpAnswer {
    int status = 0;
    std::string body;
};

// One request to the stand-in on 127.0.0.1, read to its end (the stand-in closes after answering).
HttpAnswer http(std::uint16_t port, const std::string& method, const std::string& target,
                const std::string& body = {}, const std::string& headers = {})
{
    HttpAnswer answer;
    std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers;
    if (!body.empty())
        request += "Content-Type: application/json\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    const std::string text = test_support::exchange_on_loopback(port, request).value_or(std::string());
    if (text.size() > 12)
        answer.status = std::stoi(text.substr(9, 3));
    if (auto split = text.find("\r\n\r\n"); split != std::string::npos)
        answer.body = text.substr(split + 4);
    return answer;
}

// How many requests of `method` to targets starting with `target` the stand-in answered.
std::size_t requests_to(std::uint16_t port, const std::string& method, const std::string& target)
{
    const std::string requests = http(port, "GET", "/_control/log").body;
    const std::string entry = R"("method":")" + method + R"(","target":")" + target;
    std::size_t count = 0;
    for (auto at = requests.find(entry); at != std::string::npos; at = requests.find(entry, at + 1))
        ++count;
    return count;
}

// The "Revision" of a stored document's text; -1 without one.
long revision_of(const std::string& document)
{
    constexpr std::string_view member = R"("Revision":)";
    const auto at = document.find(member);
    return at == std::string::npos ? -1 : std::stol(document.substr(at + member.size()));
}

// The names of the files in `folder` ending in ".json", without that ending, in order.
std::vector<std::string> json_stems(const fs::path& folder)
{
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    return stems;
}

class WebRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(EDITOR_ARTIFACTS) / info->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "home");
        fs::create_directories(folder_ / "bin");
        // The stand-in picks a free port itself and names it.
        const fs::path devapi_log = folder_ / "devapi.txt";
        const int log_fd = ::open(devapi_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        platform::ProcessOptions options;
        options.args = {"--port", "0"};
        if (const std::optional<fs::path> fixtures = own_fixtures())
            options.args.insert(options.args.end(), {"--fixtures", fixtures->string()});
        options.stdin_mode = platform::Stdio::null;
        options.stdout_mode = platform::Stdio::descriptor;
        options.stderr_mode = platform::Stdio::descriptor;
        options.stdout_descriptor = log_fd;
        options.stderr_descriptor = log_fd;
        auto devapi = platform::Process::start(DEVAPI_PROGRAM, options);
        ::close(log_fd);
        ASSERT_TRUE(devapi.has_value()) << devapi.error().to_string();
        devapi_.emplace(std::move(*devapi));
        constexpr std::string_view serving = "marrowfin_devapi: serving http://127.0.0.1:";
        ASSERT_TRUE(wait_until([&] { return read_all(devapi_log).find(serving) != std::string::npos; }, 60s))
            << read_all(devapi_log);
        const std::string log = read_all(devapi_log);
        port_ = static_cast<std::uint16_t>(std::stoi(log.substr(log.find(serving) + serving.size())));
        origin_ = "http://127.0.0.1:" + std::to_string(port_);

        // The browser: `gio open <address>` follows the site's redirects with curl, in the background as a
        // browser does, and notes each opening and the final status (never the addresses, which carry codes).
        const fs::path gio = folder_ / "bin" / "gio";
        std::ofstream(gio) << "#!/bin/sh\n"
                              "log='" << (folder_ / "browser.txt").string() << "'\n"
                              "if [ \"$1\" = open ]; then\n"
                              "  echo open >> \"$log\"\n"
                              "  ( curl -s -L --max-time 60 -o /dev/null -w 'followed %{http_code}\\n' \"$2\" >> "
                              "\"$log\" 2>&1 ) &\n"
                              "  exit 0\n"
                              "fi\n"
                              "echo \"refused: $*\" >> \"$log\"\n"
                              "exit 1\n";
        fs::permissions(gio, fs::perms::owner_all);
    }

    // A fixture folder of the test's own for the stand-in, written in folder_; none for the stand-in's own.
    virtual std::optional<fs::path> own_fixtures() { return std::nullopt; }

    void TearDown() override
    {
        if (devapi_)
            (void)platform::testing::stop(*devapi_, 5s);
    }

    // Starts the editor with the script (and `extra` in its environment); it ends by itself.
    platform::Process start(const std::string& script, std::vector<platform::EnvChange> extra = {},
                            const std::vector<std::string>& args = {})
    {
        const char* path = std::getenv("PATH");
        std::vector<platform::EnvChange> env = {
            {"PATH", (folder_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
            {"TOLVO_API_URL", origin_},
            {"TOLVO_SITE_URL", origin_ + "/"},
            {"TOLVO_EDITOR_SCRIPT", script}};
        env.insert(env.end(), extra.begin(), extra.end());
        auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder_, args, env);
        if (!child)
            throw std::runtime_error(child.error().to_string());
        return std::move(*child);
    }

    std::string err() const { return read_all(folder_ / "stderr.txt"); }

    // Waits for the editor to end by itself; its exit code.
    int finish(platform::Process& editor)
    {
        auto ended = editor.wait_for(150s);
        if (!ended || !*ended) {
            ADD_FAILURE() << "the editor did not end within 150 s";
            (void)platform::testing::stop(editor, 2s);
            return -1;
        }
        return (*ended)->code().value_or(-1);
    }

    // The n-th "web:" line (from 0) that is not a toast or a modal line.
    std::string web_line(std::size_t n) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : lines_with(err(), "web: signed_in="))
            lines.push_back(line);
        return n < lines.size() ? lines[n] : std::string();
    }

    void fail(const std::string& rule)
    {
        ASSERT_EQ(http(port_, "POST", "/_control/fail", rule).status, 204) << rule;
    }

    fs::path folder_;
    std::optional<platform::Process> devapi_;
    std::uint16_t port_ = 0;
    std::string origin_;
};

std::string field(const std::string& line, const std::string& name)
{
    const auto at = line.find(" " + name + "=");
    if (at == std::string::npos)
        return "<none>";
    const auto start = at + name.size() + 2;
    if (name == "status")
        return line.substr(start);
    return line.substr(start, line.find(' ', start) - start);
}

TEST_F(WebRun, SignInMakeSaveRefusedWhenStaleReloadAndDelete)
{
    const fs::path moved_on = folder_ / "moved-on";
    const fs::path checked = folder_ / "checked";
    const std::string script = "signin; web; create; newarenacreate; spawn:0,0,0,90; save; web; name:Edited by script; save; web; waitfile:" +
                               moved_on.string() + "; name:Edited again; save; web; reload; web; name:After reload;"
                               " save; web; waitfile:" + checked.string() + "; publish; web; publish:off; web; delete; web; duplicate; web; quit";
    platform::Process editor = start(script);

    // After the second save the arena's revision 2 is on the stand-in; another save from elsewhere moves it on.
    ASSERT_TRUE(wait_until([&] { return !web_line(2).empty(); })) << err();
    const std::string arena = field(web_line(1), "arena");
    EXPECT_EQ(field(web_line(2), "revision"), "2") << err();
    ASSERT_EQ(http(port_, "POST", "/_control/arenas/" + arena + "/revise").status, 204);
    std::ofstream(moved_on) << "1";

    // The editor reloaded the newer revision and saved its edit over it: the stand-in holds a document the strict
    // reader takes, with the edit.
    ASSERT_TRUE(wait_until([&] { return !web_line(5).empty(); })) << err();
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    ASSERT_EQ(stored.status, 200) << stored.body;
    auto read = arena::read_document(stored.body);
    ASSERT_TRUE(read.has_value()) << read.error().front() << "\n" << stored.body;
    EXPECT_NE(stored.body.find(R"("Name":"After reload")"), std::string::npos) << stored.body;
    EXPECT_NE(stored.body.find(R"("Revision":4)"), std::string::npos) << stored.body;
    std::ofstream(checked) << "1";

    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    // Signed in through the browser: the account came, no arena yet.
    EXPECT_EQ(field(web_line(0), "signed_in"), "1") << log;
    EXPECT_NE(field(web_line(0), "account"), "-") << log;
    EXPECT_EQ(field(web_line(0), "arena"), "-") << log;
    // Made on the service by its first save.
    EXPECT_EQ(field(web_line(1), "new"), "0") << log;
    EXPECT_EQ(field(web_line(1), "status"), "Saved · r1") << log;
    EXPECT_EQ(field(web_line(2), "status"), "Saved · r2") << log;
    // The stale save: refused, the edit kept, the chip offers the reload; nothing is toasted for it.
    EXPECT_EQ(field(web_line(3), "conflict"), "1") << log;
    EXPECT_EQ(field(web_line(3), "status"), "Changed elsewhere · Reload") << log;
    EXPECT_EQ(field(web_line(4), "conflict"), "0") << log;
    EXPECT_EQ(field(web_line(4), "revision"), "3") << log;
    EXPECT_EQ(field(web_line(5), "status"), "Saved · r4") << log;
    // Published and made private again.
    EXPECT_NE(log.find("web: toast=Published “After reload”: every player can find it now."), std::string::npos)
        << log;
    EXPECT_NE(log.find("web: toast=“After reload” is private again: only you see it."), std::string::npos) << log;
    // Deleted: the arena is gone on the stand-in too.
    EXPECT_EQ(field(web_line(8), "arena"), "-") << log;
    EXPECT_NE(log.find("web: toast=Deleted “After reload”."), std::string::npos) << log;
    EXPECT_EQ(http(port_, "GET", "/_control/arenas/" + arena).status, 404);
    // Duplicate makes the starter arena that replaced it one of the player's own; it waits for a spawn to be made.
    EXPECT_EQ(field(web_line(9), "new"), "1") << log;
    EXPECT_NE(log.find("web: toast=“arena 1 (copy)” is yours to edit: it saves by itself."), std::string::npos) << log;
    // The browser was opened once and came back to the editor's page.
    EXPECT_EQ(read_all(folder_ / "browser.txt"), "open\nfollowed 200\n");
    // The session's token never reaches the log.
    EXPECT_EQ(log.find("Bearer"), std::string::npos);
}

// An Arabic name in the four places that draw the open arena's name at once: the Properties title, the Arena
// settings header, the toast of a save refused as stale and the Reload question. The picture stays in the build
// folder's artifacts for a person to look at: each draws the name right to left, its letters joined.
TEST_F(WebRun, AnArabicNameIsPhotographedInEveryPlaceThatDrawsIt)
{
    const std::string name = "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";
    const fs::path moved_on = folder_ / "moved-on";
    const fs::path shot = folder_ / "name_places.png";
    const std::string script = "signin; web; create; newarenacreate; spawn:0,0,0,90; name:" + name +
                               "; save; web; waitfile:" + moved_on.string() + "; name:" + name +
                               " 2; save; web; save; settings:player; reloadask; wait:3; shot:" + shot.string() +
                               "; web; quit";
    // A CS2 install for the editor to find, so that it shows its frame and not the welcome.
    editor::testing::use_launchers_cs2(folder_);
    platform::Process editor = start(script);
    ASSERT_TRUE(wait_until([&] { return !web_line(1).empty(); })) << err();
    const std::string arena = field(web_line(1), "arena");
    ASSERT_EQ(http(port_, "POST", "/_control/arenas/" + arena + "/revise").status, 204);
    std::ofstream(moved_on) << "1";
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    EXPECT_EQ(field(web_line(2), "conflict"), "1") << log;
    EXPECT_NE(log.find("web: modal=Reload \u201c" + name + " 2\u201d?"), std::string::npos) << log;
    const std::string png = read_all(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// An emoji, a CJK Extension B ideograph and a private-use letter typed into the Name box of Arena settings as the
// window hands typed letters on: the service stores the name byte for byte, and the editor drew the emoji's glyph.
TEST_F(WebRun, LettersBeyondTheBasicPlaneTypedIntoANameAreSavedAsTyped)
{
    const std::string typed = "Ace \U0001F600\U0002000B\uE000!";
    const fs::path shot = folder_ / "typed_name.png";
    editor::testing::use_launchers_cs2(folder_);
    const std::string script = "signin; web; create; newarenacreate; spawn:0,0,0,90; name:; save; web; "
                               "settings:general; wait:3; guiclick:800,250; type:" + typed +
                               "; wait:3; shot:" + shot.string() + "; save; web; quit";
    platform::Process editor = start(script);
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string arena = field(web_line(1), "arena");
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_NE(stored.body.find("\"Name\":\"" + typed + "\""), std::string::npos) << stored.body << "\n" << err();
    const std::string png = read_all(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// An Arabic name typed into the New arena dialog's Name and then more of it into Arena settings → Name, and an
// Arabic brief over the Brief box's text, as the window hands typed letters on: the service stores them in the order
// typed. The pictures of each box being typed in and at rest stay in the build folder's artifacts for a person to
// look at: right to left, joined.
TEST_F(WebRun, AnArabicNameTypedIntoTheNameBoxesIsSavedAsTyped)
{
    const std::string name = "\u0645\u0631\u062d\u0628\u0627 \u0633\u0644\u0627\u0645";
    const std::string more = " \u062c\u062f\u064a\u062f";
    const std::string brief = "\u0627\u0646\u062a\u0638\u0631 \u0627\u0644\u0628\u0648\u062a 3";
    editor::testing::use_launchers_cs2(folder_);
    const auto shot = [&](const char* picture) { return "; wait:3; shot:" + (folder_ / picture).string(); };
    const std::string script = "signin; web; create; wait:3; guiclick:575,713; tap:ctrl+a; type:" + name +
                               shot("new_arena_typing.png") + "; newarenacreate; spawn:0,0,0,90; save; web; "
                               "settings:general" + shot("settings_at_rest.png") + "; guiclick:800,250; tap:end; "
                               "type:" + more + shot("settings_typing.png") + "; guiclick:801,429; tap:ctrl+a; " +
                               "type:" + brief + shot("brief_typing.png") + "; save; web; quit";
    platform::Process editor = start(script);
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string arena = field(web_line(1), "arena");
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_NE(stored.body.find("\"Name\":\"" + name + more + "\""), std::string::npos) << stored.body << "\n" << err();
    EXPECT_NE(stored.body.find("\"Brief\":\"" + brief + "\""), std::string::npos) << stored.body;
    for (const char* picture :
         {"new_arena_typing.png", "settings_at_rest.png", "settings_typing.png", "brief_typing.png"}) {
        const std::string png = read_all(folder_ / picture);
        ASSERT_GT(png.size(), 24u) << picture;
        EXPECT_EQ(png.substr(1, 3), "PNG") << picture;
    }
}

TEST_F(WebRun, ARefusedSessionSignsOutAndKeepsTheArena)
{
    // The service refuses the session when the new arena is first saved.
    fail(R"({"kind": "unauthorized", "method": "POST", "path": "v1/arenas", "times": 1})");
    platform::Process editor = start("signin; web; create; newarenacreate; spawn:0,0,0; save; web; quit");
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string requests = http(port_, "GET", "/_control/log").body;
    const std::string log = err() + requests;
    // The save refused for its session is not sent again with the refused token.
    std::size_t creates = 0;
    for (auto at = requests.find(R"("method":"POST","target":"/v1/arenas")"); at != std::string::npos;
         at = requests.find(R"("method":"POST","target":"/v1/arenas")", at + 1))
        ++creates;
    EXPECT_EQ(creates, 1u) << requests;
    EXPECT_EQ(field(web_line(0), "signed_in"), "1") << log;
    EXPECT_EQ(field(web_line(1), "signed_in"), "0") << log;
    EXPECT_EQ(field(web_line(1), "account"), "-") << log;
    // The arena stays open and says why it isn't saved.
    EXPECT_EQ(field(web_line(1), "new"), "1") << log;
    EXPECT_EQ(field(web_line(1), "status"), "Signed out · not saved") << log;
    EXPECT_NE(log.find(": sign in again."), std::string::npos) << log;
    // The refused session is no longer kept for the launcher either.
    bool session_left = false;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "home"))
        session_left |= entry.path().filename().string().starts_with("session-");
    EXPECT_FALSE(session_left);
}

TEST_F(WebRun, ClosingTheWindowSavesTheLastChangesFirst)
{
    // The last save's answer comes late: the editor waits for it with its window drawn.
    fail(R"({"kind": "delay", "method": "PUT", "path": "v1/arenas/{arena}", "delay_ms": 1500, "times": 1})");
    const fs::path shot = folder_ / "saved.png";
    platform::Process editor = start("signin; create; newarenacreate; spawn:0,0,0; save; web; shot:" + shot.string() +
                                     "; name:Changed just before closing; quit");
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string arena = field(web_line(0), "arena");
    EXPECT_EQ(field(web_line(0), "status"), "Saved · r1") << err();
    // The window closed only after the last save had its answer: the stand-in holds the change.
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_NE(stored.body.find(R"("Name":"Changed just before closing")"), std::string::npos) << stored.body;
    EXPECT_NE(stored.body.find(R"("Revision":2)"), std::string::npos) << stored.body;
    EXPECT_TRUE(arena::read_document(stored.body).has_value());
    // The window after the save, for a person to look at.
    EXPECT_TRUE(fs::exists(shot));
}

// A later start that comes while the editor closes (its last save waits for an answer) is not told its request
// was handed over, since nothing would open it: it hears that the editor is closing and ends.
TEST_F(WebRun, ALaterStartWhileTheEditorClosesIsToldItIsClosing)
{
    fail(R"({"kind": "delay", "method": "PUT", "path": "v1/arenas/{arena}", "delay_ms": 8000, "times": 1})");
    platform::Process editor =
        start("signin; create; newarenacreate; spawn:0,0,0; save; web; name:Changed just before closing; quit");
    ASSERT_TRUE(wait_until([&] { return !web_line(0).empty(); }, 120s)) << err();
    const std::string arena = field(web_line(0), "arena");
    ASSERT_TRUE(wait_until([&] { return requests_to(port_, "PUT", "/v1/arenas/" + arena) > 0; }, 60s)) << err();

    fs::create_directories(folder_ / "second");
    const std::string home = (folder_ / "home").string();
    const editor::testing::RunResult second =
        editor::testing::run_editor(folder_ / "second", {"--import-demo", (folder_ / "match.dem").string()},
                                    {{"HOME", home},
                                     {"LOCALAPPDATA", home + "/local"},
                                     {"APPDATA", home + "/roaming"},
                                     {"XDG_STATE_HOME", home + "/state"},
                                     {"TOLVO_EDITOR_SCRIPT", "quit:now"}});
    EXPECT_EQ(second.err.find("handed its request"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("tolvo-editor: the arena editor with the settings in " +
                              (folder_ / "home" / "roaming" / "TOLVOEditor").string() +
                              " is closing; start it again once it has ended"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("script: quit:now"), std::string::npos) << "the second opened its window\n" << second.err;
    EXPECT_EQ(second.exit_code, 1) << second.err;

    ASSERT_EQ(finish(editor), 0) << err();
    EXPECT_EQ(err().find("demoimport"), std::string::npos) << err();
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    EXPECT_NE(stored.body.find(R"("Name":"Changed just before closing")"), std::string::npos) << stored.body;
}

// The service fails a save (a server error with its problem, a gateway's HTML page): the editor says so, keeps the
// change and the next save sends it.
TEST_F(WebRun, ASaveTheServiceFailsIsSaidAndTheNextSaveSendsTheChange)
{
    struct Case {
        const char* name;
        const char* rule;
    };
    const Case cases[] = {
        {"server error", R"({"kind": "refused", "refused_status": 500, "code": "internal", "method": "PUT",
            "path": "v1/arenas/{arena}", "times": 1})"},
        {"gateway", R"({"kind": "bad_gateway", "method": "PUT", "path": "v1/arenas/{arena}", "times": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fail(c.rule);
        platform::Process editor =
            start("signin; create; newarenacreate; spawn:0,0,0; save; web; name:Kept through a failure; save; web; save; web; quit");
        ASSERT_EQ(finish(editor), 0) << err();
        const std::string log = err();
        const std::string arena = field(web_line(0), "arena");
        EXPECT_EQ(field(web_line(0), "status"), "Saved · r1") << log;
        EXPECT_EQ(field(web_line(1), "status"), "Save failed · Retry") << log;
        EXPECT_EQ(field(web_line(2), "status"), "Saved · r2") << log;
        HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
        ASSERT_EQ(stored.status, 200) << stored.body;
        EXPECT_NE(stored.body.find(R"("Name":"Kept through a failure")"), std::string::npos) << stored.body;
        EXPECT_NE(stored.body.find(R"("Revision":2)"), std::string::npos) << stored.body;
    }
}

// The service takes a save but its answer is lost on the way (its body breaks off, or is JSON of another version),
// and in some cases the editor's look at the arena afterwards is lost too: the editor finds its own save on the
// service and goes on, every later save reaching the service, and the next start opens the arena.
TEST_F(WebRun, SavesAfterALostAnswerReachTheService)
{
    struct Case {
        const char* name;
        std::vector<std::string> rules;
        const char* lost_status; // after the save whose answer was lost
        std::size_t creates;     // a create whose answer and look were lost goes out again, refused as made
    };
    const std::string broken_create = R"({"kind": "malformed_body", "method": "POST", "path": "v1/arenas", "times": 1})";
    const std::string other_version =
        R"({"kind": "malformed_body", "method": "POST", "path": "v1/arenas", "times": 1, "body": "{\"arena\":{\"key\":7},\"rev\":\"1\"}"})";
    const std::string broken_save =
        R"({"kind": "malformed_body", "method": "PUT", "path": "v1/arenas/{arena}", "times": 1})";
    const std::string broken_look = R"({"kind": "malformed_body", "method": "GET", "path": "v1/arenas/{arena}", "times": 1})";
    const Case cases[] = {
        {"the create's answer breaks off", {broken_create}, "Saved · r1", 1},
        {"the create's answer is of another version", {other_version}, "Saved · r1", 1},
        {"the create's answer and the look after it are lost", {broken_create, broken_look}, "Save failed · Retry", 2},
        {"a save's answer breaks off", {broken_save}, "Saved · r2", 1},
        {"a save's answer and the look after it are lost", {broken_save, broken_look}, "Save failed · Retry", 1},
    };
    const fs::path config = folder_ / "config";
    // A CS2 install for the editor to find, so that the picture shows its frame with the save status.
    editor::testing::use_launchers_cs2(folder_);
    const fs::path shots = folder_ / "shots";
    fs::create_directories(shots);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        fs::remove_all(config);
        fs::create_directories(config);
        std::ofstream(config / "settings.json") << R"({"autosave_secs":600})";
        const std::vector<platform::EnvChange> env = {{"TOLVO_EDITOR_CONFIG", config.string()}};
        // The save whose answer is lost is the first (a create) or the second (a save of the arena made).
        const bool lost_create = c.rules.front().find("POST") != std::string::npos;
        std::string script = "signin; create; newarenacreate; spawn:0,0,0; ";
        if (!lost_create)
            script += "save; web; name:Before the lost answer; ";
        for (const std::string& rule : c.rules)
            fail(rule);
        const fs::path shot = shots / ("lost_answer_" + std::to_string(number) + ".png");
        script += "save; web; name:After the lost answer; save; web; name:Once more; save; web; wait:2; shot:" +
                  shot.string() + "; quit";
        platform::Process editor = start(script, env);
        ASSERT_EQ(finish(editor), 0) << err();
        const std::string log = err();
        const std::size_t lost = lost_create ? 0 : 1;
        const std::string arena = field(web_line(0), "arena");
        const int base = lost_create ? 0 : 1;
        if (!lost_create) {
            EXPECT_EQ(field(web_line(0), "status"), "Saved · r1") << log;
        }
        EXPECT_EQ(field(web_line(lost), "status"), c.lost_status) << log;
        EXPECT_EQ(field(web_line(lost + 1), "status"), "Saved · r" + std::to_string(base + 2)) << log;
        const std::string last = "Saved · r" + std::to_string(base + 3);
        EXPECT_EQ(field(web_line(lost + 2), "status"), last) << log;
        EXPECT_EQ(field(web_line(lost + 2), "conflict"), "0") << log;
        EXPECT_EQ(log.find("already exists"), std::string::npos) << log;
        EXPECT_EQ(log.find("saved a newer revision"), std::string::npos) << log;
        // The arena was made once and holds the last change.
        EXPECT_EQ(requests_to(port_, "POST", "/v1/arenas"), c.creates);
        HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
        ASSERT_EQ(stored.status, 200) << stored.body;
        EXPECT_NE(stored.body.find(R"("Name":"Once more")"), std::string::npos) << stored.body;
        EXPECT_EQ(revision_of(stored.body), base + 3) << stored.body;
        // Nothing is left only on this computer, and the next start opens the arena the saves reached.
        EXPECT_FALSE(fs::exists(config / "unsaved" / ("arena-" + arena + ".json")));
        platform::Process next = start("signin; wait:5; web; quit", env);
        ASSERT_EQ(finish(next), 0) << err();
        EXPECT_EQ(field(web_line(0), "arena"), arena) << err();
        EXPECT_EQ(field(web_line(0), "status"), last) << err();
        EXPECT_TRUE(lines_with(err(), "web: modal=").empty()) << err();
        ASSERT_EQ(http(port_, "DELETE", "/_control/log").status, 204);
    }
}

TEST_F(WebRun, AKillLosesNoSavedArenaAndKeepsTheChangesSinceTheLastSave)
{
    // The autosave waits ten minutes: the last change is only on this computer when the editor is killed.
    const fs::path config = folder_ / "config";
    fs::create_directories(config);
    std::ofstream(config / "settings.json") << R"({"autosave_secs":600})";
    const std::vector<platform::EnvChange> env = {{"TOLVO_EDITOR_CONFIG", config.string()}};
    const fs::path never = folder_ / "never";
    // A kill -9 leaves the virtual display's folder behind, so the killed editor's temporary folder is the test's.
    platform::testing::TempFolder killed_temp;
    std::vector<platform::EnvChange> killed_env = env;
    killed_env.push_back({"TMPDIR", killed_temp.path().string()});
    platform::Process editor = start(
        "signin; create; newarenacreate; spawn:0,0,0; save; web; name:Changed before the kill; waitfile:" + never.string(), killed_env);
    ASSERT_TRUE(wait_until([&] { return !web_line(0).empty(); }, 120s)) << err();
    const std::string arena = field(web_line(0), "arena");
    EXPECT_EQ(field(web_line(0), "status"), "Saved · r1") << err();
    const fs::path copy = config / "unsaved" / ("arena-" + arena + ".json");
    ASSERT_TRUE(wait_until([&] { return read_all(copy).find("Changed before the kill") != std::string::npos; }, 60s))
        << err();
    // kill -9 of the editor's whole process group (it runs in a session of its own).
    ASSERT_EQ(::kill(-editor.pid(), SIGKILL), 0);
    (void)editor.wait();

    // The saved arena is whole on the service; the change since is in the copy, which a strict reader takes.
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_NE(stored.body.find(R"("Revision":1)"), std::string::npos) << stored.body;
    EXPECT_EQ(stored.body.find("Changed before the kill"), std::string::npos) << stored.body;
    const std::string kept = read_all(copy);
    const auto document = kept.find(R"("document":)");
    ASSERT_NE(document, std::string::npos) << kept;
    EXPECT_TRUE(arena::read_document(kept.substr(document + 11, kept.size() - document - 12)).has_value()) << kept;

    // The next start offers it.
    platform::Process next = start("signin; web; quit", env);
    ASSERT_EQ(finish(next), 0) << err();
    EXPECT_NE(err().find("web: modal=Unsaved changes kept"), std::string::npos) << err();
    EXPECT_TRUE(fs::exists(copy));
}

TEST_F(WebRun, AKeptCopyTheServiceAlreadyHoldsIsDroppedWithoutAWord)
{
    // The last save reached the service, but its answer is late: the editor is killed while it waits, with the
    // change kept on this computer as unsaved.
    const fs::path config = folder_ / "config";
    fs::create_directories(config);
    std::ofstream(config / "settings.json") << R"({"autosave_secs":600})";
    const std::vector<platform::EnvChange> env = {{"TOLVO_EDITOR_CONFIG", config.string()}};
    fail(R"({"kind": "delay", "method": "PUT", "path": "v1/arenas/{arena}", "delay_ms": 60000, "times": 1})");
    const fs::path never = folder_ / "never";
    platform::testing::TempFolder killed_temp;
    std::vector<platform::EnvChange> killed_env = env;
    killed_env.push_back({"TMPDIR", killed_temp.path().string()});
    platform::Process editor = start("signin; create; newarenacreate; spawn:0,0,0; save; web; name:Stored before the kill; save; "
                                     "waitfile:" + never.string(), killed_env);
    ASSERT_TRUE(wait_until([&] { return !web_line(0).empty(); }, 120s)) << err();
    const std::string arena = field(web_line(0), "arena");
    const fs::path copy = config / "unsaved" / ("arena-" + arena + ".json");
    ASSERT_TRUE(wait_until([&] {
        return read_all(copy).find("Stored before the kill") != std::string::npos &&
               http(port_, "GET", "/_control/arenas/" + arena).body.find("Stored before the kill") != std::string::npos;
    }, 60s)) << err();
    ASSERT_EQ(::kill(-editor.pid(), SIGKILL), 0);
    (void)editor.wait();

    // The next start finds the service holding the kept text: nothing is offered and the copy is gone.
    platform::Process next = start("signin; web; wait:10; web; quit", env);
    ASSERT_EQ(finish(next), 0) << err();
    const std::string log = err();
    EXPECT_TRUE(lines_with(log, "web: modal=").empty()) << log;
    EXPECT_EQ(log.find("Unsaved changes kept"), std::string::npos) << log;
    EXPECT_EQ(log.find("kept changes"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(field(web_line(1), "signed_in"), "1") << log;
}

// Saves and clean quits, each quit right after the last save was answered: no later start offers a kept copy, and
// none is left on this computer. A copy left by a kill whose arena the player has saved on since (the service at a
// later revision than the copy's) is dropped too.
TEST_F(WebRun, NoKeptCopyIsOfferedAfterCleanQuits)
{
    const fs::path config = folder_ / "config";
    fs::create_directories(config);
    std::ofstream(config / "settings.json") << R"({"autosave_secs":600})";
    const std::vector<platform::EnvChange> env = {{"TOLVO_EDITOR_CONFIG", config.string()}};
    platform::Process made = start("signin; create; newarenacreate; spawn:0,0,0; save; web; name:First quit; save; "
                                   "name:First quit again; save; quit", env);
    ASSERT_EQ(finish(made), 0) << err();
    const std::string arena = field(web_line(0), "arena");
    for (int quit = 2; quit <= 4; ++quit) {
        SCOPED_TRACE(quit);
        const std::string name = "Quit " + std::to_string(quit);
        platform::Process editor =
            start("signin; wait:5; web; name:" + name + "; save; name:" + name + " again; save; quit", env);
        ASSERT_EQ(finish(editor), 0) << err();
        EXPECT_EQ(field(web_line(0), "arena"), arena) << err();
        EXPECT_TRUE(lines_with(err(), "web: modal=").empty()) << err();
        EXPECT_EQ(field(web_line(0), "status"), "Saved · r" + std::to_string(2 * quit - 1)) << err();
        EXPECT_TRUE(!fs::exists(config / "unsaved") || fs::is_empty(config / "unsaved")) << err();
    }

    // Killed while the last save's answer is out (the service took it), then saved on elsewhere by the player.
    fail(R"({"kind": "delay", "method": "PUT", "path": "v1/arenas/{arena}", "delay_ms": 60000, "times": 1})");
    platform::testing::TempFolder killed_temp;
    std::vector<platform::EnvChange> killed_env = env;
    killed_env.push_back({"TMPDIR", killed_temp.path().string()});
    platform::Process killed = start("signin; wait:5; web; name:Stored before the kill; save; waitfile:" +
                                         (folder_ / "never").string(), killed_env);
    const fs::path copy = config / "unsaved" / ("arena-" + arena + ".json");
    ASSERT_TRUE(wait_until([&] {
        return read_all(copy).find("Stored before the kill") != std::string::npos &&
               http(port_, "GET", "/_control/arenas/" + arena).body.find("Stored before the kill") != std::string::npos;
    }, 60s)) << err();
    ASSERT_EQ(::kill(-killed.pid(), SIGKILL), 0);
    (void)killed.wait();
    ASSERT_EQ(http(port_, "POST", "/_control/arenas/" + arena + "/revise").status, 204);
    platform::Process next = start("signin; wait:8; web; quit", env);
    ASSERT_EQ(finish(next), 0) << err();
    EXPECT_TRUE(lines_with(err(), "web: modal=").empty()) << err();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(field(web_line(0), "status"), "Saved · r11") << err();
}

// A copy left by a kill whose arena was saved on since (the service at a later revision than the copy's, with
// another text) is dropped at the next start without a word. One kept after a save whose answer was lost may hold
// changes made after that save, which the service's later revision is then no sign of: that copy is offered.
TEST_F(WebRun, AKeptCopyOverAnOlderRevisionIsDroppedUnlessKeptAfterALostAnswer)
{
    struct Case {
        const char* name;
        bool lost_answer;
        bool offered;
    };
    const Case cases[] = {{"saved on since", false, false}, {"kept after a save whose answer was lost", true, true}};
    const fs::path config = folder_ / "config";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        fs::create_directories(config);
        std::ofstream(config / "settings.json") << R"({"autosave_secs":600})";
        const std::vector<platform::EnvChange> env = {{"TOLVO_EDITOR_CONFIG", config.string()}};
        std::string script = "signin; create; newarenacreate; spawn:0,0,0; save; web; ";
        if (c.lost_answer) {
            fail(R"({"kind": "malformed_body", "method": "PUT", "path": "v1/arenas/{arena}", "times": 1})");
            fail(R"({"kind": "malformed_body", "method": "GET", "path": "v1/arenas/{arena}", "times": 1})");
            script += "name:Sent before the kill; save; ";
        }
        script += "name:Changed before the kill; waitfile:" + (folder_ / "never").string();
        platform::testing::TempFolder killed_temp;
        std::vector<platform::EnvChange> killed_env = env;
        killed_env.push_back({"TMPDIR", killed_temp.path().string()});
        platform::Process editor = start(script, killed_env);
        ASSERT_TRUE(wait_until([&] { return !web_line(0).empty(); }, 120s)) << err();
        const std::string arena = field(web_line(0), "arena");
        const fs::path copy = config / "unsaved" / ("arena-" + arena + ".json");
        ASSERT_TRUE(wait_until([&] { return read_all(copy).find("Changed before the kill") != std::string::npos; }, 60s))
            << err();
        ASSERT_EQ(::kill(-editor.pid(), SIGKILL), 0);
        (void)editor.wait();
        if (!c.lost_answer) {
            ASSERT_EQ(http(port_, "POST", "/_control/arenas/" + arena + "/revise").status, 204);
        }
        ASSERT_EQ(revision_of(http(port_, "GET", "/_control/arenas/" + arena).body), 2);

        platform::Process next = start("signin; wait:8; web; quit", env);
        ASSERT_EQ(finish(next), 0) << err();
        EXPECT_EQ(err().find("web: modal=Unsaved changes kept") != std::string::npos, c.offered) << err();
        EXPECT_EQ(fs::exists(copy), c.offered) << err();
        http(port_, "DELETE", "/_control/fail");
    }
}

// The launcher's sign-in is kept and the editor has no settings yet: the starter arena it opens with is the
// player's to edit, and the edits reach the service as a new arena of the player's own.
TEST_F(WebRun, TheStarterArenaEditedUnderAKeptSignInIsSaved)
{
    const fs::path data = folder_ / "home" / "local" / "tolvo";
    fs::create_directories(data);
    std::ofstream(data / "session-nightly") << "marrowfin-dev-token\n";
    fs::permissions(data / "session-nightly", fs::perms::owner_read | fs::perms::owner_write);
    const fs::path config = folder_ / "config";
    fs::create_directories(config);
    const std::vector<platform::EnvChange> env = {{"TOLVO_EDITOR_CONFIG", config.string()}};
    // Looked at and left as it was, it is not sent.
    platform::Process looked = start("wait:30; web; wait:120; quit", env);
    ASSERT_EQ(finish(looked), 0) << err();
    EXPECT_EQ(requests_to(port_, "POST", "/v1/arenas"), 0u) << http(port_, "GET", "/_control/log").body;
    fs::remove(config / "settings.json");

    platform::Process editor =
        start("wait:30; web; spawn:0,0,0,90; name:Starter edited; save; wait:60; web; quit", env);
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    EXPECT_EQ(field(web_line(0), "signed_in"), "1") << log;
    EXPECT_EQ(field(web_line(0), "arena"), "-") << log;
    EXPECT_EQ(requests_to(port_, "POST", "/v1/arenas"), 1u) << http(port_, "GET", "/_control/log").body;
    const std::string arena = field(web_line(1), "arena");
    ASSERT_NE(arena, "-") << log;
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_NE(stored.body.find(R"("Name":"Starter edited")"), std::string::npos) << stored.body;
    EXPECT_EQ(log.find("Sign in first."), std::string::npos) << log;

    // Changed but not yet placeable (no player spawn), then left for a new arena: its changes stay kept.
    fs::remove_all(config / "unsaved");
    platform::Process left = start("wait:30; name:Not placed yet; wait:90; web; create; newarenacreate; wait:60; quit", env);
    ASSERT_EQ(finish(left), 0) << err();
    const std::string unplaced = field(web_line(0), "arena");
    ASSERT_NE(unplaced, "-") << err();
    EXPECT_NE(read_all(config / "unsaved" / ("arena-" + unplaced + ".json")).find("Not placed yet"), std::string::npos)
        << err();
}

// Changes to the starter arena made signed out are kept on this computer; opened again at the next start, under the
// launcher's kept sign-in, they are the player's: Ctrl+S sends them, and the copy stays until the service holds them.
TEST_F(WebRun, KeptChangesToTheStarterArenaOpenedAfterASignInAreSaved)
{
    const fs::path config = folder_ / "config";
    fs::create_directories(config);
    const std::vector<platform::EnvChange> env = {{"TOLVO_EDITOR_CONFIG", config.string()}};
    platform::Process signed_out = start("wait:30; spawn:0,0,0,90; name:Kept starter; wait:90; web; quit", env);
    ASSERT_EQ(finish(signed_out), 0) << err();
    EXPECT_EQ(field(web_line(0), "signed_in"), "0") << err();
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(config / "unsaved"))
        kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);

    const fs::path data = folder_ / "home" / "local" / "tolvo";
    fs::create_directories(data);
    std::ofstream(data / "session-nightly") << "marrowfin-dev-token\n";
    fs::permissions(data / "session-nightly", fs::perms::owner_read | fs::perms::owner_write);
    // The staff's notice may come first: Enter answers whichever question is shown, then the offer.
    platform::Process signed_in =
        start("wait:60; press:enter; wait:30; press:enter; wait:30; web; press:ctrl+s; wait:60; web; quit", env);
    ASSERT_EQ(finish(signed_in), 0) << err();
    const std::string log = err();
    EXPECT_NE(log.find("Opened the kept changes to “Kept starter”."), std::string::npos) << log;
    EXPECT_EQ(log.find("Sign in first."), std::string::npos) << log;
    const std::string arena = field(web_line(1), "arena");
    ASSERT_NE(arena, "-") << log;
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + arena);
    ASSERT_EQ(stored.status, 200) << stored.body << "\n" << log;
    EXPECT_NE(stored.body.find(R"("Name":"Kept starter")"), std::string::npos) << stored.body;
}

TEST_F(WebRun, AnEditorTooOldIsToldToUpdate)
{
    fail(R"({"kind": "upgrade_required", "path": "v1/me", "min_version": "9.0.0", "times": 1})");
    platform::Process editor = start("signin; web; quit");
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    // Signed in, but the service takes no calls from this editor: it counts as signed out and says why.
    EXPECT_EQ(field(web_line(0), "signed_in"), "1") << log;
    EXPECT_EQ(field(web_line(0), "too_old"), "1") << log;
    EXPECT_EQ(field(web_line(0), "account"), "-") << log;
    EXPECT_EQ(field(web_line(0), "status"), "Not signed in") << log;
    EXPECT_EQ(lines_with(log, "web: modal=Update the editor").size(), 1u) << log;
}

TEST_F(WebRun, ASignedInTrainingImportSavesEveryArenaInOneSet)
{
    // Mirage installed with the synthetic map's floor, and the synthetic training map as a Workshop item, in the
    // Steam library of the editor's home.
    const fs::path library = folder_ / "home" / ".local" / "share" / "Steam";
    render::load::testing::InstallOptions options;
    options.map.map = "de_mirage";
    render::load::testing::write_synthetic_install(library / "steamapps" / "common" / "Counter-Strike Global Offensive",
                                                   editor::testing::with_default_agents(options));
    cs2_files::write_training_item(library, "3141592653", "Smokes for practice");
    platform::Process editor =
        start("signin; web; training; trainingpick:3141592653; wait:2; trainingrow:0; trainingimport; importwait; "
              "web; quit",
              {{"TOLVO_EDITOR_NO_DETECT", std::nullopt}});
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    EXPECT_EQ(field(web_line(0), "signed_in"), "1") << log;
    EXPECT_NE(log.find("web: toast=Made 2 arenas in the set Smokes for practice."), std::string::npos) << log;
    // Each arena was created on the stand-in, then the set that gathers them.
    const std::string requests = http(port_, "GET", "/_control/log").body;
    std::size_t creates = 0;
    for (auto at = requests.find(R"("method":"POST","target":"/v1/arenas")"); at != std::string::npos;
         at = requests.find(R"("method":"POST","target":"/v1/arenas")", at + 1))
        ++creates;
    EXPECT_EQ(creates, 2u) << requests;
    EXPECT_NE(requests.find(R"("method":"POST","target":"/v1/sets")"), std::string::npos) << requests;
    // The import ends with its first arena opened from the service: the stand-in holds it as the strict reader
    // takes it, and the set of the import names it.
    const std::string opened = field(web_line(1), "arena");
    ASSERT_NE(opened, "-") << log;
    HttpAnswer stored = http(port_, "GET", "/_control/arenas/" + opened);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_TRUE(arena::read_document(stored.body).has_value()) << stored.body;
    EXPECT_NE(stored.body.find(R"("Name":"Smoke: Window Smoke")"), std::string::npos) << stored.body;
    const std::string sets = http(port_, "GET", "/_control/sets").body;
    EXPECT_NE(sets.find("Smokes for practice"), std::string::npos) << sets;
    EXPECT_NE(sets.find(opened), std::string::npos) << sets;
}

TEST_F(WebRun, ANewArenaIsCreatedInTheTeamsLibraryChosenInSaveIn)
{
    const fs::path shot = folder_ / "save_in.png";
    platform::Process editor = start("signin; web; newarena:peek-duels; newarenaplace:1; wait:5; shot:" + shot.string() +
                                     "; newarenacreate; spawn:0,0,0; save; web; quit");
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    EXPECT_EQ(field(web_line(1), "new"), "0") << log;
    EXPECT_EQ(field(web_line(1), "status"), "Saved · r1") << log;
    // Created in the team's library of the account's first team.
    const std::string requests = http(port_, "GET", "/_control/log").body;
    EXPECT_NE(requests.find(R"("method":"POST","target":"/v1/arenas?team=3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c")"),
              std::string::npos)
        << requests;
    // The dialog with its "Save in" row, for a person to look at.
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(WebRun, ApiRevComparesTheStoredRulesRevisionWithTheEditorsOwn)
{
    platform::Process editor =
        start("signin; web; create; newarenacreate; spawn:0,0,0; save; web; arenaid; state; apirev:current; apirev:0000000000; quit");
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    const std::string id = field(web_line(1), "arena");
    ASSERT_NE(id, "-") << log;
    const std::vector<std::string> ids = lines_with(log, "arena: id=");
    ASSERT_EQ(ids.size(), 1u) << log;
    EXPECT_TRUE(ids[0].starts_with("arena: id=" + id + " current=Some(ArenaOrigin { id: \"" + id + "\"")) << ids[0];
    const std::vector<std::string> state = lines_with(log, "state: ");
    ASSERT_EQ(state.size(), 1u) << log;
    EXPECT_NE(state[0].find("state: \"saved\""), std::string::npos) << state[0];
    EXPECT_NE(state[0].find("revision: 1, is_new: false"), std::string::npos) << state[0];
    const std::vector<std::string> revs = lines_with(log, "apirev: ");
    ASSERT_EQ(revs.size(), 2u) << log;
    // The service stores the rules revision the editor computes for the same document.
    const auto value = [&](const std::string& line, const std::string& name) {
        const auto at = line.find(" " + name + "=") + name.size() + 2;
        return line.substr(at, line.find(' ', at) - at);
    };
    EXPECT_TRUE(revs[0].starts_with("apirev: current stored=")) << revs[0];
    EXPECT_FALSE(value(revs[0], "stored").empty()) << revs[0];
    EXPECT_EQ(value(revs[0], "stored"), value(revs[0], "editor")) << revs[0];
    EXPECT_EQ(value(revs[0], "revision"), "1") << revs[0];
    EXPECT_EQ(value(revs[0], "flights"), "false") << revs[0];
    EXPECT_TRUE(revs[1].starts_with("apirev: 0000000000: ")) << revs[1];
    EXPECT_EQ(log.find("unknown step"), std::string::npos) << log;
}

TEST_F(WebRun, TheArenasStripsNewArenaButtonOpensTheNewArenaDialog)
{
    editor::testing::use_launchers_cs2(folder_); // the editor's frame, with the dock, rather than the CS2 prompt
    const fs::path shot = folder_ / "new_arena_button.png";
    // Signed out the strip has no button; signed in, its click opens the dialog (once the staff's notices that
    // come up after the sign-in are put away).
    platform::Process editor = start("guiclick:newarena; signin; web; wait:30; press:esc; wait:3; guiclick:newarena; "
                                     "web; shot:" + shot.string() + "; quit");
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    EXPECT_EQ(lines_with(log, "guiclick: "), std::vector<std::string>{"guiclick: no new-arena button is drawn"}) << log;
    EXPECT_EQ(lines_with(log, "web: modal="), std::vector<std::string>{"web: modal=New arena"}) << log;
    // The dialog over the editor, for a person to look at.
    EXPECT_TRUE(fs::exists(shot));
}

// The launcher's "open in editor" while the editor is open: a second start hands the arena over and ends, and the
// editor that runs asks the service for its list again and opens that arena.
TEST_F(WebRun, ASecondStartsArenaOpensInTheEditorThatRuns)
{
    const std::string id = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
    const fs::path release = folder_ / "release";
    platform::Process first = start("signin; web; waitfile:" + release.string() + "; web; quit");
    // However the test goes on, the first editor's script is let go on at the end, so that it ends by itself.
    const auto let_go = [&] {
        std::ofstream(release) << "go";
        return finish(first);
    };
    if (!wait_until([&] { return err().find("web: signed_in=1") != std::string::npos; }, 150s)) {
        ADD_FAILURE() << "the first editor never signed in\n" << err();
        let_go();
        return;
    }

    const fs::path second_folder = folder_ / "second";
    fs::create_directories(second_folder / "home");
    const std::string home = (folder_ / "home").string();
    auto second = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, second_folder, {"--open-arena", id},
                                                {{"HOME", home},
                                                 {"LOCALAPPDATA", home + "/local"},
                                                 {"APPDATA", home + "/roaming"},
                                                 {"XDG_STATE_HOME", home + "/state"},
                                                 {"TOLVO_API_URL", origin_},
                                                 {"TOLVO_EDITOR_SCRIPT", "quit:now"}});
    if (second) {
        auto ended = second->wait_for(150s);
        if (!ended || !*ended)
            (void)platform::testing::stop(*second, 2s);
        const std::string second_err = read_all(second_folder / "stderr.txt");
        EXPECT_TRUE(ended && *ended && (*ended)->code() == 0) << second_err;
        EXPECT_NE(second_err.find("this start handed its request to it"), std::string::npos) << second_err;
    } else {
        ADD_FAILURE() << second.error().to_string();
    }

    // The script goes on once the editor has asked for the arena: its open holds the next step until it is in.
    const bool asked = wait_until([&] {
        return http(port_, "GET", "/_control/log").body.find("\"target\":\"/v1/arenas/" + id) != std::string::npos;
    }, 60s);
    EXPECT_EQ(let_go(), 0) << err();
    EXPECT_TRUE(asked) << "the editor that runs never asked for the arena\n" << err();
    EXPECT_EQ(field(web_line(1), "arena"), id) << err();
}

TEST_F(WebRun, TheFurtherRoundsOfADemoImportAreSavedBehindTheFirst)
{
    const fs::path demo = editor::testing::write_demo(folder_, "match");
    platform::Process editor = start("signin; web; demoimport:all; importwait; web; quit", {},
                                     {"--import-demo", demo.string()});
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();
    const std::vector<std::string> imported = lines_with(log, "demoimport: ");
    ASSERT_EQ(imported.size(), 1u) << log;
    const std::size_t rounds = std::stoul(imported[0].substr(std::string_view("demoimport: ").size()));
    ASSERT_GE(rounds, 2u) << log;
    // The first round opened and was created by its save; the others were created behind it.
    EXPECT_NE(field(web_line(1), "arena"), "-") << log;
    const std::string told = rounds == 2 ? "web: toast=Saved 1 more imported round to Arenas."
                                         : "web: toast=Saved " + std::to_string(rounds - 1) +
                                               " more imported rounds to Arenas.";
    EXPECT_NE(log.find(told), std::string::npos) << log;
    const std::string requests = http(port_, "GET", "/_control/log").body;
    std::size_t creates = 0;
    for (auto at = requests.find(R"("method":"POST","target":"/v1/arenas")"); at != std::string::npos;
         at = requests.find(R"("method":"POST","target":"/v1/arenas")", at + 1))
        ++creates;
    EXPECT_EQ(creates, rounds) << requests;
}

// The stand-in's arenas, and every shipped example as an arena of the player's that another program made: stored as
// the examples are written, without the motion the editor compiles.
class WebRunOverArenasMadeElsewhere : public WebRun {
protected:
    std::optional<fs::path> own_fixtures() override
    {
        const fs::path fixtures = folder_ / "fixtures";
        fs::copy(DEVAPI_FIXTURES_DIR, fixtures, fs::copy_options::recursive);
        for (const std::string& id : json_stems(fixtures / "training" / "arena-documents"))
            arenas_.push_back(id);
        std::string rows;
        for (const std::string& key : json_stems(EDITOR_EXAMPLES_DIR)) {
            const std::string id = "e0000000-0000-4000-8000-" + fmt_twelve(arenas_.size());
            std::string document = read_all(fs::path(EDITOR_EXAMPLES_DIR) / (key + ".json"));
            const std::string example_id = "\"example-" + key + "\"";
            document.replace(document.find(example_id), example_id.size(), "\"" + id + "\"");
            document.insert(document.find('{') + 1, R"("Owner": "76561198012345678", "Revision": 1,)");
            std::ofstream(fixtures / "training" / "arena-documents" / (id + ".json")) << document;
            rows += R"(, {"id": ")" + id + R"(", "name": )" + member_text(document, "Name") + R"(, "map": )" +
                    member_text(document, "Map") +
                    R"(, "tags": [], "ranked": null, "format": 2, "owner": "76561198012345678", "owner_name": "Nova",)"
                    R"( "revision": 1, "rules_revision": "1", "visibility": "private", "official": false,)"
                    R"( "rated": false, "updated_at": "2025-03-01T10:00:00Z", "category": "aim", "brief": "",)"
                    R"( "zeduva_count": 0, "published_at": null, "changes_required": false, "votes_up": 0,)"
                    R"( "votes_down": 0, "my_vote": null, "my_vote_changed": false, "can_vote": false, "team": null,)"
                    R"( "author": "76561198012345678", "author_name": "Nova", "may_change": true})";
            arenas_.push_back(id);
            example_ids_[key] = id;
        }
        const fs::path list = fixtures / "training" / "arenas.json";
        std::string text = read_all(list);
        text.insert(text.rfind(']'), rows);
        std::ofstream(list, std::ios::trunc) << text;
        return fixtures;
    }

    static std::string fmt_twelve(std::size_t n)
    {
        std::string digits = std::to_string(n);
        return std::string(12 - digits.size(), '0') + digits;
    }

    // The JSON text of a string member of a pretty-printed document of our own, quotes included.
    static std::string member_text(const std::string& document, const std::string& name)
    {
        const std::string key = "\"" + name + "\": ";
        const auto from = document.find(key) + key.size();
        return document.substr(from, document.find('"', from + 1) + 1 - from);
    }

    std::vector<std::string> arenas_;
    std::map<std::string, std::string> example_ids_;
};

TEST_F(WebRunOverArenasMadeElsewhere, OpeningThemSendsNothingUntilThePlayerEdits)
{
    // Each opened and left alone past the autosave's delay and through a Save, then one edited.
    const fs::path config = folder_ / "config";
    fs::create_directories(config);
    std::ofstream(config / "settings.json") << R"({"autosave_secs":1})";
    ASSERT_GT(arenas_.size(), json_stems(EDITOR_EXAMPLES_DIR).size());
    std::map<std::string, long> revisions;
    for (const std::string& id : arenas_)
        revisions[id] = revision_of(http(port_, "GET", "/_control/arenas/" + id).body);
    std::string script = "signin; web; wait:3; press:esc";
    for (const std::string& id : arenas_)
        script += "; open:" + id + "; wait:150; save; web";
    const std::string edited = example_ids_.at("peek-duels");
    script += "; open:" + edited + "; wait:10; name:Renamed after the walk; save; web; quit";
    platform::Process editor = start(script, {{"TOLVO_EDITOR_CONFIG", config.string()}});
    ASSERT_EQ(finish(editor), 0) << err();
    const std::string log = err();

    for (std::size_t n = 0; n < arenas_.size(); ++n) {
        SCOPED_TRACE(arenas_[n]);
        EXPECT_EQ(field(web_line(1 + n), "arena"), arenas_[n]) << log;
        EXPECT_EQ(field(web_line(1 + n), "status").find("Save failed"), std::string::npos) << log;
        EXPECT_EQ(field(web_line(1 + n), "status").find("Edited"), std::string::npos) << log;
        if (arenas_[n] != edited) {
            EXPECT_EQ(revision_of(http(port_, "GET", "/_control/arenas/" + arenas_[n]).body), revisions[arenas_[n]]);
        }
    }
    // One PUT: the edit's, over the revision the arena had; the stand-in holds it with the edit and the motion the
    // service asks for, which the editor compiled.
    EXPECT_EQ(requests_to(port_, "PUT", "/v1/arenas/"), 1u) << http(port_, "GET", "/_control/log").body;
    EXPECT_EQ(requests_to(port_, "PUT", "/v1/arenas/" + edited), 1u);
    const std::string after = http(port_, "GET", "/_control/arenas/" + edited).body;
    EXPECT_NE(after.find(R"("Name":"Renamed after the walk")"), std::string::npos) << after;
    EXPECT_NE(after.find(R"("Motion":)"), std::string::npos) << after;
    EXPECT_TRUE(arena::read_document(after).has_value()) << after;
    EXPECT_EQ(revision_of(after), revisions[edited] + 1) << after;
    EXPECT_EQ(field(web_line(1 + arenas_.size()), "status"), "Saved · r" + std::to_string(revisions[edited] + 1))
        << log;
}

} // namespace
