// The reading pass with several reads at once: the reads overlap as far as the readers and the memory allow, their
// ends are recorded in the order they were taken, the page's progress counts the reads as they end, and the library
// (in memory and on disk) ends as the one-after-another road leaves it, also when the disk fills in the middle.
#include "core/matches/tests/made_rows.h"
#include "core/matches/tests/library_fixture.h"
#include "core/matches/tests/library_views.h"

#include "core/matches/jobs.h"
#include "core/matches/join.h"
#include "core/matches/list_view.h"
#include "core/matches/reading_crew.h"
#include "core/tests/languages.h"

#include "base/runtime.h"
#include "base/usable_cores.h"
#include "replay/demo/player_samples.h"
#include "replay/unpack.h"
#include "test-support/mapped_pages.h"
#include "test-support/weighing.h"
#include "test-support/zstd_frames.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <map>
#include <set>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace matches_test;
using matches::State;
namespace asio = boost::asio;

// A plain demo's first bytes, then the name's letter: planned as a plain demo of its size.
std::string plain_demo(char letter)
{
    return std::string("PBDEMS2\0", 8) + std::string(4096, letter);
}

// A reader whose reads meet each other. With `places` reads allowed at once, each read holds on until that many ran
// at once, and the read of an even demo i (its name "d<i>.dem") until the read of demo i+1 has ended, so that the
// later of two reads under way ends first. A road that reads one at a time ends these waits only at their bound, and
// the check of the overlap tells. What a read sees of the library meanwhile is checked by `look`, called as it
// begins and just before it ends.
class MeetingReader : public matches::DemoReader {
public:
    explicit MeetingReader(std::size_t demos) : demos_(demos) {}

    base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path& demo,
                                                                std::optional<matches::SteamId>) override
    {
        const std::size_t i = index_of(demo);
        {
            std::unique_lock<std::mutex> held(mutex_);
            ++running_;
            most_ = std::max(most_, running_);
            nice_ = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
            changed_.notify_all();
        }
        if (look)
            look(i);
        if (meet && places > 1) {
            std::unique_lock<std::mutex> held(mutex_);
            changed_.wait_for(held, std::chrono::seconds(5), [&] {
                return most_ >= places && (i % 2 == 1 || i + 1 == demos_ || ended_.contains(i + 1));
            });
        }
        if (hold_first && i == 0) {
            // The first read starts alone; held for a while, it gives a read the limits should keep back the time
            // to start beside it, which the check of the overlap then tells.
            std::unique_lock<std::mutex> held(mutex_);
            changed_.wait_for(held, std::chrono::seconds(2), [&] { return running_ > places; });
        }
        if (look)
            look(i);
        if (on_read)
            on_read(i);
        std::lock_guard<std::mutex> held(mutex_);
        --running_;
        ended_.insert(i);
        changed_.notify_all();
        if (failing.contains(i))
            return base::unexpected(replay::DemoError{replay::demo_error::NoRound{}});
        return converted(i % 2 ? "de_nuke" : "de_dust2", static_cast<std::uint32_t>(i + 1));
    }

    static std::size_t index_of(const fs::path& demo)
    {
        return static_cast<std::size_t>(std::stoul(demo.stem().string().substr(1)));
    }
    std::size_t most()
    {
        std::lock_guard<std::mutex> held(mutex_);
        return most_;
    }
    int nice()
    {
        std::lock_guard<std::mutex> held(mutex_);
        return nice_;
    }

    bool meet = true;
    bool hold_first = false;
    std::set<std::size_t> failing;
    std::function<void(std::size_t)> look;
    std::function<void(std::size_t)> on_read; // just before the read ends, outside the reader's lock
    // The reads the test's limits let run at once.
    std::size_t places = 1;

private:

    const std::size_t demos_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t running_ = 0;
    std::size_t most_ = 0;
    int nice_ = 0;
    std::set<std::size_t> ended_;
};

// An entry as it reads whatever the library's folder: its paths below the root of the test that made it.
matches::Entry relative(matches::Entry entry, const fs::path& root)
{
    std::string prefix = root.string();
    if (entry.demo.path.rfind(prefix, 0) == 0)
        entry.demo.path = entry.demo.path.substr(prefix.size());
    entry.file_time = {};
    entry.added_at = {};
    return entry;
}

class ReadingCrew : public LibraryTest {
protected:
    static constexpr std::size_t demos = 7;

    // The demos "d0.dem".. in the replays folder (or in `elsewhere`, to be copied in as they are read), entered by a
    // scan in their order; a few read earlier already.
    std::shared_ptr<matches::Library> library_of(std::shared_ptr<matches::DemoReader> with, fs::path elsewhere = {})
    {
        const fs::path& at = elsewhere.empty() ? replays : elsewhere;
        fs::create_directories(at);
        for (std::size_t i = 0; i < demos; ++i)
            write_file(at / ("d" + std::to_string(i) + ".dem"), plain_demo(static_cast<char>('a' + i)));
        auto library = matches::open_library(folder, with, ports);
        // Added one by one at the queue's end, so that the queue runs d0, d1, ...
        for (std::size_t i = 0; i < demos; ++i) {
            auto id = matches::add_demo_file(*library, at / ("d" + std::to_string(i) + ".dem"), 1).value();
            ids.push_back(id);
        }
        {
            auto guard = matches::lock_library(*library);
            guard->queue.assign(ids.begin(), ids.end());
        }
        return library;
    }

    matches::CrewLimits limits(std::size_t readers) const
    {
        matches::CrewLimits limits;
        limits.readers = readers;
        limits.memory = matches::launcher_memory_ceiling;
        return limits;
    }

    std::vector<matches::Entry> in_memory(matches::Library& library) const
    {
        std::vector<matches::Entry> list;
        for (const matches::Entry& e : test::entry_views(library))
            list.push_back(relative(e, root));
        return list;
    }
    std::vector<matches::Entry> on_disk() const
    {
        std::vector<matches::Entry> list;
        for (const matches::Entry& e : matches::read_index(folder).matches)
            list.push_back(relative(e, root));
        return list;
    }

    std::vector<std::string> ids;
};

struct Ended {
    std::vector<matches::Entry> memory;
    std::vector<matches::Entry> disk;
};

// Several reads run at once (and below the pages), later ones end first, yet each end is recorded in the order the
// reads were taken; the page's progress counts the reads as they are recorded; the library ends as reading the
// demos one after another leaves it, a refused demo and a disk that fills in the middle of the pass included.
TEST_F(ReadingCrew, ReadsRunTogetherAndEndInTheOrderTheyWereTaken)
{
    struct Case {
        const char* name;
        bool full_disk; // from the fourth read on, nothing more can be saved
    };
    for (const Case& c : {Case{"a clear disk", false}, Case{"a disk that fills", true}}) {
        SCOPED_TRACE(c.name);
        auto run = [&](bool together) -> Ended {
            fs::remove_all(folder);
            fs::remove_all(replays);
            ids.clear();
            auto reader = std::make_shared<MeetingReader>(demos);
            reader->failing = {2};
            reader->meet = together;
            reader->places = together ? 3 : 1;
            auto library = library_of(reader);
            auto fill_disk = [&] {
                // The index cannot be written any more, nor the match file of any demo not read yet. A read that
                // begins meanwhile may write the index between the removal and the folder: tried until it holds.
                std::error_code error;
                do {
                    fs::remove(folder / "index.json", error);
                    fs::create_directories(folder / "index.json" / "in the way", error);
                } while (!fs::is_directory(folder / "index.json"));
                for (std::size_t j = 3; j < demos; ++j)
                    fs::create_directories(folder / ids[j] / "match.json.zst" / "in the way");
            };
            std::set<std::string> shown_ready;
            std::mutex looked;
            reader->look = [&](std::size_t i) {
                std::lock_guard<std::mutex> held(looked);
                if (c.full_disk && i == 3 && !fs::is_directory(folder / "index.json"))
                    fill_disk();
                // The status and the entries of one moment: a read recorded between the two looks is looked at again.
                matches::LibraryStatus status;
                std::vector<matches::Entry> entries;
                do {
                    status = matches::library_status(*library);
                    entries = test::entry_views(*library);
                } while (matches::library_status(*library).revision != status.revision);
                ASSERT_TRUE(status.current);
                // The page names the oldest read under way; the reads before it are those recorded.
                std::size_t recorded = 0;
                for (const matches::Entry& e : entries) {
                    if (e.state == State::ready || e.state == State::failed)
                        ++recorded;
                    if (e.state == State::ready)
                        shown_ready.insert(e.id);
                }
                EXPECT_EQ(status.current->number, recorded + 1) << i;
                EXPECT_EQ(status.current->id, ids[recorded]) << i;
                EXPECT_EQ(status.current->number + status.queued, demos) << i;
                // Drawn as the page draws it.
                auto localizer = test::english_localizer();
                matches::DownloadsView downloads;
                matches::RowContext context{localizer, {}, status.current, true, downloads};
                matches::ListInputs in;
                in.status = status;
                EXPECT_EQ(matches::list_view(context, std::move(in)).progress,
                          "Reading d" + std::to_string(recorded) + ".dem (" + std::to_string(recorded + 1) + " of " +
                              std::to_string(demos) + ")\u2026");
            };
            if (together) {
                base::Runtime runtime({.threads = 1, .blocking_threads = 2});
                asio::co_spawn(runtime.executor(),
                               matches::read_queued_demos_with(runtime, library, limits(3)), asio::use_future)
                    .get();
                EXPECT_EQ(reader->most(), 3u) << "three reads at once";
                errno = 0;
                const int own = getpriority(PRIO_PROCESS, 0);
                EXPECT_EQ(reader->nice(), std::min(own + matches::reader_lowering, 19)) << "below the pages";
            } else {
                while (matches::read_next_demo(*library)) {
                }
                EXPECT_EQ(reader->most(), 1u);
            }
            EXPECT_EQ(matches::library_status(*library).current, std::nullopt);
            EXPECT_EQ(matches::library_status(*library).queued, 0u);
            // The disk has room again: the next change writes what was held.
            if (c.full_disk) {
                fs::remove_all(folder / "index.json");
                for (std::size_t j = 3; j < demos; ++j)
                    fs::remove_all(folder / ids[j] / "match.json.zst");
            }
            Ended ended;
            ended.memory = in_memory(*library);
            EXPECT_TRUE(matches::save_settings(*library, matches::default_budget_bytes + 1, true));
            ended.disk = on_disk();
            for (const std::string& id : shown_ready) {
                auto found = std::find_if(ended.disk.begin(), ended.disk.end(),
                                          [&](const matches::Entry& e) { return e.id == id; });
                EXPECT_TRUE(found != ended.disk.end() && found->state == State::ready)
                    << id << ": a match read is never lost";
            }
            return ended;
        };
        Ended one_by_one = run(false);
        Ended together = run(true);
        EXPECT_EQ(together.memory, one_by_one.memory);
        EXPECT_EQ(together.disk, one_by_one.disk);
        // What the fault cost: the matches read before it are ready, the refused demo failed, those after it unsaved.
        ASSERT_EQ(together.memory.size(), demos);
        for (std::size_t j = 0; j < demos; ++j) {
            SCOPED_TRACE(j);
            const matches::Entry& e = together.memory[j];
            EXPECT_EQ(e.id, ids[j]);
            if (j == 2) {
                EXPECT_EQ(e.state, State::failed);
                EXPECT_EQ(e.error, "demo.no_rounds");
            } else if (j >= 3 && c.full_disk) {
                EXPECT_EQ(e.state, State::failed);
                EXPECT_EQ(e.error, std::string(matches::not_saved_code));
            } else {
                EXPECT_EQ(e.state, State::ready);
                EXPECT_EQ(e.rounds, j + 1);
            }
        }
    }
}

// A read that ends while an older one still runs gives its place to the next read at once, up to the reads a crew
// takes per reader; the ends are still recorded in the order the reads were taken.
TEST_F(ReadingCrew, AReadThatEndsFreesItsPlaceWhileAnOlderReadRuns)
{
    // The reads two readers take at most.
    constexpr std::size_t window = 2 * matches::taken_per_reader;
    static_assert(window > 2 && window < demos);
    auto reader = std::make_shared<MeetingReader>(demos);
    reader->meet = false;
    auto library = library_of(reader);
    std::mutex looked;
    std::condition_variable changed;
    std::set<std::size_t> begun;
    std::size_t unordered = 0; // looks that found a ready match after one not yet recorded
    reader->look = [&](std::size_t i) {
        std::lock_guard<std::mutex> held(looked);
        begun.insert(i);
        changed.notify_all();
        bool gap = false;
        for (const matches::Entry& e : test::entry_views(*library)) { // in the order taken
            const bool recorded = e.state == State::ready;
            unordered += recorded && gap;
            gap = gap || !recorded;
        }
    };
    // The oldest read runs on until the places its younger ones freed were taken again and those reads came to their
    // ends too (bounded, so that a crew that holds them fails the checks below rather than hangs); then a while more,
    // in which a crew that takes past its bound would take the next read into the place the last of them freed.
    std::set<std::size_t> begun_meanwhile;
    std::vector<State> states_meanwhile;
    std::set<std::size_t> at_end; // the younger reads that came to their ends
    reader->on_read = [&](std::size_t i) {
        std::unique_lock<std::mutex> held(looked);
        if (i != 0) {
            at_end.insert(i);
            changed.notify_all();
            return;
        }
        changed.wait_for(held, std::chrono::seconds(5), [&] { return at_end.size() >= window - 1; });
        changed.wait_for(held, std::chrono::seconds(1), [&] { return begun.contains(window); });
        begun_meanwhile = begun;
        for (const matches::Entry& e : test::entry_views(*library))
            states_meanwhile.push_back(e.state);
    };
    {
        matches::ReadingCrew crew(library, limits(2));
        while (crew.step()) {
        }
    }
    EXPECT_EQ(reader->most(), 2u) << "never more reads at once than readers";
    // d1 ended at once, its place went to d2, then to the next; the one after the window waits.
    std::set<std::size_t> taken;
    for (std::size_t j = 0; j < window; ++j)
        taken.insert(j);
    EXPECT_EQ(begun_meanwhile, taken);
    ASSERT_EQ(states_meanwhile.size(), demos);
    for (std::size_t j = 0; j < window; ++j)
        EXPECT_EQ(states_meanwhile[j], State::reading) << j << ": recorded only after the oldest read's end";
    EXPECT_EQ(states_meanwhile[window], State::queued) << "past the reads taken per reader: not taken";
    EXPECT_EQ(unordered, 0u);
    for (const matches::Entry& e : on_disk()) {
        EXPECT_EQ(e.state, State::ready) << e.id;
        EXPECT_EQ(e.attempts, 0u) << e.id;
    }
    EXPECT_EQ(matches::library_status(*library).current, std::nullopt);
}

// Beside others, a read's place goes to the next read once its demo is read, while its match is still being saved,
// and the memory the saving read holds still counts against the reads started beside it. The saves of the first two
// reads are held (the opened matches' lock, which a read takes on its way to the match file) until the third read has
// begun: a crew that keeps the places until the saves end starts nothing meanwhile, and the hold ends at its bound.
TEST_F(ReadingCrew, AReadsPlaceGoesToTheNextReadWhileItsMatchIsSaved)
{
    struct Case {
        const char* name;
        std::uint64_t halves; // the memory beside the launcher's own, in halves of a read's plan
        bool overlaps;
    };
    for (const Case& c : {Case{"the memory takes three reads", 7, true},
                          Case{"the memory takes two reads", 5, false}}) {
        SCOPED_TRACE(c.name);
        auto reader = std::make_shared<MeetingReader>(demos);
        reader->meet = false;
        ids.clear();
        fs::remove_all(folder);
        auto library = library_of(reader);
        std::mutex looked;
        std::condition_variable changed;
        std::set<std::size_t> begun;
        bool holding = false;
        std::optional<bool> next_begun_in_save; // whether d2 began while the saves of d0 and d1 were held
        reader->look = [&](std::size_t i) {
            std::lock_guard<std::mutex> held(looked);
            begun.insert(i);
            changed.notify_all();
        };
        std::thread hold;
        // d0 reaches its save once d1 reads beside it, d1 its own only once d0's is held.
        reader->on_read = [&](std::size_t i) {
            if (i == 1) {
                std::unique_lock<std::mutex> held(looked);
                changed.wait_for(held, std::chrono::seconds(5), [&] { return holding; });
            }
            if (i != 0)
                return;
            {
                std::unique_lock<std::mutex> held(looked);
                changed.wait_for(held, std::chrono::seconds(5), [&] { return begun.contains(1); });
            }
            hold = std::thread([&] {
                auto opened = library->opened.lock();
                std::unique_lock<std::mutex> held(looked);
                holding = true;
                changed.notify_all();
                changed.wait_for(held, std::chrono::seconds(2), [&] { return begun.contains(2); });
                next_begun_in_save = begun.contains(2);
            });
            std::unique_lock<std::mutex> held(looked);
            changed.wait(held, [&] { return holding; });
        };
        auto limited = limits(2);
        limited.memory = matches::planned_peak(replays / "d0.dem") / 2 * c.halves;
        {
            matches::ReadingCrew crew(library, limited);
            while (crew.step()) {
            }
        }
        hold.join();
        ASSERT_TRUE(next_begun_in_save.has_value());
        EXPECT_EQ(*next_begun_in_save, c.overlaps);
        EXPECT_EQ(reader->most(), 2u) << "never more demos read at once than readers";
        for (const matches::Entry& e : on_disk()) {
            EXPECT_EQ(e.state, State::ready) << e.id;
            EXPECT_EQ(e.attempts, 0u) << e.id;
        }
    }
}

// The reads that save their match beside those reading their demo count among the reads a crew takes per reader: with
// every save held (the opened matches' lock, which a read takes on its way to its match file), two readers begin four
// reads and no fifth, however long the saves take; once they go on, every demo is read.
TEST_F(ReadingCrew, TheReadsSavingBesideTheOthersCountAmongTheReadsTakenPerReader)
{
    constexpr std::size_t window = 2 * matches::taken_per_reader;
    static_assert(window < demos);
    auto reader = std::make_shared<MeetingReader>(demos);
    reader->meet = false;
    auto library = library_of(reader);
    std::mutex looked;
    std::condition_variable changed;
    std::set<std::size_t> begun;
    std::size_t read = 0; // the demos read, their saves held
    reader->look = [&](std::size_t i) {
        std::lock_guard<std::mutex> held(looked);
        begun.insert(i);
        changed.notify_all();
    };
    reader->on_read = [&](std::size_t) {
        std::lock_guard<std::mutex> held(looked);
        ++read;
        changed.notify_all();
    };
    bool holding = false;
    bool let_go = false;
    std::thread hold([&] {
        auto opened = library->opened.lock();
        std::unique_lock<std::mutex> held(looked);
        holding = true;
        changed.notify_all();
        changed.wait(held, [&] { return let_go; });
    });
    {
        std::unique_lock<std::mutex> held(looked);
        changed.wait(held, [&] { return holding; });
    }
    std::thread pass([&] {
        matches::ReadingCrew crew(library, limits(2));
        while (crew.step()) {
        }
    });
    {
        std::unique_lock<std::mutex> held(looked);
        EXPECT_TRUE(changed.wait_for(held, std::chrono::seconds(5), [&] { return read >= window; }));
        // A crew that took a read more would begin it at once; none comes within the bound.
        EXPECT_FALSE(changed.wait_for(held, std::chrono::seconds(1), [&] { return begun.size() > window; }));
        EXPECT_EQ(begun.size(), window);
    }
    {
        std::lock_guard<std::mutex> held(looked);
        let_go = true;
        changed.notify_all();
    }
    hold.join();
    pass.join();
    EXPECT_EQ(begun.size(), demos);
    EXPECT_LE(reader->most(), 2u) << "never more demos read at once than readers";
    for (const matches::Entry& e : on_disk())
        EXPECT_EQ(e.state, State::ready) << e.id;
}

// A reader that comes to one outcome, and notes that it returned.
class OutcomeReader : public matches::DemoReader {
public:
    enum class Comes { match, refused, panics, no_memory, over_budget };
    explicit OutcomeReader(Comes comes) : comes_(comes) {}

    base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path&,
                                                                std::optional<matches::SteamId>) override
    {
        returned = true;
        switch (comes_) {
        case Comes::match:
            return converted();
        case Comes::refused:
            return base::unexpected(replay::DemoError{replay::demo_error::NoRound{}});
        case Comes::panics:
            throw std::runtime_error("a fault of the reader's");
        case Comes::no_memory:
            throw std::bad_alloc();
        case Comes::over_budget:
            break;
        }
        return base::unexpected(replay::DemoError{replay::demo_error::Unreadable{"over its share"}});
    }
    base::Result<replay::ConvertedMatch, replay::DemoError> read_within(const fs::path& demo,
                                                                       std::optional<matches::SteamId> player,
                                                                       std::uint64_t, bool& over_budget) override
    {
        over_budget = comes_ == Comes::over_budget;
        return read(demo, player);
    }

    std::atomic<bool> returned{false};

private:
    const Comes comes_;
};

// Whatever a read comes to, the crew is told once that its demo is read: after the reader returned, before the match
// file is written, so that a read's place is given up neither twice nor never, nor while its demo is still read.
TEST_F(ReadingCrew, AReadTellsOnceThatItsDemoIsReadWhateverItComesTo)
{
    using Comes = OutcomeReader::Comes;
    struct Case {
        const char* name;
        Comes comes;
    };
    for (const Case& c : {Case{"a match", Comes::match}, Case{"a refused demo", Comes::refused},
                          Case{"a reader that panics", Comes::panics}, Case{"no memory", Comes::no_memory},
                          Case{"over its share", Comes::over_budget}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        auto reader = std::make_shared<OutcomeReader>(c.comes);
        write_file(replays / "d0.dem", plain_demo('a'));
        auto library = matches::open_library(folder, reader, ports);
        const std::string id = matches::add_demo_file(*library, replays / "d0.dem", 1).value();
        auto taken = matches::take_read(*library);
        ASSERT_TRUE(taken);
        std::size_t told = 0;
        bool returned_first = false;
        bool saved_first = false;
        const fs::path match_file = *library->match_folder(id) / "match.json.zst";
        const std::uint64_t share = matches::planned_peak(replays / "d0.dem");
        matches::ReadOutcome outcome = matches::read_taken(*library, *taken, share, [&] {
            ++told;
            returned_first = reader->returned;
            saved_first = fs::exists(match_file);
        });
        EXPECT_EQ(told, 1u);
        EXPECT_TRUE(returned_first);
        EXPECT_FALSE(saved_first);
        EXPECT_EQ(outcome.summary.has_value(), c.comes == Comes::match);
        EXPECT_EQ(fs::exists(match_file), c.comes == Comes::match);
        EXPECT_EQ(outcome.over_budget, c.comes == Comes::over_budget);
        EXPECT_EQ(outcome.no_memory, c.comes == Comes::no_memory);
    }
}

// A reader whose read of "d0.dem" kills the launcher once two other reads have begun beside it (or, alone, after a
// while); every other demo reads.
class KillingReader : public matches::DemoReader {
public:
    base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path& demo,
                                                                std::optional<matches::SteamId>) override
    {
        const std::size_t i = MeetingReader::index_of(demo);
        std::unique_lock<std::mutex> held(mutex_);
        ++begun_;
        changed_.notify_all();
        if (i == 0) {
            changed_.wait_for(held, std::chrono::seconds(2), [&] { return begun_ >= 3; });
            ::raise(SIGKILL);
        }
        return converted(i % 2 ? "de_nuke" : "de_dust2", static_cast<std::uint32_t>(i + 1));
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t begun_ = 0;
};

// A demo that kills the launcher, read beside honest ones, costs only itself: after two kills and the starts after
// them, the crasher is given up and every honest demo read beside it is read, as reading them one after another
// leaves them.
TEST_F(ReadingCrew, ADemoThatKillsTheLauncherTakesNoHonestDemoDownWithIt)
{
    library_of(std::make_shared<MeetingReader>(demos));
    // Three launcher runs over the same library, three reads at once: the first two die on the crasher.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto library = matches::open_library(folder, std::make_shared<KillingReader>(), ports);
            {
                matches::ReadingCrew crew(library, limits(3));
                while (crew.step()) {
                }
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (run < 2) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the crasher killed the run";
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the crasher was not read again";
        }
    }
    auto library = matches::open_library(folder, std::make_shared<KillingReader>(), ports);
    for (const matches::Entry& e : on_disk()) {
        SCOPED_TRACE(e.id);
        if (e.id == ids[0]) {
            EXPECT_EQ(e.state, State::failed);
            EXPECT_EQ(e.error, "demo.unreadable");
        } else {
            EXPECT_EQ(e.state, State::ready);
            EXPECT_EQ(e.attempts, 0u);
        }
    }
    EXPECT_EQ(matches::library_status(*library).queued, 0u);
    // The rows the player sees on the Matches page.
    auto localizer = test::english_localizer();
    matches::DownloadsView downloads;
    auto status = matches::library_status(*library);
    matches::RowContext context{localizer, {}, status.current, true, downloads};
    matches::ListInputs in;
    in.status = status;
    in.rows = matches::join::joined_list(matches::join::join_matches(test::entry_views(*library), {}));
    auto view = matches::list_view(context, std::move(in));
    ASSERT_EQ(view.rows.size(), demos);
    for (const matches::MatchRow& row : test::every_row(view.rows)) {
        SCOPED_TRACE(row.id);
        auto at = std::find(ids.begin(), ids.end(), row.id);
        ASSERT_NE(at, ids.end());
        if (at == ids.begin()) {
            EXPECT_EQ(row.state_word, "failed");
            EXPECT_EQ(row.detail, i18n::localizer::text(*localizer, "matches-failed-unreadable"));
        } else {
            EXPECT_EQ(row.state_word, "ready");
            EXPECT_TRUE(row.replay_href());
        }
    }
}

// A reader whose tables budget is `own_budget` unless a read is given less, and whose demo "d<hungry>.dem" makes
// tables of `hungry_tables`. Reads beside others meet: each holds on until `places` ran at once. It keeps the most
// the budgets of the reads running at once came to, and how many ran beside the hungry demo's read that ended it.
class BudgetReader : public matches::DemoReader {
public:
    static constexpr std::uint64_t own_budget = std::uint64_t{256} << 20;

    base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path& demo,
                                                                std::optional<matches::SteamId> player) override
    {
        bool over_budget = false;
        return read_within(demo, player, own_budget, over_budget);
    }
    base::Result<replay::ConvertedMatch, replay::DemoError> read_within(const fs::path& demo,
                                                                       std::optional<matches::SteamId>,
                                                                       std::uint64_t most_memory,
                                                                       bool& over_budget) override
    {
        const std::size_t i = MeetingReader::index_of(demo);
        const std::uint64_t budget = std::min(most_memory, own_budget);
        std::unique_lock<std::mutex> held(mutex_);
        ++running_;
        budgets_ += budget;
        most_budgets_ = std::max(most_budgets_, budgets_);
        most_running_ = std::max(most_running_, running_);
        changed_.notify_all();
        changed_.wait_for(held, std::chrono::seconds(5), [&] { return most_running_ >= places; });
        const bool refused = i == hungry && hungry_tables > budget;
        if (i == hungry && !refused)
            beside_hungry = running_ - 1;
        --running_;
        budgets_ -= budget;
        changed_.notify_all();
        over_budget = refused && budget < own_budget;
        if (refused)
            return base::unexpected(replay::DemoError{replay::demo_error::Unreadable{"tables over the budget"}});
        return converted("de_nuke", static_cast<std::uint32_t>(i + 1));
    }

    std::uint64_t most_budgets()
    {
        std::lock_guard<std::mutex> held(mutex_);
        return most_budgets_;
    }

    std::size_t places = 1;
    std::size_t hungry = 0;
    std::uint64_t hungry_tables = 0;
    std::optional<std::size_t> beside_hungry; // set by the read that took the hungry demo's tables

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t running_ = 0;
    std::size_t most_running_ = 0;
    std::uint64_t budgets_ = 0;
    std::uint64_t most_budgets_ = 0;
};

// Reads beside others keep their tables to their planned share, so that even demos that take their reader's whole
// budget cannot pass the launcher's ceiling together; an honest demo whose tables pass its share is read again
// alone, with the reader's whole budget, after the others.
TEST_F(ReadingCrew, ReadsBesideOthersKeepToTheirShareAndATooSmallShareReadsAgainAlone)
{
    // The seven reads at once at the reader's whole budget would pass the ceiling.
    static_assert(demos * BudgetReader::own_budget > matches::launcher_memory_ceiling);
    auto reader = std::make_shared<BudgetReader>();
    reader->places = demos; // all start together
    reader->hungry = 3;
    reader->hungry_tables = std::uint64_t{100} << 20; // past a small demo's share, within the reader's budget
    auto library = library_of(reader);
    base::Runtime runtime({.threads = 1, .blocking_threads = 2});
    asio::co_spawn(runtime.executor(), matches::read_queued_demos_with(runtime, library, limits(8)),
                   asio::use_future)
        .get();
    EXPECT_LE(reader->most_budgets(), matches::launcher_memory_ceiling);
    ASSERT_TRUE(reader->beside_hungry) << "the hungry demo was read";
    EXPECT_EQ(*reader->beside_hungry, 0u) << "alone";
    for (const matches::Entry& e : on_disk()) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(e.state, State::ready);
        EXPECT_EQ(e.attempts, 0u);
    }
    EXPECT_EQ(test::entry_views(*library).at(3).rounds, 4u);
    EXPECT_EQ(matches::library_status(*library).queued, 0u);
    EXPECT_EQ(matches::library_status(*library).current, std::nullopt);
}

// The threads of this process named as the match files' frame threads are.
std::size_t frame_threads_now()
{
    std::size_t count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "match-frames")
            ++count;
    }
    return count;
}

// A pass that wrote its matches' files ends the frame threads that made their frames as it gives its memory back,
// where they would rest idle with their contexts and rooms past the pass.
TEST_F(ReadingCrew, APassEndsTheMatchFilesFrameThreadsWithIt)
{
    auto reader = std::make_shared<BudgetReader>();
    reader->places = demos;
    auto library = library_of(reader);
    base::Runtime runtime({.threads = 1, .blocking_threads = 2});
    asio::co_spawn(runtime.executor(), matches::read_queued_demos_with(runtime, library, limits(8)),
                   asio::use_future)
        .get();
    for (const matches::Entry& e : on_disk())
        EXPECT_EQ(e.state, State::ready) << e.id;
    EXPECT_EQ(frame_threads_now(), 0u);
}

// A packed demo's plan holds its decoder beside what it unpacks to: every zstd frame of the file may ask for a window
// at the limit, whatever the first one tells of its content, and the decoder keeps it while the demo is unpacked.
TEST_F(ReadingCrew, APackedDemosPlanHoldsItsDecodersWindow)
{
    const std::string content = std::string("PBDEMS2\0", 8) + std::string(4000, 'x');
    write_file(root / "plain.dem", content);
    const auto packed = test_support::zstd_frames::packed(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), {});
    ASSERT_EQ(ZSTD_getFrameContentSize(packed.data(), packed.size()), content.size()) << "a frame that tells its size";
    write_file(root / "packed.dem.zst", std::string(packed.begin(), packed.end()));
    EXPECT_GE(matches::planned_peak(root / "packed.dem.zst"),
              matches::planned_peak(root / "plain.dem") + content.size() + replay::unpack::zstd_window_limit);
}

// A packed demo's plan holds what all its frames tell they unpack to, as the decoder holds each frame to what it
// told: a skippable frame first tells nothing of the content, and a first frame that tells little may be followed
// by others; a frame that does not tell, or more frames than a demo is packed in, plan the demo as one that says
// nothing (read alone).
TEST_F(ReadingCrew, APackedDemosPlanHoldsWhatEveryFrameTells)
{
    namespace frames = test_support::zstd_frames;
    using Bytes = frames::Bytes;
    const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    const auto joined = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const auto plan_of = [&](const std::string& name, const Bytes& file) {
        write_file(root / name, std::string(file.begin(), file.end()));
        return matches::planned_peak(root / name);
    };
    const std::string first = std::string("PBDEMS2\0", 8) + std::string(4000, 'x');
    const std::string second(3 << 20, 'y');
    const Bytes one = frames::packed(bytes(first), {});
    const Bytes both = frames::packed(bytes(first + second), {});
    const Bytes later = frames::packed(bytes(second), {});
    // One plan for the content, however its frames hold it.
    EXPECT_EQ(plan_of("skipped.dem.zst", joined({frames::skippable_frame(16), one})), plan_of("one.dem.zst", one));
    EXPECT_EQ(plan_of("two.dem.zst", joined({one, later})), plan_of("both.dem.zst", both));
    EXPECT_EQ(plan_of("skipped_between.dem.zst", joined({one, frames::skippable_frame(), later})),
              plan_of("both.dem.zst", both));
    // A frame that does not tell: as a demo that says nothing.
    const std::uint64_t untold = plan_of("gzip.dem.gz", bytes("\x1f\x8b\x08" + std::string(4000, 'z')));
    EXPECT_GT(untold, matches::largest_demo);
    EXPECT_EQ(plan_of("streamed_after.dem.zst", joined({one, frames::window_frame(13, 0, "", 1 << 20, 'b')})), untold);
    EXPECT_EQ(plan_of("skipped_only.dem.zst", frames::skippable_frame(16)), untold);
    // A frame cut off in its blocks, and more frames than any demo is packed in.
    EXPECT_EQ(plan_of("cut.dem.zst", Bytes(one.begin(), one.end() - 6)), untold);
    Bytes many;
    const Bytes empty = frames::packed(Bytes{}, {});
    for (std::size_t i = 0; i <= matches::most_packed_pieces; ++i)
        many.insert(many.end(), empty.begin(), empty.end());
    EXPECT_EQ(plan_of("many.dem.zst", joined({one, many})), untold);
}

// A read starts only when its planned peak fits beside those under way and under the ceiling beside what the
// process holds; a read alone always starts; a packed demo that does not say what it unpacks to is read alone.
TEST_F(ReadingCrew, AReadStartsOnlyWhenItsPeakFitsTheMemoryLeft)
{
    write_file(root / "sized.dem", plain_demo('a'));
    const std::uint64_t plan = matches::planned_peak(root / "sized.dem");
    EXPECT_GT(plan, matches::plain_peak_floor);
    struct Case {
        const char* name;
        std::uint64_t memory;
        std::optional<std::uint64_t> resident;
        bool packed; // the demos do not say what they unpack to
        std::size_t most;
    };
    const std::uint64_t ceiling = matches::launcher_memory_ceiling;
    for (const Case& c : {
             Case{"room for all", ceiling, std::nullopt, false, 4},
             Case{"room for two", 2 * plan + plan / 2, std::nullopt, false, 2},
             Case{"room for one", plan + plan / 2, std::nullopt, false, 1},
             Case{"the process holds nearly the ceiling", ceiling, ceiling - plan / 2, false, 1},
             Case{"packed demos of unknown size", ceiling, std::nullopt, true, 1},
         }) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::remove_all(replays);
        ids.clear();
        auto reader = std::make_shared<MeetingReader>(demos);
        auto library = library_of(reader);
        if (c.packed) {
            for (std::size_t i = 0; i < demos; ++i)
                write_file(replays / ("d" + std::to_string(i) + ".dem"), "(packed) " + std::string(4096, 'x'));
        }
        reader->places = c.most;
        reader->hold_first = true;
        matches::CrewLimits limits;
        limits.readers = 4;
        limits.memory = c.memory;
        if (c.resident)
            limits.resident = [r = *c.resident] { return std::optional<std::uint64_t>(r); };
        {
            matches::ReadingCrew crew(library, limits);
            while (crew.step()) {
            }
        }
        EXPECT_EQ(reader->most(), c.most);
        for (const matches::Entry& e : test::entry_views(*library))
            EXPECT_EQ(e.state, State::ready) << e.id;
    }
}

// The reads a pass gives out at once have their starts written to the disk together, in one write of the index before
// the first of them begins: each write waits for the disk's syncs, and one per take and one more per start left the
// cores idle behind the pass's writes. Each read that begins finds its start on disk, as a read that kills the
// launcher must.
TEST_F(ReadingCrew, TheReadsGivenOutAtOnceHaveTheirStartsWrittenInOneWrite)
{
    constexpr std::size_t readers = 4;
    auto reader = std::make_shared<MeetingReader>(demos);
    reader->places = readers;
    auto library = library_of(reader);
    const std::uint64_t before = library->index_writes;
    std::mutex looked;
    std::condition_variable changed;
    std::set<std::size_t> begun;
    std::optional<std::uint64_t> writes_when_all_began;
    reader->look = [&](std::size_t i) {
        std::lock_guard<std::mutex> held(looked);
        if (!begun.insert(i).second)
            return;
        const auto disk = matches::read_index(folder).matches;
        auto found = std::find_if(disk.begin(), disk.end(), [&](const matches::Entry& e) { return e.id == ids[i]; });
        ASSERT_TRUE(found != disk.end());
        EXPECT_EQ(found->attempts, 1u) << i << ": its start is on disk before it begins";
        if (begun.size() == readers)
            writes_when_all_began = library->index_writes - before;
        changed.notify_all();
    };
    // None ends before all of them began: a place freed earlier would start the next read with a write of its own.
    reader->on_read = [&](std::size_t) {
        std::unique_lock<std::mutex> held(looked);
        changed.wait_for(held, std::chrono::seconds(5), [&] { return begun.size() >= readers; });
    };
    {
        matches::ReadingCrew crew(library, limits(readers));
        while (crew.step()) {
        }
    }
    EXPECT_EQ(reader->most(), readers);
    EXPECT_EQ(writes_when_all_began, std::optional<std::uint64_t>(1));
    for (const matches::Entry& e : test::entry_views(*library))
        EXPECT_EQ(e.state, State::ready) << e.id;
}

// The rooms of the pose columns a read gave back are there for the reads after it while the pass lasts, and go back
// as it ends: each read here takes a long match's column (its room megabytes) as it begins and gives it back as it
// ends, as a read's demo does.
TEST_F(ReadingCrew, APassKeepsTheRoomsItsReadsGaveBackUntilItEnds)
{
    auto reader = std::make_shared<MeetingReader>(demos);
    reader->meet = false;
    auto library = library_of(reader);
    std::mutex looked;
    std::set<std::size_t> begun;
    std::vector<std::size_t> kept_at_begin;
    std::vector<const void*> rooms;
    reader->look = [&](std::size_t i) {
        std::lock_guard<std::mutex> held(looked);
        if (!begun.insert(i).second)
            return;
        kept_at_begin.push_back(cs2_demo::pose_rooms::kept_count());
        cs2_demo::PlayerSamples column;
        column.reserve(300'000);
        rooms.push_back(column.pose_room());
    };
    ASSERT_EQ(cs2_demo::pose_rooms::kept_count(), 0u);
    {
        matches::ReadingCrew crew(library, limits(1));
        while (crew.step()) {
        }
        EXPECT_EQ(cs2_demo::pose_rooms::kept_count(), 1u) << "the last read's room, kept while the pass lasts";
    }
    EXPECT_EQ(cs2_demo::pose_rooms::kept_count(), 0u) << "the pass ended";
    ASSERT_EQ(rooms.size(), demos);
    for (std::size_t i = 1; i < demos; ++i) {
        EXPECT_EQ(kept_at_begin[i], 1u) << i;
        EXPECT_EQ(rooms[i], rooms[0]) << i << ": the room the read before gave back";
    }
}

// A long match's column whose poses wrote some of its room, given back while the pass lasts.
void keep_a_pose_room()
{
    cs2_demo::PlayerSamples column;
    column.reserve(300'000);
    cs2_demo::PlayerSample s;
    for (std::uint32_t i = 0; i < 20'000; ++i) {
        s.tick = i;
        s.position = {float(i) * 1.37f, float(i % 91) * 3.1f, float(i % 7)};
        column.push_back(s);
    }
}

// Reads the library's demos, `readers` at once, beside a room kept as the pass begins, where a read of `plan` fits
// beside the process's other memory but not beside that room too; the rooms kept as each read began, by demo.
std::map<std::size_t, std::size_t> read_beside_a_kept_room(std::shared_ptr<matches::Library> library,
                                                           MeetingReader& reader, std::size_t readers,
                                                           std::uint64_t plan)
{
    constexpr std::uint64_t base = std::uint64_t{200} << 20;
    std::mutex looked;
    std::map<std::size_t, std::size_t> kept_at_begin;
    reader.look = [&](std::size_t i) {
        std::lock_guard<std::mutex> held(looked);
        kept_at_begin.emplace(i, cs2_demo::pose_rooms::kept_count());
    };
    matches::CrewLimits limits;
    limits.readers = readers;
    limits.memory = 4 * plan;
    limits.ceiling = base + plan;
    limits.resident = [] { return std::optional<std::uint64_t>(base + cs2_demo::pose_rooms::kept_memory()); };
    {
        matches::ReadingCrew crew(std::move(library), limits);
        keep_a_pose_room();
        EXPECT_EQ(cs2_demo::pose_rooms::kept_count(), 1u);
        while (crew.step()) {
        }
    }
    reader.look = nullptr;
    EXPECT_EQ(cs2_demo::pose_rooms::kept_count(), 0u) << "the pass ended";
    return kept_at_begin;
}

// The rooms a pass kept count in the process's resident size, and give way to a read that would not fit beside them:
// here the second read fits beside the first only once the room kept before them is given back.
TEST_F(ReadingCrew, TheRoomsAPassKeptGiveWayToAReadThatWouldNotFitBesideThem)
{
    auto reader = std::make_shared<MeetingReader>(demos);
    reader->places = 2;
    auto library = library_of(reader);
    read_beside_a_kept_room(library, *reader, 2, matches::planned_peak(replays / "d0.dem"));
    EXPECT_EQ(reader->most(), 2u) << "the second read began beside the first";
    for (const matches::Entry& e : test::entry_views(*library))
        EXPECT_EQ(e.state, State::ready) << e.id;
}

// A read alone starts whatever the resident size, but the rooms kept still give way to it where it would not fit
// beside them: a demo read alone (one the reads beside it could not leave room for) has the memory the reads one after
// another gave it.
TEST_F(ReadingCrew, TheRoomsAPassKeptGiveWayToAReadAloneThatWouldNotFitBesideThem)
{
    auto reader = std::make_shared<MeetingReader>(demos);
    auto library = library_of(reader);
    auto kept_at_begin = read_beside_a_kept_room(library, *reader, 1, matches::planned_peak(replays / "d0.dem"));
    ASSERT_TRUE(kept_at_begin.contains(0));
    EXPECT_EQ(kept_at_begin[0], 0u) << "the room kept gave way before the first read began";
    for (const matches::Entry& e : test::entry_views(*library))
        EXPECT_EQ(e.state, State::ready) << e.id;
}

// A read's end goes to the disk in the write that starts the read after it: one write of the index per demo, each
// read beginning with the end before it and its own start on disk.
TEST_F(ReadingCrew, AnEndAndTheNextStartGoToTheDiskInOneWrite)
{
    auto reader = std::make_shared<MeetingReader>(demos);
    reader->meet = false;
    auto library = library_of(reader);
    std::mutex looked;
    std::set<std::size_t> begun;
    std::uint64_t writes_at_last_begin = library->index_writes;
    std::vector<std::uint64_t> writes_between;
    reader->look = [&](std::size_t i) {
        std::lock_guard<std::mutex> held(looked);
        if (!begun.insert(i).second)
            return;
        writes_between.push_back(library->index_writes - writes_at_last_begin);
        writes_at_last_begin = library->index_writes;
        const auto disk = matches::read_index(folder).matches;
        ASSERT_EQ(disk.size(), demos);
        EXPECT_EQ(disk[i].attempts, 1u) << i;
        if (i > 0) {
            EXPECT_EQ(disk[i - 1].state, State::ready) << i;
        }
    };
    {
        matches::ReadingCrew crew(library, limits(1));
        while (crew.step()) {
        }
    }
    EXPECT_EQ(writes_between, std::vector<std::uint64_t>(demos, 1));
    EXPECT_EQ(matches::read_index(folder).matches.back().state, State::ready);
}

// The ends of reads that ended together are recorded in one write of the index, and leave the library, in memory and
// on disk, as recording them one after another does.
TEST_F(ReadingCrew, EndsRecordedTogetherAreWrittenOnceAndLeaveWhatOneByOneLeaves)
{
    constexpr std::size_t together = 3;
    auto run = [&](bool at_once) -> Ended {
        fs::remove_all(folder);
        fs::remove_all(replays);
        ids.clear();
        auto reader = std::make_shared<MeetingReader>(demos);
        reader->meet = false;
        reader->failing = {1};
        auto library = library_of(reader);
        std::vector<matches::ReadRequest> taken;
        for (std::size_t i = 0; i < together; ++i)
            taken.push_back(matches::take_read(*library, false, false).value());
        std::vector<matches::ReadRequest*> starting;
        for (auto& request : taken)
            starting.push_back(&request);
        EXPECT_TRUE(matches::begin_reads(*library, starting));
        std::vector<matches::ReadOutcome> outcomes;
        for (const auto& request : taken)
            outcomes.push_back(matches::read_taken(*library, request));
        const std::uint64_t before = library->index_writes;
        if (at_once) {
            std::vector<std::pair<const matches::ReadRequest*, const matches::ReadOutcome*>> ends;
            for (std::size_t i = 0; i < together; ++i)
                ends.emplace_back(&taken[i], &outcomes[i]);
            matches::record_reads(*library, ends, true, false);
            EXPECT_EQ(library->index_writes - before, 1u);
        } else {
            for (std::size_t i = 0; i < together; ++i)
                matches::record_read(*library, taken[i], outcomes[i], i + 1 == together, false);
        }
        // The next read was taken with the ends.
        EXPECT_EQ(matches::library_status(*library).current->id, ids[together]);
        matches::give_back_reads(*library, {});
        return Ended{in_memory(*library), on_disk()};
    };
    Ended one_by_one = run(false);
    Ended at_once = run(true);
    EXPECT_EQ(at_once.memory, one_by_one.memory);
    EXPECT_EQ(at_once.disk, one_by_one.disk);
    ASSERT_EQ(at_once.disk.size(), demos);
    EXPECT_EQ(at_once.disk[0].state, State::ready);
    EXPECT_EQ(at_once.disk[1].state, State::failed);
    EXPECT_EQ(at_once.disk[2].state, State::ready);
    EXPECT_EQ(at_once.disk[3].state, State::queued);
}

// A pass that ends early (its step died: a poisoned lock) records what its reads under way read, and gives the reads
// it took but never began back to the queue, in their order, for the next pass.
TEST_F(ReadingCrew, APassThatEndsEarlyKeepsWhatWasReadAndGivesBackWhatWasNot)
{
    auto reader = std::make_shared<MeetingReader>(demos);
    reader->meet = false;
    auto library = library_of(reader);
    // d2 is larger: planned beside d1 it passes the memory, and waits for d1's end. d1 ends only once the pass has
    // ended, with d0 recorded (bounded, so that a crew that never lets it go fails the checks below).
    write_file(replays / "d2.dem", plain_demo('c') + std::string(std::size_t{1} << 20, 'c'));
    std::mutex pass_lock;
    std::condition_variable pass_changed;
    bool pass_ended = false;
    reader->on_read = [&](std::size_t i) {
        std::unique_lock<std::mutex> held(pass_lock);
        if (i == 1)
            pass_changed.wait_for(held, std::chrono::seconds(5), [&] { return pass_ended; });
    };
    matches::CrewLimits limits;
    limits.readers = 2;
    limits.memory = 2 * matches::planned_peak(replays / "d0.dem"); // two at once
    ASSERT_GT(matches::planned_peak(replays / "d2.dem") + matches::planned_peak(replays / "d1.dem"), limits.memory);
    {
        matches::ReadingCrew crew(library, limits);
        // d0 recorded, d1 under way, d2 waiting for memory, d3 taken by d0's end. The crew ends here, as after a step
        // that died.
        EXPECT_TRUE(crew.step());
        std::lock_guard<std::mutex> held(pass_lock);
        pass_ended = true;
        pass_changed.notify_all();
    }
    auto views = test::entry_views(*library);
    EXPECT_EQ(views.at(0).state, State::ready);
    EXPECT_EQ(views.at(1).state, State::ready) << "read under way: recorded";
    auto status = matches::library_status(*library);
    EXPECT_EQ(status.current, std::nullopt);
    EXPECT_EQ(status.queued, demos - 2);
    for (std::size_t j = 2; j < demos; ++j) {
        EXPECT_EQ(views.at(j).state, State::queued) << j;
        EXPECT_EQ(views.at(j).attempts, 0u) << j;
    }
    // The next pass reads the rest in their order.
    std::vector<std::size_t> order;
    reader->on_read = [&](std::size_t i) { order.push_back(i); };
    while (matches::read_next_demo(*library)) {
    }
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 3, 4, 5, 6}));
}

// A file that never answers: a FIFO no writer opens, whose open blocks in the system as a read of a share that hangs
// does. Let go at the end of the test, so that the reads waiting on it end.
// A pass run on a thread of its own, `meanwhile` beside it, then waited for no longer than a bound well below the limit
// of a read that does not run, which a pass that waits it out would reach; `let_go` ends what it waits on when it is
// late. Whether it ended in time.
bool pass_ends_in_time(const std::shared_ptr<matches::Library>& library, const matches::CrewLimits& limits,
                       const std::function<void()>& meanwhile, const std::function<void()>& let_go)
{
    std::promise<void> ended;
    std::future<void> pass_ended = ended.get_future();
    std::thread pass([&] {
        {
            matches::ReadingCrew crew(library, limits);
            while (crew.step()) {
            }
        }
        ended.set_value();
    });
    meanwhile();
    const bool in_time = pass_ended.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!in_time)
        let_go();
    pass.join();
    return in_time;
}

class HangingFile {
public:
    explicit HangingFile(fs::path path) : path_(std::move(path)) { EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0); }
    HangingFile(const HangingFile&) = delete;
    HangingFile& operator=(const HangingFile&) = delete;
    ~HangingFile() { let_go(); }
    // Blocks until let go.
    void read()
    {
        waiting = true;
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char byte = 0;
            (void)!::read(fd, &byte, 1);
            ::close(fd);
        }
        waiting = false;
    }
    void let_go()
    {
        // Each waiting reader's open meets this writer and its read the end of the file once it closes.
        while (waiting) {
            int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::atomic<bool> waiting{false};

private:
    fs::path path_;
};

// A read whose file never answers holds neither the reads after it nor the end: in the pass it is left behind once it
// has not run for its limit, failed for a cause that passes, and the other demos are read; once the launcher ends, the
// pass ends within the end's limit, its entry left as a read begun (read again at the next start) and every other
// demo recorded or given back.
TEST_F(ReadingCrew, AReadWhoseFileNeverAnswersHoldsNeitherTheOtherReadsNorTheEnd)
{
    for (bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "the launcher ends" : "the pass goes on");
        fs::remove_all(folder);
        fs::remove_all(replays);
        fs::create_directories(replays);
        ids.clear();
        HangingFile share(root / ("share-" + std::to_string(ending) + ".fifo"));
        auto reader = std::make_shared<MeetingReader>(demos);
        reader->meet = false;
        reader->on_read = [&](std::size_t i) {
            if (i == 0)
                share.read();
        };
        auto library = library_of(reader);
        CapturedLog log;
        matches::CrewLimits crew_limits = limits(2);
        if (!ending)
            crew_limits.stuck_after = std::chrono::milliseconds(300);
        auto at_the_end = [&] {
            if (!ending)
                return;
            for (int i = 0; i < 5000 && !share.waiting; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(share.waiting);
            matches::end_reads(*library);
        };
        EXPECT_TRUE(pass_ends_in_time(library, crew_limits, at_the_end, [&] { share.let_go(); }));
        auto views = test::entry_views(*library);
        ASSERT_EQ(views.size(), demos);
        if (!ending) {
            EXPECT_EQ(views[0].state, State::failed);
            EXPECT_EQ(views[0].error, "demo.io");
            for (std::size_t i = 1; i < demos; ++i)
                EXPECT_EQ(views[i].state, State::ready) << i;
            EXPECT_EQ(log.count("a demo's read has not run within its limit; its file does not answer, and the reads "
                                "after it go on id=" + ids[0]),
                      1u);
        } else {
            EXPECT_EQ(views[0].state, State::reading);
            EXPECT_EQ(views[0].attempts, 1u);
            EXPECT_EQ(matches::library_status(*library).current, std::nullopt);
            for (std::size_t i = 1; i < demos; ++i)
                EXPECT_TRUE(views[i].state == State::ready || views[i].state == State::queued) << i;
            EXPECT_EQ(log.count("a demo's read does not end and the launcher ends without it; it is read again at the "
                                "next start id=" + ids[0]),
                      1u);
            EXPECT_EQ(matches::read_index(folder).matches.at(0).state, State::reading);
        }
        // The read let go comes back to its end, and what it read is not recorded.
        share.let_go();
        for (int i = 0; i < 5000 && log.count("a read left behind came to its end") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(log.count("a read left behind came to its end; what it read is not recorded id=" + ids[0]), 1u);
        EXPECT_EQ(test::entry_views(*library).at(0).state, ending ? State::reading : State::failed);
        if (ending) {
            library.reset();
            auto again = matches::open_library(folder, reader, ports);
            EXPECT_EQ(test::entry_views(*again).at(0).state, State::queued);
        }
    }
}

// A match file whose save never answers (its temporary a pipe nobody reads) until let go, then takes and drops what
// is written to it: the write ends and fails, as a disk that came back and refused it would.
class HangingSave {
public:
    explicit HangingSave(fs::path path) : path_(std::move(path))
    {
        fs::create_directories(path_.parent_path());
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
    }
    HangingSave(const HangingSave&) = delete;
    HangingSave& operator=(const HangingSave&) = delete;
    ~HangingSave() { let_go(); }
    void let_go()
    {
        if (let_go_)
            return;
        let_go_ = true;
        int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::array<char, 65536> bytes{};
        while (::read(fd, bytes.data(), bytes.size()) > 0) {
        }
        ::close(fd);
    }

private:
    fs::path path_;
    bool let_go_ = false;
};

// A read whose demo was read and which then does not answer is left behind as one whose demo does not answer is, and
// the reads after it go on; its entry is recorded for what did not answer, not for its demo's file, which answered,
// beside others and alone. A match whose save does not answer fails as a save refused, which a write that works
// brings back to be read again; one whose demo's copy does not answer is ready without its copy, its match file
// written.
TEST_F(ReadingCrew, AReadLeftBehindAfterItsDemoWasReadIsRecordedForWhatDidNotAnswer)
{
    struct Case {
        const char* name;
        bool copy; // the demo's copy hangs, else the match's save
        std::size_t readers;
    };
    for (const Case& c : {Case{"its match's save", false, 2}, Case{"its demo's copy", true, 2},
                          Case{"a lone reader's save", false, 1}, Case{"a lone reader's copy", true, 1}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::remove_all(replays);
        fs::create_directories(replays);
        ids.clear();
        auto reader = std::make_shared<MeetingReader>(demos);
        reader->meet = false;
        auto library = library_of(reader, c.copy ? root / ("elsewhere-" + std::to_string(c.copy)) : fs::path{});
        const std::string pid = std::to_string(::getpid());
        const fs::path hangs_at =
            *library->match_folder(ids[0]) / (c.copy ? "demo.tmp-" + pid : "match.json.zst.tmp-" + pid);
        HangingSave save(hangs_at);
        CapturedLog log;
        matches::CrewLimits crew_limits = limits(c.readers);
        crew_limits.stuck_after = std::chrono::milliseconds(300);
        EXPECT_TRUE(pass_ends_in_time(library, crew_limits, [] {}, [&] { save.let_go(); }));
        auto views = test::entry_views(*library);
        ASSERT_EQ(views.size(), demos);
        if (c.copy) {
            EXPECT_EQ(views[0].state, State::ready);
            EXPECT_EQ(views[0].rounds, 1u);
            EXPECT_FALSE(views[0].demo.ours) << "no copy";
            EXPECT_TRUE(fs::exists(*library->match_folder(ids[0]) / "match.json.zst"));
        } else {
            EXPECT_EQ(views[0].state, State::failed);
            EXPECT_EQ(views[0].error, std::string(matches::not_saved_code));
        }
        for (std::size_t i = 1; i < demos; ++i)
            EXPECT_EQ(views[i].state, State::ready) << i;
        EXPECT_EQ(log.count(std::string("a read has not run within its limit since its demo was read; ") +
                            (c.copy ? "its demo's copy" : "its match's save") +
                            " does not answer, and the reads after it go on id=" + ids[0]),
                  1u);
        EXPECT_EQ(log.count("its file does not answer"), 0u) << "its demo's file answered";
        // Let go, the save or the copy fails; the read comes to its end unrecorded.
        save.let_go();
        for (int i = 0; i < 5000 && log.count("a read left behind came to its end") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(log.count("a read left behind came to its end; what it read is not recorded id=" + ids[0]), 1u);
        fs::remove(hangs_at);
        if (c.copy)
            continue;
        // The next save that works (a match read again) brings the refused one back to be read again.
        EXPECT_EQ(test::entry_views(*library).at(0).state, State::failed);
        {
            auto guard = matches::lock_library(*library);
            guard->queue.push_back(ids[1]);
        }
        {
            matches::ReadingCrew crew(library, limits(2));
            while (crew.step()) {
            }
        }
        EXPECT_EQ(test::entry_views(*library).at(0).state, State::ready);
        EXPECT_EQ(matches::read_index(folder).matches.at(0).state, State::ready);
    }
}

// A read that dies (a poisoned lock of the opened matches) leaves no read under way behind, on either road: the page
// names none, and the match waits for the next start as its take left it.
TEST_F(ReadingCrew, AReadThatDiesLeavesNoReadUnderWay)
{
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "together" : "one after another");
        fs::remove_all(folder);
        fs::remove_all(replays);
        ids.clear();
        auto reader = std::make_shared<MeetingReader>(demos);
        reader->meet = false;
        auto library = library_of(reader);
        try {
            auto held = library->opened.lock();
            throw std::runtime_error("fault");
        } catch (const std::runtime_error&) {
        }
        if (together) {
            matches::ReadingCrew crew(library, limits(3));
            EXPECT_THROW(crew.step(), base::PoisonedLock);
        } else {
            EXPECT_THROW(matches::read_next_demo(*library), base::PoisonedLock);
        }
        auto status = matches::library_status(*library);
        EXPECT_EQ(status.current, std::nullopt);
        EXPECT_EQ(matches::entry_view(*library, ids[0])->state, State::reading);
        EXPECT_EQ(status.queued, demos - 1) << "the rest wait for the next pass";
    }
}

// A pass that read every demo ends without a change of its own: a page whose rows were made after the last read was
// recorded finds them still current, at one reader and at three.
TEST_F(ReadingCrew, APassThatReadEverythingEndsWithoutMovingTheRevision)
{
    for (std::size_t readers : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(readers);
        fs::remove_all(folder);
        fs::remove_all(replays);
        ids.clear();
        auto reader = std::make_shared<MeetingReader>(demos);
        reader->meet = false;
        auto library = library_of(reader);
        std::uint64_t read_at = 0;
        {
            matches::ReadingCrew crew(library, limits(readers));
            while (crew.step()) {
            }
            for (const matches::Entry& entry : test::entry_views(*library))
                EXPECT_EQ(entry.state, State::ready) << entry.id;
            read_at = matches::library_status(*library).revision;
        }
        EXPECT_EQ(matches::library_status(*library).revision, read_at);
    }
}

TEST(ReadingCrewLimits, TheMachineGivesAtLeastOneReaderAndTheCeilingBoundsTheMemory)
{
    EXPECT_LE(matches::readers_at_once(), base::usable_cores());
    auto limits = matches::crew_limits();
    EXPECT_GE(limits.readers, 1u);
    EXPECT_LE(limits.readers, matches::most_readers);
    EXPECT_LT(limits.memory, matches::launcher_memory_ceiling) << "the process holds something already";
    ASSERT_TRUE(limits.resident);
    EXPECT_TRUE(limits.resident().has_value());
}

// The launcher maps libraries of some hundred megabytes, files the system may drop and read again at any time: the
// reads' room is the ceiling less the memory the process holds of its own, so those files take none of it, and the
// pages the process writes take it all.
TEST(ReadingCrewLimits, TheFilesTheProcessMapsLeaveTheReadsTheirRoomAndItsOwnPagesTakeIt)
{
    WEIGHS_MEMORY();
    constexpr std::size_t size = std::size_t{64} << 20;
    constexpr std::uint64_t slack = std::uint64_t{16} << 20;
    base::testing::TempFolder temp("crewlimits");
    MappedPages file(temp.path() / "mapped.bin", size);
    ASSERT_TRUE(file.mapped());

    // The resident figure is read each time it is asked for: it is asked at once, beside the pass's room.
    const matches::CrewLimits before = matches::crew_limits();
    ASSERT_TRUE(before.resident);
    const std::uint64_t resident_before = before.resident().value_or(0);
    EXPECT_TRUE(file.bring_in());
    const matches::CrewLimits mapping = matches::crew_limits();
    const std::uint64_t resident_mapping = mapping.resident().value_or(0);
    EXPECT_GE(mapping.memory + slack, before.memory) << "the file's pages took the reads' room";
    EXPECT_LT(resident_mapping, resident_before + slack);

    std::vector<char> own(size, 1);
    const matches::CrewLimits holding = matches::crew_limits();
    const std::uint64_t resident_holding = holding.resident().value_or(0);
    EXPECT_LE(holding.memory + size - slack, mapping.memory) << "the process's own pages leave the reads less room";
    EXPECT_GE(resident_holding, resident_mapping + size - slack);
    EXPECT_EQ(own.back(), 1);
}

} // namespace
