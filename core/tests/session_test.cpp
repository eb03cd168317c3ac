#include "core/session/session.h"
#include "core/session/session_file.h"

#include "contract/session_file.h"

#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A store in memory that counts its reads.
class MemoryStore : public session::SessionStore {
public:
    std::optional<std::string> load() override
    {
        ++loads;
        return stored;
    }
    bool save(const std::string& token) override
    {
        if (!saves_work)
            return false;
        stored = token;
        return true;
    }
    void remove() override
    {
        stored.reset();
        ++removals;
    }

    std::optional<std::string> stored;
    bool saves_work = true;
    int loads = 0;
    int removals = 0;
};

struct FakeClock {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST(Session, WhileSignedOutTheStoreIsReadAtMostOncePerInterval)
{
    auto store = std::make_shared<MemoryStore>();
    FakeClock clock;
    session::Session session(store, 1s, [&] { return clock.now; });
    EXPECT_EQ(store->loads, 1);
    EXPECT_EQ(session.token(), std::nullopt);
    EXPECT_EQ(store->loads, 2);
    store->stored = "from-the-editor";
    clock.now += 999ms;
    EXPECT_EQ(session.token(), std::nullopt);
    EXPECT_EQ(store->loads, 2);
    clock.now += 1ms;
    EXPECT_EQ(session.token(), "from-the-editor");
    EXPECT_TRUE(session.is_signed_in());
    // A held token comes from memory.
    EXPECT_EQ(session.token(), "from-the-editor");
    EXPECT_EQ(store->loads, 3);
}

TEST(Session, RefusedTokensAreNeverAdopted)
{
    auto store = std::make_shared<MemoryStore>();
    store->stored = "t1";
    FakeClock clock;
    session::Session session(store, 1s, [&] { return clock.now; });
    ASSERT_EQ(session.cached_token(), "t1");

    // The file still holds the refused token: the session ends and the store keeps being read but never adopted.
    store->saves_work = true;
    int removals_before = store->removals;
    EXPECT_EQ(session.expire("t1"), std::nullopt);
    EXPECT_EQ(store->removals, removals_before + 1);
    store->stored = "t1"; // as if the removal had failed
    for (int i = 0; i < 3; ++i) {
        clock.now += 2s;
        EXPECT_EQ(session.token(), std::nullopt);
    }

    // Another program signed in meanwhile: its token replaces the refused one and the file stays.
    session.set_token("t2");
    store->stored = "t3";
    int removals = store->removals;
    EXPECT_EQ(session.expire("t2"), "t3");
    EXPECT_EQ(session.cached_token(), "t3");
    EXPECT_EQ(store->removals, removals);
}

TEST(Session, SignOutAndSaving)
{
    auto store = std::make_shared<MemoryStore>();
    session::Session session(store);
    session.sign_out(); // nothing held: the store is untouched
    EXPECT_EQ(store->removals, 0);

    store->saves_work = false;
    EXPECT_FALSE(session.set_token("kept-in-memory"));
    EXPECT_EQ(session.cached_token(), "kept-in-memory");
    store->saves_work = true;
    EXPECT_TRUE(session.set_token("t"));
    EXPECT_EQ(store->stored, "t");

    session.sign_out();
    EXPECT_FALSE(session.is_signed_in());
    EXPECT_EQ(store->stored, std::nullopt);
    EXPECT_TRUE(session.is_refused("t"));
    // A store holding another token is left alone by forget_stored.
    store->stored = "other";
    session.forget_stored("t");
    EXPECT_EQ(store->stored, "other");
}

class SessionFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        data_ = {"nightly", folder_ / "tolvo"};
    }
    void TearDown() override { temp_.reset(); }
    fs::path file() const { return *data_.data_folder / "session-nightly"; }

    std::optional<test_support::TempFolder> temp_{std::in_place, "session-file"};
    fs::path folder_;
    session_file::StoreData data_;
};

TEST_F(SessionFile, WritesTheTokenAtomicallyForTheOwnerOnly)
{
    EXPECT_EQ(session_file::temporary_name(data_), ".session-nightly." + std::to_string(::getpid()) + ".tmp");
    // A leftover temporary of this process with loose permissions is reused and tightened.
    fs::create_directories(*data_.data_folder);
    {
        std::ofstream leftover(*data_.data_folder / session_file::temporary_name(data_));
        leftover << "stale";
    }
    fs::permissions(*data_.data_folder / session_file::temporary_name(data_), fs::perms::all);
    ASSERT_TRUE(session_file::write(data_, "tok-123"));
    EXPECT_EQ(base::read_file(file(), test_file_limit).value(), "tok-123\n");
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(*data_.data_folder / session_file::temporary_name(data_)));
    EXPECT_EQ(session_file::read(data_), "tok-123");
    session_file::remove(data_);
    EXPECT_FALSE(fs::exists(file()));
    session_file::remove(data_); // a missing file is no failure
}

TEST_F(SessionFile, ReadingTrimsWhiteSpace)
{
    fs::create_directories(*data_.data_folder);
    struct Case {
        const char* content;
        std::optional<std::string> token;
    };
    const Case cases[] = {
        {"abc", "abc"}, {"abc\n", "abc"}, {"  abc \r\n", "abc"}, {"\u00a0abc\u2028", "abc"}, {" \r\n\t", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_EQ(session_file::read(data_), c.token);
    }
}

// The writer and the reader agree: what is written reads back as it was, and a token that would not (too long for
// the file the reader takes, or with white space the reader trims) is never written, so the next start never signs
// out without a word; the file written before stays.
TEST_F(SessionFile, EveryTokenWrittenReadsBackAsItWas)
{
    ASSERT_TRUE(session_file::write(data_, "tok-before"));
    struct Case {
        const char* name;
        std::string token;
        bool written;
    };
    const Case cases[] = {
        {"the longest the file holds", std::string(contract::session_file::max_token_bytes, 't'), true},
        {"one byte longer", std::string(contract::session_file::max_token_bytes + 1, 't'), false},
        {"100,000 characters", std::string(100'000, 't'), false},
        {"white space at an end", " tok", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> before = session_file::read(data_);
        bool written = session_file::write(data_, c.token);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(session_file::read(data_), written ? std::optional<std::string>(c.token) : before);
    }
}

TEST_F(SessionFile, NoDataFolderMeansNoToken)
{
    session_file::StoreData none{"nightly", std::nullopt};
    EXPECT_EQ(session_file::read(none), std::nullopt);
    EXPECT_FALSE(session_file::write(none, "t"));
    session_file::remove(none);
}

TEST_F(SessionFile, AnUnreadableFileGivesNoTokenAndStaysForTheEditor)
{
    // The editor shares the file: a passing read failure here must neither move it away nor sign it out.
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"not UTF-8", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "tok\xff\xfe"; }},
        {"cannot be read", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
        {"past 64 KiB", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(64 * 1024 + 1, 't'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(*data_.data_folder);
        fs::create_directories(*data_.data_folder);
        c.make(file());
        std::ostringstream log;
        auto previous = spdlog::default_logger();
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
        EXPECT_EQ(session_file::read(data_), std::nullopt);
        EXPECT_EQ(session_file::read(data_), std::nullopt);
        spdlog::set_default_logger(previous);

        EXPECT_TRUE(fs::exists(file()));
        EXPECT_EQ(log.str(), "");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(*data_.data_folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"session-nightly"});
    }
}

// A blank file (nothing, or white space alone) is a signed-out file, as the editor may leave it: the launcher's store
// reads it as no sign-in, leaves it where it is and says nothing, in the log or on the sign-in page.
TEST_F(SessionFile, TheStoreReadsABlankFileAsSignedOutAndLeavesItSilently)
{
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"white space", " \t\r\n\u00a0\u3000\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(*data_.data_folder);
        fs::create_directories(*data_.data_folder);
        std::ofstream(file(), std::ios::binary) << bytes;
        std::ostringstream log;
        auto previous = spdlog::default_logger();
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
        session_file::FileSessionStore store(data_);
        EXPECT_EQ(store.load(), std::nullopt);
        EXPECT_EQ(store.load(), std::nullopt);
        spdlog::set_default_logger(previous);

        EXPECT_EQ(log.str(), "");
        EXPECT_FALSE(store.lost_sign_in().has_value());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(*data_.data_folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"session-nightly"});
    }
}

// The launcher's store says once what it found in place of a sign-in: a file that can never hold one (not UTF-8,
// too long) is kept aside, as a broken index is, so that nothing is lost and the next sign-in
// writes a file of its own; one that cannot be read at all (a folder) stays where it is. Either way the sign-in
// page is told, and the log says it once, not at each look at the store.
TEST_F(SessionFile, TheStoreKeepsABrokenFileAsideAndSaysOnceWhatWasLost)
{
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        bool kept_aside;
        const char* said;
    };
    const Case cases[] = {
        {"not UTF-8", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "tok\xff\xfe"; }, true,
         "error session_file.read: the session file is broken; the sign-in is asked again and the file is kept aside "
         "error=could not read as text "},
        {"past 64 KiB",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(64 * 1024 + 1, 't'); }, true,
         "error session_file.read: the session file is broken; the sign-in is asked again and the file is kept aside "
         "error=could not read "},
        {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }, false,
         "warning session_file.read: the session file cannot be read; the sign-in is asked again error=could not "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(*data_.data_folder);
        fs::create_directories(*data_.data_folder);
        c.make(file());
        std::ostringstream log;
        auto previous = spdlog::default_logger();
        auto capture = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
        capture->set_pattern("%l %v");
        spdlog::set_default_logger(capture);
        session_file::FileSessionStore store(data_);
        EXPECT_EQ(store.load(), std::nullopt);
        EXPECT_EQ(store.load(), std::nullopt);
        spdlog::set_default_logger(previous);

        EXPECT_NE(log.str().find(c.said), std::string::npos) << log.str();
        EXPECT_EQ(log.str().find('\n'), log.str().size() - 1) << "said once: " << log.str();
        ASSERT_TRUE(store.lost_sign_in().has_value());
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(*data_.data_folder))
            if (entry.path().filename().string().starts_with("session-nightly.broken-"))
                aside.push_back(entry.path());
        EXPECT_EQ(aside.size(), c.kept_aside ? 1u : 0u);
        EXPECT_EQ(fs::exists(file()), !c.kept_aside);
        EXPECT_EQ(store.lost_sign_in()->kept_as, c.kept_aside ? std::optional(aside.front()) : std::nullopt);
        if (c.kept_aside) {
            EXPECT_NE(log.str().find("aside=" + aside.front().string()), std::string::npos) << log.str();
            EXPECT_TRUE(store.save("tok-after"));
            EXPECT_EQ(store.load(), "tok-after") << "the next sign-in is kept";
            EXPECT_FALSE(store.lost_sign_in().has_value()) << "a new sign-in replaces what was lost";
        }
    }
    // A good file, or none, says nothing.
    fs::remove_all(*data_.data_folder);
    session_file::FileSessionStore none(data_);
    EXPECT_EQ(none.load(), std::nullopt);
    EXPECT_FALSE(none.lost_sign_in().has_value());
}

TEST_F(SessionFile, ATokenWrittenByAnotherProcessIsPickedUpWithinTheInterval)
{
    auto session = session::Session(std::make_shared<session_file::FileSessionStore>(data_));
    EXPECT_EQ(session.token(), std::nullopt);
    fs::create_directories(*data_.data_folder);
    std::string command = "printf 'editor-token\\r\\n' > '" + file().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto written = std::chrono::steady_clock::now();
    std::optional<std::string> token;
    while (!token && std::chrono::steady_clock::now() - written < 10s) {
        token = session.token();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(token, "editor-token");
}

} // namespace
