#pragma once
// The player's own templates on disk: saving the open arena as a template (its settings without any position, so it
// works on any map), renaming and deleting one. Files are never left half written under their final name, and a
// save never replaces an existing template. Every failure is a text the caller shows.
#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace editor::templates {

class TemplateLibrary;

struct SavedTemplate {
    std::string key;
    // The name as the list shows it: the one given, or with the first free copy number, " (2)" on, when one of the
    // player's templates already shows that name.
    std::string title;
    std::uint64_t events_left_out = 0;
};

// The name trimmed, or with the first free copy number (" (2)" to " (999)") when one of the library's user templates
// already shows it.
std::string distinct_title(const TemplateLibrary& library, const std::string& title);

// Saves the arena as "my-<slug>.json" (or "my-<slug>-2" ... "-999" when taken) in the library's folder, made when
// missing, titled as distinct_title gives. Fails with "give it a name" for a blank name, "too many templates with that name" when all 999 names are
// taken, or the system's error text. The caller reloads the library's user list afterwards.
base::Result<SavedTemplate, std::string> save_as_template(
    const TemplateLibrary& library, const base::json::Value& arena, std::string_view name);

// Sets the "Title" of a user template's file. Fails with "not a template of yours" for a key that is not a user
// key, "give it a name" for a blank title (no file touched), or the system's or the JSON reader's error text.
base::Result<void, std::string> rename_user_template(
    const std::filesystem::path& folder, std::string_view key, std::string_view title);

// Deletes a user template's file. Fails with "only your own templates can be deleted" for a key that is not a user
// key, or the system's error text (also for a missing file).
base::Result<void, std::string> delete_user_template(const std::filesystem::path& folder, std::string_view key);

// JSON laid out with two spaces per level and a final newline, members in their order.
base::Result<std::string, std::string> to_pretty_json(const base::json::Value& value);

// A new temporary file ".<stem>.<process id>.tmp" beside `target` holding `text`, flushed to the disk. Fails with
// "no folder", "no free temporary name" or the system's error text.
base::Result<std::filesystem::path, std::string> write_temp_beside(
    const std::filesystem::path& target, std::string_view text);

// Whether an event must be left out of a template because it depends on placed objects: its trigger names a zone,
// wall, point, bot, zeduva or variant, or one of its rows acts on them (enabling or disabling a surviving event is
// fine).
bool event_refers_to_positions(const base::json::Value& event, std::span<const std::string> surviving_ids);

// The file-name part of a template key made from a name: lower-case ASCII letters and digits with single hyphens,
// at most 40 characters, "template" when nothing is left.
std::string template_slug(std::string_view name);

} // namespace editor::templates
