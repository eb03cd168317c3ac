/*
 * Splits a key text at its spaces and draws the pieces on one line, each as a key cap or as small
 * grey text. key_words makes that choice without drawing anything; shortcut_keys draws the words
 * it gives, and shortcut_rows puts them beside their descriptions inside a table the caller has
 * already begun.
 */
#include "tolvo-editor/views/ui/shortcut_keys.h"

#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

namespace editor::ui {

namespace {

// The characters of UTF-8 text: every byte that does not continue a sequence starts one.
std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx: "é" is C3 A9, and A9 masked with C0 gives 80, so
    // the text counts as 1.
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

} // namespace

std::vector<KeyWord> key_words(std::string_view keys)
{
    std::vector<KeyWord> words;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = keys.find(' ', at);
        // After a trailing space `at` equals the size, where substr still gives an empty piece: "A
        // " yields "A" and "", and an empty key text yields one empty cap.
        const std::string_view word = keys.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        const bool grey = word == "drag" || word == "+" || word == "/" || characters(word) >= 7;
        words.push_back({std::string(word), !grey});
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return words;
}

void shortcut_keys(std::string_view keys)
{
    bool first = true;
    for (const KeyWord& word : key_words(keys)) {
        if (!first)
            ImGui::SameLine(0, 4);
        first = false;
        if (word.cap) {
            key_cap(word.text);
            continue;
        }
        ImGui::PushFont(gui::fonts().note);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(gui::palette::label_text.vec4(), "%s", gui::shown_text(word.text).c_str());
        ImGui::PopFont();
    }
}

void shortcut_rows(std::span<const std::pair<std::string, std::string>> rows)
{
    for (const auto& [keys, description] : rows) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        shortcut_keys(keys);
        ImGui::TableSetColumnIndex(1);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(gui::palette::label_text.vec4(), "%s", gui::shown_text(description).c_str());
    }
}

} // namespace editor::ui
