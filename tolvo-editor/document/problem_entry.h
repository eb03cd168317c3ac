#pragma once
// One entry of the open arena's problem list, as the validation checks make it: what is wrong, the object and key
// it is about, how bad it is and the buttons the Problems window offers for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace editor::validate {

// The buttons of a problem row.
struct PlaceSpawn { // "Place it"
    bool operator==(const PlaceSpawn&) const = default;
};
struct MoveTo { // the label the check gives ("Extend the swing", "Snap out")
    std::uint8_t which = 0; // 0 the object itself, 1 the key named by the entry's key id
    float x = 0;
    float y = 0;
    float z = 0;
    std::string label;
    bool operator==(const MoveTo&) const = default;
};
using Choices = std::vector<std::pair<std::string, std::string>>; // (id, label)
// "Pick another…": the objects of the kind the release names. Every problem that offers them shares the arena's one
// list, never null: with a list of its own each, thousands of bots naming missing ones held millions of entries.
struct ChooseRelease {
    explicit ChooseRelease(Choices list) : choices(std::make_shared<const Choices>(std::move(list))) {}
    explicit ChooseRelease(std::shared_ptr<const Choices> shared)
        : choices(shared ? std::move(shared) : std::make_shared<const Choices>())
    {
    }
    std::shared_ptr<const Choices> choices;
    bool operator==(const ChooseRelease& other) const
    {
        return choices == other.choices || *choices == *other.choices;
    }
};
struct SetReleaseTarget { // "Pick"
    std::string id;
    bool operator==(const SetReleaseTarget&) const = default;
};
struct RemoveRelease { // "Clear it"
    bool operator==(const RemoveRelease&) const = default;
};
struct SelectFirst { // "Show which…"
    Choices objects;
    bool operator==(const SelectFirst&) const = default;
};
struct SetOffset { // "Shrink to fit"
    double value = 0;
    bool operator==(const SetOffset&) const = default;
};
struct UseTool { // "Draw one": a zone of this role
    std::string role;
    bool operator==(const UseTool&) const = default;
};
struct PickWakeBots { // "Pick bots"
    std::string id;
    bool operator==(const PickWakeBots&) const = default;
};
struct PreviewAt { // "Show where"
    double seconds = 0;
    bool operator==(const PreviewAt&) const = default;
};
struct LookFrom { // "Show where"
    std::uint32_t index = 0;
    double seconds = 0;
    bool operator==(const LookFrom&) const = default;
};
struct RecordInGame { // "Record in game"
    bool operator==(const RecordInGame&) const = default;
};
struct CheckThrows { // "Check in game"
    bool operator==(const CheckThrows&) const = default;
};

using ProblemAction = std::variant<PlaceSpawn, MoveTo, ChooseRelease, SetReleaseTarget, RemoveRelease, SelectFirst,
                                   SetOffset, UseTool, PickWakeBots, PreviewAt, LookFrom, RecordInGame, CheckThrows>;

// How bad a problem is; they compare by number. Only an error keeps an arena from the game server.
enum class ProblemSeverity : std::uint8_t { Note = 0, Warning = 1, Error = 2 };
// The word a problem line gives its severity: "Info" (a note), "Warning" or "Error".
std::string_view severity_word(std::uint8_t level);

struct ProblemEntry {
    std::string message;
    std::vector<ProblemAction> more_actions; // further buttons after the main one, in order
    std::optional<std::string> object_id;    // the Id of the object it is about
    std::optional<std::string> key_id;       // a key of that object's timeline; only with an object
    std::optional<ProblemAction> action;     // the row's main button
    std::string code;                        // the rule that found it ("world_event_broken", or a timeline issue's kind)
    bool on_key = false;                     // it lies at a key of the object, so the view marks the key
    std::uint8_t level = 0;                  // 0 note, 1 warning, 2 error (only errors keep an arena from play)
    bool operator==(const ProblemEntry&) const = default;
};

// An entry with its message, code, level and object, and nothing else set: no key, not on a key, no buttons.
ProblemEntry problem_entry(ProblemSeverity severity, std::string_view code, std::optional<std::string_view> object_id,
                           std::string message);
ProblemEntry problem_entry(std::uint8_t level, std::string_view code, std::optional<std::string_view> object_id,
                           std::string message);

// The pages of the Arena settings window, numbered as the window lists them.
enum class SettingsPage : std::uint8_t { General, Player, WinAndLose, Pacing, Difficulty, Solutions, Locks, Advanced };

// The page of the Arena settings window that holds the setting `problem` is about, known from the rule that found
// it; none for a problem that names an object, and none for one about the arena as a whole (no spawn, an event, a
// member of the wrong type).
std::optional<SettingsPage> settings_page(const ProblemEntry& problem);

// The label of a problem's button, as the Problems window and the script's problem lines show it.
std::string fix_label(const ProblemAction& action);

// The script's line of one problem: "problem: <severity> <code> <object> <part>: <message> (fix: <label>)", the
// object and the label in debug form (Some("b1") or None), the part "End" for an entry at a key, else "Main".
std::string problem_line(const ProblemEntry& entry);

} // namespace editor::validate
