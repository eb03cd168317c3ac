// The keys a request for a chunk's rows names, read strictly (the page tests ask the route itself).
#include "core/matches/list_chunks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ListChunks, ARequestNamesUpToAChunkOfKeysEachWrittenAsTheListWritesIt)
{
    const std::string entry = "0123456789abcdef0123456789abcdef";
    const std::string reported = "00000000-0000-4000-8000-000000000001";
    std::string full;
    std::vector<std::string> full_keys;
    for (std::size_t n = 0; n < matches::rows_per_chunk; ++n) {
        char id[33];
        std::snprintf(id, sizeof id, "%032zx", n);
        full_keys.emplace_back(id);
        full += (n == 0 ? "" : ",") + full_keys.back();
    }
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::vector<std::string>> expected;
    };
    const Case cases[] = {
        {"one", entry, std::vector{entry}},
        {"both kinds", entry + "," + reported, std::vector{entry, reported}},
        {"a chunk's worth", full, full_keys},
        {"one past a chunk", full + "," + entry, std::nullopt},
        {"empty", "", std::nullopt},
        {"an empty key", entry + ",," + reported, std::nullopt},
        {"a trailing comma", entry + ",", std::nullopt},
        {"named twice", entry + "," + entry, std::nullopt},
        {"upper case", "0123456789ABCDEF0123456789ABCDEF", std::nullopt},
        {"upper-case id", "00000000-0000-4000-8000-00000000000A", std::nullopt},
        {"an id without hyphens", "00000000000040008000000000000001x", std::nullopt},
        {"an id in braces", "{" + reported + "}", std::nullopt},
        {"short", entry.substr(1), std::nullopt},
        {"space around", " " + entry, std::nullopt},
        {"markup", "<script>", std::nullopt},
        {"a space between", entry + " " + reported, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matches::read_chunk_keys(c.text), c.expected);
    }
}

} // namespace

// The list kept for the chunks: builds may end in another order than they began (a page's and its rows answer's at
// once), and one begun before the list kept read the download service and the web service before it did, at the
// same library revision; kept, it would answer a chunk with rows older than those the page was last sent.
TEST(ListChunks, AListBegunBeforeTheOneKeptDoesNotReplaceIt)
{
    auto list = [](std::uint64_t begun) {
        return std::make_shared<const matches::BuiltList>(
            matches::built_list("en", "/dashboard/matches", 7, matches::MatchListView{}, begun));
    };
    struct Case {
        const char* name;
        std::optional<std::uint64_t> kept;
        std::uint64_t built;
        std::uint64_t expected;
        bool taken;
    };
    const Case cases[] = {
        {"none kept", std::nullopt, 3, 3, true},
        {"begun after", 3, 4, 4, true},
        {"begun before", 4, 3, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<const matches::BuiltList> kept = c.kept ? list(*c.kept) : nullptr;
        EXPECT_EQ(matches::keep_built_list(kept, list(c.built)), c.taken);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->begun, c.expected);
    }
}
