// A program's own page: served under its scheme with the program's headers, calling the program and being
// answered later with JSON or a refusal, and receiving the program's posts on a channel it made.
#include "platform/shell/application.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace {

using namespace std::chrono_literals;
using platform::shell::PageCall;
using platform::shell::PageFile;

// The inline script is there to be blocked: it would set `inlineRan`, which page.js reports back
// in "ready".
constexpr std::string_view index_html = R"html(<!doctype html>
<html><head><script src="page.js"></script><script>window.inlineRan = true;</script></head><body>page</body></html>)html";

// The handler is set before the first call, so no post can come too early. Each call that should
// fail has its own try block, so one refusal doesn't stop the next, and "ready" goes last with all
// the outcomes. "report" follows once two messages have arrived.
constexpr std::string_view page_js = R"js((async () => {
  const channel = marrowfinShell.channel();
  const got = [];
  channel.onmessage = (message) => {
    got.push(message);
    if (got.length === 2) marrowfinShell.invoke("report", { got });
  };
  const answer = await marrowfinShell.invoke("echo", { value: [1, "two"] });
  let refused = null;
  try { await marrowfinShell.invoke("refuse"); } catch (error) { refused = error.message; }
  let dropped = null;
  try { await marrowfinShell.invoke("drop"); } catch (error) { dropped = error.message; }
  let unknown = null;
  try { await marrowfinShell.invoke(""); } catch (error) { unknown = error.message; }
  await marrowfinShell.invoke("ready", { channel: channel.id, answer, refused, dropped, unknown, inline: window.inlineRan === true });
})();)js";

// `GuiTest` creates its Application without pages, so this fixture sets up its own. The members
// are destroyed in reverse order, the application before the environment and the folder it uses.
class PageCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        env_.set("HOME", home_.path().string());
        platform::shell::PageFiles pages;
        pages.scheme = "shell-test";
        // Any other path gives no file. The two texts are constants that live as long as the
        // program, so the files handed out stay valid.
        pages.find = [](std::string_view path) -> std::optional<PageFile> {
            if (path == "index.html")
                return PageFile{index_html, "text/html; charset=utf-8"};
            if (path == "page.js")
                return PageFile{page_js, "text/javascript"};
            return std::nullopt;
        };
        // 'self' lets page.js load from the page's own scheme, while inline scripts are not
        // allowed.
        pages.headers = {{"Content-Security-Policy", "default-src 'self'; script-src 'self'"}};
        auto created = platform::shell::Application::create({.name = "marrowfin-shell-test", .pages = std::move(pages)});
        ASSERT_TRUE(created.has_value()) << created.error().message;
        app_.emplace(std::move(created).value());
    }
    void TearDown() override { app_.reset(); }

    // Asks `done` once before the first turn of the loop, so a condition already met returns at
    // once.
    bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s)
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        // The iteration below blocks until some source is ready; this timer wakes it about every
        // 10 ms so that the deadline is noticed.
        guint ticker = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
        bool result = done();
        while (!result && std::chrono::steady_clock::now() < deadline) {
            g_main_context_iteration(nullptr, TRUE);
            result = done();
        }
        g_source_remove(ticker);
        return result;
    }

    platform::testing::TempFolder home_;
    platform::testing::ScopedEnv env_;
    std::optional<platform::shell::Application> app_;
};

TEST_F(PageCalls, ThePageCallsTheProgramAndHearsOnItsChannel)
{
    std::map<std::string, std::string> calls;
    std::vector<std::string> urls;
    platform::shell::WindowOptions options{.label = "setup", .url = "shell-test://app/index.html"};
    // Runs inside `pump_until`, as the loop delivers the page's calls, and writes to the locals
    // above by reference. A later call of the same name would replace the arguments kept in
    // `calls`.
    options.hooks.call = [&](PageCall call) {
        urls.push_back(call.page_url);
        calls[call.name] = call.args_json;
        if (call.name == "echo")
            call.reply.resolve(call.args_json);
        else if (call.name == "refuse")
            call.reply.reject("no thanks");
        else if (call.name == "drop")
            return; // the last copy of the reply goes unanswered
        else
            call.reply.resolve("null");
        // The page's handler is already in place when "ready" arrives, so posting from within the
        // call loses nothing.
        if (call.name == "ready") {
            auto window = app_->window("setup");
            // The program's posts reach the channel the page named, data and all.
            EXPECT_TRUE(window->post_message("channel-1", R"({"n":1,"text":"'); alert('"})").has_value());
            // The page made no such channel: the post still succeeds, but its message must not
            // turn up in `got`.
            EXPECT_TRUE(window->post_message("channel-9", R"({"n":0})").has_value());
            EXPECT_TRUE(window->post_message("channel-1", "[2]").has_value());
        }
    };
    auto window = app_->create_window(std::move(options));
    ASSERT_TRUE(window.has_value());

    // "report" is sent only after the posts made during "ready", so once it is here both entries
    // are filled.
    ASSERT_TRUE(pump_until([&] { return calls.contains("report"); })) << "calls so far: " << calls.size();
    // The hook would have answered a call without a name with null, so the refusal in "unknown"
    // comes from before it.
    EXPECT_EQ(calls["ready"], R"({"channel":"channel-1","answer":{"value":[1,"two"]},"refused":"no thanks",)"
                              R"("dropped":"the call was not answered","unknown":"a call needs a name","inline":false})")
        << "the inline script is kept out by the page's policy";
    // The quotes and brackets in the text arrive as plain data, and the two messages keep the
    // order they were posted in.
    EXPECT_EQ(calls["report"], R"({"got":[{"n":1,"text":"'); alert('"},[2]]})");
    for (const auto& url : urls)
        EXPECT_EQ(url, "shell-test://app/index.html");
}

} // namespace
