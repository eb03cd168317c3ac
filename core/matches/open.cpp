// Opening the library at start: the index read, leftovers swept, match folders the index does not know taken back,
// forgotten matches' folders removed, and the demos that must be read (again) queued.
#include "core/matches/library.h"
#include "core/matches/practise.h"
#include "core/matches/write_atomically.h"

#include "platform/free_memory.h"

#include "base/file.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool is_plain_file(const fs::path& path)
{
    std::error_code error;
    auto status = fs::symlink_status(path, error);
    return !error && fs::is_regular_file(status);
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<matches::Entry> readd_folder(const fs::path& folder, const std::string& id)
{
    std::optional<fs::path> copy;
    for (const char* name : {"demo.dem.zst", "demo.dem.gz", "demo.dem.bz2"})
        if (is_plain_file(folder / name)) {
            copy = folder / name;
            break;
        }
    const fs::path match_file = folder / "match.json.zst";
    auto header = replay::store::open_match_file(match_file);
    if (!copy && !header)
        return std::nullopt;
    matches::Entry entry;
    entry.id = id;
    entry.added_at = base::Timestamp::now();
    std::error_code error;
    if (copy) {
        entry.name = copy->filename().string();
        auto bytes = fs::file_size(*copy, error);
        entry.demo = matches::DemoFile{copy->string(), true, error ? 0 : bytes, false};
        auto modified = base::write_time_of(*copy);
        entry.file_time = modified ? matches::file_time_of(*modified) : base::Timestamp{};
    } else {
        entry.demo = matches::DemoFile{(folder / "demo.dem.zst").string(), false, 0, true};
        auto modified = base::write_time_of(match_file);
        entry.file_time = modified ? matches::file_time_of(*modified)
                                   : base::Timestamp::from_sys_time(
                                         std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    }
    if (header) {
        entry.state = matches::State::ready;
        auto summary = matches::summarize_match(*header);
        entry.map = summary.map;
        entry.source_match_id = summary.source_match_id;
        entry.source = summary.source;
        entry.mine = summary.mine;
        entry.won = summary.won;
        entry.score = summary.score;
        entry.rounds = summary.rounds;
        entry.kills = summary.kills;
        entry.deaths = summary.deaths;
        entry.assists = summary.assists;
    } else {
        entry.state = matches::State::queued;
        entry.source = replay::Source::other;
    }
    return entry;
}

} // namespace

void matches::sweep_temp_files(const fs::path& folder)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return;
    std::vector<fs::path> leftovers;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string name = it->path().filename().string();
        if (!base::is_valid_utf8(name))
            continue;
        if (name == matches::kept_index_name && is_plain_file(it->path())) {
            leftovers.push_back(it->path());
            continue;
        }
        auto mark = name.find(".tmp-");
        if (mark == std::string::npos)
            continue;
        std::string_view stem = std::string_view(name).substr(0, mark);
        std::string_view digits = std::string_view(name).substr(mark + 5);
        if (stem != "index.json" && stem != "notes.json" && stem != "match.json.zst" && stem != "demo")
            continue;
        if (!all_digits(digits) || !is_plain_file(it->path()))
            continue;
        leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers) {
        std::error_code ignored;
        fs::remove(leftover, ignored);
    }
}

std::optional<fs::path> matches::own_copy_path(const fs::path& folder, std::string_view id,
                                               const std::string& recorded)
{
    // The recorded path may come from another system's separators; its last component is what counts.
    auto slash = recorded.find_last_of("/\\");
    std::string name = slash == std::string::npos ? recorded : recorded.substr(slash + 1);
    if (!base::is_valid_utf8(name) || (name != "demo.dem.gz" && name != "demo.dem.zst" && name != "demo.dem.bz2"))
        return std::nullopt;
    return folder / std::string(id) / name;
}

namespace {

// What the opening's file work comes to: the index read and reconciled with the folder, the queue of what must be
// read (again), and whether the index changed from the one on disk.
struct OpenedIndex {
    matches::Index index;
    std::deque<std::string> queue;
    bool changed = false;
};

OpenedIndex open_index(const fs::path& folder, matches::IndexReading& reading)
{
    using namespace matches;
    Index index = read_index(folder, &reading);
    practise::clear_unpacked(folder);
    sweep_temp_files(folder);
    bool changed = false;

    std::vector<Entry> readded;
    {
        base::RepeatedEvent found_again(spdlog::level::info,
                                        "matches.open: a match's folder the index did not know is a match again");
        std::unordered_map<std::string, bool> known;
        known.reserve(index.matches.size());
        for (const Entry& entry : index.matches)
            known.emplace(entry.id, true);
        std::error_code error;
        fs::directory_iterator it(folder, error);
        if (!error) {
            for (; it != fs::directory_iterator(); it.increment(error)) {
                if (error)
                    break;
                std::string name = it->path().filename().string();
                if (!base::is_valid_utf8(name) || !is_match_id(name))
                    continue;
                std::error_code status_error;
                auto status = it->symlink_status(status_error);
                if (status_error || !fs::is_directory(status))
                    continue;
                sweep_temp_files(it->path());
                if (known.contains(name))
                    continue;
                if (index.forgotten.contains(name)) {
                    std::error_code removal;
                    fs::remove_all(it->path(), removal);
                    if (removal)
                        spdlog::warn("matches.open: what stayed of a removed match could not be removed error={} id={}",
                                     removal.message(), name);
                    continue;
                }
                if (auto entry = readd_folder(it->path(), name)) {
                    // A library rebuilt from its folders has one for each of its matches: one line and a count.
                    found_again.add(fmt::format("id={} state={}", name, wire_name(entry->state)));
                    readded.push_back(std::move(*entry));
                }
            }
        }
    }
    std::sort(readded.begin(), readded.end(), [](const Entry& a, const Entry& b) {
        return a.file_time != b.file_time ? a.file_time < b.file_time : a.id < b.id;
    });
    // More folders than a library holds: the first ones in that order are taken, so that the index written stays
    // one its reader takes; the others stay on the disk, untouched.
    const std::size_t room = most_matches - std::min(most_matches, index.matches.size());
    if (readded.size() > room) {
        spdlog::error("matches.open: more match folders than a library holds; the others are left as they are "
                      "most={} left_out={}",
                      most_matches, readded.size() - room);
        readded.resize(room);
    }
    if (!readded.empty())
        changed = true;
    for (Entry& entry : readded)
        index.matches.push_back(std::move(entry));

    std::deque<std::string> queue;
    for (Entry& entry : index.matches) {
        if (entry.demo.ours) {
            auto own = own_copy_path(folder, entry.id, entry.demo.path);
            if (!own) {
                spdlog::warn("matches.open: the index called a file that is no copy the launcher's own id={}", entry.id);
                entry.demo.ours = false;
                changed = true;
            } else if (own->string() != entry.demo.path) {
                entry.demo.path = own->string();
                changed = true;
            }
        }
        switch (entry.state) {
        case State::queued:
            queue.push_back(entry.id);
            break;
        case State::reading:
            if (entry.attempts < 2) {
                entry.state = State::queued;
                entry.error.reset();
                queue.push_back(entry.id);
            } else {
                spdlog::warn("matches.open: a demo's reading never came to an end; giving it up id={}", entry.id);
                entry.state = State::failed;
                entry.error = "demo.unreadable";
                entry.reader = READER_VERSION;
            }
            changed = true;
            break;
        case State::ready:
        case State::failed: {
            std::error_code error;
            bool stale = entry.reader && *entry.reader < READER_VERSION && !entry.demo.gone &&
                         fs::exists(fs::symlink_status(entry.demo.path, error));
            if (!stale)
                break;
            if (entry.state == State::ready) {
                if (entry.attempts < 2) {
                    queue.push_back(entry.id);
                } else {
                    spdlog::warn("matches.open: a match's demo was not read again to its end; keeping the older match "
                                 "file id={}",
                                 entry.id);
                    entry.reader = READER_VERSION;
                    entry.attempts = 0;
                    changed = true;
                }
            } else {
                entry.state = State::queued;
                entry.error.reset();
                queue.push_back(entry.id);
                changed = true;
            }
            break;
        }
        }
    }
    return {std::move(index), std::move(queue), changed};
}

void save_opened(const fs::path& folder, const OpenedIndex& opened)
{
    if (!opened.changed)
        return;
    auto saved = matches::save_index(folder, opened.index);
    if (!saved)
        spdlog::error("matches.open: the match library's index could not be written error={}",
                      matches::to_string(saved.error()));
}

// A match the last run could not save or read for a cause that passes is tried at this start: a full disk may have
// been given room meanwhile.
void try_passing_failures(matches::Library& library)
{
    auto guard = matches::lock_library(library);
    if (matches::read_again_passing(guard, matches::ReadAgain::trial) > 0)
        matches::mark_noted_changed(guard);
}

// The file work of an opening behind the first pages, on its worker.
void open_behind(matches::Library& library, const fs::path& folder, const std::function<void()>& hold,
                 matches::IndexReading& reading)
{
    const auto start = std::chrono::steady_clock::now();
    OpenedIndex opened;
    try {
        if (hold)
            hold();
        opened = open_index(folder, reading);
        save_opened(folder, opened);
    } catch (const std::exception& error) {
        // The pages would wait for ever for a library that never opens: it opens empty for this run, and its
        // index on disk stays as it is.
        spdlog::error("matches.open: the match library could not be opened; it is empty for this run error={}",
                      error.what());
        library.open_failed();
        return;
    }
    const std::size_t count = opened.index.matches.size();
    // What was held up by the read, for a start that felt slow: the tasks and answers that waited for the index.
    const std::size_t waited = library.waits_for_opening();
    library.open_with(std::move(opened.index), std::move(opened.queue));
    try {
        try_passing_failures(library);
    } catch (const std::exception& error) {
        spdlog::error("matches.open: the failed matches could not be looked at error={}", error.what());
    }
    spdlog::info("matches.open: the library's index is read matches={} took_ms={} waited={}", count,
                 std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                     .count(),
                 waited);
    // The file's text and its parsed tree, freed between the entries made of them, took as much again as the
    // entries: the free pages they leave go back to the system.
    platform::give_back_free_memory();
}

} // namespace

std::shared_ptr<matches::Library> matches::open_library(std::optional<fs::path> folder,
                                                        std::shared_ptr<DemoReader> reader,
                                                        std::shared_ptr<ReplayFolders> folders)
{
    if (!folder)
        return std::make_shared<Library>(std::nullopt, Index{}, std::deque<std::string>{}, std::move(reader),
                                         std::move(folders));
    IndexReading reading;
    OpenedIndex opened = open_index(*folder, reading);
    save_opened(*folder, opened);
    auto library = std::make_shared<Library>(std::move(folder), std::move(opened.index), std::move(opened.queue),
                                             std::move(reader), std::move(folders));
    try_passing_failures(*library);
    platform::give_back_free_memory();
    return library;
}

std::shared_ptr<matches::Library> matches::open_library_behind(std::optional<fs::path> folder,
                                                               std::shared_ptr<DemoReader> reader,
                                                               std::shared_ptr<ReplayFolders> folders,
                                                               std::function<void()> hold, WorkerStart start)
{
    if (!folder)
        return open_library(std::nullopt, std::move(reader), std::move(folders));
    auto library = std::make_shared<Library>(folder, Index{}, std::deque<std::string>{}, std::move(reader),
                                             std::move(folders));
    IndexReading& reading = library->begin_opening();
    spdlog::info("matches.open: the library's index is read behind the first pages folder={}", folder->string());
    // Its own thread, not the runtime's pool: the pages and the jobs that wait for the library run there. The library
    // owns it and is not held by it: the library's end waits for it, and nothing of it is written after the end.
    auto work = [&library = *library, folder = *folder, hold = std::move(hold), &reading] {
        open_behind(library, folder, hold, reading);
    };
    try {
        library->keep_worker(start ? start(work) : std::thread(work));
    } catch (const std::system_error& error) {
        // The pages would wait for ever for a library that never opens: it opens here, as without a worker.
        spdlog::warn("matches.open: the library's worker could not be started; its index is read in place error={}",
                     error.what());
        work();
    }
    return library;
}
