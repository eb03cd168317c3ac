#include "core/matches/jobs.h"

#include <spdlog/spdlog.h>

namespace asio = boost::asio;
using matches::Library;

void matches::log_failed_job(const std::string& text)
{
    spdlog::error("matches.job: work on the match library panicked error={}", text);
}

asio::awaitable<std::uint64_t> matches::set_player(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                   std::optional<SteamId> player)
{
    auto job = [player](Library& lib) { return matches::set_player(lib, player); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    co_return done ? *done : 0;
}

asio::awaitable<std::uint64_t> matches::scan_folders(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                     std::optional<SteamId> player)
{
    auto job = [player](Library& lib) { return matches::scan_folders(lib, player); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    co_return done ? *done : 0;
}

asio::awaitable<base::Result<std::string, matches::AddError>> matches::take_demo(base::Runtime& runtime,
                                                                                 std::shared_ptr<Library> library,
                                                                                 std::filesystem::path path,
                                                                                 std::optional<SteamId> player)
{
    auto job = [path = std::move(path), player](Library& lib) {
        return matches::add_demo_file(lib, path, player);
    };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    if (!done)
        co_return base::unexpected(AddError{AddFailed{done.error()}});
    co_return std::move(*done);
}

asio::awaitable<void> matches::read_queued_demos(base::Runtime& runtime, std::shared_ptr<Library> library)
{
    auto permit = co_await library->reading.acquire();
    while (true) {
        auto job = [](Library& lib) { return read_next_demo(lib); };
        auto found = co_await run_library_job(runtime, library, std::move(job));
        if (!found || !*found)
            break;
    }
}

asio::awaitable<std::shared_ptr<const replay::MatchHeader>> matches::header_for_pages(base::Runtime& runtime,
                                                                                      std::shared_ptr<Library> library,
                                                                                      std::string id)
{
    auto job = [id = std::move(id)](Library& lib) { return matches::header_for_pages(lib, id); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    co_return done ? *done : nullptr;
}

asio::awaitable<std::shared_ptr<const replay::RoundData>> matches::read_round(base::Runtime& runtime,
                                                                             std::shared_ptr<Library> library,
                                                                             std::string id, std::uint64_t number)
{
    auto job = [id = std::move(id), number](Library& lib) {
        return matches::read_round(lib, id, number);
    };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    co_return done ? *done : nullptr;
}

asio::awaitable<base::Result<std::filesystem::path, matches::UnpackError>> matches::unpack_for_editor(
    base::Runtime& runtime, std::shared_ptr<Library> library, std::string id)
{
    auto job = [id = std::move(id)](Library& lib) { return matches::unpack_for_editor(lib, id); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    if (!done)
        co_return base::unexpected(UnpackError::Unpack);
    co_return std::move(*done);
}

asio::awaitable<bool> matches::forget_match(base::Runtime& runtime, std::shared_ptr<Library> library, std::string id)
{
    auto job = [id = std::move(id)](Library& lib) { return matches::forget_match(lib, id); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    co_return done ? *done : false;
}

asio::awaitable<std::optional<std::vector<matches::notes::Note>>> matches::notes_of(base::Runtime& runtime,
                                                                                    std::shared_ptr<Library> library,
                                                                                    std::string id)
{
    auto job = [id = std::move(id)](Library& lib) { return matches::notes_of(lib, id); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    co_return done ? std::move(*done) : std::nullopt;
}

asio::awaitable<base::Result<std::vector<matches::notes::Note>, matches::notes::NoteError>> matches::add_note(
    base::Runtime& runtime, std::shared_ptr<Library> library, std::string id, notes::NewNote note)
{
    auto job = [id = std::move(id), note = std::move(note)](Library& lib) {
                                             return matches::add_note(lib, id, note);
                                         };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    if (!done)
        co_return base::unexpected(notes::NoteError{notes::note_error::Io{done.error()}});
    co_return std::move(*done);
}

asio::awaitable<base::Result<std::vector<matches::notes::Note>, matches::notes::NoteError>> matches::delete_note(
    base::Runtime& runtime, std::shared_ptr<Library> library, std::string id, std::uint32_t note_id)
{
    auto job = [id = std::move(id), note_id](Library& lib) {
        return matches::delete_note(lib, id, note_id);
    };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    if (!done)
        co_return base::unexpected(notes::NoteError{notes::note_error::Io{done.error()}});
    co_return std::move(*done);
}

asio::awaitable<std::shared_ptr<const matches::OverlayPoints>> matches::overlay_points(
    base::Runtime& runtime, std::shared_ptr<Library> library, std::string map)
{
    auto job = [map](Library& lib) { return matches::overlay_points(lib, map); };
    auto done = co_await run_library_job(runtime, library, std::move(job));
    if (done)
        co_return *done;
    auto empty = std::make_shared<OverlayPoints>();
    empty->map = std::move(map);
    co_return empty;
}

asio::awaitable<void> matches::save_settings(base::Runtime& runtime, std::shared_ptr<Library> library,
                                             std::uint64_t budget_bytes, bool watch_downloads)
{
    auto job = [budget_bytes, watch_downloads](Library& lib) {
        matches::save_settings(lib, budget_bytes, watch_downloads);
        return true;
    };
    co_await run_library_job(runtime, library, std::move(job));
}

asio::awaitable<void> matches::mark_source_gone(base::Runtime& runtime, std::shared_ptr<Library> library,
                                                replay::Source source, std::string source_match_id)
{
    auto job = [source, source_match_id = std::move(source_match_id)](Library& lib) {
                                 matches::mark_source_gone(lib, source, source_match_id);
                                 return true;
                             };
    co_await run_library_job(runtime, library, std::move(job));
}
