/*
 * Runs the browser service against a small shell script in place of the desktop's opener and reads
 * back what the script was given. The fixture writes the script, names its record file through the
 * environment and hands out services that share one bottle setting. A test calls a service, then
 * compares the error text and the record: a refused address must leave the record empty, while an
 * accepted one must show the exact arguments. The script only appends to the record, so the table
 * tests remove it before each row.
 */
#include "desktop/browser.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A program that writes each argument it gets on a line of its own to $RECORD and ends with $STATUS.
void write_recorder(const fs::path& program)
{
    fs::create_directories(program.parent_path());
    // One printf per argument keeps the argument boundaries visible: an address split at a space
    // would show as two lines. An unset or empty STATUS ends the script with 0.
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$RECORD\"; done\nexit ${STATUS:-0}\n";
    // The mode makes the script executable. A fatal ASSERT needs a function that returns void,
    // which is why this helper hands nothing back.
    ASSERT_TRUE(base::write_file_atomic(program, script, ".t", {.mode = 0755}).has_value());
}

// The failure's sentence, or nothing on success.
template <typename Error>
std::optional<std::string> failure_text(const base::Result<void, Error>& result)
{
    // The error type is a template parameter because opening an address and connecting the game
    // may fail with different types; the matching to_string overload is picked for each.
    if (result)
        return std::nullopt;
    return ports::to_string(result.error());
}

class Browser : public ::testing::Test {
protected:
    Browser()
    {
        write_recorder(opener_program());
        // The script inherits these from the test process. STATUS is cleared so that a value from
        // the surrounding shell cannot turn a success into a failure.
        env_.set("RECORD", record().string()).unset("STATUS");
    }

    fs::path opener_program() const { return temp_.path() / "bin" / "opener"; }
    fs::path record() const { return temp_.path() / "record"; }
    // A missing record reads as empty text, so "the opener never ran" is checked by comparing with
    // "".
    std::string recorded() const { return base::read_file(record(), test_file_limit).value_or(""); }

    desktop::BrowserService service()
    {
        return desktop::BrowserService(platform::shell::Opener({opener_program(), {"open"}}), bottle_);
    }

    platform::testing::TempFolder temp_;
    platform::testing::ScopedEnv env_;
    // Shared with the services that service() builds, so a test changes the bottle here and the
    // next call sees it.
    std::shared_ptr<base::Locked<desktop::CrossOverBottle>> bottle_ =
        std::make_shared<base::Locked<desktop::CrossOverBottle>>("bottle");
};

TEST_F(Browser, OpensTheCheckedWebAddressAsOneArgument)
{
    struct Case {
        std::string url;
        std::optional<std::string> failure; // a prefix of the failure text
        std::string opened;                 // what the opener got after "open"
    };
    // The first row shows the address in its normalised form: scheme and host in lower case,
    // spaces as %20, and the semicolon passed through without a shell acting on it.
    const Case cases[] = {
        {"HTTPS://Example.COM/a b?q=1;rm -rf", std::nullopt, "https://example.com/a%20b?q=1;rm%20-rf"},
        {"http://127.0.0.1:8000/x", std::nullopt, "http://127.0.0.1:8000/x"},
        {"ftp://example.com/", "refusing to open a ftp address", ""},
        {"mailto:someone@example.com", "refusing to open a mailto address", ""},
        {"file:///etc/passwd", "refusing to open a file address", ""},
        {"example.com/no-scheme", "not an address: ", ""},
        {"", "not an address: ", ""},
    };
    auto browser = service();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        fs::remove(record());
        auto failure = failure_text(browser.open_url(c.url));
        if (c.failure) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_TRUE(failure->starts_with(*c.failure)) << *failure;
            EXPECT_EQ(recorded(), "");
        } else {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(recorded(), "open\n" + c.opened + "\n");
        }
    }
}

TEST_F(Browser, ReportsAHandlerThatFailsOrIsMissing)
{
    // The script still starts and records, then exits with 3; both calls must carry that code in
    // their text, each with its own opening words.
    env_.set("STATUS", "3");
    auto opened = service().open_url("https://example.com/");
    ASSERT_FALSE(opened);
    EXPECT_TRUE(std::holds_alternative<ports::BrowserNotStarted>(opened.error()));
    EXPECT_EQ(ports::to_string(opened.error()), "the system browser did not start: the opener ended with exit code 3");
    auto steam = service().install_cs2();
    ASSERT_FALSE(steam);
    EXPECT_EQ(ports::to_string(steam.error()), "Steam did not open: the opener ended with exit code 3");

    desktop::BrowserService without(std::nullopt, bottle_);
    EXPECT_EQ(failure_text(without.open_url("https://example.com/")),
              "the system browser did not start: no program opens links on this desktop (neither gio nor xdg-open)");
}

TEST_F(Browser, ConnectsTheGameThroughSteam)
{
    struct Case {
        std::string host;
        std::uint16_t port;
        std::optional<std::string> password;
        std::optional<std::string> failure;
        std::string link;
    };
    // No password and an empty one differ: the first gives a link without a password part, the
    // second is refused. The row with both a bad host and a bad password fixes that the address is
    // reported first.
    const Case cases[] = {
        {"10.0.0.5", 27015, std::nullopt, std::nullopt, "steam://connect/10.0.0.5:27015"},
        {" play.example.com ", 27016, "Join_pw-1", std::nullopt, "steam://connect/play.example.com:27016/Join_pw-1"},
        {"10.0.0.5", 27015, "with space", "the password does not fit a Steam address", ""},
        {"10.0.0.5", 27015, "", "the password does not fit a Steam address", ""},
        {"10.0.0.5", 27015, "a/../b", "the password does not fit a Steam address", ""},
        {"not a host!", 27015, "bad pw", "not an address Steam can connect to", ""},
        {"10.0.0.5", 0, std::nullopt, "not an address Steam can connect to", ""},
    };
    auto browser = service();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
        fs::remove(record());
        std::optional<std::string_view> password;
        if (c.password)
            password = *c.password;
        auto failure = failure_text(browser.connect_game(c.host, c.port, password));
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(recorded(), c.failure ? "" : "open\n" + c.link + "\n");
    }
}

TEST_F(Browser, UsesTheBottleThatHoldsTheGame)
{
    bottle_->lock()->crossover_without_game = true;
    auto refused = service().connect_game("10.0.0.5", 27015, std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(std::holds_alternative<ports::NoBottleWithGame>(refused.error()));
    EXPECT_EQ(ports::to_string(refused.error()), "no CrossOver bottle holds the game");
    EXPECT_EQ(recorded(), "");

    fs::path app = temp_.path() / "CrossOver.app";
    // The same recorder takes the place of the bottle's wine program, so its arguments land in the
    // same record.
    write_recorder(app / "Contents/SharedSupport/CrossOver/bin/wine");
    *bottle_->lock() = desktop::CrossOverBottle{desktop::Bottle{app, "Steam Bottle"}, false};
    EXPECT_TRUE(service().connect_game("10.0.0.5", 27015, std::string_view("pw")));
    // The bottle's program runs on its own; wait for what it wrote.
    std::string expected = "--bottle\nSteam Bottle\n--start\nsteam://connect/10.0.0.5:27015/pw\n";
    // Up to 200 looks 25 ms apart, so about five seconds before the comparison below fails.
    for (int i = 0; i < 200 && recorded() != expected; ++i)
        std::this_thread::sleep_for(25ms);
    EXPECT_EQ(recorded(), expected);

    *bottle_->lock() = desktop::CrossOverBottle{desktop::Bottle{temp_.path() / "Missing.app", "b"}, false};
    auto failure = failure_text(service().connect_game("10.0.0.5", 27015, std::nullopt));
    ASSERT_TRUE(failure);
    // Only the beginning is compared, since the rest gives the reason for the failed start.
    EXPECT_TRUE(failure->starts_with("Steam did not open in the bottle: ")) << *failure;
}

} // namespace
