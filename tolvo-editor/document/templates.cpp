/*
 * Supplies the arena templates and makes new arenas from them. The built-in texts are parsed once,
 * on first use, into a fixed list that ends with the blank template; user templates come from a
 * folder, with unfit files left out, and TemplateLibrary caches them under its mutex. Both kinds
 * are read by from_json, and a lookup tries the built-in list before the user's.
 * instantiate_with_id then joins the caller's Id, map and name with the template's skeleton.
 */
#include "tolvo-editor/document/templates.h"

#include "tolvo-editor/document/builtin_texts.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/motions.h"
#include "arena-format/text/lower_case.h"
#include "arena-format/json/access.h"
#include "arena-format/validate/reach.h"
#include "base/file.h"
#include "base/json/parse.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>

namespace editor::templates {

namespace {

using base::json::Array;
using base::json::Object;

// A missing member and one of another kind both read as empty text, so neither stops a template
// from being read.
std::string text_member(const Object& object, std::string_view name)
{
    const Value* value = object.find(name);
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    return text ? *text : std::string();
}

std::vector<std::string> text_list(const Object& object, std::string_view name)
{
    std::vector<std::string> out;
    const Value* value = object.find(name);
    if (const auto* array = value ? value->get_if<Array>() : nullptr)
        for (const Value& element : *array)
            if (const auto* text = element.get_if<std::string>())
                out.push_back(*text);
    return out;
}

bool flag_member(const Object& object, std::string_view name)
{
    const Value* value = object.find(name);
    const auto* flag = value ? value->get_if<bool>() : nullptr;
    return flag && *flag;
}

std::optional<Value> parse_json(std::string_view text)
{
    auto raw = base::json::parse(text);
    if (!raw)
        return std::nullopt;
    auto value = base::json::read_json_value(raw->root());
    if (!value)
        return std::nullopt;
    return value.release_value();
}

std::vector<TemplateRef> make_builtins()
{
    std::vector<TemplateRef> out;
    for (std::string_view text : builtin_template_texts()) {
        auto value = parse_json(text);
        if (!value) {
            // The texts are part of the build; one that does not parse is a defect of the program.
            std::fputs("template JSON\n", stderr);
            std::abort();
        }
        auto read = from_json(*value);
        read.builtin_position = out.size();
        out.push_back(std::make_shared<const ArenaTemplate>(std::move(read)));
    }
    // blank_template returns the last entry without looking at its key, so the order of the texts
    // is checked here. The empty test comes first, as back on an empty vector is undefined.
    if (out.empty() || out.back()->key != "blank") {
        std::fputs("blank template\n", stderr);
        std::abort();
    }
    return out;
}

bool user_key_chars(std::string_view rest)
{
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

TemplateRef find_in(std::span<const TemplateRef> list, std::string_view key)
{
    for (const auto& entry : list)
        if (entry->key == key)
            return entry;
    return nullptr;
}

} // namespace

ArenaTemplate from_json(const Value& value)
{
    ArenaTemplate out;
    const auto* object = value.get_if<Object>();
    if (!object) {
        out.base = out.key;
        return out;
    }
    out.key = text_member(*object, "Template");
    out.title = text_member(*object, "Title");
    out.about = text_member(*object, "About");
    out.key_tag = text_member(*object, "KeyTag");
    out.tools = text_list(*object, "Tools");
    out.click = text_member(*object, "Click");
    out.drag = text_member(*object, "Drag");
    if (const Value* bot = object->find("Bot"))
        out.bot = *bot;
    out.steps = text_list(*object, "Steps");
    // Only an unsigned whole number is taken; any other kind leaves the default.
    if (const Value* min_bots = object->find("MinBots"))
        if (const auto* n = min_bots->get_if<std::uint64_t>())
            out.min_bots = *n;
    out.layout_per_bot = flag_member(*object, "LayoutPerBot");
    out.demo = flag_member(*object, "Demo");
    if (const Value* example = object->find("Example"))
        if (const auto* text = example->get_if<std::string>())
            out.example = *text;
    if (const Value* arena = object->find("Arena"))
        out.arena = *arena;
    // A template that names no Base is its own base, which is why the key has to be read before
    // this.
    const Value* base = object->find("Base");
    const auto* base_text = base ? base->get_if<std::string>() : nullptr;
    out.base = base_text ? *base_text : out.key;
    return out;
}

std::span<const TemplateRef> builtins()
{
    // Built on the first call and not changed after, so the span and the reference from
    // blank_template stay valid while the program runs.
    static const std::vector<TemplateRef> list = make_builtins();
    return list;
}

const TemplateRef& blank_template()
{
    return builtins().back();
}

std::filesystem::path templates_dir(const std::filesystem::path& config_dir)
{
    return config_dir / "templates";
}

bool is_user_key(std::string_view key)
{
    // The prefix is tested first, which keeps substr(3) within the key. "my-a1" passes; "my-"
    // alone and "my-A" do not.
    return key.starts_with("my-") && user_key_chars(key.substr(3));
}

// Titles are compared in lower case; equal ones fall back to the key, so the list does not depend
// on the order the directory gives.
bool template_before(const ArenaTemplate& a, const ArenaTemplate& b)
{
    std::string left = ::arena::text::lower_case(a.title);
    std::string right = ::arena::text::lower_case(b.title);
    if (left != right)
        return left < right;
    return a.key < b.key;
}

std::vector<TemplateRef> load_user_templates(const std::filesystem::path& folder)
{
    std::vector<TemplateRef> out;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A folder that is missing or does not open gives an empty list, not a failure.
    if (error)
        return out;
    // increment is given the error code so that a failure does not throw; the walk then ends, and
    // what was read so far is still sorted and returned.
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string name = it->path().filename().string();
        // Cut at the last dot: "my-a.b.json" leaves "my-a.b", which is_user_key refuses.
        auto dot = name.rfind('.');
        if (dot == std::string::npos || name.substr(dot + 1) != "json")
            continue;
        std::string stem = name.substr(0, dot);
        if (!is_user_key(stem))
            continue;
        auto text = base::read_file(it->path(), user_template_limit);
        if (!text)
            continue;
        auto raw = base::json::parse(*text);
        if (!raw)
            continue;
        // The arena a template makes meets the counts of every arena before anything is made of it: a file past
        // them is left out of the list, as one that does not read is.
        const base::json::RawValue& root = raw->root();
        if (const base::json::RawValue* arena = root.is_object() ? root.find("Arena") : nullptr;
            arena && ::arena::validate::over_count_limit(*arena))
            continue;
        auto value = base::json::read_json_value(root);
        if (!value)
            continue;
        auto read = from_json(*value);
        // The key inside must match the file name, so the folder cannot give one key twice; a file
        // copied under another name stays out until its Template is changed too.
        if (read.key != stem)
            continue;
        out.push_back(std::make_shared<const ArenaTemplate>(std::move(read)));
    }
    std::stable_sort(out.begin(), out.end(), [](const TemplateRef& a, const TemplateRef& b) {
        return template_before(*a, *b);
    });
    return out;
}

TemplateLibrary::TemplateLibrary(std::filesystem::path folder)
    : folder_(std::move(folder))
{
}

std::vector<TemplateRef> TemplateLibrary::user_templates() const
{
    // The lock is held through the first read, so other callers wait instead of reading the folder
    // as well. An empty result is cached too, until a reload. The list is returned by value, so a
    // reload does not change it under the caller.
    std::lock_guard lock(mutex_);
    if (!users_)
        users_ = load_user_templates(folder_);
    return *users_;
}

void TemplateLibrary::reload_user_templates()
{
    // The folder is read before the lock is taken, so lookups can go on with a list already
    // cached; only the replacement is guarded.
    auto fresh = load_user_templates(folder_);
    std::lock_guard lock(mutex_);
    users_ = std::move(fresh);
}

TemplateRef TemplateLibrary::find_template(std::string_view key) const
{
    if (auto found = find_in(builtins(), key))
        return found;
    // This is a local copy, and the entry found in it is returned by value, so it outlives the
    // list.
    auto users = user_templates();
    return find_in(users, key);
}

TemplateRef TemplateLibrary::template_of(const Value& arena) const
{
    const Value* key = ::arena::json::field(arena, "Template");
    if (const auto* text = key ? key->get_if<std::string>() : nullptr) {
        if (auto found = find_template(*text))
            return found;
        // An unknown key with the "my-" prefix, such as one whose file is gone, goes on to the
        // tags; any other unknown key gives the blank template at once.
        if (!text->starts_with("my-"))
            return blank_template();
    }
    std::vector<std::string_view> tags;
    for (const Value& tag : ::arena::json::array_field(arena, "Tags"))
        if (const auto* text = tag.get_if<std::string>())
            tags.push_back(*text);
    for (const auto& entry : builtins()) {
        // Without this skip, an empty string among the arena's Tags would match a template that
        // has no tag. Of several matches the first in the built-in list wins.
        if (entry->key_tag.empty())
            continue;
        if (std::find(tags.begin(), tags.end(), entry->key_tag) != tags.end())
            return entry;
    }
    return blank_template();
}

Value instantiate(const ArenaTemplate& from, std::string_view map, std::string_view name)
{
    return instantiate_with_id(from, random_hex(10), map, name);
}

Value instantiate_with_id(const ArenaTemplate& from, std::string_view id, std::string_view map, std::string_view name)
{
    Object document({ { "Id", id }, { "Map", map }, { "Name", name }, { "Format", 2 }, { "Template", from.key } });
    if (const auto* skeleton = from.arena.get_if<Object>())
        for (const auto& [member, value] : *skeleton) {
            // These five were set above; skipping them keeps a skeleton with its own Id or
            // Template from replacing the new arena's.
            if (member == "Id" || member == "Map" || member == "Name" || member == "Format" || member == "Template")
                continue;
            document.insert_or_assign(member, value);
        }
    Value out = std::move(document);
    const Value* spawns = ::arena::json::lookup_path(out, "Player.Spawns");
    const auto* list = spawns ? spawns->get_if<Array>() : nullptr;
    // Covers a missing and an empty list; a Spawns of another kind is left as it stands.
    if (!spawns || (list && list->empty()))
        arena::add_object(out, "Player.Spawns");
    return out;
}

void apply_bot_defaults(const ArenaTemplate& from, Value& bot)
{
    const auto* defaults = from.bot ? from.bot->get_if<Object>() : nullptr;
    auto* members = bot.get_if<Object>();
    if (!defaults || !members)
        return;
    // Only missing members are filled in, so a value the bot already has wins over the template's.
    for (const auto& [name, value] : *defaults)
        if (!members->find(name))
            members->insert_or_assign(name, value);
}

std::optional<Value> example_arena(std::string_view key)
{
    for (const auto& example : example_texts()) {
        if (example.key != key)
            continue;
        auto document = parse_json(example.text);
        // Works on the document parsed for this call, so the stored text stays as it was. A text
        // that does not parse gives none, as an unknown key does.
        if (document)
            arena::compile_motions(*document);
        return document;
    }
    return std::nullopt;
}

std::span<const std::string_view> example_keys()
{
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        for (const auto& example : example_texts())
            out.push_back(example.key);
        return out;
    }();
    return keys;
}

std::string count_noun(std::uint64_t count, std::string_view noun)
{
    std::string out = std::to_string(count) + " " + std::string(noun);
    // Only an s is added, so the noun must form its plural that way: 0 gives "0 bots", 1 gives "1
    // bot".
    if (count != 1)
        out += "s";
    return out;
}

std::string random_hex(std::size_t digits)
{
    // Ids of new arenas need to be unlikely to meet, not secret.
    static constexpr char hex[] = "0123456789abcdef";
    std::random_device device;
    std::string out;
    out.reserve(digits);
    while (out.size() < digits) {
        // One draw serves up to eight digits, four bits each from the low end, so ten digits take
        // two draws and use only two digits of the second.
        auto bits = device();
        for (int i = 0; i < 8 && out.size() < digits; ++i, bits >>= 4)
            out.push_back(hex[bits & 0xF]);
    }
    return out;
}

} // namespace editor::templates
