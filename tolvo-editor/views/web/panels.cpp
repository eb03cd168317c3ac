/*
 * Draws the web service's parts of the editor with Dear ImGui, from a status that the caller owns
 * and that nothing here changes. The sign-in panel, the indicator and the Save button go into
 * whatever window is current, while the exit progress opens a window of its own. The indicator and
 * the Save button read the same state words, so a new word needs a look at both: an unknown one
 * gets a grey dot and an unfilled button. The two width functions let a caller reserve room before
 * drawing, and so have to agree with what the draw functions lay out.
 */
#include "tolvo-editor/views/web/panels.h"

#include "tolvo-editor/services/backend/exit_save.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace editor::backend {

namespace {

// Takes components of 0 to 255 and gives the toolkit's 0 to 1 floats, opaque unless an alpha is
// given.
ImVec4 rgba(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// The Save button's fill while there are changes to send: the accent at alpha 153, given as the toolkit stores it.
constexpr gui::Colour save_fill = gui::from_premultiplied(33, 85, 144, 153);

} // namespace

bool draw_sign_in_panel(bool waiting)
{
    constexpr float width = 260;
    // The wrap position is measured from the window's left edge, so the cursor's own x is added to
    // wrap the hint 260 after the place where it starts.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, rgba(0x8a, 0x8a, 0x8a));
    ImGui::TextUnformatted("One account for the editor and the launcher: signing in here signs the launcher in too.");
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginDisabled(waiting);
    ImGui::PushStyleColor(ImGuiCol_Button, rgba(0x37, 0x8e, 0xf0));
    ImGui::PushStyleColor(ImGuiCol_Border, rgba(0x37, 0x8e, 0xf0));
    ImGui::PushStyleColor(ImGuiCol_Text, rgba(0xff, 0xff, 0xff));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    // The primary buttons' text size, in a button as wide as the panel.
    ImGui::PushFont(gui::fonts().button);
    // The toolkit takes the button's identity from the part after ### alone, so it stays the same
    // button when the label changes with the waiting state.
    const bool clicked =
        ImGui::Button(waiting ? "Waiting for the browser…###sign_in" : "Sign in through Steam###sign_in",
                      ImVec2(width, 26));
    ImGui::PopFont();
    // The counts have to match the pushes above, two style variables and three colours, or the
    // style leaks into whatever is drawn next.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
    ImGui::EndDisabled();
    return clicked && !waiting;
}

SaveIndicatorColours save_indicator_colours(std::string_view state)
{
    // The label stays grey in the ordinary states and takes the dot's colour just for "error" and
    // "blocked".
    const ImU32 grey = IM_COL32(0xb4, 0xb4, 0xb4, 255);
    const ImU32 red = IM_COL32(0xec, 0x5b, 0x62, 255);
    const ImU32 amber = IM_COL32(0xe8, 0xa3, 0x3d, 255);
    if (state == "saved")
        return {IM_COL32(0x2f, 0xb3, 0x6b, 255), grey};
    if (state == "saving")
        return {IM_COL32(0x37, 0x8e, 0xf0, 255), grey};
    if (state == "dirty")
        return {amber, grey};
    if (state == "error")
        return {red, red};
    if (state == "blocked")
        return {amber, amber};
    // Any other word, the empty one included, gets a dim dot.
    return {IM_COL32(0x5e, 0x5e, 0x5e, 255), grey};
}

float save_pulse(double seconds)
{
    // The sine is first brought to 0 to 1, so the factor runs from 0.4 to 1.0 and the dot never
    // vanishes. At 0 seconds it is 0.4 + 0.6 * 0.5 = 0.7, and one pulse takes 2π / 6, about 1.05
    // seconds.
    return static_cast<float>(0.4 + 0.6 * (0.5 + 0.5 * std::sin(6 * seconds)));
}

namespace {

constexpr float dot_radius = 3.5f;
constexpr float indicator_height = 22;

} // namespace

float save_indicator_width(const SaveStatus& status)
{
    // The label starts 21 from the left edge, which leaves 9 of the 30 free behind it. An empty
    // label takes no room, as it is not drawn either.
    return status.label.empty() ? 0 : ImGui::CalcTextSize(status.label.c_str()).x + 30;
}

bool draw_save_indicator(const SaveStatus& status)
{
    if (status.label.empty())
        return false;
    // Read before the button below moves the layout cursor on, as the dot and the label are
    // painted from this corner.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = save_indicator_width(status);
    // The invisible button takes the layout room and the click; the dot and the label are only
    // painted over it and take no room themselves.
    const bool clicked = ImGui::InvisibleButton("###save_indicator", ImVec2(width, indicator_height));
    const bool hovered = ImGui::IsItemHovered();
    const SaveIndicatorColours colours = save_indicator_colours(status.state);
    ImVec4 dot = ImGui::ColorConvertU32ToFloat4(colours.dot);
    // The pulse scales the dot's premultiplied colour and alpha alike: drawn straight, that is its alpha alone, so
    // the dot fades towards the bar rather than darkening.
    if (status.state == "saving")
        dot.w *= save_pulse(ImGui::GetTime());
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const float middle = at.y + indicator_height / 2;
    // With its centre at 12 and a radius of 3.5 the dot covers 8.5 to 15.5, clear of the label at
    // 21.
    painter.AddCircleFilled(ImVec2(at.x + 12, middle), dot_radius, ImGui::ColorConvertFloat4ToU32(dot), 12);
    const float text_height = ImGui::GetTextLineHeight();
    painter.AddText(ImVec2(at.x + 21, middle - text_height / 2), colours.label, status.label.c_str());
    // Text painted straight into the draw list does not reach the toolkit's text log, so the label
    // is handed to it here.
    ImGui::LogText("%s", status.label.c_str());
    if (hovered && !status.tooltip.empty())
        ImGui::SetTooltip("%s", gui::shown_text(status.tooltip).c_str());
    if (hovered && status.state == "error")
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return clicked;
}

// The same sum the toolkit makes for a button of automatic width. It measures with the current
// font, so it has to be called under the font the button is drawn with.
float save_button_width() { return ImGui::CalcTextSize("Save").x + ImGui::GetStyle().FramePadding.x * 2; }

bool draw_save_button(const SaveStatus& status, std::string_view shortcut)
{
    // Also decides how many colours are pushed, and so how many are popped at the end: two when
    // filled, one otherwise.
    const bool filled = status.state == "dirty" || status.state == "error";
    ImGui::PushStyleColor(ImGuiCol_Text, filled ? rgba(0xe3, 0xe3, 0xe3) : rgba(0x8a, 0x8a, 0x8a));
    if (filled)
        ImGui::PushStyleColor(ImGuiCol_Button, save_fill.vec4());
    ImGui::BeginDisabled(status.state == "saving");
    const bool clicked = ImGui::Button("Save###save_button", ImVec2(0, std::max(22.0f, ImGui::GetFrameHeight())));
    // A disabled item reports no hover without this flag, and the tooltip would be missing while a
    // save runs. The shortcut is printed with its length because a string view need not end in a
    // null character.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Save now (%.*s)", static_cast<int>(shortcut.size()), shortcut.data());
    ImGui::EndDisabled();
    ImGui::PopStyleColor(filled ? 2 : 1);
    return clicked;
}

void draw_exit_progress(const ExitSave& save)
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Placed anew in every frame by its middle, so the window stays centred when the wrapped name
    // changes its height.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(380, 0));
    if (ImGui::Begin("###exit_save", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::PushTextWrapPos(0);
        ImGui::Text("Saving your last changes to “%s”…", save.name.c_str());
        ImGui::PopTextWrapPos();
        // The steady clock keeps the count right when the system's time is changed; the cast drops
        // the part of a second.
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                             save.started);
        ImGui::PushStyleColor(ImGuiCol_Text, rgba(0x8a, 0x8a, 0x8a));
        ImGui::Text("The editor closes when the server has answered (%lld s so far).",
                    static_cast<long long>(waited.count()));
        ImGui::PopStyleColor();
        // A bar that moves while the save runs; the server gives no figure of its own.
        const float phase = static_cast<float>(waited.count() % 4) / 4.0f + 0.25f;
        // The bar steps through 0.25, 0.5, 0.75 and 1 and starts over: after 5 seconds, 5 % 4 = 1
        // gives 0.5. The empty text keeps the toolkit from writing a percentage on it.
        ImGui::ProgressBar(phase, ImVec2(-1, 6), "");
    }
    // The toolkit wants End for each Begin, also when Begin returned false, so this stands outside
    // the if.
    ImGui::End();
}

} // namespace editor::backend
