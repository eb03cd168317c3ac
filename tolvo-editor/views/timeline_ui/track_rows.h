#pragma once
// The timeline's rows: the names column (bots, and the selected bot's tracks with their key buttons) and the tracks
// area beside it, with the ruler, the keys as diamonds, the on bars, the gait and reaction bars, the shade after the
// end of all motion and the playhead; clicks select bots and keys, drags move keys or scrub, and a double click adds
// a key. Every key change goes through the bot view.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace editor::timeline_ui {

struct TimelineInputs;

// One row: a bot's header row, or one track of the selected bot.
struct Row {
    bool track_row = false;
    std::uint8_t track = 0;
    std::size_t bot = 0;
    bool operator==(const Row&) const = default;
};

// The label of a track in the names column ("Position", "Look yaw", ... "Grenades").
std::string_view track_label(std::uint8_t track);
// The rows: every bot's header, and under the selected bot the tracks its timeline shows (0 to 5 always; 6 to 11
// when timed or holding keys, and never In the air, Alive, Health and Shots while the demo tracks are hidden).
std::vector<Row> row_list(const TimelineInputs& in);

// Draws the rows in a `width` × `height` area at the cursor and handles the pointer.
void track_rows(TimelineInputs& in, float width, float height, const std::vector<Row>& rows);

} // namespace editor::timeline_ui
