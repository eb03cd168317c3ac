#pragma once
// A GUI context for the tests of what the editor's fonts put in the atlas: its fonts made by load_fonts (with no
// fallback font) or ImGui's default ones, with one frame begun.
#include "tolvo-editor/gui/fallback_font.h"
#include "tolvo-editor/gui/theme.h"

#include <imgui.h>

#include <span>

namespace editor::testing {

struct FontsFrame {
    explicit FontsFrame(bool loaded)
    {
        ImGui::CreateContext();
        // No settings file: tests running side by side would read one another's half-written imgui.ini.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().DisplaySize = ImVec2(800, 600);
        if (loaded)
            gui::load_fonts(std::span<const gui::FallbackFont>());
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    ~FontsFrame()
    {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    FontsFrame(const FontsFrame&) = delete;
    FontsFrame& operator=(const FontsFrame&) = delete;
};

} // namespace editor::testing
