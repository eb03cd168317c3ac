#pragma once
// The logic of a Workshop training map read into what an arena can hold: the zeduvas its chains teleport the player
// to (stand spot, aim, grenade, throw technique, name), its player spawns and walk-in hints, the rules it sets at
// start, a brief, a guess of the official map it plays on, and a summary of what it holds that is not read. Pure
// functions of the map's entities, scripts and text files; nothing here fails.
#include "cs2-assets/workshop/workshop.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::maplogic {

// A console command found in the map's logic: its lower-cased name, its arguments as written, its time from the
// chain's start, and whether a random case lies before it in its chain.
struct MapCommand {
    std::string name;
    std::vector<std::string> args;
    float time = 0;
    bool random = false;
    bool handled = false; // start commands only: a rule took it
};

struct FoundZeduva {
    std::string name;
    std::string grenade; // weapon class
    std::vector<std::string> notes;
    std::optional<std::string> by_hand; // a hint whose words were not all understood
    std::optional<std::string> hint;
    std::string technique = "Stand";
    std::array<double, 3> stand{};
    double pitch = 0;
    double yaw = 0;
    double eye_height = 64;
    std::optional<std::string> click; // "Right" or "Both"; none: the left button
};

struct FoundSpawn {
    double x = 0, y = 0, z = 0, yaw = 0;
};

struct HintZone {
    std::string text;
    std::array<double, 3> min{};
    std::array<double, 3> max{};
};

struct SummaryLine {
    std::string text;
    std::uint64_t count = 0;
};

struct TrainingMapReading {
    std::vector<FoundZeduva> zeduvas;
    std::vector<FoundSpawn> spawns;
    std::vector<HintZone> hint_zones;
    std::vector<SummaryLine> summary;
    std::optional<std::string> brief;
    std::optional<std::string> map_guess;
    std::optional<std::string> ammo; // "InfiniteReserve", "InfiniteClip", "Normal"
    std::optional<std::string> armor; // "KevlarHelmet", "Kevlar", "None"
    std::optional<std::string> team; // "T", "CT"
    std::optional<bool> auto_bhop;
};

// How a zeduva is thrown, read from the hint next to it.
struct ThrowTechnique {
    std::string movement = "Stand";
    double eye_height = 64;
    std::optional<std::string> click;
    bool understood = true;
};

// The official maps the command line and the import guess from, in this order.
std::span<const std::string> official_maps();

TrainingMapReading read_training_map(const assets::workshop::WorkshopMapContent& map, std::string_view title,
                                     std::span<const std::string> known_maps);

// Words: maximal runs of letters and digits (bytes of multi-byte characters count as letters).
std::vector<std::string> split_words(std::string_view text);
// Appends, for each run of n consecutive words, its first two words joined.
void word_pairs(std::vector<std::string>& out, const std::vector<std::string>& words, std::size_t n);
ThrowTechnique parse_throw_hint(std::string_view text);
// Commands of a console text: ";" ends a command and white space a word, except inside double quotes.
std::vector<MapCommand> split_console_commands(std::string_view text, float time);
std::optional<std::string> grenade_of_command(const MapCommand& command);
std::string grenade_display_name(std::string_view weapon_class);
// Negative, zero or positive as a sorts before, with or after b; numbers inside the names compare as numbers.
int natural_order(std::string_view a, std::string_view b);
bool zeduva_before(const FoundZeduva& a, const FoundZeduva& b);
// Control characters dropped, white space trimmed at both ends.
std::string clean_text(std::string_view text);

// The text operations of the rule parser: one line's words into a command (the first word lower-cased is the name,
// the rest its arguments; the words are used up; no words push nothing), a word appended in title form (a word of
// fewer than three characters unchanged, else its first character and the rest in lower case; the word is emptied),
// and a text cut into runs of ASCII digits and of other characters.
void push_command(float time, std::vector<std::string>& words, std::vector<MapCommand>& commands);
void push_title_word(std::string& word, std::string& out);
struct TextRun {
    bool digits = false;
    std::string text;
    bool operator==(const TextRun&) const = default;
};
std::vector<TextRun> digit_runs(std::string_view text);

} // namespace editor::maplogic
