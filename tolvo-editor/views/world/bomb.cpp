#include "tolvo-editor/views/world/bomb.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/edit.h"

#include "arena-format/json/access.h"

#include <imgui.h>

#include <array>
#include <string_view>

namespace editor::bomb_panel {

namespace {

constexpr std::array<std::string_view, 7> bomb_order = {"Name", "Site", "At", "Planter", "PlantAt", "Timer", "Kit"};

} // namespace

void place_bomb(view::WorldInputs& in, Double3 point)
{
    using base::json::Value;
    bool made = false;
    {
        auto edit = begin_edit(in.document, "Place bomb");
        Value& arena = edit.arena();
        auto* root = arena.get_if<base::json::Object>();
        Value* bomb = root ? root->find("Bomb") : nullptr;
        made = !bomb || !bomb->get_if<base::json::Object>();
        const Value at = arena::xyz_value({point[0], point[1], point[2]});
        if (made) {
            Value fresh = base::json::Object{};
            arena::set_field(fresh, "Site", Value(std::string("A")));
            arena::set_field(fresh, "At", at);
            arena::set_field_in_order(arena, "Bomb", std::move(fresh), arena::known_members(""));
            // A bomb makes a defuse arena: the player wins by defusing it, as a CT.
            writers::set_win_rule(arena, "Defused", std::nullopt);
            arena::set_member_at_path(arena, "Player", "Team", Value(std::string("CT")));
        } else {
            arena::set_field_in_order(*bomb, "At", at, bomb_order);
        }
        select(in.document, 0, ObjectKind::Bomb);
        if (!outline::layer_visible(in, ObjectKind::Bomb))
            outline::toggle_kind_layer(in, ObjectKind::Bomb);
    }
    if (made)
        show_toast(in, "Bomb placed: the win is now \u201cthey defuse the bomb\u201d and the player is CT. Site, timer "
                       "and kit are in Properties.");
}

} // namespace editor::bomb_panel

namespace editor::overlay {

void draw_bomb(const view::WorldInputs& in, const ViewPainter& view)
{
    namespace json = ::arena::json;
    if (in.run_preview.preview_open)
        return;
    const auto* root = in.document.arena.get_if<base::json::Object>();
    const base::json::Value* bomb = root ? root->find("Bomb") : nullptr;
    if (!bomb || !bomb->get_if<base::json::Object>())
        return;
    const auto at = json::xyz_field(*bomb, "At");
    if (!at)
        return;
    const float x = static_cast<float>(at->x), y = static_cast<float>(at->y), z = static_cast<float>(at->z + 1);
    const std::uint32_t red = straight({0xff, 0x40, 0x30, 0xff});
    view.ring({x, y, z}, 16, 24, red, 2);
    view.ring({x, y, z}, 28, 24, straight({0x80, 0x20, 0x18, 0x80}), 1);
    view.segment({x - 10, y - 10, z}, {x + 10, y + 10, z}, red, 2);
    view.segment({x - 10, y + 10, z}, {x + 10, y - 10, z}, red, 2);
    const std::string_view planter = json::str_field(*bomb, "Planter");
    if (!planter.empty())
        for (const base::json::Value& bot : json::array_field(in.document.arena, "Bots"))
            if (json::id_of(bot) == planter) {
                if (auto pos = json::xyz_field(bot, "Pos"))
                    view.dashed_segment({static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z + 8)},
                                        {x, y, static_cast<float>(at->z + 8)}, straight({0xb3, 0x2d, 0x22, 0xb3}), 1);
                break;
            }
    if (auto label = view.project({x, y, static_cast<float>(at->z + 24)}); label && view.painter()) {
        const std::string text = "C4 " + std::string(json::str_field(*bomb, "Site"));
        ImFont* font = ImGui::GetFont();
        const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, text.c_str());
        view.painter()->AddText(font, 11, ImVec2((*label)[0] - size.x / 2, (*label)[1] - size.y), red, text.c_str());
    }
}

} // namespace editor::overlay
