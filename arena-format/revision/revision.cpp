/*
 * Builds the canonical text of an arena and digests it into the revision. Both ways in share one
 * path: the arena becomes a value tree, prepare cuts that tree down in place, and write_canonical
 * turns what is left into text. revision_text returns the text whole, while document_revision
 * feeds it to SHA-256 piece by piece. Because both run the same prepare, hashing the returned text
 * with revision_of_text gives the same revision.
 */
#include "arena-format/revision/revision.h"

#include "arena-format/revision/canonical.h"
#include "arena-format/revision/shapes.h"
#include "arena-format/to_json.h"
#include "base/hex.h"
#include "base/sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

using Object = arena::WriterValue::Object;
using arena::WriterValue;

// Applied to the root object only: a member called "Id" inside a zone, for example, stays in the
// text and counts.
constexpr std::string_view bookkeeping[]
    = { "Id", "Format", "Template", "Tags", "Brief", "Solutions", "Revision", "Owner", "RulesRevision" };
constexpr std::string_view bot_members[] = { "Agent", "Team" };
constexpr std::string_view variant_members[] = { "Recipe", "Timeline", "Frames", "From" };

void erase_all(Object& object, std::span<const std::string_view> names)
{
    // Compares names exactly and looks at this object's own members, not at nested ones; names the
    // object lacks are simply not found.
    std::erase_if(object, [&](const arena::WriterMember& member) {
        return std::find(names.begin(), names.end(), member.name) != names.end();
    });
}

void drop_unplayed_bot_members(Object& root)
{
    WriterValue* bots = arena::find_member(root, "Bots");
    auto* bot_list = bots != nullptr ? bots->get_if<WriterValue::Array>() : nullptr;
    // A missing "Bots", or one that is not an array, leaves nothing to drop.
    if (bot_list == nullptr)
        return;
    for (WriterValue& bot : *bot_list) {
        auto* bot_object = bot.get_if<Object>();
        if (bot_object == nullptr)
            continue;
        erase_all(*bot_object, bot_members);
        WriterValue* variants = arena::find_member(*bot_object, "Variants");
        auto* variant_list = variants != nullptr ? variants->get_if<WriterValue::Array>() : nullptr;
        if (variant_list == nullptr)
            continue;
        for (WriterValue& variant : *variant_list) {
            if (auto* variant_object = variant.get_if<Object>())
                erase_all(*variant_object, variant_members);
        }
    }
}

} // namespace

std::string arena::revision::revision_text(const Arena& arena)
{
    return revision_text(to_json_value(arena));
}

namespace {

// The written document as its canonical text is taken: its bookkeeping, the members of bots no play uses and the
// defaults left out.
void prepare(arena::WriterValue& root)
{
    auto* object = root.get_if<arena::WriterValue::Object>();
    if (object == nullptr) {
        // The tree of an arena must have an object at its root; anything else ends the process, so
        // no revision is ever taken from it.
        std::fputs("an object\n", stderr);
        std::abort();
    }
    erase_all(*object, bookkeeping);
    drop_unplayed_bot_members(*object);
    arena::revision::strip_defaults(*object, "Arena");
}

} // namespace

std::string arena::revision::revision_text(WriterValue root)
{
    prepare(root);
    std::string text;
    write_canonical(root, text);
    return text;
}

std::string arena::revision::document_revision(const Arena& arena)
{
    // Digested as it is written: the text of the largest arena is tens of megabytes, held for nothing else.
    WriterValue root = to_json_value(arena);
    prepare(root);
    base::Sha256 digest;
    std::string part;
    // Clearing the piece after digesting it keeps any byte from being counted twice.
    write_canonical(root, part, [&](std::string& out) {
        digest.update(base::ByteView(out));
        out.clear();
    });
    // The text after the last spill is still in `part`; without this update the end of the
    // document would not count.
    digest.update(base::ByteView(part));
    const auto sum = digest.finish();
    // 8 of the 32 digest bytes, two digits each, make the 16 digits, as in revision_of_text; the
    // two must stay alike.
    return base::hex_encode(std::span<const std::uint8_t>(sum.data(), 8));
}

std::string arena::revision::revision_of_text(std::string_view text)
{
    auto digest = sha256(text);
    return base::hex_encode(std::span<const std::uint8_t>(digest.data(), 8));
}

std::array<std::uint8_t, 32> arena::revision::sha256(std::string_view bytes)
{
    return base::sha256(bytes);
}
