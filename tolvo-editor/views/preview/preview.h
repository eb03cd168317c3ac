#pragma once
// The run preview: the open arena played on the simulation's drill run inside the editor, with the editor's fields
// around the run (the bar's text fields, the clock, the speed, the camera kept while looking through the stand-in's
// eyes), and what the preview panel reads of the run each frame: the timeline's entries and result marks, the
// status line and the recent events. Everything here runs on the GUI thread.
#include "cs2-render/gpu/camera.h"
#include "sim/run/run.h"
#include "sim/timeline/recording.h"
#include "base/json/value.h"
#include "base/result.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::preview {

// printf's formatting into a string.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline constexpr double tick_seconds = 1.0 / 64.0;
inline constexpr double longest_seconds = 600;
inline constexpr double longest_frame_seconds = 0.25;

struct Preview {
    sim::run::Run run;
    std::string elo_text;
    std::string seed_text;
    std::chrono::steady_clock::time_point last_frame;
    double speed = 1.0;
    double furthest = 0.0;
    std::optional<render::Camera> saved_camera;
    bool difficulty_picked = false;
    bool playing = true;
    bool player_view = false;
    bool last_crouch = false;
    bool fight_kills = false;
    // The seed box takes the keyboard at its next drawing, as a click into it would give it (scripted runs type
    // into it so).
    bool focus_seed = false;
    // Through the player's eyes the panel keeps to its bar and the timeline strip, so that the floor before the
    // crosshair stays in sight, until the author unfolds the rows under them (the status, the events, the stand-in).
    bool player_view_rows = false;
    // The open arena's revision the run was built from: an edit rebuilds the run in place.
    std::uint64_t built_revision = 0;
    // The hierarchy the run stands on, and the one its bots look through, kept alive as long as the run borrows them.
    std::shared_ptr<const sim::bvh::Bvh> world;
    std::shared_ptr<const sim::bvh::Bvh> sight;
};

// The preview of `document`: the run built from it (the builder's failure text as it comes), both text fields
// filled, playing at speed 1 with the editor camera.
base::Result<Preview, std::string> start_run(const base::json::Value& document, std::uint64_t seed, bool map_collision,
                                             std::uint8_t difficulty, double elo,
                                             std::chrono::steady_clock::time_point now);

// The Elo field's text: the Elo rounded to a whole number, no decimals.
std::string elo_text(double elo);

// (ticks - 1) / 64 s, or 0 before the first tick.
double last_stepped_time(const sim::run::Run& run);
// The drill has ended: an outcome ends the run.
bool run_ended(const sim::run::Run& run);

// One frame of playback: the playhead moves by the elapsed time (at most 0.25 s) times the speed, never past 600 s,
// the run is stepped to it, and playing stops once the run ended (or the playhead reached 600 s) at its last stepped
// tick. Nothing moves while paused; the frame clock always moves on.
void advance_frame(Preview& preview, std::chrono::steady_clock::time_point now);
// Moves the playhead (paused) and steps the run there; the furthest time follows a later playhead.
void move_playhead(Preview& preview, double seconds);
// Records one input at the playhead's tick (dropping the recorded inputs after it) and steps over it.
void record_input(Preview& preview, sim::run::RunInput input);

// The timeline's kinds: comes out, moves, sees you, plays again, dies; a sixth kind is never shown.
enum class EntryKind : std::uint8_t { ComesOut, Moves, SeesYou, PlaysAgain, Dies, Ended };
struct TimelineEntry {
    std::string bot;
    double time = 0;
    EntryKind kind = EntryKind::ComesOut;
};
struct ResultMark {
    double time = 0;
    std::string text;
};
std::string_view entry_label(EntryKind kind);
std::array<std::uint8_t, 3> entry_colour(EntryKind kind);
std::vector<TimelineEntry> timeline_entries(const sim::run::Run& run);
// "Cleared: …", "Failed: …" or "Restarted: …" with the result's reason.
std::vector<ResultMark> result_marks(const sim::run::Run& run);
// The banner over the view once the run is decided: "Cleared · {}" in green or "Failed · {}" in red with the
// outcome's reason, or "Restarted by an event · a new run would start" in amber; none while it runs.
struct Banner {
    std::string text;
    std::array<std::uint8_t, 3> colour{};
};
std::optional<Banner> outcome_banner(const sim::run::Run& run);
// Up to now: at most the last stepped time plus 1e-9.
bool up_to_now(const sim::run::Run& run, double time);

struct RecentEntry {
    std::string label;
    double time = 0;
    std::array<std::uint8_t, 3> colour{};
};
// The entries and marks up to now, by time; ties keep the entries before the marks, each in run order.
std::vector<RecentEntry> recent_entries(const sim::run::Run& run);
// "{:.2} {}" of the last six, oldest first.
std::vector<std::string> recent_texts(const std::vector<RecentEntry>& entries);
// The run's notes, then each bot's in bot order.
std::vector<std::string> all_notes(const sim::run::Run& run);

// The events row: each counter "{name} {value}" by name, "event score {score}" unless 0, "health {health}" and
// "{n} pending" when actions wait; and its tooltip: "Weapons: …" and each pending action.
std::vector<std::string> event_state_parts(const sim::run::Run& run);
std::string event_state_tooltip(const sim::run::Run& run);
// The rows fired up to now, in log order, each "{time:.2} {message}".
std::vector<std::string> fired_rows(const sim::run::Run& run);

// The timeline strip's length in seconds and the step of its second marks.
double timeline_length(const Preview& preview);
double mark_step(double length);
// Row height for n bots in a strip of that height: (height - 8) / max(n, 1), between 3 and 8.
float row_height(float height, std::size_t bots);
// The playhead under the pointer: K * clamp((x - left - 6) / (width - 12), 0, 1).
double scrub_time(double length, float pointer_x, float left, float width);

// The status line's counts and texts.
struct Status {
    std::uint32_t out = 0;
    std::uint32_t at_once = 1;
    std::uint32_t left = 0;
    std::string line;
    bool map_collision = true;
};
Status status_of(const sim::run::Run& run);
std::string_view difficulty_name(std::uint8_t difficulty);
std::string difficulty_text(const sim::run::Run& run);
// The speed as the bar shows it: "{}×".
std::string speed_text(double speed);

// A text the seed field or a script step gives: an optional leading "+" and decimal digits within 64 bits, trimmed.
std::optional<std::uint64_t> read_seed(std::string_view text);

// A trimmed text read whole as a decimal number.
std::optional<double> read_number(std::string_view text);

// "Kind" or "Kind:value" as a fired happening; none for a kind that is not an event name (case counts).
std::optional<sim::events::Occurrence> parse_trigger(std::string_view text);

// The lines of a scripted run's dump of the preview (each without its line feed); `view_plans` (the bot view's
// lines, view_plan_line) go between the outcome log and the run's plans.
std::vector<std::string> dump_lines(const Preview& preview, const std::vector<std::string>& view_plans = {});
// "preview:  view plan bot {i}: {seconds:.2} s: " and the positions of every 32nd sample as "x,y,z" in whole units.
std::string view_plan_line(std::size_t bot, const sim::timeline::Recording& plan);
// One line per play the run's bots are in, keyed by (bot index, play number) in ascending order: its plan's length
// and first and last positions, or "holds (no plan)".
std::vector<std::string> plan_lines(const sim::run::Run& run);

} // namespace editor::preview
