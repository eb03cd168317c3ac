// The downloads registry: queueing, the current download, progress, failures, cancel.
#include "core/matches/download/downloader.h"
#include "core/matches/tests/library_fixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace matches::download;
using matches_test::CapturedLog;
using matches_test::LibraryTest;
namespace fs = std::filesystem;

// Puts n, padded with zeros to twelve digits, into the last group of the id: uuid(3) ends in
// 000000000003. Different numbers give different ids, and n must not be negative, since the sign
// would land among the digits.
base::Uuid uuid(int n)
{
    return base::Uuid::parse(fmt::format("00000000-0000-4000-8000-{:012d}", n)).value();
}

class DownloadRegistryTest : public LibraryTest {
protected:
    // The tests that look at no files pass std::nullopt and get a registry without a downloads
    // folder. The tests here call the registry's methods themselves and start no worker, so the
    // client and the resolver are there only because the constructor wants them.
    std::shared_ptr<Downloader> make(std::optional<fs::path> where)
    {
        auto client = http_client(user_agent("1.0.0"));
        return new_downloader(std::move(where), std::move(*client), std::make_shared<SystemResolver>());
    }
    fs::path downloads() const { return root / "downloads"; }
};

TEST_F(DownloadRegistryTest, QueueHoldsEachMatchOnceAndNeverTheCurrentOne)
{
    CapturedLog log;
    auto downloader = make(std::nullopt);
    // The second call with the same id adds nothing, so three calls leave two entries.
    downloader->enqueue(uuid(1), "1");
    downloader->enqueue(uuid(1), "1");
    downloader->enqueue(uuid(2), "2");
    EXPECT_EQ(downloader->queue_len(), 2u);
    {
        // The guard lives only in this block, so the lock is given back before the registry's own
        // methods are called again.
        auto guard = downloader->lock();
        guard->failures.insert_or_assign(uuid(3), DownloadError(Gone{}));
        // uuid(1) is already queued when this failure is planted. That lets the lines below show
        // both that a refused text leaves the failure alone and that an accepted one clears it.
        guard->failures.insert_or_assign(uuid(1), DownloadError(Gone{}));
    }
    downloader->begin(uuid(3), Phase::resolving);
    downloader->enqueue(uuid(3), "3");
    EXPECT_FALSE(downloader->is_queued(uuid(3)));
    EXPECT_FALSE(downloader->failure(uuid(3))); // queueing again clears the last failure
    // Refused texts change nothing, not even the failure.
    for (std::string text : {"", "123456789012345678901", "12a"})
        downloader->enqueue(uuid(1), text);
    // One line for each refused text: the empty one, the one of 21 digits and the one with a
    // letter in it.
    EXPECT_EQ(log.count("a demo download of a match whose id names no file was refused"), 3u);
    EXPECT_TRUE(downloader->failure(uuid(1)));
    // The match is still in the queue, so this call clears its failure without adding an entry:
    // the length stays 2.
    downloader->enqueue(uuid(1), "1");
    EXPECT_FALSE(downloader->failure(uuid(1)));
    EXPECT_EQ(downloader->queue_len(), 2u);
}

// A list of thousands of reported matches asks of each whether its download is queued, and a download of many
// queues each: neither searches the whole queue. The queue keeps its order, each match once.
TEST_F(DownloadRegistryTest, ManyDownloadsAreQueuedAndLookedUpWithoutASearchOfTheQueueForEach)
{
    constexpr int many = 2000;
    auto downloader = make(std::nullopt);
    // Steps are compared with this starting value, so that only the work of the calls below is
    // counted.
    const std::uint64_t before = downloader->lock()->queue.steps();
    // The second round queues every match again. Each must be recognised as a duplicate, and that
    // recognition counts towards the steps too.
    for (int round = 0; round < 2; ++round)
        for (int n = 1; n <= many; ++n)
            downloader->enqueue(uuid(n), std::to_string(n));
    // Half of the 4000 ids asked for are queued and half are not, so lookups that find nothing are
    // measured as well.
    for (int n = 1; n <= 2 * many; ++n)
        EXPECT_EQ(downloader->is_queued(uuid(n)), n <= many) << n;
    downloader->cancel(uuid(1), "1");
    auto guard = downloader->lock();
    // 4000 enqueues, 4000 lookups and one cancel may take 16000 steps together, about two each.
    // Walking the queue for the 2000 absent ids alone would pass 2000 entries each time, 4 million
    // in all.
    EXPECT_LE(guard->queue.steps() - before, static_cast<std::uint64_t>(8 * many)) << "the queue was searched for each";
    std::deque<QueuedDownload> expected;
    // Starts at 2 because the cancel took the first match out; the others keep the order in which
    // they were first queued.
    for (int n = 2; n <= many; ++n)
        expected.push_back({std::to_string(n), uuid(n)});
    EXPECT_EQ(guard->queue, expected);
}

TEST_F(DownloadRegistryTest, ProgressBelongsToTheCurrentDownload)
{
    auto downloader = make(std::nullopt);
    // With no current download there is nothing the report could belong to, so it is dropped and
    // not kept for the next one.
    downloader->set_progress(Phase::downloading, 5, 10);
    EXPECT_FALSE(downloader->snapshot());
    auto first = downloader->begin(uuid(1), Phase::resolving);
    auto second = downloader->begin(uuid(2), Phase::resolving);
    EXPECT_TRUE(first->fired()); // the replaced download's task sees its signal close
    EXPECT_FALSE(second->fired());
    downloader->set_progress(Phase::downloading, 5, 10);
    // A replaced download may report its end late. The id no longer matches the current one, so
    // the progress of uuid(2) must survive this call.
    downloader->end(uuid(1));
    EXPECT_EQ(downloader->snapshot(), (Progress{uuid(2), Phase::downloading, 5, 10}));
    downloader->end(uuid(2));
    EXPECT_FALSE(downloader->snapshot());
    // An ordinary end fires the signal too, not only a replacement or a cancel.
    EXPECT_TRUE(second->fired());
}

TEST_F(DownloadRegistryTest, CancelUnqueuesAndRemovesOnlyThatMatchsFiles)
{
    auto downloader = make(downloads());
    write_file(files::partial_path(downloads(), "1"), "abc");
    ASSERT_TRUE(files::write_sidecar(downloads(), "1", files::new_side_file("u", "\"e\"", std::nullopt, 9)));
    write_file(files::partial_path(downloads(), "2"), "abc");
    ASSERT_TRUE(files::write_sidecar(downloads(), "2", files::new_side_file("u", "\"e\"", std::nullopt, 9)));
    // 3 is the size of the partial file "abc", and 9 is the total written in its side file.
    EXPECT_EQ(downloader->partial_progress("1"), (files::PartialProgress{3, 9}));
    EXPECT_FALSE(downloader->partial_progress("1x"));

    auto running = downloader->begin(uuid(2), Phase::downloading);
    downloader->enqueue(uuid(1), "1");
    // Cancel gets both names of the match: the queue is asked by id, while the files are named
    // after the number text.
    downloader->cancel(uuid(1), "1");
    EXPECT_FALSE(downloader->is_queued(uuid(1)));
    EXPECT_FALSE(fs::exists(files::partial_path(downloads(), "1")));
    EXPECT_TRUE(fs::exists(files::partial_path(downloads(), "2")));
    EXPECT_FALSE(running->fired());
    downloader->cancel(uuid(2), "2");
    EXPECT_TRUE(running->fired());
    // The cancel can be seen in two ways, through fired() and through the stop token.
    EXPECT_TRUE(running->stop_token().stop_requested());
    // The running fetch may still be writing: its files go only once it has stopped and the worker ends it.
    EXPECT_TRUE(fs::exists(files::partial_path(downloads(), "2")));
    EXPECT_TRUE(fs::exists(files::sidecar_path(downloads(), "2")));
    // True tells the caller that this download was cancelled while it was current. The second call
    // finds nothing current and returns false.
    EXPECT_TRUE(downloader->end(uuid(2)));
    EXPECT_FALSE(downloader->end(uuid(2)));
}

TEST_F(DownloadRegistryTest, OnlyADownloadCancelledWhileCurrentEndsCancelled)
{
    auto downloader = make(downloads());
    downloader->begin(uuid(1), Phase::downloading);
    downloader->cancel(uuid(2), "2"); // another match
    EXPECT_FALSE(downloader->end(uuid(1)));
    downloader->begin(uuid(1), Phase::downloading);
    downloader->cancel(uuid(1), "1");
    // The new download must not inherit the cancel of the one it replaces: if the mark outlived
    // the replacement, the end of uuid(2) would return true.
    downloader->begin(uuid(2), Phase::downloading); // replaces it
    EXPECT_FALSE(downloader->end(uuid(1)));
    EXPECT_FALSE(downloader->end(uuid(2)));
}

TEST_F(DownloadRegistryTest, MatchIdsComeFromValveRowsWithAKnownDemoState)
{
    auto downloader = make(std::nullopt);
    contract::PlayerMatch valve;
    valve.id = uuid(1);
    valve.source = contract::MatchSource::valve;
    valve.source_match_id = "3598471203948712093";
    valve.demo_state = contract::MatchDemoState::available;
    // Apart from its id, each of the two copies differs from the good row in one field, so a
    // missing entry can be traced to that field.
    contract::PlayerMatch unknown_state = valve;
    unknown_state.id = uuid(2);
    unknown_state.demo_state = contract::MatchDemoState::unknown;
    contract::PlayerMatch faceit = valve;
    faceit.id = uuid(3);
    faceit.source = contract::MatchSource::faceit;
    std::vector<contract::PlayerMatch> rows{valve, unknown_state, faceit};
    downloader->set_match_ids(rows);
    EXPECT_EQ(downloader->find(uuid(1)), "3598471203948712093");
    EXPECT_FALSE(downloader->find(uuid(2)));
    EXPECT_FALSE(downloader->find(uuid(3)));
    // Each call replaces the whole set, so an empty list forgets the matches known before.
    downloader->set_match_ids({});
    EXPECT_FALSE(downloader->find(uuid(1)));
}

} // namespace
