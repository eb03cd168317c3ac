// The library's own compressed demo copies in the match folders, and the copy budget they share.
#include "core/matches/library.h"

#include "base/ascii.h"
#include "base/input_file.h"
#include "base/sync_folder.h"

#include <spdlog/spdlog.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t copy_buffer = 32768;

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

base::IoError failure(std::string operation, const fs::path& path)
{
    return base::io_error_from_errno(std::move(operation), path);
}

// Byte for byte, or through a zstd stream at level 3; the staging file flushed to the disk. The demo is copied as
// far as the size it had when opened, so that one still growing cannot take the copy past any demo.
base::Result<void, base::IoError> write_copy(const base::InputFile& in, const fs::path& staging, bool compress)
{
    std::FILE* out = std::fopen(staging.c_str(), "wb");
    if (!out)
        return base::unexpected(failure("create", staging));
    auto close_both = [&] { std::fclose(out); };
    std::vector<char> input(copy_buffer);
    std::vector<char> output(compress ? ZSTD_CStreamOutSize() : 0);
    ZSTD_CCtx* context = compress ? ZSTD_createCCtx() : nullptr;
    if (compress && !context) {
        close_both();
        return base::unexpected(base::IoError{"compress", staging, std::make_error_code(std::errc::not_enough_memory)});
    }
    if (context)
        ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 3);
    auto fail = [&](base::IoError error) -> base::Result<void, base::IoError> {
        if (context)
            ZSTD_freeCCtx(context);
        close_both();
        return base::unexpected(std::move(error));
    };
    for (std::uint64_t at = 0;;) {
        // A demo that ends before the size it had when opened was cut while it was copied: the copy fails rather
        // than keep its part as the whole.
        auto got = static_cast<std::size_t>(std::min<std::uint64_t>(input.size(), in.size() - at));
        if (auto read = in.read_exact_at(at, std::span(input.data(), got)); !read)
            return fail(read.error());
        at += got;
        bool last = at == in.size();
        if (!compress) {
            if (got > 0 && std::fwrite(input.data(), 1, got, out) != got)
                return fail(failure("write", staging));
        } else {
            ZSTD_inBuffer source{input.data(), got, 0};
            ZSTD_EndDirective mode = last ? ZSTD_e_end : ZSTD_e_continue;
            bool finished = false;
            while (!finished) {
                ZSTD_outBuffer target{output.data(), output.size(), 0};
                std::size_t left = ZSTD_compressStream2(context, &target, &source, mode);
                if (ZSTD_isError(left))
                    return fail(base::IoError{"compress", staging, std::make_error_code(std::errc::io_error)});
                if (target.pos > 0 && std::fwrite(output.data(), 1, target.pos, out) != target.pos)
                    return fail(failure("write", staging));
                finished = last ? left == 0 : source.pos == source.size;
            }
        }
        if (last)
            break;
    }
    if (context)
        ZSTD_freeCCtx(context);
    if (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0) {
        auto error = failure("flush", staging);
        close_both();
        return base::unexpected(error);
    }
    if (std::fclose(out) != 0)
        return base::unexpected(failure("close", staging));
    return {};
}

} // namespace

base::Result<matches::DemoFile, std::string> matches::copy_demo_in(Library& library, const std::string& id,
                                                                      const fs::path& demo)
{
    // A pipe or a device is refused here without waiting on it: no demo comes that way.
    auto in = base::open_input_file(demo);
    if (!in)
        return base::unexpected(in.error().to_string());
    if (in->size() > largest_demo)
        return base::unexpected(std::string("the file is larger than any demo"));
    std::error_code error;
    std::string name = base::ascii_lower(demo.filename().string());
    std::string form = "dem.zst";
    bool compress = true;
    for (std::string_view packed : {"dem.zst", "dem.gz", "dem.bz2"})
        if (ends_with(name, "." + std::string(packed))) {
            form = packed;
            compress = false;
            break;
        }
    fs::path folder = *library.match_folder(id);
    fs::path target = folder / ("demo." + form);
    // A library folder so deep that its copies' paths pass what an entry keeps: the demo stays where the player has it,
    // and no folder is made for a copy that cannot be kept.
    if (written_size(target.string()) > most_path_bytes)
        return base::unexpected(std::string("the library's folder lies too deep for a copy's path to be kept"));
    fs::create_directories(folder, error);
    if (error)
        return base::unexpected(base::IoError{"create", folder, error}.to_string());
    fs::path staging = folder / ("demo.tmp-" + std::to_string(static_cast<unsigned long>(::getpid())));
    auto written = write_copy(*in, staging, compress);
    if (written) {
        fs::rename(staging, target, error);
        if (!error) {
            // The index is about to name this copy: its name must outlive a power cut.
            base::sync_folder(folder);
            auto bytes = fs::file_size(target, error);
            if (!error)
                return DemoFile{target.string(), true, bytes, false};
            return base::unexpected(base::IoError{"read the size of", target, error}.to_string());
        }
        written = base::unexpected(base::IoError{"rename", staging, error});
    }
    std::error_code ignored;
    fs::remove(staging, ignored);
    return base::unexpected(written.error().to_string());
}

matches::CopyDrops matches::plan_budget_drops(LibraryGuard& guard)
{
    CopyDrops drops;
    const auto& folder = guard.library().folder();
    const std::uint64_t budget = guard->index.settings.budget_bytes;
    if (budget == 0 || !folder)
        return drops;
    auto counts = [](const Entry& entry) { return entry.demo.ours && !entry.demo.gone; };
    std::uint64_t used = 0;
    for (const Entry& entry : guard->index.matches)
        if (counts(entry) && __builtin_add_overflow(used, entry.demo.bytes, &used))
            used = std::numeric_limits<std::uint64_t>::max(); // recorded sizes may add up beyond 64 bits
    for (Entry& entry : guard->index.matches) {
        if (used <= budget)
            break;
        if (!counts(entry) || (entry.state != State::ready && entry.state != State::failed))
            continue;
        auto own = own_copy_path(*folder, entry.id, entry.demo.path);
        if (!own || own->string() != entry.demo.path)
            continue;
        spdlog::info("matches.budget: dropping a demo copy over the budget id={} bytes={}", entry.id, entry.demo.bytes);
        entry.demo.gone = true;
        note_changed(guard, entry);
        drops.emplace_back(entry.id, entry.demo.path);
        used = entry.demo.bytes > used ? 0 : used - entry.demo.bytes;
    }
    return drops;
}

namespace {

// The copies are still there: their entries count them again.
void keep_copies(matches::Library& library, const matches::CopyDrops& kept)
{
    if (kept.empty())
        return;
    auto guard = matches::lock_library(library);
    for (const auto& [id, path] : kept)
        for (matches::Entry& entry : guard->index.matches)
            if (entry.id == id && entry.demo.ours && entry.demo.path == path) {
                entry.demo.gone = false;
                matches::note_demo_back(*guard, entry);
            }
    matches::mark_changed(guard);
}

} // namespace

void matches::drop_copies(Library& library, const CopyDrops& drops)
{
    CopyDrops failures;
    for (const auto& [id, path] : drops) {
        std::error_code error;
        fs::remove(path, error);
        if (error && error != std::errc::no_such_file_or_directory) {
            spdlog::warn("matches.budget: a demo copy could not be dropped error={} id={}", error.message(), id);
            failures.emplace_back(id, path);
        }
    }
    keep_copies(library, failures);
}

void matches::drop_planned_copies(Library& library, const CopyDrops& drops,
                                  const base::Result<void, std::string>& written)
{
    if (written)
        drop_copies(library, drops);
    else
        keep_copies(library, drops);
}

base::Result<void, std::string> matches::save_settings(Library& library, std::uint64_t budget_bytes,
                                                       bool watch_downloads)
{
    CopyDrops drops;
    base::Result<void, std::string> written;
    {
        auto guard = lock_library(library);
        Settings& settings = guard->index.settings;
        // Unchanged and on disk: nothing to write, nothing to drop. Unchanged but not yet on disk (the last write
        // failed): the save that asks again writes again, and applies the budget it writes.
        if (settings.budget_bytes == budget_bytes && settings.watch_downloads == watch_downloads && !guard->unsaved)
            return guard.release();
        settings.budget_bytes = budget_bytes;
        settings.watch_downloads = watch_downloads;
        drops = plan_budget_drops(guard);
        mark_changed(guard);
        written = guard.release();
    }
    drop_planned_copies(library, drops, written);
    return written;
}

namespace {

// A full list lets one other id go: its demo may come back with a scan, which loses nothing.
void add_forgotten(std::set<std::string>& forgotten, const std::string& id)
{
    if (forgotten.size() >= matches::most_forgotten && !forgotten.contains(id))
        forgotten.erase(forgotten.begin());
    forgotten.insert(id);
}

} // namespace

matches::Forgetting matches::forget_match(Library& library, const std::string& id)
{
    base::Result<void, std::string> written;
    {
        auto guard = lock_library(library);
        auto& list = guard->index.matches;
        auto found = std::find_if(list.begin(), list.end(), [&](const Entry& entry) { return entry.id == id; });
        if (found == list.end()) {
            // Forgotten already, but perhaps not yet on disk: the forget that asks again writes again.
            if (!guard->index.forgotten.contains(id) || !write_again(guard))
                return Forgetting::not_found;
        } else {
            std::optional<std::string> source_id;
            if (found->source != replay::Source::other && found->source_match_id)
                source_id = forgotten_source_id(found->source, *found->source_match_id);
            note_removed(guard, id);
            list.erase(found);
            guard->queue.erase(id);
            auto& forgotten = guard->index.forgotten;
            add_forgotten(forgotten, id);
            // So that a download of the match is refused before its demo comes back (see is_forgotten).
            if (source_id)
                add_forgotten(forgotten, *source_id);
            mark_noted_changed(guard);
        }
        written = guard.release();
    }
    // The files go only once the index on disk no longer lists the match: otherwise a start would list it again
    // without them.
    if (!written)
        return Forgetting::not_saved;
    remove_match_files(library, id);
    return Forgetting::forgotten;
}

void matches::remove_match_files(Library& library, const std::string& id)
{
    forget_opened(library, id);
    library.notes_cache.lock()->erase(id);
    auto folder = library.match_folder(id);
    if (!folder)
        return;
    std::error_code error;
    fs::remove_all(*folder, error);
    if (error && error != std::errc::no_such_file_or_directory)
        spdlog::warn("matches.forget: a match's folder could not be removed error={} id={}", error.message(), id);
}

void matches::mark_source_gone(Library& library, replay::Source source, const std::string& source_match_id)
{
    auto guard = lock_library(library);
    auto& list = guard->index.source_gone;
    if (std::any_of(list.begin(), list.end(), [&](const SourceGone& gone) {
            return gone.source == source && gone.source_match_id == source_match_id;
        }))
        return;
    SourceGone gone{source, source_match_id, base::Timestamp::now()};
    if (text_over_limit(gone))
        return; // no source names its matches so; not marked, the download is only tried again
    // A full list lets its oldest mark go: that match's download would be tried again.
    if (list.size() >= most_source_gone)
        list.erase(list.begin());
    list.push_back(std::move(gone));
    mark_changed(guard);
}
