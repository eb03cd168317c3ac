#pragma once
// Arena templates: the twelve built-in recipes a new arena starts from and the player's own, saved as JSON files in
// the "templates" folder of the editor's configuration folder. A template says what the player practises, which
// tools and checklist steps the author sees, what a new bot starts with and the skeleton of the new document.
// Templates are never changed once read; they are handed out shared, so a reference outlives any reload.
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::templates {

using base::json::Value;

struct ArenaTemplate {
    std::string key; // "Template": built-ins are lower-case words joined by hyphens, the player's begin "my-"
    std::string title;
    std::string about;
    std::string key_tag; // the tag that names arenas of this template when their key is missing or stale
    std::vector<std::string> tools;
    std::string click; // "Sidestep" or another recipe ("Hold")
    std::string drag; // "Mix" or another recipe ("Wide")
    std::optional<Value> bot; // members every new bot starts with (only an object counts)
    std::vector<std::string> steps;
    std::uint64_t min_bots = 0;
    bool layout_per_bot = false;
    bool demo = false;
    std::optional<std::string> example;
    Value arena = base::json::Object {}; // the new document's skeleton
    std::string base; // the built-in a user template was made from; a built-in's own key
    std::optional<std::size_t> builtin_position; // 0 to 11 for the built-ins, in list order
};

using TemplateRef = std::shared_ptr<const ArenaTemplate>;

// Reads a template from any JSON value; a missing or mistyped member takes its default. Never fails.
ArenaTemplate from_json(const Value& value);

// The twelve built-in templates in their fixed order, "blank" last; built once, on first use, on any thread.
std::span<const TemplateRef> builtins();
// The built-in "blank".
const TemplateRef& blank_template();

// The templates folder inside the editor's configuration folder (not created here).
std::filesystem::path templates_dir(const std::filesystem::path& config_dir);

// The most read of a user template's file: a template is an arena's settings without its positions, some KB even
// with many events, so a longer file is no template the editor saved.
inline constexpr std::uintmax_t user_template_limit = std::uintmax_t{4} << 20;

// The user templates of a folder, sorted by lower-cased title, then key. Files that cannot be listed, read (longer
// than user_template_limit included) or parsed, whose name is not "my-" and a-z, 0-9, "-" with the extension
// "json", or whose key differs from the name, are left out without a trace.
std::vector<TemplateRef> load_user_templates(const std::filesystem::path& folder);
// The order of user templates: lower-cased titles byte by byte, then keys.
bool template_before(const ArenaTemplate& a, const ArenaTemplate& b);
// Whether a key is a user key: "my-" followed by one or more of a-z, 0-9 and "-".
bool is_user_key(std::string_view key);

// The built-ins and the cached user templates of one templates folder. The user list is read on first use and
// replaced by reload; safe from any thread.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    // The template with exactly this key: built-ins first, then the user list (read only when a built-in misses).
    TemplateRef find_template(std::string_view key) const;
    // The user templates in their order.
    std::vector<TemplateRef> user_templates() const;
    // Reads the folder again and swaps the cached list.
    void reload_user_templates();
    // The template an arena belongs to: its "Template" key; for a missing key or a stale "my-" key the first
    // built-in whose KeyTag is among the arena's tags; else blank. Never null.
    TemplateRef template_of(const Value& arena) const;

private:
    std::filesystem::path folder_;
    // Guards users_. The first use reads the folder while holding it.
    mutable std::mutex mutex_;
    mutable std::optional<std::vector<TemplateRef>> users_;
};

// A new arena document from a template: a fresh 10-digit hexadecimal "Id", "Map", "Name", "Format" 2, "Template",
// then the skeleton's members (its own Id, Map, Name, Format and Template skipped), and an empty "Player.Spawns"
// when the skeleton has none. Not validated here.
Value instantiate(const ArenaTemplate& from, std::string_view map, std::string_view name);
// The same with the id given (for tests and callers that made one).
Value instantiate_with_id(const ArenaTemplate& from, std::string_view id, std::string_view map, std::string_view name);

// Gives a new bot every member of the template's "Bot" that it lacks, appended in order; the bot's own stay.
void apply_bot_defaults(const ArenaTemplate& from, Value& bot);

// The finished example arena of a key, or none for a key without one.
std::optional<Value> example_arena(std::string_view key);
// The keys that have an example arena, in the templates' order.
std::span<const std::string_view> example_keys();

// "0 bots", "1 bot", "2 bots".
std::string count_noun(std::uint64_t count, std::string_view noun);

// Random lower-case hexadecimal digits.
std::string random_hex(std::size_t digits);

} // namespace editor::templates
