/*
 * Places the arena's bomb from a clicked point and draws it over the 3D view. Placing goes through
 * one edit and also changes the selection and, if needed, the layer's visibility. Drawing only
 * reads the document and runs anew each time it is called, so it keeps nothing between frames.
 */
#include "tolvo-editor/views/world/bomb.h"

#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/edit.h"

#include "arena-format/json/access.h"

#include <imgui.h>

#include <array>
#include <string_view>

namespace editor::bomb_panel {

void place_bomb(view::WorldInputs& in, Double3 point)
{
    bool made = false;
    {
        // The inner block ends the edit's life before the message is shown.
        auto edit = begin_edit(in.document, "Place bomb");
        made = arena::place_bomb(edit.arena(), {point[0], point[1], point[2]});
        select(in.document, 0, ObjectKind::Bomb);
        // The call flips the layer, so it is made only for a hidden one; otherwise it would hide
        // the bomb just placed.
        if (!outline::layer_visible(in, ObjectKind::Bomb))
            outline::toggle_kind_layer(in, ObjectKind::Bomb);
    }
    // Moving a bomb that was already there says nothing; the message is for the first placement,
    // which also changes the win and the player's side.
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
    const auto bomb = arena::bomb_of(in.document.arena);
    if (!bomb)
        return;
    const auto at = bomb->spot();
    if (!at)
        return;
    // Raised by 1 so that the rings and the cross do not lie in the floor itself.
    const float x = static_cast<float>(at->x), y = static_cast<float>(at->y), z = static_cast<float>(at->z + 1);
    const std::uint32_t red = straight({0xff, 0x40, 0x30, 0xff});
    view.ring({x, y, z}, 16, 24, red, 2);
    view.ring({x, y, z}, 28, 24, straight({0x80, 0x20, 0x18, 0x80}), 1);
    view.segment({x - 10, y - 10, z}, {x + 10, y + 10, z}, red, 2);
    view.segment({x - 10, y + 10, z}, {x + 10, y - 10, z}, red, 2);
    const std::string_view planter = bomb->planter();
    if (!planter.empty())
        for (const base::json::Value& bot : arena::bots_of(in.document.arena))
            if (arena::BotRef(bot).id() == planter) {
                if (auto pos = arena::BotRef(bot).position())
                    view.dashed_segment({static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z + 8)},
                                        {x, y, static_cast<float>(at->z + 8)}, straight({0xb3, 0x2d, 0x22, 0xb3}), 1);
                // The first bot with the planter's id ends the search, also when it has no
                // position and so gets no line.
                break;
            }
    // The label hangs on a point 24 above the bomb and is left out when that point has no place on
    // the screen or there is no painter.
    if (auto label = view.project({x, y, static_cast<float>(at->z + 24)}); label && view.painter()) {
        const std::string text = "C4 " + std::string(bomb->site());
        ImFont* font = ImGui::GetFont();
        const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, text.c_str());
        // Centred over the projected point with its lower edge on it: a text 40 wide starts 20 to
        // the left.
        view.painter()->AddText(font, 11, ImVec2((*label)[0] - size.x / 2, (*label)[1] - size.y), red, text.c_str());
    }
}

} // namespace editor::overlay
