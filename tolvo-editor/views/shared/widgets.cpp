#include "tolvo-editor/views/shared/widgets.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/gui/theme.h"

#include "arena-format/json/names.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace editor::widgets {

namespace {

// The characters (Unicode scalar values) of a UTF-8 text: every byte that does not continue a sequence.
std::size_t characters_of(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A box's string and the characters it holds at most.
struct Held {
    std::string* text;
    std::size_t most;
};

int held_to_its_limit(ImGuiInputTextCallbackData* data)
{
    const auto* held = static_cast<const Held*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        // Only the box being typed in filters, and its state counts the characters as they go in (the string is
        // written once the frame's typing is done): one past the limit is refused, unless it replaces a selection.
        const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
        const bool at_limit = static_cast<std::size_t>(state.CurLenW) >= held->most;
        return at_limit && !state.HasSelection() ? 1 : 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        const std::string_view typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::string_view kept = ::arena::cut_name(typed, held->most);
        if (kept.size() < typed.size())
            data->DeleteChars(static_cast<int>(kept.size()), static_cast<int>(typed.size() - kept.size()));
        return 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        held->text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = held->text->data();
    }
    return 0;
}

// While the box just drawn is typed in at its limit, a note beside it says how long its text may be.
void limit_tip(const std::string& text, std::size_t most, const std::string& note)
{
    if (!ImGui::IsItemActive() || characters_of(text) < most)
        return;
    ImGui::BeginTooltip();
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24);
    gui::text(note);
    ImGui::PopTextWrapPos();
    ImGui::PopFont();
    ImGui::EndTooltip();
}

// The box's own callback, and what it was asked for, behind the one that takes the typed far letters.
struct HeldCallback {
    ImGuiInputTextCallback callback;
    ImGuiInputTextFlags flags;
    void* user_data;
};

int take_far_letters(ImGuiInputTextCallbackData* data)
{
    const auto& held = *static_cast<const HeldCallback*>(data->UserData);
    data->UserData = held.user_data;
    const bool edit = data->EventFlag == ImGuiInputTextFlags_CallbackEdit;
    int result = 0;
    // The toolkit calls a box back once a frame while it is typed in: with its edit when the box was edited in that
    // frame (and asks for edits), with "always" otherwise. Either takes the far letters typed for this frame.
    if (edit || data->EventFlag == ImGuiInputTextFlags_CallbackAlways) {
        bool inserted = false;
        if (const std::string typed = gui::take_typed_letters();
            !typed.empty() && !(held.flags & ImGuiInputTextFlags_ReadOnly)) {
            // Typed over a selection, the letters take its place.
            if (data->HasSelection()) {
                const int from = std::min(data->SelectionStart, data->SelectionEnd);
                data->DeleteChars(from, std::abs(data->SelectionEnd - data->SelectionStart));
                data->CursorPos = data->SelectionStart = data->SelectionEnd = from;
            }
            data->InsertChars(data->CursorPos, typed.data(), typed.data() + typed.size());
            inserted = true;
        }
        if (edit) {
            result = held.callback(data);
        } else if (inserted && (held.flags & ImGuiInputTextFlags_CallbackEdit)) {
            // What the box holds its text to (a name's length) applies to these letters too.
            data->EventFlag = ImGuiInputTextFlags_CallbackEdit;
            result = held.callback(data);
            data->EventFlag = ImGuiInputTextFlags_CallbackAlways;
        }
    } else {
        result = held.callback(data);
    }
    data->UserData = const_cast<HeldCallback*>(&held);
    return result;
}

// A box on `text` (the stored form), of at most `most` characters (none: any length), through the form the toolkit holds: each far letter as its stand-in while it
// is in the box, and back to the letter when the typed text is stored. A text that can't be held is shown read-only
// as it is, with why on hover, so that no letter of it is lost.
bool held_box(const char* id, std::string& text, const char* placeholder, ImGuiInputTextFlags flags,
              std::optional<std::size_t> most, std::optional<ImVec2> lines)
{
    std::optional<std::string> held = gui::box_text(text);
    const bool editable = held.has_value();
    std::string box = editable ? std::move(*held) : text;
    // The buffer is the held string itself, grown by the callback: no length limit.
    box.reserve(box.size() + 1);
    flags |= ImGuiInputTextFlags_CallbackResize;
    if (!editable)
        flags |= ImGuiInputTextFlags_ReadOnly;
    if (most)
        flags |= ImGuiInputTextFlags_CallbackCharFilter | ImGuiInputTextFlags_CallbackEdit;
    Held limit{&box, most.value_or(std::numeric_limits<std::size_t>::max())};
    HeldCallback held_callback{held_to_its_limit, flags, &limit};
    flags |= ImGuiInputTextFlags_CallbackAlways;
    // A box draws a right-to-left text as it is read; a password stays masked.
    const bool reading_order =
        editable && !(flags & ImGuiInputTextFlags_Password) && gui::begin_box_in_reading_order(box);
    const bool changed =
        lines ? ImGui::InputTextMultiline(id, box.data(), box.capacity() + 1, *lines, flags, take_far_letters,
                                          &held_callback)
              : ImGui::InputTextWithHint(id, placeholder ? placeholder : "", box.data(), box.capacity() + 1, flags,
                                         take_far_letters, &held_callback);
    if (reading_order)
        gui::end_box_in_reading_order(box.c_str(), id, lines.has_value());
    if (!editable) {
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", gui::shown_text(unheld_note()).c_str());
        return false;
    }
    if (!changed)
        return false;
    text = gui::stored_text(box);
    return true;
}

} // namespace

std::string name_limit_note()
{
    return fmt::format("A name holds at most {} characters.", ::arena::most_name_characters);
}

namespace {

bool held_field(const char* id, std::string& text, std::size_t most, const std::string& note, float width,
                const char* placeholder, ImGuiInputTextFlags flags)
{
    ImGui::SetNextItemWidth(width);
    const bool changed = held_box(id, text, placeholder, flags, most, std::nullopt);
    limit_tip(text, most, note);
    return changed;
}

} // namespace

bool name_field(const char* id, std::string& text, float width, const char* placeholder, ImGuiInputTextFlags flags)
{
    return held_field(id, text, ::arena::most_name_characters, name_limit_note(), width, placeholder, flags);
}

std::string text_limit_note()
{
    return fmt::format("A text holds at most {} characters.", ::arena::most_text_characters);
}

bool arena_text_field(const char* id, std::string& text, float width, const char* placeholder,
                      ImGuiInputTextFlags flags)
{
    return held_field(id, text, ::arena::most_text_characters, text_limit_note(), width, placeholder, flags);
}

std::string id_limit_note()
{
    return fmt::format("An id holds at most {} characters.", ::arena::most_id_characters);
}

bool arena_id_field(const char* id, std::string& text, float width, const char* placeholder)
{
    return held_field(id, text, ::arena::most_id_characters, id_limit_note(), width, placeholder, 0);
}

bool arena_text_box(const char* id, std::string& text, const ImVec2& size)
{
    const bool changed = held_box(id, text, nullptr, 0, ::arena::most_text_characters, size);
    limit_tip(text, ::arena::most_text_characters, text_limit_note());
    return changed;
}

bool collapsing_section(const char* label)
{
    ImGui::PushStyleColor(ImGuiCol_Header, ImGui::GetStyleColorVec4(ImGuiCol_Button));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const bool open = ImGui::CollapsingHeader(label);
    ImGui::PopStyleColor(3);
    return open;
}

void note_text(std::string_view text, const ImVec4& colour)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    gui::wrapped_text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

bool text_field(const char* id, std::string& text, float width, const char* placeholder, ImGuiInputTextFlags flags)
{
    ImGui::SetNextItemWidth(width);
    return held_box(id, text, placeholder, flags, std::nullopt, std::nullopt);
}

std::string unheld_note()
{
    return "This text has more kinds of rare letters (emoji, letters beyond U+FFFF) than the editor can take in one "
           "session: start the editor again to edit it. It is kept as it is.";
}

} // namespace editor::widgets
