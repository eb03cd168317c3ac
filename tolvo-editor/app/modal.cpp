#include "tolvo-editor/app/modal.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/app/widgets.h"
#include "tolvo-editor/gui/theme.h"

#include <imgui.h>

#include <cfloat>
#include <fmt/format.h>

namespace editor::app {

namespace {

const ImVec4 grey(0xb4 / 255.0f, 0xb4 / 255.0f, 0xb4 / 255.0f, 1);

float content_width(const Modal& modal)
{
    struct Width {
        float operator()(const ShortcutsModal&) const { return 460; }
        float operator()(const AboutModal&) const { return 420; }
        float operator()(const MessageModal&) const { return 420; }
        float operator()(const DemoImportModal&) const { return 560; }
        float operator()(const TrainingImportModal&) const { return 640; }
        float operator()(const NewArenaModal&) const { return 600; }
    };
    return std::visit(Width{}, modal);
}

void heading(std::string_view text)
{
    ImGui::PushFont(gui::fonts().heading);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopFont();
}

void grey_text(std::string_view text)
{
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextWrapped("%.*s", static_cast<int>(text.size()), text.data());
    ImGui::PopStyleColor();
}

void note(std::string_view text)
{
    widgets::hint(text);
}

void space(float points) { ImGui::Dummy(ImVec2(0, points)); }

// The bottom row with one "Close" button; clears the flag when it is clicked.
void close_row(bool& keep_open)
{
    if (ImGui::Button("Close"))
        keep_open = false;
}

} // namespace

bool dismissable(const Modal&)
{
    // Of the dialogs so far, none keeps itself open against a backdrop click or Escape.
    return true;
}

void show_modal(Modal modal, bool& keep_open, App& app, std::optional<Modal>& put_back)
{
    const float width = content_width(modal);
    ImGui::Dummy(ImVec2(width, 0));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);

    struct Draw {
        bool& keep_open;
        App& app;
        void operator()(ShortcutsModal&) const
        {
            heading("Keyboard shortcuts");
            space(8);
            close_row(keep_open);
        }
        void operator()(AboutModal&) const
        {
            heading("Marrowfin: Arena Editor");
            grey_text("Lay out arenas on the real map: spawns, bots and their moves, and zones. Bot variants, routes and "
                      "zeduvas can be recorded in game (Record in game panel); changes save by themselves.");
            space(4);
            if (const auto* loaded = std::get_if<MapLoaded>(&app.map_status))
                note(fmt::format("Map built from your CS2 install in {:.1f} s, {} triangles.", loaded->load_seconds,
                                 loaded->triangles));
            else
                note("No map loaded.");
            if (app.cs2_install)
                note(fmt::format("CS2: {}", app.cs2_install->root.string()));
            note("Version 0.1.0");
            space(8);
            close_row(keep_open);
        }
        void operator()(MessageModal& message) const
        {
            heading(message.title);
            // A copy the user can select and copy from; edits to it are dropped with the frame.
            std::string copy = message.body;
            copy.resize(copy.size() + 1);
            ImGui::InputTextMultiline("##body", copy.data(), copy.size(),
                                      ImVec2(-FLT_MIN, ImGui::GetTextLineHeight() * 4 + 8));
            close_row(keep_open);
        }
        void operator()(DemoImportModal& demo) const { draw_demo_import(app, *demo.state, keep_open); }
        void operator()(TrainingImportModal& training) const { draw_training_import(app, *training.state, keep_open); }
        void operator()(NewArenaModal& dialog) const { draw_new_arena(app, *dialog.state, keep_open); }
    };
    std::visit(Draw{keep_open, app}, modal);
    ImGui::PopTextWrapPos();
    if (keep_open)
        put_back = std::move(modal);
}

void host_modal(App& app)
{
    constexpr const char* id = "modal";
    if (!app.modal) {
        // A dialog that was closed elsewhere leaves ImGui's popup open until it is told.
        if (ImGui::IsPopupOpen(id) && ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_NoDecoration)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return;
    }
    Modal taken = std::move(*app.modal);
    app.modal.reset();

    if (!ImGui::IsPopupOpen(id))
        ImGui::OpenPopup(id);
    const float width = content_width(taken);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(width + 32, 0), ImVec2(width + 32, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16, 12));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0x2c / 255.0f, 0x2c / 255.0f, 0x2c / 255.0f, 1));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0x4a / 255.0f, 0x4a / 255.0f, 0x4a / 255.0f, 1));
    ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, ImVec4(0, 0, 0, 150 / 255.0f));
    std::optional<Modal> put_back;
    if (ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize)) {
        const bool may_dismiss = dismissable(taken);
        bool keep_open = true;
        show_modal(std::move(taken), keep_open, app, put_back);
        // A click on the backdrop (outside this window) or Escape asks the dialog to close.
        const bool outside = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                             !ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows |
                                                     ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
        const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
        if ((outside || escape) && put_back && may_dismiss)
            put_back.reset();
        if (!put_back || app.modal)
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    } else {
        put_back = std::move(taken);
    }
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
    if (!app.modal)
        app.modal = std::move(put_back);
}

} // namespace editor::app
