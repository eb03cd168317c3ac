#include "tolvo-editor/document/user_templates.h"

#include "tolvo-editor/document/templates.h"
#include "arena-format/text/code_points.h"
#include "arena-format/text/lower_case.h"
#include "arena-format/json/access.h"
#include "arena-format/validate/reach.h"
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/writer.h"
#include "base/white_space.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace editor::templates {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

std::string system_text(int error)
{
    return std::error_code(error, std::system_category()).message();
}

// Writes all of `text` to an open descriptor and flushes it to the disk; the error number on failure.
int write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

enum class Publish { published, taken };

// Puts the finished temporary file under the target's name without ever replacing a file there: a hard link, or
// where links fail for another reason, an exclusive create written directly.
base::Result<Publish, std::string> publish(
    const std::filesystem::path& temporary, const std::filesystem::path& target, std::string_view text)
{
    std::error_code linked;
    std::filesystem::create_hard_link(temporary, target, linked);
    if (!linked)
        return Publish::published;
    if (linked == std::errc::file_exists)
        return Publish::taken;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return Publish::taken;
        return base::unexpected(system_text(errno));
    }
    int error = write_all(fd, text);
    ::close(fd);
    if (error != 0)
        return base::unexpected(system_text(error));
    return Publish::published;
}

std::optional<Value> read_member(const Value& value, std::string_view name)
{
    if (const Value* member = ::arena::json::field(value, name))
        return *member;
    return std::nullopt;
}

Value arena_skeleton(const Value& arena, const ArenaTemplate& origin)
{
    Object out;
    static constexpr std::array<std::string_view, 26> order { "Id", "Map", "Name", "Format", "Template", "Tags",
        "Brief", "Source", "Player", "Bots", "Zones", "Walls", "Points", "Paths", "Zeduvas", "Routes", "World",
        "Props", "Targets", "Bomb", "Skill", "Pacing", "Rules", "Ranking", "Locks", "Events" };
    for (std::string_view name : order) {
        if (name == "Tags" || name == "Skill" || name == "Pacing" || name == "Rules" || name == "Ranking"
            || name == "Locks") {
            if (auto copy = read_member(arena, name))
                out.insert_or_assign(std::string(name), std::move(*copy));
        } else if (name == "Brief") {
            std::string_view brief = ::arena::json::str_field(origin.arena, "Brief");
            if (!base::is_blank(brief))
                out.insert_or_assign("Brief", brief);
        } else if (name == "Player") {
            Value player = read_member(arena, "Player").value_or(Value(Object {}));
            if (auto* members = player.get_if<Object>())
                members->insert_or_assign("Spawns", Array {});
            out.insert_or_assign("Player", std::move(player));
        } else if (name == "Bots" || name == "Zones" || name == "Walls" || name == "Points" || name == "Paths"
            || name == "Zeduvas" || name == "Routes") {
            out.insert_or_assign(std::string(name), Array {});
        }
    }
    return out;
}

// The arena's events without those that depend on positions, pruned until stable; the count left out.
std::pair<Array, std::uint64_t> pruned_events(const Array& events)
{
    Array kept = events;
    while (true) {
        std::vector<std::string> ids;
        for (const Value& event : kept)
            if (const Value* id = ::arena::json::field(event, "Id"))
                if (const auto* text = id->get_if<std::string>())
                    ids.push_back(*text);
        Array next;
        for (Value& event : kept)
            if (!event_refers_to_positions(event, ids))
                next.push_back(std::move(event));
        bool removed = next.size() != kept.size();
        kept = std::move(next);
        if (!removed)
            break;
    }
    return { kept, events.size() - kept.size() };
}

Value template_object(std::string_view key, std::string_view title, const Value& arena, const ArenaTemplate& origin,
    const Value& skeleton)
{
    std::string arena_name(::arena::json::str_field(arena, "Name"));
    std::string about = arena_name.empty() ? "Your template, from " + origin.title + "."
                                           : "Your template, from \u201c" + arena_name + "\u201d (" + origin.title + ").";
    auto texts = [](const std::vector<std::string>& list) {
        Array out;
        for (const auto& text : list)
            out.emplace_back(text);
        return out;
    };
    Object out;
    out.insert_or_assign("Template", key);
    out.insert_or_assign("Title", title);
    out.insert_or_assign("About", about);
    out.insert_or_assign("Base", origin.key);
    out.insert_or_assign("KeyTag", origin.key_tag);
    out.insert_or_assign("Tools", texts(origin.tools));
    out.insert_or_assign("Click", origin.click);
    out.insert_or_assign("Drag", origin.drag);
    if (origin.bot)
        out.insert_or_assign("Bot", *origin.bot);
    out.insert_or_assign("Steps", texts(origin.steps));
    out.insert_or_assign("MinBots", origin.min_bots);
    if (origin.layout_per_bot)
        out.insert_or_assign("LayoutPerBot", true);
    if (origin.demo)
        out.insert_or_assign("Demo", true);
    if (origin.example)
        out.insert_or_assign("Example", *origin.example);
    out.insert_or_assign("Arena", skeleton);
    return out;
}

// Writes the text beside the target, publishes it under the target's name unless taken, and removes the temporary.
base::Result<Publish, std::string> write_new_file(const std::filesystem::path& target, std::string_view text)
{
    auto temporary = TRY(write_temp_beside(target, text));
    auto published = publish(temporary, target, text);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return published;
}

} // namespace

std::string template_slug(std::string_view name)
{
    std::string slug;
    auto add = [&](char32_t c) {
        bool ascii = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (ascii)
            slug.push_back(static_cast<char>(c));
        else if (!slug.empty() && slug.back() != '-')
            slug.push_back('-');
    };
    ::arena::text::for_each_code_point(name, [&](char32_t c) {
        // The only character whose lower case is two: a dotted capital I becomes i and a combining dot.
        if (c == U'\u0130') {
            add(U'i');
            add(U'\u0307');
            return;
        }
        add(::arena::text::lower_case(c));
    });
    auto trim_hyphens = [&] {
        while (!slug.empty() && slug.back() == '-')
            slug.pop_back();
    };
    trim_hyphens();
    if (slug.size() > 40)
        slug.resize(40);
    trim_hyphens();
    return slug.empty() ? "template" : slug;
}

bool event_refers_to_positions(const Value& event, std::span<const std::string> surviving_ids)
{
    if (const Value* when = ::arena::json::field(event, "When"))
        for (std::string_view name : { "Zone", "Wall", "Point", "Bot", "Zeduva", "Variant" })
            if (const Value* member = ::arena::json::field(*when, name); member && member->is<std::string>())
                return true;
    static constexpr std::array<std::string_view, 18> acting { "Release", "PlayVariant", "Rush", "Despawn", "Throw",
        "By", "Variant", "SpawnSmoke", "SpawnFire", "Teleport", "SetCheckpoint", "Enable", "Disable", "Door",
        "BreakVents", "ShowPath", "HidePath", "Mark" };
    for (const Value& row : ::arena::json::array_field(event, "Do")) {
        for (std::string_view name : acting) {
            const Value* member = ::arena::json::field(row, name);
            const auto* text = member ? member->get_if<std::string>() : nullptr;
            if (!text)
                continue;
            bool switches_event = name == "Enable" || name == "Disable";
            if (switches_event
                && std::find(surviving_ids.begin(), surviving_ids.end(), *text) != surviving_ids.end())
                continue;
            return true;
        }
    }
    return false;
}

base::Result<std::string, std::string> to_pretty_json(const Value& value)
{
    auto text = base::json::to_text(value, { .layout = base::json::Layout::pretty });
    if (!text)
        return base::unexpected(text.error().to_string());
    *text += "\n";
    // The template list skips a file it cannot read (longer than its limit, nested deeper than a document is read):
    // such a template is refused here, where the player is told, and nothing is written.
    if (text->size() > user_template_limit)
        return base::unexpected("the template would take " + std::to_string(text->size()) + " bytes, more than the "
            + std::to_string(user_template_limit) + " a template may take");
    if (auto read = base::json::parse(*text); !read)
        return base::unexpected("the template would not read back: " + read.error().to_string());
    return std::move(*text);
}

// The name of this process's temporary beside `target`, its folder swept of those that editors which ended left.
// Named by the process, so that what an editor that ended mid-write left is known and taken away here: a name of its
// own for each write would leave one more at every crash. Editors write at once only as processes apart.
std::string swept_temporary_name(const std::filesystem::path& target)
{
    std::string stem = target.stem().string();
    if (stem.empty())
        stem = "template";
    const std::string prefix = "." + stem + ".";
    base::remove_gone_temporaries(target.parent_path(), prefix, ".tmp");
    return base::process_temporary_name(prefix, ".tmp");
}

base::Result<std::filesystem::path, std::string> write_temp_beside(
    const std::filesystem::path& target, std::string_view text)
{
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        return base::unexpected(std::string("no folder"));
    std::filesystem::path path = folder / swept_temporary_name(target);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return base::unexpected(system_text(errno));
    int error = write_all(fd, text);
    ::close(fd);
    if (error != 0) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return base::unexpected(system_text(error));
    }
    return path;
}

std::string distinct_title(const TemplateLibrary& library, const std::string& title)
{
    // The folder as it is now: the library's list may predate saves that no reload followed.
    const std::vector<TemplateRef> mine = load_user_templates(library.folder());
    auto taken = [&](const std::string& candidate) {
        return std::any_of(mine.begin(), mine.end(), [&](const TemplateRef& t) { return t->title == candidate; });
    };
    std::string shown = title;
    for (int n = 2; taken(shown) && n <= 999; ++n)
        shown = title + " (" + std::to_string(n) + ")";
    return shown;
}

base::Result<SavedTemplate, std::string> save_as_template(
    const TemplateLibrary& library, const Value& arena, std::string_view name)
{
    std::string title(base::trim_white_space(name));
    if (title.empty())
        return base::unexpected(std::string("give it a name"));
    std::error_code made;
    std::filesystem::create_directories(library.folder(), made);
    if (made)
        return base::unexpected(made.message());
    std::string slug = template_slug(title);
    // A name one of the player's templates already shows is told apart by the first free copy number: the list would
    // show two cards alike, and the save would go by without a word of the copy it made.
    const std::string shown = distinct_title(library, title);

    TemplateRef own = library.template_of(arena);
    TemplateRef origin = library.find_template(own->base);
    if (!origin)
        origin = own;

    Value skeleton = arena_skeleton(arena, *origin);
    std::uint64_t left_out = 0;
    if (const Value* events = ::arena::json::field(arena, "Events"))
        if (const auto* list = events->get_if<Array>()) {
            auto [kept, removed] = pruned_events(*list);
            left_out = removed;
            skeleton.get_if<Object>()->insert_or_assign("Events", std::move(kept));
        }
    // The list passes over a template whose arena is past an arena's counts: refused here, where the player is told.
    if (auto over = ::arena::validate::over_count_limit(skeleton))
        return base::unexpected("the template would not read back: " + *over);

    for (int n = 1; n <= 999; ++n) {
        std::string key = "my-" + slug + (n == 1 ? "" : "-" + std::to_string(n));
        auto text = TRY(to_pretty_json(template_object(key, shown, arena, *origin, skeleton)));
        auto published = TRY(write_new_file(library.folder() / (key + ".json"), text));
        if (published == Publish::published)
            return SavedTemplate { key, shown, left_out };
    }
    return base::unexpected(std::string("too many templates with that name"));
}

base::Result<void, std::string> rename_user_template(
    const std::filesystem::path& folder, std::string_view key, std::string_view title)
{
    if (!is_user_key(key))
        return base::unexpected(std::string("not a template of yours"));
    std::string trimmed(base::trim_white_space(title));
    if (trimmed.empty())
        return base::unexpected(std::string("give it a name"));
    std::filesystem::path file = folder / (std::string(key) + ".json");
    auto text = base::read_file(file, user_template_limit);
    if (!text)
        return base::unexpected(text.error().to_string());
    auto raw = base::json::parse(*text);
    if (!raw)
        return base::unexpected(raw.error().to_string());
    auto value = base::json::read_json_value(raw->root());
    if (!value)
        return base::unexpected(value.error().to_string());
    if (auto* object = value->get_if<Object>())
        object->insert_or_assign("Title", trimmed);
    auto pretty = TRY(to_pretty_json(*value));
    auto written = base::write_file_atomic(file, pretty, swept_temporary_name(file));
    if (!written)
        return base::unexpected(written.error().to_string());
    return {};
}

base::Result<void, std::string> delete_user_template(const std::filesystem::path& folder, std::string_view key)
{
    if (!is_user_key(key))
        return base::unexpected(std::string("only your own templates can be deleted"));
    std::error_code removed;
    if (!std::filesystem::remove(folder / (std::string(key) + ".json"), removed)) {
        if (!removed)
            removed = std::make_error_code(std::errc::no_such_file_or_directory);
        return base::unexpected(removed.message());
    }
    return {};
}

} // namespace editor::templates
