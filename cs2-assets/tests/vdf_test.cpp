/*
 * Parses KeyValues texts and compares the resulting tree, or the refusal's message, with what is
 * expected. Trees are compared as one compact string: the `show` taking a parse result hands a
 * good tree to the `show` taking nodes, which calls itself for nested objects. Small texts are
 * written out in a table, while deep and very large ones come from generator functions. The last
 * test also measures the peak memory around each parse, so its inputs are built before the
 * measuring starts.
 */
#include "cs2-assets/vdf.h"

#include "cs2-assets/discovery.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace {

using assets::parse_vdf;
using assets::VdfNode;

// The tree as compact text: key=value, key{...}, nodes joined by ";".
std::string show(const std::vector<VdfNode>& nodes);

// A refusal becomes text too, so a case that expects a tree fails with the refusal's message
// instead of reading a value that is not there. The declaration above lets this call find the
// overload for nodes.
std::string show(const base::Result<std::vector<VdfNode>, base::BudgetExceeded>& parsed)
{
    return parsed ? show(*parsed) : "refused: " + parsed.error().to_string();
}

std::string show(const std::vector<VdfNode>& nodes)
{
    std::string out;
    for (const auto& node : nodes) {
        // Each node adds at least "=" or "{}", so `out` is empty only before the first node, even
        // when that node's key is empty.
        if (!out.empty())
            out += ";";
        out += node.key;
        if (const auto* text = std::get_if<std::string>(&node.value))
            out += "=" + *text;
        else
            out += "{" + show(std::get<std::vector<VdfNode>>(node.value)) + "}";
    }
    return out;
}

// Wraps one leaf in `depth` objects named from the outside in: nested(2) gives "k0" {"k1" {"leaf"
// "x"}}.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "\"k" + std::to_string(i) + "\" {";
    text += "\"leaf\" \"x\"";
    for (int i = 0; i < depth; ++i)
        text += "}";
    return text;
}

TEST(Vdf, ReadsWhatSteamWrites)
{
    struct Case {
        const char* name;
        std::string text;
        std::string tree;
    };
    // In Escapes, a doubled backslash and an escaped quote are each reduced to one character, but
    // backslash-n stays as two. In KeyBeforeCloseEndsTwoObjects, "k" has no value when the brace
    // comes, and that brace closes both "i" and "o"; "lost" therefore lands at the top level, and
    // the next brace ends the reading before "after".
    const Case cases[] = {
        {"Empty", "", ""},
        {"OnlyWhiteAndComments", " \t\n// a note\n\xC2\xA0\xE3\x80\x80//x", ""},
        {"Escapes", R"("path" "C:\\Games\\Steam" "q" "say \"hi\"" "n" "a\nb")", R"(path=C:\Games\Steam;q=say "hi";n=a\nb)"},
        {"BareWords", "AppState { StateFlags 4 name cs2 }", "AppState{StateFlags=4;name=cs2}"},
        {"CommentOnlyWhenBare", "\"a\" \"// kept\" //dropped \"b\" \"c\"\n\"d\" \"e\"", "a=// kept;d=e"},
        {"CommentEndingAtLineFeed", "//c\n\"a\" \"b\"", "a=b"},
        {"SingleSlash", "/ x", "/=x"},
        {"RepeatedKeys", "\"a\" \"1\" \"a\" \"2\"", "a=1;a=2"},
        {"UnterminatedQuote", "\"a\" \"open", "a=open"},
        {"KeyBeforeCloseEndsTwoObjects", "\"o\" { \"i\" { \"k\" } \"lost\" \"x\" } \"after\" \"y\"", "o{i{}};lost=x"},
        {"DanglingKey", "\"a\" \"b\" \"c\"", "a=b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(parse_vdf(c.text)), c.tree);
    }
}

TEST(Vdf, ObjectsNestAtMostSixtyFourLevels)
{
    auto kept = parse_vdf(nested(64)).value();
    // This starts at k0, the first level, so 63 steps down reach k63, the 64th object, which holds
    // the leaf.
    const auto* node = &kept.front();
    for (int i = 1; i < 64; ++i)
        node = &std::get<std::vector<VdfNode>>(node->value).front();
    EXPECT_EQ(show(std::get<std::vector<VdfNode>>(node->value)), "leaf=x");

    // One level deeper: the innermost object goes with its key, and reading goes on after its brace.
    auto dropped = parse_vdf(nested(65) + " \"next\" \"z\"").value();
    // Only k0 and "next" may be at the top: had the dropped object's brace been miscounted, "next"
    // would sit inside another object or be lost.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(show({dropped.back()}), "next=z");
    node = &dropped.front();
    for (int i = 1; i < 64; ++i)
        node = &std::get<std::vector<VdfNode>>(node->value).front();
    // k63 is still there but empty, since its only member was the dropped k64.
    EXPECT_TRUE(std::get<std::vector<VdfNode>>(node->value).empty());
}

// A library list as Steam writes it, of libraries with `apps` apps each, as long as it may be: the largest text the
// search parses.
std::string largest_library_list()
{
    std::string text = "\"libraryfolders\"\n{\n";
    // An app's line takes at most 24 bytes, so a library of 2,000 stays below 49,000. The last
    // library starts more than 64 KiB short of the limit and so cannot carry the text past it.
    for (int library = 0; text.size() < assets::max_library_list_bytes - 64 * 1024; ++library) {
        text += fmt::format("\t\"{}\"\n\t{{\n\t\t\"path\"\t\t\"/mnt/games{}/SteamLibrary\"\n\t\t\"label\"\t\t\"\"\n"
                            "\t\t\"contentid\"\t\t\"7212038519377154931\"\n\t\t\"totalsize\"\t\t\"2000381014016\"\n"
                            "\t\t\"apps\"\n\t\t{{\n",
                            library, library);
        for (int app = 0; app < 2000; ++app)
            text += fmt::format("\t\t\t\"{}\"\t\t\"{}\"\n", 10 + app * 10, 1000000 + app * 7919);
        text += "\t\t}\n\t}\n";
    }
    return text + "}\n";
}

// Appends whole pieces until the size is reached, so the result can run over by part of a piece.
// The four-byte pieces used here fit exactly: 8 MiB of them make 2,097,152 nodes. An empty piece
// would loop forever.
std::string repeated(std::string_view piece, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += piece;
    return text;
}

// What a text's nodes take is charged before each is kept: Steam's largest files read whole, while 8 MB of nothing
// but empty keys, with their empty objects or texts, took 432 MB and is now refused at its budget's ceiling.
TEST(Vdf, NodesMeetTheirBudgetBeforeTheyAreKept)
{
    WEIGHS_MEMORY();
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"TheLargestLibraryList", largest_library_list(), true},
        {"EmptyKeysWithEmptyObjects", repeated("\"\"{}", 8 << 20), false},
        {"EmptyKeysWithEmptyTexts", repeated("\"\"\"\"", 8 << 20), false},
        {"ShortKeysAndTextsPastTheFloor", repeated("a b ", 256 << 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::reset_peak();
        // The case texts already exist here, so they belong to the starting figure and only the
        // parse adds to the difference.
        const long before = test_support::peak_kib();
        auto nodes = parse_vdf(c.text);
        EXPECT_LT(test_support::peak_kib() - before, static_cast<long>(2 * assets::vdf_memory_ceiling / 1024))
            << "KiB of peak memory taken";
        ASSERT_EQ(nodes.has_value(), c.read) << (nodes ? "read" : nodes.error().to_string());
        if (!nodes) {
            EXPECT_EQ(nodes.error().to_string(),
                      fmt::format("a KeyValues text's nodes take more than {} bytes in memory",
                                  base::MemoryBudget::for_input(c.text.size(), assets::vdf_memory_ratio,
                                                                assets::vdf_memory_floor, assets::vdf_memory_ceiling)));
        }
    }
}

} // namespace
