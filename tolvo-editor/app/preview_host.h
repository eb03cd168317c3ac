#pragma once
// The run preview's life in the App: started and restarted from the open arena, stepped each frame while it plays,
// the panel's requests carried out after it was drawn, and the camera through the stand-in's eyes.
#include <cstdint>
#include <string>

namespace editor::preview {
struct PreviewRequests;
}
namespace editor::dock {
struct Rect;
}

namespace editor::app {

struct App;

// Starts or restarts the preview: a new seed below 1,000,000 unless `keep_seed`. A running preview passes on its
// player view, saved camera, fight-kills option, speed and Elo, and its difficulty when it was picked in the bar.
// A build error shows as a toast and leaves the old preview.
void start_preview(App& app, bool keep_seed, std::uint64_t seed);
// Between the editor camera and the stand-in's eyes; starts a preview first when none is open.
void toggle_player_view(App& app);
// Whether the preview shows the arena through the player's eyes, where every kind but the bots counts as hidden.
bool in_player_view(const App& app);
// Ends the preview, giving back the saved editor camera.
void close_preview(App& app);
// The crouch key (C) held, or the preview's crouching gait, in the player view of a playing preview: a change from
// the state last sent goes into the run at the playhead as its crouch input.
void crouch_key(App& app, bool held);
// In the player view the camera stands at the stand-in's eye after the last stepped tick (46 units up while
// crouched, moving along its path when it has one); yaw and pitch stay free.
void follow_player_eye(App& app);
// Once a frame: a preview the problem buttons asked for is opened, one whose arena was edited since it was built is
// built again in place (closed with a toast when that fails), and a playing one advances with the clock.
void preview_frame(App& app);
// The preview's framed panel along the bottom of the central view, its requests carried out once it was drawn.
void preview_panel(App& app, const dock::Rect& central);
// Space plays and pauses, F5 switches the view, Esc leaves the player view and then the preview; the keys it
// serves are taken out of the frame's keys so that the shortcuts don't act on them too. Nothing while a text
// field has the keyboard.
void preview_keys(App& app, bool text_field_focused);
// What names the collision scene the derived members were made on: 0 without a map.
std::uint64_t scene_identity(const App& app);
// Brings the open arena's compiled "Motion" and "OffsetMax" members up to date when its revision or the scene moved
// (not while the map loads).
void rebuild_derived(App& app);
// The bots' compiles asked of the background thread whose results the frames have not taken yet.
std::size_t compiles_left(const App& app);
// Carries out what the panel asked for in this frame.
void apply_preview_requests(App& app, preview::PreviewRequests& requests);

} // namespace editor::app
