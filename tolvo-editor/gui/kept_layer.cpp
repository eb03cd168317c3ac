#include "tolvo-editor/gui/kept_layer.h"

namespace editor::gui {

namespace {

// The mark of a kept layer's command: GuiRenderer draws the layer itself and calls nothing, so the function does
// nothing; its address is what tells the command apart from ImGui's own callbacks.
void kept_layer_mark(const ImDrawList*, const ImDrawCmd*) {}

} // namespace

bool kept_layers_drawn() { return ImGui::GetCurrentContext() && ImGui::GetIO().BackendRendererUserData; }

void add_kept_layer(ImDrawList& into, const KeptLayer& layer)
{
    if (layer.pieces.empty())
        return;
    // ImGui's callbacks take a writable pointer; the renderer only reads through it.
    into.AddCallback(&kept_layer_mark, const_cast<KeptLayer*>(&layer));
}

const KeptLayer* kept_layer_of(const ImDrawCmd& command)
{
    if (command.UserCallback != &kept_layer_mark)
        return nullptr;
    return static_cast<const KeptLayer*>(command.UserCallbackData);
}

} // namespace editor::gui
