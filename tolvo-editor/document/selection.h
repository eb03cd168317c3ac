#pragma once
// The kinds of arena objects the editor selects, with the row of each kind that the outline, the view and the
// panels share, and the selection itself.
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace editor {

// 0 to 11 name the kinds; 255 is nothing.
enum class ObjectKind : std::uint8_t {
    Spawn = 0,
    Bot,
    Zeduva,
    Route,
    Zone,
    Wall,
    Point,
    Path,
    World,
    Prop,
    Target,
    Bomb,
    None = 255,
};

struct KindInfo {
    ObjectKind kind;
    std::string_view layer; // short name, also the settings' name of the layer
    std::string_view label;
    std::string_view collection; // dotted path; the bomb is one object, not an array
    std::uint32_t colour; // 0xRRGGBB
    std::uint8_t icon;
    bool listed_when_empty;
};

inline constexpr std::array<KindInfo, 12> object_kinds { {
    { ObjectKind::Spawn, "spawn", "Player spawn", "Player.Spawns", 0x3DDC84, 2, true },
    { ObjectKind::Bot, "bot", "Bots", "Bots", 0xFF5A5A, 3, true },
    { ObjectKind::Zeduva, "zeduva", "Zeduvas", "Zeduvas", 0x4DD0E1, 8, false },
    { ObjectKind::Route, "route", "Routes", "Routes", 0xD17BFF, 9, false },
    { ObjectKind::Zone, "zone", "Zones", "Zones", 0xFF3D5A, 5, false },
    { ObjectKind::Wall, "wall", "Walls", "Walls", 0xFF3D5A, 7, false },
    { ObjectKind::Point, "point", "Points", "Points", 0xFFD23D, 19, false },
    { ObjectKind::Path, "path", "Paths", "Paths", 0xFFFFFF, 10, false },
    { ObjectKind::World, "world", "World", "World", 0x9AD0FF, 8, false },
    { ObjectKind::Prop, "prop", "Props", "Props", 0x9AA7B8, 6, false },
    { ObjectKind::Target, "target", "Targets", "Targets", 0xFF8C00, 19, false },
    { ObjectKind::Bomb, "bomb", "Bomb", "Bomb", 0xFF4030, 20, false },
} };

// The row of a kind; none for 255 and any other byte above 11.
const KindInfo* kind_info(ObjectKind kind);
// The kind whose layer name this is (exact); none otherwise.
std::optional<ObjectKind> kind_by_layer(std::string_view layer);
// The kind a collection path names ("Player.Spawns", "Bots", ...); None for any other text.
ObjectKind kind_of_collection(std::string_view collection);

struct Selection {
    ObjectKind kind = ObjectKind::None;
    std::size_t index = 0; // 0 for the bomb
    std::vector<std::string> bots; // ids of further selected bots
};

// The bots picked together, to ask about while walking all the arena's bots: asking the list itself would make that
// walk take bots x picked. It borrows the selection's ids, so it lives no longer than a selection left unchanged.
class PickedBots {
public:
    explicit PickedBots(const Selection& selection) : ids_(selection.bots.begin(), selection.bots.end()) {}
    bool contains(std::string_view id) const { return ids_.contains(id); }
    bool empty() const { return ids_.empty(); }

private:
    std::unordered_set<std::string_view> ids_;
};

// The objects of a kind in collection order; the bomb when it is an object. Kind 0 and bytes outside 1 to 11 give
// the player spawns.
std::vector<const base::json::Value*> objects_of_kind(const base::json::Value& arena, ObjectKind kind);
// The "Id" text of the object at `index` of the kind; empty when missing, not text or out of range.
std::string id_at(const base::json::Value& arena, ObjectKind kind, std::size_t index);
// The selected object; none when nothing is selected or it no longer exists.
const base::json::Value* selected_object(const base::json::Value& arena, const Selection& selection);
// The object at `index` of the kind for editing (the bomb whatever its index, when the arena has the member); none
// for a kind without objects or an index out of range.
base::json::Value* object_of_kind_mut(base::json::Value& arena, ObjectKind kind, std::size_t index);

// Whether objects of a kind count as shown: only bots while the run preview shows the player view, and no kind whose
// layer is hidden.
bool kind_shown(ObjectKind kind, std::span<const std::string> hidden_layers, bool preview_player_view);
// Whether the selected object can be dragged in the view.
bool draggable(const base::json::Value& arena, const Selection& selection);

} // namespace editor
