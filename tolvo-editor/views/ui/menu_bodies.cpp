/*
 * Fills pop-ups and combos with entries for recipe kinds, layouts, the ranked setting and
 * categories. A click goes into a slot or edit list the caller owns, which stays untouched on
 * frames without one. The three kind menus share kind_entries, so a change there shows in all of
 * them.
 */
#include "tolvo-editor/views/ui/menu_bodies.h"

#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "contract/training_filters.h"

#include <imgui.h>

#include <algorithm>

namespace editor::menus {

namespace {

// The eight kind entries shared by the three pickers; every entry is drawn even after a click.
void kind_entries(std::optional<std::string>& pick)
{
    for (std::string_view kind : recipe_kinds)
        if (ImGui::MenuItem(std::string(labels::recipe_title(kind)).c_str()))
            pick = std::string(kind);
}

// The label is only for display: "Keys" and "Keys (timeline)" both leave "Keys" in `pick`.
void kinds_then_keys(std::optional<std::string>& pick, const char* keys_label)
{
    kind_entries(pick);
    ImGui::Separator();
    if (ImGui::MenuItem(keys_label))
        pick = "Keys";
}

// The lists are searched in order and the first match wins, so an earlier list overrides a later
// one. An id without a label is returned as its own text.
std::string label_of(std::string_view id, std::span<const LabelList> labels)
{
    for (const LabelList& list : labels)
        for (const contract::DictionaryLabel& entry : list)
            if (entry.key == id)
                return entry.label;
    return std::string(id);
}

} // namespace

void recipe_kind_menu(std::optional<std::string>& pick) { kind_entries(pick); }

void new_variant_menu(std::optional<std::string>& pick) { kinds_then_keys(pick, "Keys"); }

void add_variant_menu(std::optional<std::string>& pick) { kinds_then_keys(pick, "Keys (timeline)"); }

std::string layout_short_label(std::int64_t layout)
{
    // Negative numbers count as 0, so -3 gives "A"; 25 gives "Z" and 26 gives "L26".
    layout = std::max<std::int64_t>(layout, 0);
    if (layout < 26)
        return std::string(1, static_cast<char>('A' + layout));
    return "L" + std::to_string(layout);
}

// The last number is always marked "(new)", so the caller has to put the unused one at the end.
// Without a current layout no entry is highlighted.
void layout_list(std::span<const std::int64_t> numbers, std::optional<std::int64_t> current,
                 std::optional<std::int64_t>& out)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string label = layout_short_label(numbers[i]) + (i + 1 == numbers.size() ? " (new)" : "");
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(label.c_str(), current == numbers[i], ImGuiSelectableFlags_DontClosePopups))
            out = numbers[i];
        ImGui::PopID();
    }
}

void ranked_combo(std::string_view current, std::vector<SettingEdit>& edits)
{
    for (const labels::RankedChoice& entry : labels::ranked_choices()) {
        const bool selected = entry.value == current;
        if (!ImGui::Selectable(std::string(entry.title).c_str(), selected) || selected)
            continue;
        // An empty value stands for the setting's absence: the edit then carries no value instead
        // of an empty string.
        if (entry.value.empty())
            edits.push_back(arena::setting::ranked.edit(std::nullopt));
        else
            edits.push_back(arena::setting::ranked.edit(base::json::Value(std::string(entry.value))));
    }
}

void category_combo(bool none, const std::optional<std::string>& current, std::span<const std::string> ids,
                    std::span<const LabelList> labels, CategoryPick& out)
{
    // Assigns an empty optional, a choice of its own, unlike leaving `out` alone when nothing is
    // clicked.
    if (ImGui::Selectable("None", none) && !none)
        out = std::optional<std::string>();
    for (const std::string& id : ids) {
        // `none` takes precedence: while it is set, no id shows as selected, whatever `current`
        // holds.
        const bool selected = !none && current && *current == id;
        // The id keeps entries whose labels are alike apart.
        const std::string label = label_of(id, labels) + "##" + id;
        if (ImGui::Selectable(label.c_str(), selected) && !selected)
            out = id;
    }
}

} // namespace editor::menus
