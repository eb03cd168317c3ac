// Demos found by the folder scan (the CS2 replays folders and, when allowed, the downloads folder) and files the
// user hands over, each known by its fingerprint. A file still being written is taken only once two scans saw the
// same size and time.
#include "core/matches/library.h"

#include "replay/fingerprint.h"
#include "replay/name.h"

#include "base/log_entry.h"
#include "base/utf8.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The key of the look that asks the port for the replays folders: no path, so no folder's look.
constexpr std::string_view replays_folders_look = "\n replays folders";
constexpr std::int64_t young_seconds = 599;
constexpr std::int64_t fresh_seconds = 5;

bool ends_with_dem(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".dem") == 0;
}

// The folder of a demo's path, as the looks at folders name it.
std::string folder_of(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

// The files of a scan that look like demos but are not taken, by reason: how many, and the first of them. They can
// make no entry (an entry is known by the fingerprint, and keeps its name as a text), so the log names them, one
// line for each reason.
class PassedOver {
public:
    void add(std::string reason, const fs::path& path)
    {
        auto [at, added] = reasons_.try_emplace(std::move(reason), Files{0, path.string()});
        at->second.count += 1;
    }

    // One line for each reason, in the order of the reasons' texts; none when nothing was passed over.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const auto& [reason, files] : reasons_)
            out.push_back(fmt::format("matches.scan: files that look like demos were passed over reason={} files={} "
                                      "first={}",
                base::log_quoted(reason), files.count, base::log_quoted(files.first)));
        return out;
    }

private:
    struct Files {
        std::size_t count = 0;
        std::string first;
    };
    std::map<std::string, Files> reasons_;
};

std::string candidate_refusal(const std::error_code& error)
{
    if (error == std::errc::invalid_argument)
        return "not a file with a readable name";
    return "its file could not be looked at: " + error.message();
}

// The places, rising, of the entries of a demo outside the library at `text`, or with `ours`, of the library's own
// copies named `text`.
std::vector<std::size_t> files_at(matches::LibraryData& data, bool ours, std::string_view text)
{
    return data.entry_files.find(data.index.matches, ours, text, data.entry_changes.unknowns);
}

std::int64_t unix_seconds(base::Timestamp time)
{
    return time.seconds().time_since_epoch().count();
}

} // namespace

matches::FolderListing matches::ReplayFolders::list(const fs::path& folder,
                                                   const std::function<bool(const std::string&)>& wanted)
{
    FolderListing listing;
    std::error_code error;
    listing.there = fs::is_directory(folder, error);
    listing.parent_there = fs::is_directory(folder.parent_path(), error);
    fs::directory_iterator it(folder, error);
    if (error)
        return listing;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string name = it->path().filename().string();
        if (!wanted(name))
            continue;
        if (!base::is_valid_utf8(name)) {
            listing.passed_over.push_back({"its name is no UTF-8 text", it->path()});
            continue;
        }
        auto candidate = demo_candidate(it->path());
        if (candidate)
            listing.demos.push_back(std::move(*candidate));
        else
            listing.passed_over.push_back({candidate_refusal(candidate.error()), it->path()});
    }
    return listing;
}

base::Result<std::string, std::error_code> matches::ReplayFolders::fingerprint(const fs::path& demo)
{
    return replay::fingerprint::fingerprint_demo(demo);
}

namespace {

using FingerprintAnswer = base::Result<std::string, std::error_code>;

// The fingerprints of a folder's demos read at once, each kept as it comes: when the look at them ends before they
// all have, the check takes those that came before the first still under way, as it would have one after the other.
struct FingerprintAnswers {
    explicit FingerprintAnswers(std::size_t demos) : answers(demos) {}
    std::mutex mutex;
    std::vector<std::optional<FingerprintAnswer>> answers;
};

// The fingerprints of `demos` into `kept`, each on a thread of its own (the caller's the first's). A thread that
// cannot be made leaves its demo to the caller's thread.
void fingerprint_all(matches::ReplayFolders& port, const std::vector<fs::path>& demos, FingerprintAnswers& kept)
{
    auto one = [&](std::size_t i) {
        std::optional<FingerprintAnswer> answer;
        try {
            answer.emplace(port.fingerprint(demos[i]));
        } catch (const std::bad_alloc&) {
            answer.emplace(base::unexpected(std::make_error_code(std::errc::not_enough_memory)));
        }
        std::lock_guard lock(kept.mutex);
        kept.answers[i] = std::move(answer);
    };
    std::vector<std::thread> helpers;
    std::vector<std::size_t> left;
    for (std::size_t i = 1; i < demos.size(); ++i) {
        try {
            helpers.emplace_back(one, i);
        } catch (const std::system_error&) {
            left.push_back(i);
        }
    }
    if (!demos.empty())
        one(0);
    for (std::size_t i : left)
        one(i);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

std::string matches::to_string(const AddError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

std::uint64_t matches::scan_folders(Library& library, std::optional<SteamId> player)
{
    return check_folders(library, player).entered;
}

matches::FolderCheck matches::check_folders(Library& library, std::optional<SteamId> player)
{
    set_player(library, player);
    bool watch_downloads = false;
    {
        auto guard = lock_library(library);
        watch_downloads = guard->index.settings.watch_downloads;
    }
    std::vector<DemoCandidate> candidates;
    PassedOver passed;
    std::vector<std::pair<std::string, std::string>> changed_files; // (the id that holds it, its path)
    FolderCheck found;
    std::shared_ptr<ReplayFolders> port = library.shared_replay_folders();
    // A folder that does not answer in time is named and left out; the others are checked all the same. The line
    // gives the limit of the look that went past it: a listing's, or the fingerprints' longer one.
    auto not_answering = [&](const std::string& folder, std::chrono::milliseconds limit) {
        if (std::find(found.not_answering.begin(), found.not_answering.end(), folder) != found.not_answering.end())
            return;
        found.not_answering.push_back(folder);
        spdlog::warn("matches.scan: a folder did not answer in time and was left out of this check folder={} "
                     "limit_ms={}",
                     base::log_quoted(folder), limit.count());
    };
    auto list = [&](const fs::path& folder, std::function<bool(const std::string&)> wanted) {
        std::optional<FolderListing> listing = library.folder_looks.look<FolderListing>(
            folder.string(), folder_answer_limit,
            [port, folder, wanted = std::move(wanted)] { return port->list(folder, wanted); });
        if (!listing)
            not_answering(folder.string(), folder_answer_limit);
        return listing;
    };
    auto take = [&](FolderListing& listing) {
        for (DemoCandidate& candidate : listing.demos)
            candidates.push_back(std::move(candidate));
        for (const PassedOverFile& file : listing.passed_over)
            passed.add(file.reason, file.path);
    };
    // The port may look at the disk too (the game's library folders, a folder chosen by hand).
    auto replays_folders = library.folder_looks.look<std::vector<fs::path>>(std::string(replays_folders_look),
                                                                            folder_answer_limit,
                                                                            [port] { return port->folders(); });
    if (!replays_folders)
        spdlog::warn("matches.scan: the CS2 replays folders could not be found in time; they were left out of this "
                     "check limit_ms={}",
                     folder_answer_limit.count());
    for (const fs::path& folder : replays_folders.value_or(std::vector<fs::path>{})) {
        auto listing = list(folder, ends_with_dem);
        if (!listing)
            continue;
        // A game that has not saved a replay yet has no replays folder; one whose own folder is gone is no game.
        if (!listing->there && !listing->parent_there)
            ++found.games_gone;
        take(*listing);
    }
    if (watch_downloads)
        if (auto downloads = port->downloads_folder())
            if (auto listing =
                    list(*downloads, [](const std::string& name) { return replay::name::is_faceit_demo_name(name); }))
                take(*listing);

    const std::int64_t scan_time = unix_seconds(base::Timestamp::now());
    bool taken_out_any = false;
    std::vector<std::string> taken_out;
    // The demos to fingerprint, of one folder, in the order they were listed: fingerprinted together, several at
    // once, then entered one after the other in that order.
    struct Fingerprinted {
        const DemoCandidate* candidate;
        std::string path;
        FileStamp stamp;
        std::string folder;
    };
    std::vector<Fingerprinted> batch;
    auto enter = [&](const Fingerprinted& taken, const std::string& id) {
        const DemoCandidate& candidate = *taken.candidate;
        bool has_file = has_match_file(library, id);
        bool missing = demo_missing(library, id);
        auto guard = lock_library(library);
        guard->known_files.note(taken.path, taken.stamp);
        auto& list = guard->index.matches;
        std::vector<std::size_t> same_file = files_at(*guard, false, taken.path);
        std::vector<std::size_t> same_name = files_at(*guard, true, candidate.name);
        same_file.insert(same_file.end(), same_name.begin(), same_name.end());
        std::sort(same_file.begin(), same_file.end());
        std::erase_if(same_file, [&](std::size_t at) { return list[at].id == id || list[at].state != State::failed; });
        for (std::size_t at : same_file)
            taken_out.push_back(list[at].id);
        // From the last: the places before it stay where they are.
        for (auto at = same_file.rbegin(); at != same_file.rend(); ++at) {
            const std::string& gone = list[*at].id;
            guard->queue.erase(gone);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at));
            guard->entry_changes.unknown(); // the entries after it moved up
            taken_out_any = true;
        }
        if (enter_demo(guard, id, candidate, false, has_file, missing))
            found.entered += 1;
        else if (guard->index.matches.size() >= most_matches && !find_entry(*guard, id))
            found.left_out += 1;
    };
    auto fingerprint_batch = [&] {
        if (batch.empty())
            return;
        std::vector<fs::path> demos;
        for (const Fingerprinted& taken : batch)
            demos.push_back(taken.candidate->path);
        // One look for the batch, as long as one fingerprint: its demos are read at the same time.
        // What came in is taken whether or not the look ended in time.
        auto kept = std::make_shared<FingerprintAnswers>(batch.size());
        (void)library.folder_looks.look<bool>(batch.front().folder, library.fingerprint_wait,
                                              [port, demos = std::move(demos), kept] {
                                                  fingerprint_all(*port, demos, *kept);
                                                  return true;
                                              });
        std::vector<std::optional<FingerprintAnswer>> answers;
        {
            std::lock_guard lock(kept->mutex);
            answers = kept->answers;
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!answers[i]) {
                // The first demo that has not answered: the folder is left out from it on.
                not_answering(batch.front().folder, library.fingerprint_wait);
                break;
            }
            auto& fingerprint = *answers[i];
            if (!fingerprint) {
                spdlog::warn("matches.scan: a demo could not be fingerprinted error={}",
                             fingerprint.error().message());
                continue;
            }
            enter(batch[i], *fingerprint);
        }
        batch.clear();
    };
    for (const DemoCandidate& candidate : candidates) {
        // A file listed twice (a folder that is both a replays folder and the downloads folder) is looked at again
        // only once the first is entered, and so is known then.
        if (std::any_of(batch.begin(), batch.end(),
                        [&](const Fingerprinted& taken) { return taken.candidate->path == candidate.path; }))
            fingerprint_batch();
        if (candidate.size < smallest_demo) {
            passed.add("it is shorter than any demo", candidate.path);
            continue;
        }
        const base::Timestamp modified = file_time_of(candidate.modified);
        const std::int64_t age = scan_time - unix_seconds(modified);
        const bool young = age >= 0 && age <= young_seconds;
        const bool fresh = age >= 0 && age < fresh_seconds;
        const std::string path = candidate.path.string();
        const FileStamp stamp{candidate.size, modified};
        {
            auto guard = lock_library(library);
            if (guard->known_files.stamp_of(path) == stamp)
                continue;
            const std::vector<Entry>& list = guard->index.matches;
            const std::vector<std::size_t> at_path = files_at(*guard, false, path);
            bool recorded = std::any_of(at_path.begin(), at_path.end(), [&](std::size_t at) {
                return list[at].demo.bytes == stamp.size && list[at].file_time == modified;
            });
            if (recorded) {
                guard->known_files.note(path, stamp);
                continue;
            }
            // A demo that changed after it was entered (cut short or grown while it was read, or written again) has
            // another fingerprint, and would be a second match of the one file beside the first. The first stays,
            // as it was read or will be read from the file as it now is; only a failed one gives way to the new file.
            auto held = std::find_if(at_path.begin(), at_path.end(),
                                     [&](std::size_t at) { return list[at].state != State::failed; });
            if (held != at_path.end()) {
                guard->known_files.note(path, stamp);
                changed_files.emplace_back(list[*held].id, path);
                continue;
            }
            if (fresh) {
                ++found.settling;
                continue;
            }
            if (young) {
                auto settling = guard->settling_files.find(path);
                bool seen = settling != guard->settling_files.end() && settling->second == stamp;
                guard->settling_files[path] = stamp;
                if (!seen) {
                    ++found.settling;
                    continue;
                }
            }
            guard->settling_files.erase(path);
        }
        const std::string folder = candidate.path.parent_path().string();
        if (!batch.empty() && batch.front().folder != folder)
            fingerprint_batch();
        if (std::find(found.not_answering.begin(), found.not_answering.end(), folder) != found.not_answering.end())
            continue;
        batch.push_back(Fingerprinted{&candidate, path, stamp, folder});
        if (batch.size() >= fingerprints_at_once)
            fingerprint_batch();
    }
    fingerprint_batch();
    for (const auto& [id, path] : changed_files)
        spdlog::warn("matches.scan: a demo changed after it was entered; its match stays the one entry of the file "
                     "id={} path={}",
                     id, base::log_quoted(path));
    {
        std::vector<std::string> lines = passed.lines();
        bool again = false;
        {
            auto guard = lock_library(library);
            again = lines == guard->passed_over_said;
            guard->passed_over_said = lines;
        }
        if (!again)
            for (const std::string& line : lines)
                spdlog::warn("{}", line);
    }
    if (found.left_out > 0)
        spdlog::warn("matches.scan: the match library is full; demos found were not entered most={} left_out={}",
                     most_matches, found.left_out);
    for (const std::string& id : taken_out)
        remove_match_files(library, id);

    // Refresh the gone marks.
    std::vector<std::pair<std::string, std::string>> demos;
    {
        auto guard = lock_library(library);
        for (const Entry& entry : guard->index.matches)
            demos.emplace_back(entry.id, entry.demo.path);
    }
    // One look per folder the demos lie in; the marks of a folder that does not answer stay as they are. The
    // library's own copies, each in its match's folder, lie in the library's folder: one look for all of them, not a
    // thread for each match.
    std::map<std::string, std::vector<std::size_t>> by_folder;
    const std::string library_folder = library.folder() ? (*library.folder() / "").string() : std::string();
    for (std::size_t i = 0; i < demos.size(); ++i) {
        const std::string& path = demos[i].second;
        const bool inside = !library_folder.empty() && path.starts_with(library_folder);
        by_folder[inside ? library.folder()->string() : folder_of(path)].push_back(i);
    }
    std::vector<std::optional<bool>> gone(demos.size());
    for (const auto& [folder, members] : by_folder) {
        if (std::find(found.not_answering.begin(), found.not_answering.end(), folder) != found.not_answering.end())
            continue;
        std::vector<std::string> paths;
        for (std::size_t i : members)
            paths.push_back(demos[i].second);
        auto answered = library.folder_looks.look<std::vector<bool>>(folder, folder_answer_limit, [paths] {
            std::vector<bool> marks;
            for (const std::string& path : paths) {
                std::error_code error;
                auto status = fs::status(path, error);
                marks.push_back(error || !fs::exists(status));
            }
            return marks;
        });
        if (!answered) {
            not_answering(folder, folder_answer_limit);
            continue;
        }
        for (std::size_t k = 0; k < members.size(); ++k)
            gone[members[k]] = (*answered)[k];
    }
    {
        auto guard = lock_library(library);
        bool changed = false;
        std::map<std::string, std::size_t> position;
        for (std::size_t i = 0; i < demos.size(); ++i)
            position.emplace(demos[i].first, i);
        for (Entry& entry : guard->index.matches) {
            auto found = position.find(entry.id);
            if (found == position.end() || demos[found->second].second != entry.demo.path)
                continue;
            const std::optional<bool>& mark = gone[found->second];
            if (mark && entry.demo.gone != *mark) {
                entry.demo.gone = *mark;
                if (!entry.demo.gone)
                    note_demo_back(*guard, entry);
                note_changed(guard, entry);
                changed = true;
            }
        }
        if (changed)
            mark_noted_changed(guard);
    }
    {
        auto guard = lock_library(library);
        guard->last_scan = base::Timestamp::now();
        found.full = guard->index.matches.size() >= most_matches;
        // After the gone marks: a demo that came back is tried, one still gone waits for it.
        found.read_again = std::exchange(guard->wrote_again, false)
                               ? read_again_passing(guard, ReadAgain::refused_saves)
                               : 0;
        found.read_again += read_again_passing(guard, ReadAgain::trial);
        // The entries entered were noted as they were; those taken out moved the others up, which no note follows.
        if (taken_out_any)
            mark_changed(guard);
        else if (found.entered > 0 || found.read_again > 0)
            mark_noted_changed(guard);
    }
    return found;
}

base::Result<std::string, matches::AddError> matches::add_demo_file(Library& library, const fs::path& path,
                                                                    std::optional<SteamId> player)
{
    std::string name = path.filename().string();
    if (name.empty() || !base::is_valid_utf8(name) || !replay::name::is_demo_name(name))
        return base::unexpected(AddError{AddNotADemo{}});
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error)
        return base::unexpected(AddError{AddFailed{error.message()}});
    auto candidate = demo_candidate(canonical);
    if (!candidate) {
        std::string text = candidate.error() == std::errc::invalid_argument ? "not a file with a readable name"
                                                                            : candidate.error().message();
        return base::unexpected(AddError{AddFailed{text}});
    }
    // The scan passes over such files; one handed over by the player is refused with a word rather than becoming a
    // match that can only fail.
    if (candidate->size < smallest_demo)
        return base::unexpected(AddError{AddTooShort{}});
    auto fingerprint = replay::fingerprint::fingerprint_demo(canonical);
    if (!fingerprint)
        return base::unexpected(AddError{AddFailed{fingerprint.error().message()}});
    const std::string id = *fingerprint;
    bool has_file = has_match_file(library, id);
    bool missing = demo_missing(library, id);
    set_player(library, player);
    auto guard = lock_library(library);
    if (guard->index.matches.size() >= most_matches && !find_entry(*guard, id))
        return base::unexpected(AddError{AddLibraryFull{}});
    guard->known_files.note(candidate->path.string(), FileStamp{candidate->size, file_time_of(candidate->modified)});
    if (enter_demo(guard, id, *candidate, true, has_file, missing))
        mark_noted_changed(guard);
    return id;
}
