#include "tolvo-editor/document/motions.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"
#include "sim/compile/compile_motion.h"
#include "arena-format/json/access.h"

namespace editor::arena {

std::vector<std::string> compile_motions(base::json::Value& arena)
{
    std::vector<std::string> problems;
    base::json::Array* bots = array_at_path_mut(arena, "Bots");
    if (!bots)
        return problems;
    for (base::json::Value& bot : *bots) {
        base::json::Array* variants = array_at_path_mut(bot, "Variants");
        if (!variants)
            continue;
        for (base::json::Value& variant : *variants) {
            auto compiled = sim::compile::compile_bot_motion(bot, variant, nullptr);
            if (!compiled) {
                problems.push_back("bot " + std::string(::arena::json::id_of(bot)) + " variant "
                    + std::string(::arena::json::id_of(variant)) + ": " + compiled.error());
                continue;
            }
            auto written = ::arena::to_general_json(::arena::raw::Codec<::arena::Motion>::write(compiled->motion));
            set_field_in_order(variant, "Motion", std::move(written), variant_members());
        }
    }
    return problems;
}

} // namespace editor::arena
