#pragma once
// The bots of the 3D view as posed characters: the pose data made once the game's clip list has arrived and fed
// with each loaded model, which character each bot shows this frame (from its compiled timeline at the playhead, or
// from the run while a preview is open), and the hand-over of the posed instances to the renderer's character pass.
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/snapshot.h"
#include "cs2-render/pose/character_set.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/recording.h"
#include "base/json/value.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace render::load {
struct LoadedCharacter;
}
namespace sim::run {
struct BotView;
}
namespace editor::view {
struct WorldInputs;
}

namespace editor::characters {

// Both parts present: characters can be drawn.
struct CharacterPoses {
    // The rigs and the game's clips: made when the catalog arrives.
    std::optional<render::pose::CharacterSet> rigs;
    // The agent models attached so far: made with the first, which gives the clip library to pose with.
    std::optional<std::set<std::string>> agents;
    // What the character pass was last given, so that an unchanged frame renders nothing new.
    std::vector<render::pose::BotPose> given;
    bool pass_filled = false;
    // What `given` was read from (the shown motions and the playhead), none while a run preview poses the bots: the
    // same again reads the same poses, so no bot is read.
    std::optional<std::uint64_t> given_from;
    // How far the poses follow compiles still coming back.
    arena::GenerationHold motions_hold;
    // Each arena bot's character as last read from the timeline, with what it was read from: its snapshot item (the
    // bot bit for bit), its shown track and keys. At the same time, under the same choice of variants and the same
    // compiled motions, a bot whose three are the ones kept shows the same character, so an edit reads again only the
    // bots it touched. A bot that moved up or down the list is found by its item.
    struct KeptCharacter {
        std::shared_ptr<const history::SnapshotItem> item;
        std::optional<std::size_t> variant; // the shown one
        std::shared_ptr<const sim::timeline::Recording> track;
        std::shared_ptr<const sim::timeline::BotTimeline> timeline;
        std::optional<render::pose::BotPose> pose;
    };
    std::vector<KeptCharacter> kept;
    // What every kept character was read from besides its own three: the time and the shown motions' setting.
    std::optional<std::pair<double, std::uint64_t>> kept_from;
    // The compiled motions' generation the kept tracks and keys were looked up at: while it stays, a bot whose item
    // is the same has the same entries, and they are not looked up again.
    std::optional<std::uint64_t> kept_generation;
    // How many bots the last reading of the timeline read again.
    std::size_t bots_read = 0;
    // The last render that the animation forced.
    std::optional<std::chrono::steady_clock::time_point> last_render_at;
    // Whether the bot boxes were last built with characters standing in for them.
    bool boxes_replaced = false;

    bool complete() const { return rigs && agents; }
};

// The pose data over the catalog's game files and world clips; its agent part stays empty until `attach_model`.
CharacterPoses build_pose_timelines(std::shared_ptr<const assets::GameFiles> files, std::vector<std::string> clips);
// Registers a loaded model: an agent as a posed character, anything else as a rigid model held at the hand.
void attach_model(CharacterPoses& poses, const std::string& path, const render::load::LoadedCharacter& model);

// The game files' pose data, made empty on first use.
CharacterPoses& poses(view::WorldInputs& in);

// This frame's characters from the timeline at the playhead (see frame characters in update_characters): only the
// bots whose item, track or keys changed since the kept reading are read again (all of them when the time, the
// variants shown or the roll moved, or while the motions were not rebuilt at the document's revision).
std::vector<render::pose::BotPose> timeline_characters(CharacterPoses& state, const view::WorldInputs& in);

// One arena bot's character at timeline time `t`: none without a `Pos` or while the timeline says it is dead.
// `track` is the bot's compiled motion, `timeline` its keys (either may be absent).
std::optional<render::pose::BotPose> timeline_character(const base::json::Value& bot,
                                                        const sim::timeline::Recording* track,
                                                        const sim::timeline::BotTimeline* timeline, double t);
// How far crouched the track is at `t`: 0.2 s to go down or up after a change, the state itself before any.
float crouch_fraction(const sim::timeline::Recording& track, double t);
// One character for each living run bot that is a bot of the arena, at the run's time `time`.
std::vector<render::pose::BotPose> preview_characters(std::span<const base::json::Value> arena_bots,
                                                      std::span<const sim::run::BotView> views, double time);

// Bot models are on and the pose data is complete: the bot boxes give way to characters.
bool characters_on(const view::WorldInputs& in);
// Characters on and the "bot" layer shown.
bool characters_drawn(const view::WorldInputs& in);
// Characters drawn, the arena has bots, and the preview or the timeline plays.
bool characters_animated(const view::WorldInputs& in);

// This frame's characters, posed and handed to the renderer's character pass (none when not drawn); the view is
// marked for a new image when they changed, and the markers when the boxes' rule did.
void update_characters(view::WorldInputs& in);
// A map is on the GPU and some material of its world moves with time (water, flipbooks, scrolling).
bool world_animated(const view::WorldInputs& in);
// Marks the view dirty when characters are animated and 16 ms have passed since the last forced render, or when
// only the map's world moves and 33 ms have.
void pace_render(view::WorldInputs& in, std::chrono::steady_clock::time_point now);

} // namespace editor::characters
