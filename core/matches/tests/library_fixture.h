#pragma once
// A matches folder of its own per test, demo files written on demand, and ports whose answers the test sets: a
// demo reader that gives matches the test builds (or fails, or throws), and replays folders the test names.
#include "core/matches/library.h"

#include "base/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace matches_test {

namespace fs = std::filesystem;

// A match of `rounds` rounds on `map` between two rosters of one player each; `me` is the player at position 0
// when `mine`. The last round's score is `score` (roster 0, roster 1).
inline replay::ConvertedMatch converted(std::string map = "de_dust2", std::uint32_t rounds = 3, bool mine = true,
                                        std::array<std::uint32_t, 2> score = {2, 1})
{
    replay::ConvertedMatch match;
    replay::MatchHeader& header = match.header;
    header.map = std::move(map);
    header.tick_rate = 64;
    header.step = 1;
    header.players = {{"me", "76561198000000001", 1, {}}, {"them", "76561198000000002", 0, {}}};
    if (mine)
        header.me = 0;
    for (std::uint32_t r = 0; r < rounds; ++r) {
        replay::RoundHeader round;
        round.number = r + 1;
        round.from = 100 * r + 1;
        round.to = 100 * r + 99;
        round.score = r + 1 == rounds ? score : std::array<std::uint32_t, 2>{0, 0};
        header.rounds.push_back(round);
        match.rounds.emplace_back();
    }
    header.scoreboard = {{0, 10, 5, 2, 0, 0}, {1, 5, 10, 1, 0, 0}};
    header.points.kills = {{1, 2, 3, replay::Side::ct, 1, 50}};
    return match;
}

class TestReader : public matches::DemoReader {
public:
    base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path& demo,
                                                                std::optional<matches::SteamId> player) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            reads.push_back(demo);
            players.push_back(player);
        }
        if (during)
            during();
        if (throws)
            throw std::runtime_error("reader fault");
        if (failure)
            return base::unexpected(*failure);
        return match;
    }
    std::mutex mutex;
    std::vector<fs::path> reads;
    std::vector<std::optional<matches::SteamId>> players;
    replay::ConvertedMatch match = converted();
    std::optional<replay::DemoError> failure;
    bool throws = false;
    std::function<void()> during; // called in each read, outside the library's lock
};

class TestFolders : public matches::ReplayFolders {
public:
    std::vector<fs::path> folders() override { return replays; }
    std::optional<fs::path> downloads_folder() override { return downloads; }
    // A listing of the `hanging` folder does not return until answer() is called, as on a share that does not
    // answer.
    matches::FolderListing list(const fs::path& where, const std::function<bool(const std::string&)>& wanted) override
    {
        if (hanging && where == *hanging) {
            ++hung_looks;
            std::unique_lock lock(hang_mutex_);
            answered_.wait(lock, [&] { return answers_; });
        }
        matches::FolderListing listing = matches::ReplayFolders::list(where, wanted);
        std::lock_guard lock(hang_mutex_);
        for (const matches::DemoCandidate& candidate : listing.demos)
            listed.push_back(candidate.name);
        return listing;
    }
    // With `fingerprints_meet` above 0, each fingerprint waits (a second at most) until that many run at once.
    base::Result<std::string, std::error_code> fingerprint(const fs::path& demo) override
    {
        {
            std::unique_lock lock(hang_mutex_);
            fingerprinted.push_back(demo);
            const auto listed_at = [&](std::optional<std::size_t> at) {
                return at && *at < listed.size() && demo.filename() == listed[*at];
            };
            if (listed_at(failing_demo))
                return base::unexpected(std::make_error_code(std::errc::io_error));
            if (listed_at(hanging_demo))
                answered_.wait(lock, [&] { return answers_; });
            ++fingerprinting_;
            most_fingerprints_at_once = std::max(most_fingerprints_at_once, fingerprinting_);
            met_.notify_all();
            met_.wait_for(lock, std::chrono::seconds(1), [&] { return fingerprinting_ >= fingerprints_meet; });
        }
        auto fingerprint = matches::ReplayFolders::fingerprint(demo);
        std::lock_guard lock(hang_mutex_);
        --fingerprinting_;
        return fingerprint;
    }
    void answer()
    {
        {
            std::lock_guard lock(hang_mutex_);
            answers_ = true;
        }
        answered_.notify_all();
    }
    std::vector<fs::path> replays;
    std::optional<fs::path> downloads;
    std::optional<fs::path> hanging;
    std::atomic<int> hung_looks{0};
    // The names of the demo candidates listed, in the order the listings gave them (under the mutex).
    std::vector<std::string> listed;
    std::size_t fingerprints_meet = 0;
    std::size_t most_fingerprints_at_once = 0; // under the mutex
    // The place in `listed` of a demo whose fingerprint does not return until answer() is called, and of one whose
    // fingerprint fails.
    std::optional<std::size_t> hanging_demo;
    std::optional<std::size_t> failing_demo;
    std::vector<fs::path> fingerprinted; // each fingerprint begun, under the mutex

private:
    std::mutex hang_mutex_;
    std::condition_variable answered_;
    std::condition_variable met_;
    bool answers_ = false;
    std::size_t fingerprinting_ = 0;
};

// Routes spdlog's default logger into memory while it lives.
class CapturedLog {
public:
    CapturedLog()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("captured", sink_);
        logger->set_pattern("%l %v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    std::vector<std::string> lines() const { return sink_->last_formatted(); }
    std::size_t count(const std::string& part) const
    {
        std::size_t n = 0;
        for (const auto& line : lines())
            if (line.find(part) != std::string::npos)
                ++n;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A parameterised case's name holds a "/", which the temporary folder's own naming makes one name of.
        temp_ = std::make_unique<base::testing::TempFolder>("matchlib");
        root = temp_->path();
        folder = root / "matches";
        replays = root / "replays";
        outside = root / "outside";
        fs::create_directories(replays);
        fs::create_directories(outside);
        ports->replays = {replays};
    }
    void TearDown() override { temp_.reset(); }

    std::shared_ptr<matches::Library> open(std::optional<fs::path> where = std::nullopt)
    {
        return matches::open_library(where ? where : std::optional<fs::path>(folder), reader, ports);
    }

    // A file with the given bytes, its modification time `age` in the past.
    static fs::path write_file(const fs::path& path, const std::string& bytes,
                               std::chrono::seconds age = std::chrono::hours(1))
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    }
    static std::string read_text(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static matches::Entry entry(const std::string& id, matches::State state = matches::State::ready)
    {
        matches::Entry e;
        e.id = id;
        e.name = id + ".dem";
        e.source = replay::Source::other;
        e.state = state;
        e.demo.path = "/nowhere/" + id + ".dem";
        return e;
    }
    static std::string id_of(int n)
    {
        char text[33];
        std::snprintf(text, sizeof text, "%032x", n);
        return text;
    }

    std::unique_ptr<base::testing::TempFolder> temp_;
    fs::path root, folder, replays, outside;
    std::shared_ptr<TestReader> reader = std::make_shared<TestReader>();
    std::shared_ptr<TestFolders> ports = std::make_shared<TestFolders>();
};

} // namespace matches_test
