// The Server section's rows. Numbers are shown afresh from the stored value each frame, so an edit that doesn't read
// vanishes on the next frame and every value that reads is stored as it is typed.
#include "tolvo-editor/views/play/server_rows.h"

#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/shared/widgets.h"

#include "base/ascii.h"
#include "base/white_space.h"
#include "base/decimal.h"

#include <fmt/format.h>
#include <imgui.h>

#include <limits>

namespace editor::play {

namespace {

const ImVec4 label_grey(0x8a / 255.0f, 0x8a / 255.0f, 0x8a / 255.0f, 1.0f);

void row_label(const char* text)
{
    ImGui::PushFont(gui::fonts().note);
    // Level with the row's fields, whose text sits their frame padding down.
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(label_grey, "%s", text);
    ImGui::PopFont();
    ImGui::SameLine();
}

// A text field over `value`, of any length (a long password or host stays whole when edited); true when the user
// changed it.
bool text_field(const char* id, float width, std::string& value, ImGuiInputTextFlags flags = 0)
{
    return widgets::text_field(id, value, width, nullptr, flags);
}

template <typename T> void number_field(const char* id, float width, T& value, bool& changed)
{
    std::string text = fmt::format("{}", value);
    if (!text_field(id, width, text))
        return;
    if (auto read = read_setting_number(text, std::numeric_limits<T>::max())) {
        value = static_cast<T>(*read);
        changed = true;
    }
}

} // namespace

std::optional<std::uint64_t> read_setting_number(std::string_view text, std::uint64_t max)
{
    // A pasted number may bring a no-break or an ideographic space along: any Unicode white space goes.
    return base::parse_decimal(base::trim_white_space(text), max);
}

void address_row(bool& changed, std::string& host, std::uint16_t& port)
{
    row_label("Address");
    if (text_field("##local_server_host", 110, host))
        changed = true;
    ImGui::SameLine();
    number_field("##local_server_port", 48, port, changed);
}

bool make_up_password(std::string& password, views::Actions& actions, const server_link::launch::RandomSource& random)
{
    auto made = server_link::launch::make_password(random);
    if (!made) {
        const std::string text = std::visit(
            [](const auto& error) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(error)>, base::IoError>)
                    return fmt::format("Couldn't make up a password (the system's random source failed: {}).",
                                       error.to_string());
                else
                    return "Couldn't make up a password (the system's random source gave too few usable bytes).";
            },
            made.error());
        actions.toast(text, 6, ToastKind::Error);
        return false;
    }
    password = std::move(*made);
    return true;
}

void password_row(bool& changed, std::string& password, views::Actions& actions,
                  const server_link::launch::RandomSource& random)
{
    row_label("RCON password");
    if (text_field("##local_server_password", 140, password, ImGuiInputTextFlags_Password))
        changed = true;
    ImGui::SameLine();
    const bool clicked = ImGui::SmallButton("New");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Make up a new random password (a server you start yourself needs it on its command line)");
    if (clicked && make_up_password(password, actions, random))
        changed = true;
}

void driver_row(std::string& driver, bool& changed)
{
    row_label("Bot driver");
    struct Choice {
        const char* caption;
        const char* value;
        const char* hover;
    };
    constexpr Choice driver_choices[] = {
        {"Real inputs", "input",
         "The bots press keys like a player; the server falls back to teleport when it can't (the card says which it "
         "uses)"},
        {"Teleport", "teleport", "The bots follow the plan exactly (the fallback)"},
    };
    bool first = true;
    ImGui::PushFont(gui::fonts().note);
    for (const Choice& choice : driver_choices) {
        if (!first)
            ImGui::SameLine();
        first = false;
        const float width = ImGui::CalcTextSize(choice.caption).x;
        if (ImGui::Selectable(choice.caption, driver == choice.value, 0, ImVec2(width, 0))) {
            driver = choice.value;
            changed = true;
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", choice.hover);
    }
    ImGui::PopFont();
}

void check_seed_row(std::uint64_t& seed, bool& changed)
{
    row_label("Check seed");
    number_field("##local_server_check_seed", 80, seed, changed);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Check in game rolls its waits and ranges from this seed, so a check can be repeated");
}

} // namespace editor::play
