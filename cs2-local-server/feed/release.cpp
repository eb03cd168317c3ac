/*
 * Turns release names into comparable values and back, and reads and writes the small files under
 * addons that hold them. Text goes from read_release_file to parse_release_name, and an accepted
 * name later becomes a folder name, so the parser takes only the exact form that to_string writes.
 * whole_current_release checks the named folder against addon_files, and record_installed raises
 * addons/installed from what it can read. Manifests take a path of their own, where parse_manifest
 * gives a reason for a refusal and read_manifest reduces it to nothing. No state is kept in memory
 * between calls; the disk is the record.
 */
#include "cs2-local-server/feed/release.h"

#include "cs2-server-link/fs.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/utf8.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

namespace fs = std::filesystem;
namespace feed = local_server::feed;

namespace {

bool is_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Looks at the entry itself, so a link to a folder reports symlink and not directory. A failure
// gives not_found or none instead of an exception, and neither passes the callers' checks.
fs::file_type own_kind(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type();
}

} // namespace

namespace local_server::feed {

std::strong_ordering operator<=>(const AddonsRelease& a, const AddonsRelease& b)
{
    // The version decides first and the revision only breaks a tie: 1.4.1-gd1 ranks above
    // 1.4.0-gd9, which ranks above 1.4.0-gd7.
    if (auto order = a.version <=> b.version; order != 0)
        return order;
    return a.gamedata_revision <=> b.gamedata_revision;
}

} // namespace local_server::feed

std::string feed::AddonsRelease::to_string() const
{
    return version.to_string() + "-gd" + std::to_string(gamedata_revision);
}

std::optional<feed::AddonsRelease> feed::parse_release_name(std::string_view text)
{
    // The search runs from the end because only the last mark separates the revision:
    // "1.4.0-gd-gd7" would split into "1.4.0-gd" and "7".
    auto mark = text.rfind("-gd");
    if (mark == std::string_view::npos)
        return std::nullopt;
    auto number_text = text.substr(mark + 3);
    if (!is_digits(number_text))
        return std::nullopt;
    std::uint32_t revision = 0;
    auto [end, error] = std::from_chars(number_text.data(), number_text.data() + number_text.size(), revision);
    // A revision above 4294967295 does not fit 32 bits and is reported as an error here, so it is
    // refused and not wrapped.
    if (error != std::errc() || end != number_text.data() + number_text.size())
        return std::nullopt;
    auto version = parse_version(text.substr(0, mark));
    if (!version)
        return std::nullopt;
    // Writing the release back catches other spellings of the same value: "1.4.0-gd07" parses to
    // revision 7, writes back as "1.4.0-gd7" and is refused. One release therefore has one folder
    // name.
    AddonsRelease release{*version, revision};
    if (release.to_string() != text)
        return std::nullopt;
    return release;
}

std::optional<feed::AddonsRelease> feed::read_release_file(const fs::path& path)
{
    auto text = base::read_file(path, release_file_limit);
    if (!text || !base::is_valid_utf8(*text))
        return std::nullopt;
    std::string_view name = *text;
    // Only one line feed is dropped. A name ending in "\r\n" keeps its "\r", which is no digit,
    // and is refused.
    if (name.ends_with('\n'))
        name.remove_suffix(1);
    return parse_release_name(name);
}

std::vector<fs::path> feed::addon_files(Layer layer)
{
    if (layer == Layer::Linux)
        return {"addons/metamod/tolvo.vdf", "addons/tolvo/bin/linuxsteamrt64/tolvo.so", "addons/tolvo/gamedata.json",
            "addons/tolvo/manifest.json", "addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so"};
    return {"addons/metamod/tolvo.vdf", "addons/tolvo/bin/win64/tolvo.dll", "addons/tolvo/gamedata.json",
        "addons/tolvo/manifest.json", "addons/metamod/bin/win64/metamod.2.cs2.dll"};
}

std::string_view feed::platform_name(Layer layer)
{
    return layer == Layer::Linux ? "linux" : "windows";
}

std::string_view feed::channel_name(std::uint8_t channel)
{
    // An index above 3 also reads as stable.
    switch (channel) {
    case 0:
        return "dev";
    case 1:
        return "nightly";
    case 2:
        return "beta";
    default:
        return "stable";
    }
}

std::optional<feed::AddonsRelease> feed::whole_current_release(Layer layer, const fs::path& root)
{
    auto release = read_release_file(root / "addons" / "current");
    if (!release)
        return std::nullopt;
    auto folder = root / "addons" / release->to_string();
    if (own_kind(folder) != fs::file_type::directory || own_kind(folder / "addons") != fs::file_type::directory)
        return std::nullopt;
    for (const auto& file : addon_files(layer)) {
        std::error_code error;
        // The kind is checked first, so the size is asked only of a regular file. A failed
        // file_size returns the largest value and not 0, which is why the error needs its own
        // test.
        if (own_kind(folder / file) != fs::file_type::regular || fs::file_size(folder / file, error) == 0 || error)
            return std::nullopt;
    }
    return release;
}

std::optional<feed::AddonsRelease> feed::recorded_release(const fs::path& root)
{
    auto current = read_release_file(root / "addons" / "current");
    auto installed = read_release_file(root / "addons" / "installed");
    // On equal releases the current one is returned.
    if (current && installed)
        return *current < *installed ? installed : current;
    // When neither file is readable, installed is empty and so is the answer.
    return current ? current : installed;
}

base::Result<void, base::IoError> feed::write_release_file(const fs::path& path, const AddonsRelease& release)
{
    return server_link::fs::write_durably(path, release.to_string() + "\n");
}

base::Result<void, base::IoError> feed::record_installed(Layer layer, const fs::path& root)
{
    auto current = read_release_file(root / "addons" / "current");
    auto whole = whole_current_release(layer, root);
    // The second reading of addons/current replaces the first only when it names a release where
    // the first had none, or a higher one, as can happen when the file is replaced between the
    // two.
    if (whole && (!current || *current < *whole))
        current = whole;
    // With no current release there is nothing to record; that is a success and addons/installed
    // stays as it is.
    if (!current)
        return {};
    auto installed = read_release_file(root / "addons" / "installed");
    // The record never goes down: with 1.5.0-gd1 installed and 1.4.0-gd7 current, it stays at
    // 1.5.0-gd1. An unreadable record counts as none and is written anew.
    if (installed && !(*installed < *current))
        return {};
    return write_release_file(root / "addons" / "installed", *current);
}

base::Result<feed::Manifest, feed::RecordError> feed::parse_manifest(std::string_view json)
{
    auto document = base::json::parse(json);
    if (!document)
        return base::unexpected(RecordError{"the manifest is not JSON: " + document.error().to_string()});
    const auto& root = document->root();
    if (!root.is_object())
        return base::unexpected(RecordError{"the manifest is not an object"});
    Manifest manifest;
    // Each member name is paired with the address of the field it fills, so one loop checks and
    // stores all the text members. The first one missing or not text ends the parse; members not
    // named here are ignored.
    for (auto [name, field] : {std::pair{"version", &manifest.version}, std::pair{"channel", &manifest.channel},
             std::pair{"platform", &manifest.platform}, std::pair{"metamod", &manifest.metamod}}) {
        const auto* value = root.find(name);
        if (!value || !value->is_string())
            return base::unexpected(RecordError{std::string("the manifest has no text member ") + name});
        *field = std::string(value->string());
    }
    const auto* revision = root.find("gamedata_revision");
    if (!revision)
        return base::unexpected(RecordError{"the manifest has no member gamedata_revision"});
    auto number = base::json::read_int<std::uint32_t>(*revision);
    if (!number)
        return base::unexpected(RecordError{"gamedata_revision: " + number.error().to_string()});
    manifest.gamedata_revision = *number;
    return manifest;
}

std::optional<feed::Manifest> feed::read_manifest(const fs::path& root)
{
    auto release = read_release_file(root / "addons" / "current");
    if (!release)
        return std::nullopt;
    // The path is built from the parsed release, so only a well-formed release name ever becomes
    // part of it.
    auto text = base::read_file(
        root / "addons" / release->to_string() / "addons" / "tolvo" / "manifest.json", manifest_limit);
    if (!text)
        return std::nullopt;
    auto manifest = parse_manifest(*text);
    if (!manifest)
        return std::nullopt;
    return manifest.release_value();
}
