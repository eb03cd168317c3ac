#pragma once
// The edits of several selected bots at once: one move, randomness preset, trigger, weapon or layout written into
// every selected bot, the shared value each row shows ("Mixed" when the bots differ), and deleting them together.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/variants/operations.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace editor::bulk {

// The variant operations a bulk move runs on each bot, which the shell carries out on the bot view and the timeline.
class VariantOps {
public:
    virtual ~VariantOps() = default;
    // The bot's swing: the shown variant's points first (`shown`), else the first variant's that has them.
    virtual variants::SwingPoints swing(std::size_t bot, bool shown) = 0;
    virtual void mix(std::size_t bot) = 0;
    virtual void sidestep_pair(std::size_t bot) = 0;
    // Puts back the end behaviour a Sidestep pair replaced, once no Sidestep is left.
    virtual void restore_end(std::size_t bot) = 0;
    virtual void show_first_variant(std::size_t bot) = 0;
    virtual void randomness_preset(std::size_t bot, std::string_view preset) = 0;
};

// What the bulk panel works with: the document, the common actions (the toast of bots left alone), the variant
// operations, and the end of a pick that waits for a click (which may name a deleted bot).
struct BulkPanel {
    OpenDocument& document;
    views::Actions& actions;
    VariantOps& variants;
    std::function<void()> end_pick;
};

using BotReader = std::function<std::string(const base::json::Value& bot)>;

// The text every listed bot gives; none when two differ or no listed bot exists.
std::optional<std::string> common_value(std::span<const std::size_t> indexes, const base::json::Value& arena,
                                        const BotReader& reader);
// The bot's move: "Holds" without variants, "Sidestep" for a pair, "Mix" for the three-kind mix, a single recipe's
// kind; empty for anything else.
std::string move_kind_of(const base::json::Value& bot);
// The readers of the Randomness, When, Weapon and Layout rows.
std::string randomness_of(const base::json::Value& bot);
std::string release_when_of(const base::json::Value& bot);
std::string weapon_of(const base::json::Value& bot);
std::string layout_text_of(const base::json::Value& bot);

// Every selected bot gets the move; bots without a swing for a kind that needs one stay and are counted in a toast.
void apply_move(BulkPanel& panel, std::string_view move);
void apply_when(OpenDocument& document, std::string_view when);
// An empty item is the arena's weapon (the member goes).
void apply_weapon(OpenDocument& document, std::string_view item);
// Deletes the selected bots of the multi-selection together and lets the selection go; the caller ends a pick that
// waits for a click, which may have named one of them.
void delete_selected_bots(OpenDocument& document);

// The panel: the five rows and the delete button, applied at the end of the pass.
void bulk_panel(BulkPanel& panel, bool enabled, std::span<const std::size_t> indexes);

} // namespace editor::bulk
