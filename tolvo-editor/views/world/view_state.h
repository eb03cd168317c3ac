#pragma once
// What the 3D view keeps between frames besides the inputs the shell hands it: the loaded map's hierarchies and the map
// load in flight, the press that a drag may follow, the first corner of a zone or wall, the path being drawn, the
// camera's look drag and the placement popover request.
#include "tolvo-editor/services/workers.h"
#include "tolvo-editor/views/world/drawn_layer.h"
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/world/key_pick.h"
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/sight_lines.h"
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/tool.h"
#include "tolvo-editor/document/selection.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace render::load {
class ArchiveCache;
class MapLoadChannel;
} // namespace render::load

namespace editor::history {
struct SnapshotItem;
} // namespace editor::history

namespace editor::view {

// What one frame's drawing of the bots' layer may take while an arena's first drawing of its bots goes on, the bots
// drawn again for compiles that came in counted too. Every frame the opening of thousands of bots needs costs the
// player a whole 3D picture (on a software GPU beside other programs, a hundred milliseconds or more) whatever else
// it does, so a frame draws as many as this affords rather than a fixed few; the rest of such a frame's own work
// (the document installed, the compiles taken, the checks handed out) leaves this much under a tenth of a second.
inline constexpr std::chrono::milliseconds first_drawing_budget{40};

// An opened arena's bots are drawn once the compiles its opening handed out are in, for at most this long. Every
// bot drawn before its compile is drawn again when the compile comes in, and on a software GPU beside other programs
// a picture of thousands of characters takes hundreds of milliseconds, spent on poses about to change. Past it (a
// slow machine, a huge arena) the bots are drawn as their compiles come; the status bar counts those left meanwhile.
inline constexpr std::chrono::milliseconds longest_crowd_wait{1000};

// The wait of an opened arena's bots for their compiles, `until` while it lasts: from the opening (which may come
// after the frame's rebuild of the motions, as a fetched arena does) to the rebuild that hands its compiles out,
// `armed` meanwhile, and on until they are in.
struct CrowdWait {
    bool armed = false;
    std::optional<std::chrono::steady_clock::time_point> until;
};

// Follows the wait over a frame's rebuild of the motions: `rebuilt` whether the frame rebuilt them, `pending` the
// open arena's compiles still out after it (whatever is out for an arena open before is not among them). The wait
// ends for good once a rebuild after the opening leaves none of the arena's own out, or at its bound.
void follow_crowd_wait(CrowdWait& wait, bool rebuilt, std::size_t pending, std::chrono::steady_clock::time_point now);

struct PendingPoint {
    BasicTool tool = BasicTool::Zone;
    Double3 point{};
};

struct PlacementRequest {
    std::string id;
    float x = 0, y = 0;
    ObjectKind kind = ObjectKind::None;
};

// The image the view last painted, by its GUI id.
struct RenderRequestCache {
    std::optional<std::uintptr_t> image;
};

struct ViewState {
    MapHierarchies map;
    std::uint64_t props_attached = 0; // the fingerprint of the props riding on the map's hierarchies
    std::shared_ptr<render::load::ArchiveCache> archives;
    std::shared_ptr<render::load::MapLoadChannel> channel;
    std::uint64_t load_sequence = 0; // the map generation the load in flight was started for
    // The map loads still running (a newer switch only makes an older one's messages stale); they end first.
    services::Workers loads;

    // The press that the drag after it moves: armed by a placing or grabbing press, ended with the gesture.
    bool drag_armed = false;
    std::optional<std::array<double, 2>> grab_offset;
    std::optional<std::size_t> pressed_bot;
    bool dragged = false; // a move of this gesture changed the arena
    std::optional<HandleDrag> handle; // the handle held by this gesture
    std::optional<ViewKey> key_drag;  // the timeline key taken in the view by this gesture

    std::optional<PendingPoint> pending;
    std::optional<std::size_t> path; // the index into "Paths" that Path clicks extend
    std::optional<PlacementRequest> placement;
    std::optional<PickMode> pick_mode;
    // The rules of the bots picked to come out, as they were before: (bot Id, old "Release" or none).
    std::vector<std::pair<std::string, std::optional<base::json::Value>>> saved_releases;

    // The pointer's last place in the view while the right button turns the camera.
    std::optional<std::array<float, 2>> look_from;
    bool pressed_in_view = false; // the primary button went down over the view
    std::optional<std::chrono::steady_clock::time_point> last_frame;
    // The fly keys (W A S D Space C, one bit each) pressed together with Ctrl: a shortcut, which does not fly
    // until the key is let go, whenever Ctrl is let go.
    std::uint8_t chorded_keys = 0;
    std::array<float, 2> origin{}; // the view's top-left corner in the window, as last drawn
    std::optional<Double3> pointer_floor; // the floor under the pointer while it is over the view
    std::optional<std::string> hovered_handle; // the selection's handle under the pointer
    std::optional<ObjectHit> hovered_object;   // what a Select or Move press would take
    RenderRequestCache image;
    // The bots' layer of the overlay and the problem dots as they were last drawn.
    DrawnLayer bots_layer;
    // How far the bots' layer follows compiles still coming back.
    arena::GenerationHold bots_hold;
    // The bots' layer in its parts: for each bot its marker and paths, its ring at the playhead, and its grenades,
    // label and shot, laid out in that order with the parts all bots share between them (the measured paths; the
    // picked bot's keys and view cone). `scene` is what every bot is drawn from but the compiled motions, `generation`
    // those motions' as the hold lets them move, and `made` each bot's entries' (botview::bot_made) as its parts were
    // drawn: a generation that moved draws again only the bots whose entries were made since. The first drawing of
    // an arena's bots (`first_drawing`, until every bot in view was drawn once) is spread over frames: a frame draws
    // the bots in view not drawn yet while its drawing of the layer has taken less than `first_budget`, and at least
    // bots_first_drawn_per_frame of them (more when a frame draws every bot again: see paint_bots), that least alone
    // while compiles are out; a bot not drawn yet has `made` never_drawn and empty parts.
    struct BotParts {
        static constexpr std::uint64_t never_drawn = ~std::uint64_t{0};
        std::optional<std::uint64_t> scene;
        std::optional<std::uint64_t> generation;
        std::optional<std::uint64_t> shared_stamp; // what the shared parts alone were drawn from
        std::vector<std::uint64_t> made;
        // The bot's snapshot item it was drawn from (see bot_items in the overlay), none when it was drawn without.
        std::vector<const history::SnapshotItem*> items;
        // The document's revision each bot was drawn at: an item replaced under the same revision holds what the
        // editor wrote with no edit, which the bot was drawn from already (see paint_bots).
        std::vector<std::uint64_t> revisions;
        std::vector<std::array<LayerPart, 3>> bots;
        std::array<LayerPart, 2> shared;
        bool first_drawing = true;
        std::size_t first_frames = 0; // frames of the first drawing that left bots for later
        std::chrono::steady_clock::duration first_budget = first_drawing_budget;
        // The GUI frame that left bots in view for the next, which the window then draws at once; a frame that did
        // not draw the layer (hidden, or no view) asks for none.
        std::optional<int> left_in_frame;
    };
    BotParts bot_parts;
    // While it lasts neither the bots' layer nor the characters draw a bot.
    CrowdWait crowd_wait;
    // The world box of all each bot draws (its marker, its variants' paths and its label), as read from the shown
    // motions `scene` (all but the compiled entries) and the bot's entries made at `made`; none for a bot that may
    // draw beyond it (grenades, shots). A bot whose box lies off the view is not drawn. `bots_drawn` counts the bots
    // drawn.
    struct BotBoxes {
        std::optional<std::uint64_t> scene;
        std::vector<std::optional<std::uint64_t>> made;
        std::vector<std::optional<std::array<Float3, 2>>> boxes;
        std::uint64_t bots_drawn = 0;
    };
    BotBoxes bot_boxes;
    DrawnLayer problem_dots_layer;
    // The problem dots in parts, laid out into problem_dots_layer in the kinds' order: the objects of the kinds
    // before the bots, each bot's, and those of the kinds after. `scene` is what every dot is drawn from but the
    // document and the marks (the hidden layers, the variants chosen to show, the projection). A bot's dots are
    // drawn again only when its snapshot item (its members as they stand), its marks or, with a dot over its
    // recipe's end, its entries (botview::bot_made) moved; the few other objects' whenever the document's revision
    // or the marks did. An edit of one bot of thousands then works out one bot's dots, not every one's.
    struct ProblemDots {
        std::optional<std::uint64_t> scene;
        std::uint64_t revision = 0;
        validate::ProblemMarks marks; // those the parts were drawn from
        struct Bot {
            const history::SnapshotItem* item = nullptr;
            std::uint64_t made = 0;
            std::array<int, 2> levels{-1, -1}; // the bot's marks (over it, over its recipe's end); -1 for none
            bool operator==(const Bot&) const = default;
        };
        std::vector<Bot> bots;
        std::vector<LayerPart> bot_parts;
        std::array<LayerPart, 2> others;
        // How many objects' dots were worked out and drawn, over the view's life.
        std::uint64_t objects_drawn = 0;
    };
    ProblemDots problem_dots;
    // What was under the pointer, and what that was worked out from (the pointer's ray and place, the camera, the
    // document and what the view shows): a pointer that did not move over an unchanged view asks no object again.
    std::optional<std::pair<std::uint64_t, std::optional<ObjectHit>>> hover_cache;

    // The last check against the map: its report lines (none before the first check) and its per-point results.
    // Both stay until the next check, whatever arena is opened meanwhile.
    std::optional<std::vector<std::string>> map_check_report;
    std::vector<picking::Clearance> map_check_results;
    // The selected bot's sight lines, as the frame last worked them out.
    SightCache sight;
};

// The view state held in `slot`, made on first use.
ViewState& state(std::shared_ptr<ViewState>& slot);

} // namespace editor::view
