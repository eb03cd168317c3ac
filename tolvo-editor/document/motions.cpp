#include "tolvo-editor/document/motions.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"
#include "sim/compile/compile_motion.h"
#include "sim/run/variant_tracks.h"
#include "arena-format/json/access.h"

#include "base/memory_budget.h"

#include <variant>

namespace editor::arena {

namespace {

// The heap a value holds: its own place and what its texts, arrays and members take beyond it.
std::uint64_t held_bytes(const base::json::Value& value)
{
    std::uint64_t bytes = sizeof(base::json::Value);
    if (const auto* text = value.get_if<std::string>()) {
        bytes += text->capacity() + 1;
    } else if (const auto* array = value.get_if<base::json::Array>()) {
        bytes += (array->capacity() - array->size()) * sizeof(base::json::Value);
        for (const auto& element : *array)
            bytes += held_bytes(element);
    } else if (const auto* object = value.get_if<base::json::Object>()) {
        // The members' list may stand up to twice its size once grown, and the slots of a large object as much again.
        bytes += 2 * object->size() * (sizeof(base::json::Object::Member) + sizeof(std::size_t));
        for (const auto& [name, member] : *object)
            bytes += name.capacity() + 1 + held_bytes(member) - sizeof(base::json::Value);
    }
    return bytes;
}

} // namespace

std::vector<std::string> compile_motions(base::json::Value& arena)
{
    std::vector<std::string> problems;
    base::json::Array* bots = array_at_path_mut(arena, "Bots");
    if (!bots)
        return problems;
    // The motions this compile writes are held to the room a run gives its plays: a valid arena of 4096 bots each
    // walking the longest path would otherwise write some 30 GB into the document. Each compile is charged the most a
    // play makes on its way before it begins, then down to what its written motion keeps.
    sim::run::MotionRoom room;
    std::vector<base::BudgetCharge> written;
    for (base::json::Value& bot : *bots) {
        base::json::Array* variants = array_at_path_mut(bot, "Variants");
        if (!variants)
            continue;
        for (base::json::Value& variant : *variants) {
            auto problem = [&](const std::string& text) {
                problems.push_back("bot " + std::string(::arena::json::id_of(bot)) + " variant "
                    + std::string(::arena::json::id_of(variant)) + ": " + text);
            };
            base::BudgetCharge charge(room.budget);
            if (auto taken = charge.grow(sim::run::largest_play_room()); !taken) {
                problem(taken.error().to_string());
                continue;
            }
            auto compiled = sim::compile::compile_bot_motion(bot, variant, nullptr);
            if (!compiled) {
                problem(compiled.error());
                continue;
            }
            auto motion = ::arena::to_general_json(::arena::raw::Codec<::arena::Motion>::write(compiled->motion));
            if (auto kept = charge.hold(held_bytes(motion)); !kept) {
                problem(kept.error().to_string());
                continue;
            }
            set_field_in_order(variant, "Motion", std::move(motion), variant_members());
            written.push_back(std::move(charge));
        }
    }
    return problems;
}

} // namespace editor::arena
