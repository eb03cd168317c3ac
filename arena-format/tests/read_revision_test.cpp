/*
 * Checks the revision that is worked out from an arena together with its parsed root and its
 * source text. A table gives fixed revisions for documents whose numbers may lie beyond the range
 * of a double, and one error. A last test holds the result against document_revision for a
 * document that has only finite numbers.
 */
#include "arena-format/read_revision.h"

#include "arena-format/raw/arena_reader.h"
#include "arena-format/revision/revision.h"
#include "arena-format/tests/writer_text.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text has to parse and read as an arena, because both results are dereferenced after their
// checks. Value and error are both strings, which lets a test compare either one with a single
// column.
base::Result<std::string, std::string> read_revision_of(const std::string& text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document);
    auto arena = arena::raw::arena_from_value(document->root());
    EXPECT_TRUE(arena) << arena.error().to_string();
    return arena_test::read_revision(*arena, document->root(), text);
}

struct Case {
    const char* name;
    std::string document;
    std::string revision; // or the error
};

class ReadRevision : public testing::TestWithParam<Case> { };

TEST_P(ReadRevision, GivesTheRevisionOfFixedDocuments)
{
    auto revision = read_revision_of(GetParam().document);
    EXPECT_EQ(revision ? *revision : revision.error(), GetParam().revision);
}

// Where 1e400 stands decides the outcome: in the free members Big and L it still gives a revision,
// while in Skill.Reaction, which is read as a number, it is refused. The revision of "Ordinary" is
// also the one that document_revision is expected to give for the same text in the revision tests.
INSTANTIATE_TEST_SUITE_P(Revision, ReadRevision,
    testing::Values(Case { "Ordinary", R"({"Id":"x","Map":"m","Name":"y","Format":2})", "1aa7675aa7dc2d5d" },
        // {"Big":Infinity,"Map":"m","Note":"infinity-marker-0-","Small":-Infinity,"Tiny":0}: the note forces a
        // longer marker, so that it is not taken for a placeholder.
        Case { "BeyondADouble",
            R"({"Id":"a","Map":"m","Name":"n","Format":2,"Big":1e400,"Small":-1e400,"Tiny":1e-400,"Note":"infinity-marker-0-"})",
            "0a33603eb53ef647" },
        // {"L":[Infinity,-Infinity,...,Infinity],"Map":"m"}: the placeholders of 1 and 10 do not overlap.
        Case { "ElevenMarked",
            R"({"Id":"a","Map":"m","Name":"n","Format":2,"L":[1e400,-1e400,1e400,-1e400,1e400,-1e400,1e400,-1e400,1e400,-1e400,1e400]})",
            "9f96c749bb3fb24b" },
        Case { "WhereANumberIsRead", R"({"Id":"a","Map":"m","Name":"n","Format":2,"Skill":{"Reaction":1e400}})",
            "a number that is not finite can't be stored" }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ReadRevision, EqualsTheDocumentRevisionWithoutHugeNumbers)
{
    // The note holds the marker's own text but 1e300 still fits a double, so nothing needs marking
    // and the note must not disturb the result.
    const std::string text = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Note":"infinity-marker-","X":1e300})";
    auto document = base::json::parse(text);
    auto arena = arena::raw::arena_from_value(document->root());
    EXPECT_EQ(
        arena_test::read_revision(*arena, document->root(), text).value(), arena::revision::document_revision(*arena));
}

} // namespace
