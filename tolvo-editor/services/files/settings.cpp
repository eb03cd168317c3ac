#include "tolvo-editor/services/files/settings.h"

#include "tolvo-editor/services/files/folders.h"

#include "base/file.h"
#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

#include <algorithm>

namespace {

using base::json::RawError;
using base::json::RawValue;
using editor::Settings;
namespace json = base::json;

base::Result<std::filesystem::path, RawError> read_folder(const RawValue& value)
{
    return std::filesystem::path(TRY(json::read_text(value)));
}

constexpr json::Record<Settings, 31> settings_record{"Settings", {
    json::optional<&Settings::cs2_root, read_folder>("cs2_root"),
    json::optional<&Settings::steam_id, json::read_text>("steam_id"),
    json::optional<&Settings::map, json::read_text>("map"),
    json::optional<&Settings::arena, json::read_text>("arena"),
    json::optional<&Settings::arena_opening, json::read_text>("arena_opening"),
    json::defaulted<&Settings::arena_scope_all, json::read_bool>("arena_scope_all"),
    json::defaulted<&Settings::hidden_layers, json::read_text_list>("hidden_layers"),
    json::defaulted<&Settings::folded_layers, json::read_text_list>("folded_layers"),
    json::defaulted<&Settings::lighting, json::read_bool>("lighting"),
    json::defaulted<&Settings::baked_lighting, json::read_bool>("baked_lighting"),
    json::defaulted<&Settings::ao, json::read_bool>("ao"),
    json::defaulted<&Settings::nav_hint, json::read_bool>("nav_hint"),
    json::defaulted<&Settings::weapon, json::read_text>("weapon"),
    json::defaulted<&Settings::route_weapon, json::read_text>("route_weapon"),
    json::defaulted<&Settings::grenade, json::read_text>("grenade"),
    json::defaulted<&Settings::texture_size, json::read_int<std::uint32_t>>("texture_size"),
    json::defaulted<&Settings::left_width, json::read_f32>("left_width"),
    json::defaulted<&Settings::right_width, json::read_f32>("right_width"),
    json::defaulted<&Settings::dock, editor::settings::read_layout>("dock"),
    json::defaulted<&Settings::mouse_sensitivity, json::read_f32>("mouse_sensitivity"),
    json::defaulted<&Settings::bot_models, json::read_bool>("bot_models"),
    json::defaulted<&Settings::timeline_open, json::read_bool>("timeline_open"),
    json::defaulted<&Settings::timeline_height, json::read_f32>("timeline_height"),
    json::defaulted<&Settings::show_demo_tracks, json::read_bool>("show_demo_tracks"),
    json::defaulted<&Settings::autosave_secs, json::read_f32>("autosave_secs"),
    json::defaulted<&Settings::local_host, json::read_text>("local_host"),
    json::defaulted<&Settings::local_port, json::read_int<std::uint16_t>>("local_port"),
    json::defaulted<&Settings::local_password, json::read_text>("local_password"),
    json::defaulted<&Settings::local_driver, json::read_text>("local_driver"),
    json::defaulted<&Settings::local_stand_in, json::read_bool>("local_stand_in"),
    json::defaulted<&Settings::check_seed, json::read_u64>("check_seed"),
}};

void optional_text(json::Writer& out, std::string_view name, const std::optional<std::string>& value)
{
    out.key(name);
    if (value)
        out.string(*value);
    else
        out.null();
}

void text_list(json::Writer& out, std::string_view name, const std::vector<std::string>& values)
{
    out.key(name).begin_array();
    for (const std::string& value : values)
        out.string(value);
    out.end_array();
}

} // namespace

base::Result<Settings, json::ParseError> editor::settings::parse(std::string_view text)
{
    // Duplicates are the record reader's to refuse, so that its error names the member.
    return json::from_text(text, {.duplicates = json::DuplicateNames::allow},
                           [](const RawValue& root) { return settings_record.read(root); });
}

base::Result<std::string, json::WriteError> editor::settings::to_text(const Settings& settings)
{
    // A number that is not finite would be written as null, which the reader refuses: the next start would lose
    // every setting. Refusing the write keeps the last good file instead.
    json::Writer out({.layout = json::Layout::pretty, .non_finite = json::NonFinite::refuse});
    out.begin_object();
    out.key("cs2_root");
    if (settings.cs2_root)
        out.string(settings.cs2_root->string());
    else
        out.null();
    optional_text(out, "steam_id", settings.steam_id);
    optional_text(out, "map", settings.map);
    optional_text(out, "arena", settings.arena);
    optional_text(out, "arena_opening", settings.arena_opening);
    out.key("arena_scope_all").boolean(settings.arena_scope_all);
    text_list(out, "hidden_layers", settings.hidden_layers);
    text_list(out, "folded_layers", settings.folded_layers);
    out.key("lighting").boolean(settings.lighting);
    out.key("baked_lighting").boolean(settings.baked_lighting);
    out.key("ao").boolean(settings.ao);
    out.key("nav_hint").boolean(settings.nav_hint);
    out.key("weapon").string(settings.weapon);
    out.key("route_weapon").string(settings.route_weapon);
    out.key("grenade").string(settings.grenade);
    out.key("texture_size").integer(settings.texture_size);
    out.key("left_width").number_f32(settings.left_width);
    out.key("right_width").number_f32(settings.right_width);
    out.key("dock");
    write_layout(settings.dock, out);
    out.key("mouse_sensitivity").number_f32(settings.mouse_sensitivity);
    out.key("bot_models").boolean(settings.bot_models);
    out.key("timeline_open").boolean(settings.timeline_open);
    out.key("timeline_height").number_f32(settings.timeline_height);
    out.key("show_demo_tracks").boolean(settings.show_demo_tracks);
    out.key("autosave_secs").number_f32(settings.autosave_secs);
    out.key("local_host").string(settings.local_host);
    out.key("local_port").integer(settings.local_port);
    out.key("local_password").string(settings.local_password);
    out.key("local_driver").string(settings.local_driver);
    out.key("local_stand_in").boolean(settings.local_stand_in);
    out.key("check_seed").integer(settings.check_seed);
    out.end_object();
    return std::move(out).finish();
}

std::filesystem::path editor::settings::settings_path(const std::filesystem::path& config)
{
    return config / "settings.json";
}

editor::Settings editor::settings::load(const std::filesystem::path& config, GamePassword& password)
{
    Settings settings;
    const std::filesystem::path file = settings_path(config);
    std::filesystem::path kept = file;
    kept += ".damaged";
    if (auto text = base::read_file(file, settings_file_limit)) {
        if (auto read = parse(*text)) {
            settings = std::move(*read);
        } else {
            // The defaults take over and the next save writes them; the refused text is kept beside it, so that
            // what the user had (the CS2 folder, the layout) can still be looked up.
            (void)base::write_file_atomic(kept, *text, kept.filename().string() + ".tmp", {.mode = 0600});
        }
    } else if (text.error().code == std::errc::file_too_large) {
        // Too large to copy through memory: the file itself is moved aside, whole, before a save replaces it.
        std::error_code ec;
        std::filesystem::rename(file, kept, ec);
    }
    // A password still in the file was written while the store could not take it, so it is newer than the store's.
    if (auto stored = password.recall(); stored && settings.local_password.empty())
        settings.local_password = std::move(*stored);
    repair_layout(settings.dock);
    return settings;
}

base::Result<void, editor::settings::FileError> editor::settings::write(const Settings& settings,
                                                                         const std::filesystem::path& config,
                                                                         GamePassword& password)
{
    // A record that cannot be written is found before the password moves anywhere.
    TRY(to_text(settings));
    Settings on_disk = settings;
    if (password.keep(settings.local_password))
        on_disk.local_password.clear();
    std::string text = TRY(to_text(on_disk));
    // The text fields take any length (a host or a password pasted from anywhere): a file past what the next start
    // reads would cost every setting. The file before stays; a password already in the store is found there.
    if (text.size() > settings_file_limit)
        return base::unexpected(json::WriteError{"the settings take " + std::to_string(text.size()) +
                                                 " bytes, more than the " + std::to_string(settings_file_limit) +
                                                 " bytes the settings file holds"});
    std::error_code ec;
    std::filesystem::create_directories(config, ec); // a failure shows in the write below
    const std::filesystem::path file = settings_path(config);
    // The file may hold the game server's password (when the credential store could not take it): owner only.
    TRY(base::write_file_atomic(file, text, temporary_json_name(file), {.mode = 0600}));
    return {};
}

void editor::settings::toggle_layer(std::vector<std::string>& layers, std::string_view name)
{
    auto found = std::find(layers.begin(), layers.end(), name);
    if (found != layers.end())
        layers.erase(found);
    else
        layers.emplace_back(name);
}

void editor::settings::unfold_kind_layer(std::vector<std::string>& folded_layers, ObjectKind kind)
{
    const KindInfo* info = kind_info(kind);
    const std::string_view layer = info ? info->layer : std::string_view("bomb");
    std::erase_if(folded_layers, [&](const std::string& name) { return name == layer || name == "__none"; });
}
