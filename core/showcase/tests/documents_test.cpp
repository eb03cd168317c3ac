// The kept arena documents on a real folder: keeping, reading back, the best revision, the memory map's rules,
// forgetting, and loading the cache index for a game build.
#include "core/showcase/documents.h"

#include "core/showcase/cache_folders.h"

#include "arena-format/document.h"

#include "base/json/parse.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace showcase;

// Reports a renderer version but never supplies a helper process, so these tests reach folders,
// index and registry without any drawing. The 8 matches the r8 part of the cache keys further
// down.
class DrawingPort : public ports::RenderHelper {
public:
    std::optional<std::uint32_t> renderer_version() override { return 8; }
    std::unique_ptr<ports::HelperProcess> spawn_helper() override { return nullptr; }
};

// The id goes into the JSON without escaping, so it must hold no quote or backslash. Format 2 is
// the one the tests expect to be accepted; passing 1 gives a document that is well formed but
// refused.
base::json::Value arena_value(const std::string& id, int format = 2)
{
    std::string text = R"({"Id":")" + id + R"(","Map":"de_dust2","Name":"N","Format":)" + std::to_string(format) + "}";
    auto parsed = base::json::parse(text);
    return *base::json::read_json_value(parsed->root());
}

// Every test gets its own folder and its own showcase, so neither files nor registry records carry
// over from one test to the next.
class KeptDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = temp_->path();
        fs::create_directories(data_);
        showcase_ = new_showcase(std::make_shared<DrawingPort>(), std::make_shared<ports::NoGameWatch>(), data_);
        // The root comes from the showcase itself, so this has to follow its creation; paths built
        // from it are the ones the showcase uses.
        root_ = *showcase_->folder();
    }
    // Holding the folder in an optional lets it be destroyed here, while the showcase still
    // exists. Nothing may use the files after this point.
    void TearDown() override { temp_.reset(); }
    // Writes a document straight to its place on disk, past keep_document, so the registry learns
    // nothing of it. The stream is a temporary and closes at the end of its statement, so the file
    // is complete before a test reads it.
    void keep_file(const std::string& arena, std::int32_t revision)
    {
        auto file = cache::document_file(root_, arena, revision);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << *base::json::to_text(arena_value(arena));
    }
    std::optional<test_support::TempFolder> temp_{std::in_place, "showcase-documents"};
    fs::path data_;
    fs::path root_;
    std::shared_ptr<Showcase> showcase_;
};

TEST_F(KeptDocuments, KeepingRemovesOnlyLowerRevisions)
{
    keep_file("a", 3);
    keep_file("a", 7);
    // With 3 and 7 on disk, keeping 5 deletes 3 as lower and leaves 7 alone, which gives {5, 7}.
    // An older answer arriving late must not destroy a newer document.
    auto kept = documents::keep_document(*showcase_, "a", 5, arena_value("a"));
    ASSERT_TRUE(kept);
    auto revisions = cache::kept_documents(root_, "a");
    // The listing is sorted first so that the comparison doesn't depend on the order in which the
    // folder is read.
    std::sort(revisions.begin(), revisions.end());
    EXPECT_EQ(revisions, (std::vector<std::int32_t>{5, 7}));
    // Revision 7 was only ever written by keep_file, so this answer has to take the folder into
    // account and not just the document held in memory.
    EXPECT_EQ(documents::kept_revision(*showcase_, "a"), 7);
}

TEST_F(KeptDocuments, KeepingWithTheSwitchOffHoldsButWritesNothing)
{
    showcase_->set_render_on(false);
    ASSERT_TRUE(documents::keep_document(*showcase_, "a", 5, arena_value("a")));
    EXPECT_TRUE(cache::kept_documents(root_, "a").empty());
    // The folder has just been shown to be empty, so the 5 can only come from memory.
    EXPECT_EQ(documents::kept_revision(*showcase_, "a"), 5);
}

TEST_F(KeptDocuments, AnotherArenasOrFormatsDocumentIsRejected)
{
    // The document names arena b while it is offered as a, so the mismatch between the two ids is
    // what refuses it.
    auto other = documents::keep_document(*showcase_, "a", 5, arena_value("b"));
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), DocumentFailure::unusable);
    // A different revision is used here so that this refusal leaves a record of its own: {a, 5}
    // stands for the wrong id and {a, 6} for the wrong format.
    EXPECT_FALSE(documents::keep_document(*showcase_, "a", 6, arena_value("a", 1)));
    auto lock = showcase_->lock_registry();
    EXPECT_TRUE(showcase_->registry().rejected.contains({"a", 5}));
    EXPECT_TRUE(showcase_->registry().rejected.contains({"a", 6}));
}

// A clear recorded against the arena as it stands is its current solution; one recorded against an earlier form of
// the arena is not. The revision they are compared by is the one the arena document's own reader gives.
TEST_F(KeptDocuments, TheClearRecordedAgainstTheArenaAsItStandsIsItsCurrentSolution)
{
    // Builds an arena with two clears. The one called old always carries the same fixed revision;
    // the one called current carries whatever the caller passes.
    const auto text = [](const std::string& current) {
        return R"({"Id":"a","Map":"de_dust2","Name":"N","Format":2,)"
               R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]},"Solutions":[)"
               R"({"Id":"old","Seed":1,"Spawn":"s","Difficulty":"Normal","RulesRevision":"0123456789abcdef",)"
               R"("Seconds":2,"Recording":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]},"Kills":[]},)"
               R"({"Id":"current","Seed":2,"Spawn":"s","Difficulty":"Normal","RulesRevision":")" +
               current + R"(","Seconds":3,"Recording":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]},"Kills":[]}]})";
    };
    // The first pass uses a dummy value merely to learn the arena's revision, which the second
    // pass then writes into the clear. This works only while a clear's RulesRevision has no part
    // in computing the arena's own revision; the comparison after the second pass would fail
    // otherwise.
    const auto checked = arena::read_document(text("r"));
    ASSERT_TRUE(checked) << checked.error().front();
    ASSERT_EQ(checked->revision.size(), 16u);
    const auto parsed = base::json::parse(text(checked->revision));
    ASSERT_TRUE(parsed);
    const auto typed = documents::typed_document("a", *base::json::read_json_value(parsed->root()), 4);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->rules_revision, checked->revision);
    const arena::Solution* current = current_solution(*typed);
    ASSERT_NE(current, nullptr);
    // The old clear comes first in the list and is quicker, 2 seconds against 3, so neither
    // position nor time could give this result; only the matching revision does.
    EXPECT_EQ(current->id, "current");

    // Without a clear of the arena as it stands there is none.
    const auto stale = base::json::parse(text("fedcba9876543210"));
    const auto outdated = documents::typed_document("a", *base::json::read_json_value(stale->root()), 4);
    ASSERT_TRUE(outdated);
    EXPECT_EQ(current_solution(*outdated), nullptr);
}

TEST_F(KeptDocuments, ReadingALowerRevisionKeepsTheHigherInMemory)
{
    ASSERT_TRUE(documents::keep_document(*showcase_, "a", 6, arena_value("a")));
    // This file must be written after revision 6 is kept, since keeping 6 would delete the lower
    // 4.
    keep_file("a", 4);
    auto four = documents::kept_document(*showcase_, "a", 4);
    ASSERT_TRUE(four);
    EXPECT_EQ((*four)->revision, 4);
    auto lock = showcase_->lock_registry();
    // The caller received revision 4 from disk, but that read must not replace the newer document
    // in the map.
    EXPECT_EQ(showcase_->registry().documents.at("a")->revision, 6);
}

TEST_F(KeptDocuments, MissingAndUnusableFiles)
{
    EXPECT_EQ(documents::kept_document(*showcase_, "a", 1).error(), DocumentFailure::missing);
    auto file = cache::document_file(root_, "a", 2);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{";
    // The file exists but its JSON breaks off, which is reported differently from having no file
    // at all.
    EXPECT_EQ(documents::kept_document(*showcase_, "a", 2).error(), DocumentFailure::unusable);
    // A file past any document the launcher keeps is not read at all: missing, so it is fetched again.
    fs::resize_file(file, 64 * 1024 * 1024 + 1);
    EXPECT_EQ(documents::kept_document(*showcase_, "a", 2).error(), DocumentFailure::missing);
}

TEST_F(KeptDocuments, TheSeventeenthArenaEmptiesTheMap)
{
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(documents::keep_document(*showcase_, "arena-" + std::to_string(i), 1,
                                             arena_value("arena-" + std::to_string(i))));
    auto lock = showcase_->lock_registry();
    // Arenas 0 to 15 fill the map with sixteen; arena-16 clears it and goes in alone. Dropping
    // just one entry would have left sixteen here, not one.
    ASSERT_EQ(showcase_->registry().documents.size(), 1u);
    EXPECT_TRUE(showcase_->registry().documents.contains("arena-16"));
}

TEST_F(KeptDocuments, ForgettingAnotherRevisionKeepsTheHeldOneButRemovesTheFile)
{
    ASSERT_TRUE(documents::keep_document(*showcase_, "a", 6, arena_value("a")));
    // Written after revision 6 is kept, because keeping 6 would already have removed it and the
    // forgetting would have nothing to show.
    keep_file("a", 5);
    documents::forget_document(*showcase_, "a", 5);
    EXPECT_FALSE(fs::exists(cache::document_file(root_, "a", 5)));
    {
        // The inner scope gives the lock back before the next call to forget_document.
        auto lock = showcase_->lock_registry();
        EXPECT_TRUE(showcase_->registry().documents.contains("a"));
    }
    documents::forget_document(*showcase_, "a", 6);
    auto lock = showcase_->lock_registry();
    EXPECT_FALSE(showcase_->registry().documents.contains("a"));
}

TEST_F(KeptDocuments, LoadingTheIndexKeepsTheCurrentBuildsLiveEntries)
{
    auto live = cache::entry_folder(root_, "b1", 8, "a", 1, std::nullopt);
    auto deleted = cache::entry_folder(root_, "b1", 8, "a", 2, std::nullopt);
    // Only the live entry gets a folder. The deleted one is listed in the index but has nothing on
    // disk, so loading must drop it.
    fs::create_directories(live);
    ShowcaseIndex index;
    index.entries[cache::key_of_path(root_, live)] = {10, 1};
    index.entries[cache::key_of_path(root_, deleted)] = {10, 2};
    index.entries["b0/r8/" + cache::id_folder_name("a") + "/1/arena"] = {10, 3};
    index.failed["b0/r8/" + cache::id_folder_name("a") + "/1/arena"] = ShowcaseReason::no_map;
    index.failed["b1/r8/" + cache::id_folder_name("a") + "/3/arena"] = ShowcaseReason::refused;
    index.seq = 3;
    cache::write_index(index, root_);
    auto loaded = load_index(root_, "b1", 8);
    EXPECT_EQ(loaded.entries.size(), 1u);
    EXPECT_TRUE(loaded.entries.contains(cache::key_of_path(root_, live)));
    // Neither failure has a folder, yet one of the two stays, so failures are not checked against
    // the disk the way entries are.
    EXPECT_EQ(loaded.failed.size(), 1u);
    EXPECT_EQ(loaded.seq, 3u);

    // Without its index file the cache is read from the folders: the live entry is found again,
    // while the sequence, which was stored only in the file, starts from 0.
    fs::remove(root_ / "index.json");
    auto rebuilt = load_index(root_, "b1", 8);
    EXPECT_EQ(rebuilt.entries.size(), 1u);
    EXPECT_EQ(rebuilt.seq, 0u);
}

} // namespace

namespace {

// An arena document whose text is `bytes` long, most of it a description.
base::json::Value long_arena_value(const std::string& id, std::size_t bytes)
{
    // The fixed fields come on top of the description, so the text is slightly longer than asked
    // for; sizes used in a test should stay well clear of the limit.
    std::string text = R"({"Id":")" + id + R"(","Map":"de_dust2","Name":"N","Format":2,"Description":")" +
                       std::string(bytes, 'W') + "\"}";
    auto parsed = base::json::parse(text);
    return *base::json::read_json_value(parsed->root());
}

// What the map holds of many documents together has a limit as well as a count: a document whose text would take
// the held ones past it empties the map first, as a seventeenth arena does, and one past it alone is not held.
TEST_F(KeptDocuments, TheHeldDocumentsKeepToTheirRoomTogether)
{
    const std::size_t mib = 1024 * 1024;
    ASSERT_TRUE(documents::keep_document(*showcase_, "a", 1, long_arena_value("a", 40 * mib)));
    // Together 40 and 30 MiB make 70, past the shared room, so a is cleared and b is left alone.
    ASSERT_TRUE(documents::keep_document(*showcase_, "b", 1, long_arena_value("b", 30 * mib)));
    {
        auto lock = showcase_->lock_registry();
        EXPECT_EQ(showcase_->registry().documents.size(), 1u);
        EXPECT_TRUE(showcase_->registry().documents.contains("b"));
    }
    ASSERT_TRUE(documents::keep_document(*showcase_, "c", 1, long_arena_value("c", 10 * mib)));
    // At 65 MiB this document is too large for the map even when empty. Keeping it still succeeds,
    // and the returned pointer owns the document without the map's help.
    auto alone = documents::keep_document(*showcase_, "d", 1, long_arena_value("d", 65 * mib));
    ASSERT_TRUE(alone);
    EXPECT_EQ((*alone)->arena.id, "d") << "the caller still has the document it kept";
    auto lock = showcase_->lock_registry();
    EXPECT_FALSE(showcase_->registry().documents.contains("d"));
    // The bound of 2 leaves room for b and c, whether or not the arrival of d cleared them.
    EXPECT_LE(showcase_->registry().documents.size(), 2u);
}

} // namespace
