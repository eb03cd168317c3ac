/*
 * Turns asks into rows and, on the way, sets off the work that would make missing pictures ready.
 * answer_states first settles what concerns the whole page, switches the cache folder when the
 * build label changes and starts the worker, then answer_asks walks the asks. answer_entry decides
 * one ask through a chain of early returns and appends to two lists, the documents to fetch and
 * the index entries shown, which are acted on only after the loop. The index, work and registry
 * locks are taken here one at a time, in short scopes.
 */
#include "core/showcase/states.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/documents.h"
#include "core/showcase/entry_pictures.h"
#include "core/showcase/trim.h"
#include "core/showcase/worker.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using showcase::Part;
using showcase::QueuedJob;
using showcase::ShowcaseAsk;
using showcase::ShowcaseEntryState;
using showcase::ShowcaseReason;
using showcase::ShowcaseStatus;

// Facts read once per answer and shared by its rows, so that they agree on the build, the renderer
// version and the time.
struct AnswerContext {
    std::string label;
    fs::path install;
    std::chrono::steady_clock::time_point moment;
    std::uint32_t version = 0;
};

std::vector<ShowcaseEntryState> every_row(const std::vector<ShowcaseAsk>& asks, ShowcaseStatus status,
                                          std::optional<ShowcaseReason> reason)
{
    std::vector<ShowcaseEntryState> rows;
    for (const ShowcaseAsk& ask : asks)
        rows.push_back(showcase::entry_row(ask, status, reason));
    return rows;
}

bool is_file(const fs::path& path)
{
    // The error_code overload does not throw; a path that cannot be examined simply counts as no
    // file.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A job with the same key replaces a queued one of a smaller part, taking over its retries; one of a part at least
// as great keeps its place and the new one is dropped.
void push_unless_covered(showcase::WorkState& work, QueuedJob job)
{
    auto same = std::find_if(work.queue.begin(), work.queue.end(),
                             [&](const QueuedJob& queued) { return queued.key == job.key; });
    if (same != work.queue.end()) {
        if (same->part >= job.part)
            return;
        // The counts move to the new job, so asking for a greater part does not give an entry a
        // fresh set of retries.
        job.retried = same->retried;
        job.progress_retries = same->progress_retries;
        work.queue.erase(same);
    }
    showcase::push_job(work, std::move(job));
}

// The revision of the arena's document to show for the ask, adding the start item the ask calls for.
std::optional<std::int32_t> revision_to_show(showcase::Showcase& showcase, const ShowcaseAsk& ask,
                                             std::vector<showcase::StartItem>& starts)
{
    // The folder is dereferenced unchecked; answer_entry has already returned for a showcase
    // without one.
    const fs::path& root = *showcase.folder();
    std::optional<std::int32_t> newest = showcase::cache::latest_document(root, ask.arena);
    // Both disk lookups come before the registry lock, so other threads do not wait on the file
    // system for it.
    bool asked_kept = ask.revision && is_file(showcase::cache::document_file(root, ask.arena, *ask.revision));
    auto lock = showcase.lock_registry();
    showcase::Registry& registry = showcase.registry();
    bool fetching = std::any_of(registry.in_flight.begin(), registry.in_flight.end(),
                                [&](const auto& pair) { return pair.second == ask.arena; });
    // Without a wanted revision the newest kept document is shown at once, even when a fetch is
    // started beside it.
    if (!ask.revision) {
        if (!registry.keeping.contains(ask.arena) && !fetching)
            starts.push_back({ask.arena, std::nullopt});
        return newest;
    }
    std::int32_t wanted = *ask.revision;
    if (asked_kept)
        return wanted;
    // A newer document stands in for the wanted one: asked for 5 with 7 kept, 7 is shown. With
    // only 4 kept while a fetch of this arena runs, nothing is shown yet.
    if (fetching || (newest && *newest > wanted))
        return newest && *newest > wanted ? newest : std::nullopt;
    bool was_asked = registry.asked_revision.contains(ask.arena);
    registry.asked_revision[ask.arena] = wanted;
    // The first such ask for an arena starts a fetch and shows nothing. A later one, with no fetch
    // running and nothing newer kept, settles for what there is: wanting 5 with 4 kept gives
    // nothing at first and 4 afterwards.
    if (!was_asked) {
        starts.push_back({ask.arena, wanted});
        return std::nullopt;
    }
    return newest;
}

ShowcaseEntryState answer_entry(showcase::Showcase& showcase, const AnswerContext& answer,
                                const showcase::SessionDigest& session, const ShowcaseAsk& ask, bool can_render,
                                std::vector<showcase::StartItem>& starts, std::vector<std::string>& touched)
{
    if (!showcase.folder())
        return showcase::entry_row(ask, ShowcaseStatus::off, std::nullopt);
    const fs::path& root = *showcase.folder();
    {
        // A block concerns the whole showcase, so it is answered before anything about the arena
        // is looked up.
        auto lock = showcase.lock_state();
        if (showcase.work().blocked)
            return showcase::entry_row(ask, ShowcaseStatus::unavailable, showcase.work().blocked);
    }
    bool gone = false;
    bool readable = false;
    bool unreadable = false;
    {
        auto lock = showcase.lock_registry();
        showcase::Registry& registry = showcase.registry();
        // Access is looked up by session as well as arena, so what one session was told about an
        // arena does not answer for another.
        gone = registry.gone.contains({session, ask.arena});
        unreadable = registry.unreadable.contains({session, ask.arena});
        auto found = registry.readable.find(session);
        readable = found != registry.readable.end() && found->second.contains(ask.arena);
    }
    if (gone)
        return showcase::entry_row(ask, ShowcaseStatus::unavailable, ShowcaseReason::not_found);
    if (!readable) {
        // Asked again after the retry instant all the same: the service may have mended the arena by then.
        starts.push_back({ask.arena, ask.revision});
        if (unreadable)
            return showcase::entry_row(ask, ShowcaseStatus::unavailable, ShowcaseReason::failed);
        return showcase::entry_row(ask, ShowcaseStatus::preparing, std::nullopt);
    }
    std::optional<std::int32_t> revision = revision_to_show(showcase, ask, starts);
    if (!revision) {
        auto lock = showcase.lock_registry();
        // A rejected document speaks for the ask only from the asked revision up: a rejected 5
        // refuses an ask for 5 but leaves an ask for 6 preparing. An ask without a revision is
        // refused by any rejection of its arena.
        bool rejected = std::any_of(showcase.registry().rejected.begin(), showcase.registry().rejected.end(),
                                    [&](const auto& pair) {
                                        return pair.first == ask.arena && (!ask.revision || pair.second >= *ask.revision);
                                    });
        return showcase::entry_row(ask, rejected ? ShowcaseStatus::unavailable : ShowcaseStatus::preparing,
                                   rejected ? std::optional(ShowcaseReason::refused) : std::nullopt);
    }
    fs::path folder = showcase::cache::entry_folder(root, answer.label, answer.version, ask.arena, *revision, ask.zeduva);
    std::string entry = showcase::cache::key_of_path(root, folder);
    // An ask for the poster alone leaves no time in `wanted`; a greater part renews the entry's
    // time.
    if (ask.part != Part::poster) {
        auto lock = showcase.lock_state();
        showcase.work().wanted[entry] = answer.moment;
    }
    ShowcaseEntryState row = showcase::entry_row(ask, ShowcaseStatus::preparing, std::nullopt);
    // Pages address the pictures by this key; the folder's own path stays the cache's.
    row.key = showcase::cache::version_text(answer.label, answer.version, *revision);
    {
        auto lock = showcase.lock_index();
        // A recorded failure wins over the disk: the row then carries its key and reason, but
        // lists no pictures even if some were drawn.
        auto failed = showcase.index().failed.find(entry);
        if (failed != showcase.index().failed.end()) {
            row.status = ShowcaseStatus::unavailable;
            row.reason = failed->second;
            return row;
        }
    }
    {
        auto lock = showcase.lock_state();
        auto given = showcase.work().given_up.find(entry);
        if (given != showcase.work().given_up.end()) {
            row.status = ShowcaseStatus::unavailable;
            row.reason = given->second;
            return row;
        }
    }
    // Pictures found so far go into the row even when the part is incomplete, so a page can show
    // them while the rest is drawn. Only a complete part ends the answer here.
    if (auto pictures = showcase::cache::read_gameplay_folder(folder, ask.part)) {
        row.stills = pictures->stills;
        row.poster = pictures->poster;
        row.gameplay = pictures->gameplay;
        if (pictures->complete) {
            row.status = ShowcaseStatus::ready;
            // Only noted here; answer_asks stamps the entries together and writes the index file
            // once per answer.
            touched.push_back(entry);
            return row;
        }
    }
    showcase::JobKey key{ask.arena, ask.zeduva, *revision};
    bool rendering = false;
    {
        auto lock = showcase.lock_state();
        showcase::WorkState& work = showcase.work();
        // Being drawn and being covered differ: if a smaller part of this entry is in work, the
        // row says rendering, yet the greater part still has to be queued.
        bool covered = work.current && work.current->first == key && work.current->second >= ask.part;
        rendering = work.current && work.current->first == key;
        bool queued = std::any_of(work.queue.begin(), work.queue.end(), [&](const QueuedJob& job) {
            return job.key == key && job.part >= ask.part;
        });
        // `holds` is above zero while switch_build tidies the folders, and a job queued then could
        // draw into a folder about to be removed. The same ask queues it next time.
        if (showcase.render_on() && work.holds == 0 && !covered && !queued) {
            QueuedJob job;
            job.key = key;
            job.entry = entry;
            job.out = folder;
            job.document = showcase::cache::document_file(root, ask.arena, *revision);
            job.install = answer.install;
            job.part = ask.part;
            push_unless_covered(work, std::move(job));
            showcase.wake().notify_all();
        }
    }
    // Pausing changes only what the row says; the job above is queued whether or not the game
    // allows rendering.
    row.status = can_render ? (rendering ? ShowcaseStatus::rendering : ShowcaseStatus::preparing)
                            : ShowcaseStatus::paused;
    return row;
}

std::vector<ShowcaseEntryState> answer_asks(showcase::Showcase& showcase, const AnswerContext& answer,
                                            const showcase::SessionDigest& session,
                                            const std::vector<ShowcaseAsk>& asks,
                                            std::vector<showcase::StartItem>& starts)
{
    // Read once before the loop, so the rows of one answer cannot disagree about being paused.
    bool can_render = showcase.game_watch().state() == 0;
    std::vector<std::string> touched;
    std::vector<ShowcaseEntryState> rows;
    for (const ShowcaseAsk& ask : asks)
        rows.push_back(answer_entry(showcase, answer, session, ask, can_render, starts, touched));
    if (!touched.empty() && showcase.folder()) {
        auto lock = showcase.lock_index();
        // Stamped in ask order and written under the same lock, so the file matches the index in
        // memory.
        for (const std::string& entry : touched)
            showcase::cache::mark_used(showcase.index(), entry);
        showcase::cache::write_index(showcase.index(), *showcase.folder());
    }
    // Each arena once, with its highest asked revision; arenas in descending byte order.
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) {
        return a.arena != b.arena ? a.arena < b.arena : a.revision < b.revision;
    });
    std::reverse(starts.begin(), starts.end());
    // unique keeps the first of a run, which the reversal made the highest revision; an empty one
    // sorts below any number. From a without a revision, a at 3 and b at 1 remain b at 1 and a at
    // 3.
    starts.erase(std::unique(starts.begin(), starts.end(),
                             [](const auto& a, const auto& b) { return a.arena == b.arena; }),
                 starts.end());
    return rows;
}

} // namespace

ShowcaseEntryState showcase::entry_row(const ShowcaseAsk& ask, ShowcaseStatus status,
                                       std::optional<ShowcaseReason> reason)
{
    ShowcaseEntryState row;
    row.arena = ask.arena;
    row.zeduva = ask.zeduva;
    row.status = status;
    row.reason = reason;
    return row;
}

void showcase::switch_build(Showcase& showcase, const std::string& label, std::uint32_t version, bool had_build)
{
    // The worker has to stop before the folders are tidied, or it could go on writing for the
    // build being left.
    if (had_build)
        stop_worker(showcase);
    if (!showcase.folder())
        return;
    {
        auto lock = showcase.lock_state();
        ++showcase.work().holds;
    }
    if (cache::prepare_folders(*showcase.folder(), label, version)) {
        // Loaded and written as a local first, so the index lock is held only for the move. If
        // preparing fails, the index in memory stays as it was.
        ShowcaseIndex index = load_index(*showcase.folder(), label, version);
        cache::write_index(index, *showcase.folder());
        auto lock = showcase.lock_index();
        showcase.index() = std::move(index);
    }
    auto lock = showcase.lock_state();
    // The hold is given back whether or not preparing worked; left standing, it would keep
    // answer_entry from queueing jobs again.
    --showcase.work().holds;
    showcase.wake().notify_all();
}

std::vector<ShowcaseEntryState> showcase::answer_states(const std::shared_ptr<Showcase>& showcase,
                                                        const AnswerServices& services,
                                                        const web::DigestedContext& context,
                                                        const std::vector<ShowcaseAsk>& asks, bool remember)
{
    if (!showcase->folder() || !showcase->helper_port().renderer_version() || !showcase->render_on())
        return every_row(asks, ShowcaseStatus::off, std::nullopt);
    // Noted before the install is looked up, so the listing counts for the session even when this
    // answer ends in no_install.
    if (remember)
        for (const ShowcaseAsk& ask : asks)
            note_readable(*showcase, context.token_digest, ask.arena);
    if (!showcase->helper_port().renderer_version())
        return every_row(asks, ShowcaseStatus::unavailable, ShowcaseReason::no_install);
    std::optional<InstallFacts> install = services.read_install ? services.read_install() : std::nullopt;
    // The label becomes a folder name in the cache, so one that cannot serve as such is treated
    // like a missing install.
    if (!install || !cache::is_safe_name(install->label))
        return every_row(asks, ShowcaseStatus::unavailable, ShowcaseReason::no_install);
    AnswerContext answer{install->label, install->folder, services.clock->now(), 0};
    if (auto version = showcase->helper_port().renderer_version()) {
        answer.version = *version;
        // Held through the whole switch: a second answer with the same new label waits here, then
        // finds the label equal and skips it. Before the first switch `build` is empty and differs
        // from any label.
        auto lock = showcase->lock_ask();
        if (showcase->build() != install->label) {
            switch_build(*showcase, install->label, *version, showcase->build().has_value());
            showcase->build() = install->label;
        }
    }
    // Comes after the switch, which may just have stopped the worker.
    start_worker(showcase, services.clock);
    std::vector<StartItem> starts;
    std::vector<ShowcaseEntryState> rows;
    try {
        rows = answer_asks(*showcase, answer, context.token_digest, asks, starts);
    } catch (const std::exception& error) {
        // An exception costs the whole answer: the rows built so far and the collected starts are
        // dropped together.
        spdlog::error("showcase.states: answering the showcase's states panicked error={}", error.what());
        return every_row(asks, ShowcaseStatus::unavailable, ShowcaseReason::failed);
    }
    auto now = services.clock->now();
    // Tasks start once the rows are settled, so what they fetch shows up in a later answer.
    // Without an api or a spawn function the rows are still returned.
    if (services.api && services.spawn)
        for (const StartItem& item : starts)
            start_entry_task(showcase, services.api, context, item, now, services.spawn);
    return rows;
}
