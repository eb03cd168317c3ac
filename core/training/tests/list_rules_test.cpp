/*
 * Checks the small rules that prepare set and arena data for the training pages: reading members
 * of a stored JSON document, labelling tags, and choosing and ordering the arenas of a set.
 * Malformed or unknown input is expected to drop out or fall back rather than fail.
 */
#include "core/training/list_rules.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

// Callers pass valid JSON, since the parsed document is dereferenced right after the check.
base::json::Value json(std::string_view text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document.has_value());
    return base::json::read_json_value(document->root()).value();
}

using Texts = std::vector<std::string>;

TEST(SetDocumentMembers, NameAndArenaIds)
{
    using routes::training::read_arena_ids;
    using routes::training::read_document_text;
    // Text is trimmed, and blank text counts as missing. The member name is matched by exact case.
    EXPECT_EQ(read_document_text(json(R"({"Name":"  Retakes "})"), "Name"), "Retakes");
    EXPECT_EQ(read_document_text(json(R"({"Name":5})"), "Name"), std::nullopt);
    EXPECT_EQ(read_document_text(json(R"({"Name":"   "})"), "Name"), std::nullopt);
    EXPECT_EQ(read_document_text(json(R"({"name":"x"})"), "Name"), std::nullopt);
    EXPECT_EQ(read_document_text(json(R"(["Name"])"), "Name"), std::nullopt);

    // Elements that are not strings are skipped without losing the ones around them.
    EXPECT_EQ(read_arena_ids(json(R"({"ArenaIds":["a",1,"b"]})")), (Texts{"a", "b"}));
    for (const char* document : {R"({})", R"({"ArenaIds":null})", R"({"ArenaIds":{"a":1}})", R"(["a"])"}) {
        SCOPED_TRACE(document);
        EXPECT_TRUE(read_arena_ids(json(document)).empty());
    }
}

TEST(ArenaTagLabels, CategoryLeftOutAndLabelsFromTheFilters)
{
    contract::TrainingFilters filters;
    filters.tags = {{"smokes", "Smokes"}, {"quiet", ""}};
    using routes::training::arenas::tag_labels;
    // The category aim is left out, a known tag with an empty label stays empty, and the unknown
    // tag shows its own id.
    EXPECT_EQ(tag_labels({"smokes", "aim", "quiet", "new"}, "aim", &filters), (Texts{"Smokes", "", "new"}));
    EXPECT_EQ(tag_labels({"smokes", "aim"}, std::nullopt, nullptr), (Texts{"smokes", "aim"}));
}

TEST(SetArenaRules, AsksOrderAndMapSequence)
{
    // Five arenas more than the limit of 20, with revisions equal to their index, so the last ask
    // must carry 19.
    std::vector<contract::ArenaSummary> arenas(25);
    for (std::size_t i = 0; i < arenas.size(); ++i) {
        arenas[i].id = "a" + std::to_string(i);
        arenas[i].revision = static_cast<std::int32_t>(i);
    }
    auto asks = routes::training::sets::arena_asks(arenas, 20);
    ASSERT_EQ(asks.size(), 20u);
    EXPECT_EQ(asks[19], (showcase::ShowcaseAsk{"a19", std::nullopt, showcase::Part::lead, 19}));

    std::map<std::string, contract::ArenaSummary> loaded{{"a", arenas[0]}, {"b", arenas[1]}};
    loaded["a"].id = "a";
    loaded["b"].id = "b";
    // Entries are taken out of the map as they are placed. The unknown x is skipped, the second a
    // finds nothing left, and the map ends empty.
    auto ordered = routes::training::sets::arenas_in_set_order({"a", "x", "b", "a"}, loaded);
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].id, "a");
    EXPECT_EQ(ordered[1].id, "b");
    EXPECT_TRUE(loaded.empty());

    // Empty map names are dropped, but repeats stay because the result is a sequence and not a
    // set.
    EXPECT_EQ(routes::training::builder::map_sequence({{"1", "de_mirage"}, {"2", ""}, {"3", "de_mirage"}}),
              (Texts{"de_mirage", "de_mirage"}));
}

} // namespace
