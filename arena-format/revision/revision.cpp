#include "arena-format/revision/revision.h"

#include "arena-format/revision/canonical.h"
#include "arena-format/revision/shapes.h"
#include "arena-format/to_json.h"
#include "base/hex.h"
#include "base/sha256.h"

#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

using base::json::Object;
using base::json::Value;

constexpr std::string_view bookkeeping[]
    = { "Id", "Format", "Template", "Tags", "Brief", "Solutions", "Revision", "Owner", "RulesRevision" };
constexpr std::string_view bot_members[] = { "Agent", "Team" };
constexpr std::string_view variant_members[] = { "Recipe", "Timeline", "Frames", "From" };

void erase_all(Object& object, std::span<const std::string_view> names)
{
    for (std::string_view name : names)
        object.erase(name);
}

void drop_unplayed_bot_members(Object& root)
{
    Value* bots = root.find("Bots");
    if (bots == nullptr || !bots->is<base::json::Array>())
        return;
    for (Value& bot : *bots->get_if<base::json::Array>()) {
        auto* bot_object = bot.get_if<Object>();
        if (bot_object == nullptr)
            continue;
        erase_all(*bot_object, bot_members);
        Value* variants = bot_object->find("Variants");
        if (variants == nullptr || !variants->is<base::json::Array>())
            continue;
        for (Value& variant : *variants->get_if<base::json::Array>()) {
            if (auto* variant_object = variant.get_if<Object>())
                erase_all(*variant_object, variant_members);
        }
    }
}

} // namespace

std::string arena::revision::revision_text(const Arena& arena)
{
    Value root = to_general_json(to_json_value(arena));
    auto* object = root.get_if<Object>();
    if (object == nullptr) {
        std::fputs("an object\n", stderr);
        std::abort();
    }
    erase_all(*object, bookkeeping);
    drop_unplayed_bot_members(*object);
    strip_defaults(*object, "Arena");
    std::string text;
    write_canonical(root, text);
    return text;
}

std::string arena::revision::document_revision(const Arena& arena)
{
    return revision_of_text(revision_text(arena));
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
