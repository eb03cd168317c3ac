#include "cs2-assets/vdf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using assets::parse_vdf;
using assets::VdfNode;

// The tree as compact text: key=value, key{...}, nodes joined by ";".
std::string show(const std::vector<VdfNode>& nodes)
{
    std::string out;
    for (const auto& node : nodes) {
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
    auto kept = parse_vdf(nested(64));
    const auto* node = &kept.front();
    for (int i = 1; i < 64; ++i)
        node = &std::get<std::vector<VdfNode>>(node->value).front();
    EXPECT_EQ(show(std::get<std::vector<VdfNode>>(node->value)), "leaf=x");

    // One level deeper: the innermost object goes with its key, and reading goes on after its brace.
    auto dropped = parse_vdf(nested(65) + " \"next\" \"z\"");
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(show({dropped.back()}), "next=z");
    node = &dropped.front();
    for (int i = 1; i < 64; ++i)
        node = &std::get<std::vector<VdfNode>>(node->value).front();
    EXPECT_TRUE(std::get<std::vector<VdfNode>>(node->value).empty());
}

} // namespace
