// The numbers a request for a chunk's rows names, read strictly (the page tests ask the route itself); the numbers
// the page names the rows by.
#include "core/matches/list_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ListChunks, ARequestNamesUpToAChunkOfRowsEachByItsNumberAsTheListWritesIt)
{
    std::string full;
    std::vector<std::uint64_t> full_numbers;
    for (std::uint64_t n = 1; n <= matches::rows_per_chunk; ++n) {
        full_numbers.push_back(n * 2);
        full += (n == 1 ? "" : ",") + std::to_string(n * 2);
    }
    using Numbers = std::vector<std::uint64_t>;
    struct Case {
        const char* name;
        std::string text;
        std::optional<Numbers> expected;
    };
    const Case cases[] = {
        {"one", "7", Numbers{7}},
        {"two", "7,3", Numbers{7, 3}},
        {"a run", "7-9", Numbers{7, 8, 9}},
        {"a run of two", "7-8", Numbers{7, 8}},
        {"runs and numbers", "1,5-7,3", Numbers{1, 5, 6, 7, 3}},
        {"a chunk's worth", full, full_numbers},
        {"a chunk's worth in one run", "100-124", [] {
             Numbers all;
             for (std::uint64_t n = 100; n <= 124; ++n)
                 all.push_back(n);
             return all;
         }()},
        {"the largest", "18446744073709551615", Numbers{18446744073709551615ULL}},
        {"one past a chunk", full + ",1", std::nullopt},
        {"a run past a chunk", "100-125", std::nullopt},
        {"a run past a chunk after others", "1,2,100-123", std::nullopt},
        {"a run of billions", "1-4000000000", std::nullopt},
        {"a run backwards", "9-7", std::nullopt},
        {"a run of one", "7-7", Numbers{7}},
        {"a run overlapping", "7-9,8", std::nullopt},
        {"named twice", "7,7", std::nullopt},
        {"zero", "0", std::nullopt},
        {"a leading zero", "07", std::nullopt},
        {"past 64 bits", "18446744073709551616", std::nullopt},
        {"empty", "", std::nullopt},
        {"an empty name", "7,,9", std::nullopt},
        {"a trailing comma", "7,", std::nullopt},
        {"a run without its end", "7-", std::nullopt},
        {"a run without its start", "-7", std::nullopt},
        {"a run of runs", "1-3-5", std::nullopt},
        {"signed", "+7", std::nullopt},
        {"a key", "0123456789abcdef0123456789abcdef", std::nullopt},
        {"space around", " 7", std::nullopt},
        {"markup", "<script>", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matches::read_chunk_names(c.text), c.expected);
    }
}

// A chunk writes its rows' numbers with each run of three or more as its ends, and reads back as it was written.
TEST(ListChunks, AChunkNamesItsRowsInRuns)
{
    using Numbers = std::vector<std::uint64_t>;
    struct Case {
        Numbers numbers;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{5}, "5"},
        {{5, 6}, "5,6"},
        {{5, 6, 7}, "5-7"},
        {{1, 2, 3, 9, 4, 5, 6, 7, 20, 21}, "1-3,9,4-7,20,21"},
        {{7, 6, 5}, "7,6,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(matches::chunk_names(c.numbers), c.expected);
        if (!c.numbers.empty()) {
            EXPECT_EQ(matches::read_chunk_names(matches::chunk_names(c.numbers)), c.numbers);
        }
    }
}

matches::MatchListView view_of(const std::vector<std::string>& keys)
{
    matches::MatchListView view;
    for (const std::string& key : keys) {
        matches::MatchRow row;
        row.key = key;
        view.rows.push_back(std::move(row));
    }
    return view;
}

// The page names a row by its number for as long as the lists drawn hold it: a list drawn later gives the rows it
// shares with one before them the same numbers and each new key the next; a number is never given to another key,
// and the numbers of keys no list holds are let go once they outnumber the list's rows.
TEST(ListChunks, ARowKeepsItsNumberWhileTheListsHoldIt)
{
    matches::RowNumbers numbers;
    matches::MatchListView first = view_of({"a", "b", "c"});
    matches::number_rows(numbers, first);
    ASSERT_TRUE(first.numbers);
    EXPECT_EQ(*first.numbers, (std::vector<std::uint64_t>{1, 2, 3}));
    // Numbered again, the very rows take the very numbers.
    const auto made = first.numbers;
    matches::number_rows(numbers, first);
    EXPECT_EQ(first.numbers, made);

    matches::MatchListView later = view_of({"d", "c", "a"});
    matches::number_rows(numbers, later);
    EXPECT_EQ(*later.numbers, (std::vector<std::uint64_t>{4, 3, 1}));
    ASSERT_TRUE(numbers.key_of(2));
    EXPECT_EQ(*numbers.key_of(2), "b");
    EXPECT_EQ(numbers.key_of(5), nullptr);
    EXPECT_EQ(numbers.number_of("d"), 4u) << "a key keeps the number it has";

    // A list of one after a list of many lets the others go; a key seen again takes a number it never had.
    std::vector<std::string> many;
    for (int n = 0; n < 300; ++n)
        many.push_back("k" + std::to_string(n));
    matches::MatchListView long_list = view_of(many);
    matches::number_rows(numbers, long_list);
    EXPECT_EQ(numbers.size(), 304u);
    matches::MatchListView short_list = view_of({"a"});
    matches::number_rows(numbers, short_list);
    EXPECT_EQ(*short_list.numbers, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers.key_of(2), nullptr);
    EXPECT_EQ(numbers.key_of(5), nullptr);
    // The long list's numbers were made before its keys were let go: it is numbered afresh.
    matches::number_rows(numbers, long_list);
    EXPECT_EQ(long_list.numbers->front(), 305u);
    matches::MatchListView again = view_of({"b"});
    matches::number_rows(numbers, again);
    EXPECT_EQ(*again.numbers, (std::vector<std::uint64_t>{605}));

    // The chunks after the first carry their rows' numbers in runs, each of a chunk's rows.
    const auto chunks = matches::later_chunks(long_list);
    ASSERT_EQ(chunks.size(), 11u);
    EXPECT_EQ(matches::chunk_names(chunks.front()), "330-354");
    EXPECT_EQ(chunks.back().size(), 300u - 25 * 11);
    EXPECT_TRUE(std::none_of(chunks.begin(), chunks.end(), matches::is_stretch));
}

// Past the chunks that stand alone the page's list stands in stretches of chunks, so that a list of 100,000 rows is
// some 140 elements: every row after the first chunk is in one part, in order.
TEST(ListChunks, ALongListStandsInStretchesPastItsFirstChunks)
{
    matches::RowNumbers numbers;
    for (std::size_t count : {std::size_t{1025}, std::size_t{1026}, std::size_t{100000}}) {
        SCOPED_TRACE(count);
        std::vector<std::string> keys;
        for (std::size_t n = 0; n < count; ++n)
            keys.push_back("k" + std::to_string(n));
        matches::MatchListView view = view_of(keys);
        matches::number_rows(numbers, view);
        const auto parts = matches::later_chunks(view);
        std::size_t rows = matches::rows_per_chunk;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(parts[i].data(), view.numbers->data() + rows);
            const std::size_t most = i < matches::chunks_alone ? matches::rows_per_chunk
                                                               : matches::rows_per_chunk * matches::chunks_per_stretch;
            if (i + 1 < parts.size()) {
                EXPECT_EQ(parts[i].size(), most);
            } else {
                EXPECT_LE(parts[i].size(), most);
            }
            EXPECT_EQ(matches::is_stretch(parts[i]), parts[i].size() > matches::rows_per_chunk);
            rows += parts[i].size();
        }
        EXPECT_EQ(rows, count);
        if (count == 100000) {
            EXPECT_EQ(parts.size(), matches::chunks_alone + (100000 - 25 * 41 + 999) / 1000);
        }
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
