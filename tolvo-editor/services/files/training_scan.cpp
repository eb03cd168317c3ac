/*
 * Finds Workshop map packages in the Steam libraries, reads those the cache can't answer for, and
 * turns the results into choices for an import. scan drives the first half: it lists the packages
 * of all roots, stamps each one, takes the cached result or reads the package, and reports through
 * send, followed by repaint. Cancelling, failing and finishing all lead to ScanDone. The choice
 * functions work on such results, and because these hold only counts, read_for_import opens the
 * package again. The last functions get an item's number from a picked file's folder or from typed
 * text.
 */
#include "tolvo-editor/services/files/training_scan.h"

#include "tolvo-editor/services/files/pruning.h"

#include "tolvo-editor/document/shapes.h"
#include "tolvo-editor/imports/training_report.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/file_probe.h"
#include "base/ascii.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace editor::training_maps {

namespace {

namespace fs = std::filesystem;

// The package file and, for a "_dir.vpk", its numbered parts.
std::vector<fs::path> package_files(const fs::path& package)
{
    std::vector<fs::path> files{package};
    const std::string name = base::ascii_lower(package.filename().string());
    if (!name.ends_with("_dir.vpk"))
        return files;
    // Cuts the 8 characters of "_dir.vpk": "pak01_dir.vpk" leaves "pak01". The prefix is in lower
    // case, as name was lowered above.
    const std::string prefix = name.substr(0, name.size() - 8);
    std::error_code error;
    // A folder that can't be listed ends the loop without an exception, leaving the files gathered
    // so far.
    for (fs::directory_iterator it(package.parent_path(), error), end; !error && it != end; it.increment(error))
        if (arena::is_package_part(prefix, it->path().filename().string()))
            files.push_back(it->path());
    return files;
}

// No stamp means scan reads the package but neither looks it up nor stores it.
std::optional<PackStamp> stamp_of(const fs::path& package)
{
    const std::vector<fs::path> files = package_files(package);
    auto stamp = pack_stamp(files);
    return stamp ? std::optional<PackStamp>(*stamp) : std::nullopt;
}

std::vector<fs::path> search_roots(const ScanInputs& inputs)
{
    std::vector<fs::path> roots;
    auto add = [&](const fs::path& root) {
        // A library reached both through the CS2 folder and through the Steam search is kept once,
        // so its packages are not listed twice.
        if (std::none_of(roots.begin(), roots.end(), [&](const fs::path& r) { return same_path(r, root); }))
            roots.push_back(root);
    };
    if (inputs.cs2_folder) {
        fs::path folder = *inputs.cs2_folder;
        // Drops trailing separators, since "common/game/" has an empty file name and its parent
        // would be "common/game". The relative-path test stops at "/", which is its own parent and
        // would loop forever.
        while (!folder.empty() && !folder.has_filename() && folder.has_relative_path())
            folder = folder.parent_path();
        const fs::path common = folder.parent_path();
        const fs::path steamapps = common.parent_path();
        // For "/lib/steamapps/common/game" the root is "/lib". A folder laid out otherwise adds no
        // root.
        if (base::ascii_lower(common.filename().string()) == "common" && base::ascii_lower(steamapps.filename().string()) == "steamapps")
            add(steamapps.parent_path());
    }
    if (inputs.search_steam) {
        // The Steam places of the system the editor runs on, as the CS2 search looks at them.
        const auto installs = assets::find_install_records(assets::RealFiles(), assets::this_host(), assets::home_dir(),
                                                           assets::ProcessEnv());
        for (const fs::path& library : assets::workshop::unique_libraries(installs))
            add(library);
    }
    return roots;
}

} // namespace

Found read_summary(const fs::path& package, std::string_view title, const std::vector<std::string>& known)
{
    auto maps = assets::workshop::read_workshop_map(package);
    // The error text is a result like any other: scan caches it, so a package that failed is not
    // tried again until its stamp changes.
    if (!maps)
        return training::error_text(maps.error());
    Summary summary;
    for (const assets::workshop::WorkshopMapContent& map : *maps) {
        const maplogic::TrainingMapReading reading = maplogic::read_training_map(map, title, known);
        summary.maps.push_back({map.name, reading.map_guess, reading.zeduvas.size(), reading.spawns.size()});
    }
    return summary;
}

void scan(const std::function<void(TrainingScanEvent)>& send, const std::function<void()>& repaint,
          const ScanInputs& inputs)
{
    // Without a cancel flag the scan runs to its end.
    auto cancelled = [&] { return inputs.cancel && inputs.cancel->load(); };
    try {
        std::vector<assets::workshop::WorkshopMap> listed;
        for (const fs::path& root : search_roots(inputs)) {
            auto items = assets::workshop::list_workshop_maps(assets::RealFiles(), root);
            listed.insert(listed.end(), items.begin(), items.end());
        }
        Cache cache = load_cache(inputs.cache_file);
        bool changed = false;
        auto save = [&] {
            // A failed save is only logged; the scan goes on with the cache in memory.
            if (auto saved = store_cache(inputs.cache_file, cache); !saved)
                spdlog::warn("editor.training: the training map cache couldn't be written: {}", to_string(saved.error()));
        };
        for (const assets::workshop::WorkshopMap& item : listed) {
            if (cancelled()) {
                send(ScanDone{});
                repaint();
                return;
            }
            const std::optional<PackStamp> stamp = stamp_of(item.path);
            if (stamp) {
                auto hit = std::find_if(cache.entries.begin(), cache.entries.end(),
                                        [&](const Entry& e) { return same_path(e.pack, item.path); });
                if (hit != cache.entries.end() && is_current(*hit, item.path, stamp->size, stamp->modified)) {
                    send(ScanFound{{hit->found, item}});
                    repaint();
                    continue;
                }
            }
            Found found = read_summary(item.path, item.title, inputs.known_maps);
            // Asked again because reading may take long: a result that arrives after cancelling is
            // neither stored nor sent.
            if (cancelled()) {
                send(ScanDone{});
                repaint();
                return;
            }
            if (stamp) {
                // The outdated entry has to go before the new one is added, since the lookup above
                // takes the first entry with this path.
                forget_pack(cache.entries, item.path);
                cache.entries.push_back({item.path, stamp->size, stamp->modified, found});
                // Saved after each package read, so a scan cancelled later keeps the work done so
                // far.
                save();
                changed = true;
            }
            // The result is moved only now, after the cache took its copy.
            send(ScanFound{{std::move(found), item}});
            repaint();
        }
        if (cancelled()) {
            send(ScanDone{});
            repaint();
            return;
        }
        // Reached only when the whole list was gone through. The size before and after tells
        // whether keep_found dropped entries, which needs a save even if no package was read.
        const std::size_t before = cache.entries.size();
        std::vector<fs::path> packs;
        packs.reserve(listed.size());
        for (const assets::workshop::WorkshopMap& item : listed)
            packs.push_back(item.path);
        keep_found(cache.entries, std::span<const fs::path>(packs));
        if (changed || cache.entries.size() != before)
            save();
    } catch (const std::exception& failure) {
        send(ScanFailed{std::string("the reader failed (") + failure.what() + ")"});
    } catch (...) {
        send(ScanFailed{"the reader failed (unknown error)"});
    }
    // Also follows ScanFailed, so a receiver can wait for ScanDone alone to know the scan is over.
    send(ScanDone{});
    repaint();
}

std::vector<TrainingMapChoice> package_choices(const FoundTrainingMap& package)
{
    return import_choices({package}, {});
}

std::vector<TrainingMapChoice> import_choices(const std::vector<FoundTrainingMap>& picked,
                                              const std::vector<FoundTrainingMap>& found)
{
    std::vector<TrainingMapChoice> out;
    auto add = [&](const FoundTrainingMap& package) {
        const auto* summary = std::get_if<Summary>(&package.found);
        if (!summary)
            return;
        for (const MapSummary& m : summary->maps) {
            if (m.zeduvas == 0 && m.spawns == 0)
                continue;
            // A duplicate is the same map name in the same package; equal names in different
            // packages both stay. Picked packages are added first, so their version wins over the
            // found one.
            const bool known = std::any_of(out.begin(), out.end(), [&](const TrainingMapChoice& c) {
                return same_path(c.path, package.map.path) && c.map == m.map;
            });
            if (!known)
                out.push_back({package.map.id, package.map.title, package.map.path, m.map, m.guess, m.zeduvas, m.spawns});
        }
    };
    for (const FoundTrainingMap& p : picked)
        add(p);
    for (const FoundTrainingMap& p : found)
        add(p);
    // Maps with zeduvas come first and the order is otherwise kept: counts 0, 5, 0, 2 become 5, 2,
    // 0, 0.
    std::stable_sort(out.begin(), out.end(), [](const TrainingMapChoice& a, const TrainingMapChoice& b) {
        return a.zeduvas > 0 && b.zeduvas == 0;
    });
    return out;
}

assets::workshop::WorkshopMap workshop_map_for_file(const fs::path& picked, const std::vector<FoundTrainingMap>& found)
{
    // An exact path match is preferred. The folder name is the second try, for a file that lies in
    // a folder named by its item number. Either way the result keeps the path as picked.
    for (const FoundTrainingMap& f : found)
        if (same_path(f.map.path, picked))
            return {f.map.id, f.map.title, picked};
    const std::string folder = picked.parent_path().filename().string();
    const bool digits = !folder.empty() && std::all_of(folder.begin(), folder.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits)
        for (const FoundTrainingMap& f : found)
            if (f.map.id == folder)
                return {f.map.id, f.map.title, picked};
    const std::string id = digits ? folder : std::string();
    std::string stem;
    if (!picked.has_filename()) {
        stem = "training map";
    } else {
        const std::string name = picked.filename().string();
        const auto dot = name.rfind('.');
        // A leading dot starts no extension, so ".vpk" stays whole.
        stem = (dot == std::string::npos || dot == 0 || name == "..") ? name : name.substr(0, dot);
        // A name in no text encoding would show as garbage in the picker.
        if (!base::is_valid_utf8(stem))
            stem = "training map";
        // Has to come before underscores turn into spaces, or the suffix would no longer match:
        // "my_map_dir.vpk" becomes "my_map", then "my map".
        if (stem.size() >= 4 && stem.ends_with("_dir"))
            stem.resize(stem.size() - 4);
    }
    std::replace(stem.begin(), stem.end(), '_', ' ');
    // A stem that only repeats the number says nothing: "123.vpk" in folder "123" is titled
    // "Workshop item 123".
    const std::string title = stem.empty() || stem == id ? "Workshop item " + id : stem;
    return {id, title, picked};
}

base::Result<maplogic::TrainingMapReading, std::string> read_for_import(const fs::path& package, std::string_view map,
                                                                         std::string_view title,
                                                                         const std::vector<std::string>& known)
{
    try {
        auto maps = assets::workshop::read_workshop_map(package);
        if (!maps)
            return base::unexpected(training::error_text(maps.error()));
        for (const assets::workshop::WorkshopMapContent& m : *maps)
            if (m.name == map)
                return maplogic::read_training_map(m, title, known);
        // The file may have changed since the choice was offered, so the map is looked up by name
        // again.
        return base::unexpected("the pack has no map " + std::string(map) + " any more");
    } catch (...) {
        return base::unexpected(std::string("the map couldn't be read (the reader failed)"));
    }
}

std::optional<std::string> leading_digits(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    // More than 20 digits are refused, not cut short.
    if (n == 0 || n > 20)
        return std::nullopt;
    return std::string(text.substr(0, n));
}

std::optional<std::string> parse_workshop_id(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos)
        return std::nullopt;
    // The search from the end must succeed, as a character other than a blank was found above. For
    // "  42 " first is 2 and the last is 3, giving "42".
    text = text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return leading_digits(text);
    // The "?" or "&" keeps a longer name ending in "id" from matching. Once a key is found its
    // value decides: "?id=12&x=1" gives "12", "?id=x" gives nothing, and the path is not tried.
    for (std::string_view key : {"?id=", "&id="})
        if (auto at = text.find(key); at != std::string_view::npos)
            return leading_digits(text.substr(at + key.size()));
    // Without an id parameter the last path segment may be the number: "files/123/?a=b" is cut to
    // "files/123" and gives "123".
    text = text.substr(0, text.find_first_of("?#"));
    while (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    const auto slash = text.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view last = text.substr(slash + 1);
    // leading_digits alone would take "12" from "12ab", so the whole segment must be digits.
    if (last.empty() || !std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return leading_digits(last);
}

} // namespace editor::training_maps
