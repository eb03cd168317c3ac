// Feeds any bytes to the arena document entry. A refusal is a non-empty list of non-empty texts. An accepted
// document's pretty text, which the entry writes straight from the typed records, must be the text of the written
// value tree to the byte, and its revision the one taken from the whole tree: the two roads must never part.
// That pretty text is a document the entry takes again, with the same revision and pretty text. The seeds are
// arenas that reach the typed records, their kept members and the retyped key lists, which bytes alone rarely do.
#include "arena-format/doc/pretty_text.h"
#include "arena-format/document.h"
#include "arena-format/read_revision.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/to_json.h"
#include "base/json/parse.h"
#include "test-support/fuzz_heap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "read_document_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto checked = fuzz_heap::read_within("the arena document reader", size, arena::read_heap_ratio,
                                          arena::read_heap_floor, [&] { return arena::read_document(text); });
    if (!checked) {
        check(!checked.error().empty(), "a refusal without a problem");
        for (const std::string& problem : checked.error())
            check(!problem.empty(), "an empty problem text");
        return 0;
    }

    auto document = base::json::parse(text, { .max_depth = 64, .duplicates = base::json::DuplicateNames::refuse });
    check(document.has_value(), "an accepted document that does not parse");
    const base::json::RawValue& root = document->root();
    std::vector<base::json::RawMember> members;
    for (const base::json::RawMember& member : root.members()) {
        if (member.name() != "Owner" && member.name() != "RulesRevision" && member.name() != "Revision")
            members.push_back(member);
    }
    base::json::RawValue object = base::json::RawValue::make_object(
        members, static_cast<std::uint32_t>(root.offset()), static_cast<std::uint32_t>(root.end_offset()));

    auto from_tree = arena_test::tree_pretty_text(arena::to_json_value(checked->arena), &object);
    check(from_tree.has_value(), "the value tree's pretty text fails where the records' did not");
    check(*from_tree == checked->pretty_text, "the pretty text differs from the value tree's");

    auto revision = arena_test::read_revision(checked->arena, object, text);
    check(revision.has_value(), "the whole tree's revision fails where the entry's did not");
    check(*revision == checked->revision, "the revision differs from the whole tree's");

    // The text the entry writes of a document it took is one it takes again, as the same document.
    auto again = arena::read_document(checked->pretty_text);
    check(again.has_value(), "the pretty text of an accepted document is refused");
    check(again->revision == checked->revision, "the pretty text reads as another revision");
    check(again->pretty_text == checked->pretty_text, "the pretty text of the pretty text differs");
    return 0;
}
