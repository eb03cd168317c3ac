/*
 * Finds a library entry's demo and, when it begins with the gzip or bzip2 signature, writes an
 * unpacked copy for the editor to open; it also turns a chosen player's position in the match
 * header into a numeric id. The library guard is held only while the entry's fields are copied
 * out, not during the unpacking. A copy is named by the match id and judged current by
 * modification time. New bytes go to a temporary file that is then renamed, so a write that fails
 * leaves nothing under the final name.
 */
#include "core/matches/practise.h"

#include "core/matches/library.h"

#include "replay/unpack.h"

#include "platform/known_folders.h"

#include "base/file.h"
#include "base/input_file.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <span>
#include <unistd.h>

namespace fs = std::filesystem;

base::Result<fs::path, matches::UnpackError> matches::unpack_for_editor(Library& library, const std::string& id,
                                                                       std::stop_token stop)
{
    // Copied out because `found` points into the index, which may change as soon as the guard is
    // released.
    std::string path;
    bool gone = false;
    {
        auto guard = lock_library(library);
        auto found = std::find_if(guard->index.matches.begin(), guard->index.matches.end(),
                                  [&](const Entry& entry) { return entry.id == id; });
        if (found == guard->index.matches.end())
            return base::unexpected(UnpackError::NoMatch);
        path = found->demo.path;
        gone = found->demo.gone;
    }
    // The mark decides by itself: the disk is not asked whether the file has come back.
    if (gone)
        return base::unexpected(UnpackError::DemoGone);
    return practise::unpack_demo(path, practise::unpack_folder(library.folder()), id, std::move(stop));
}

std::optional<fs::path> matches::practise::unpack_folder(const std::optional<fs::path>& library_folder)
{
    if (library_folder)
        return *library_folder / "unpacked";
    // Not the shared temporary folder: another user could put a link there to a folder of ours, which the unpacking
    // empties, or a file of theirs where the unpacked demo goes.
    auto session = platform::runtime_dir();
    if (!session)
        return std::nullopt;
    return *session / "tolvo-unpacked-demos";
}

base::Result<fs::path, matches::UnpackError> matches::practise::unpack_demo(const fs::path& demo,
                                                                            const std::optional<fs::path>& folder,
                                                                            const std::string& id,
                                                                            std::stop_token stop)
{
    // A missing file gives DemoGone whether the time check or the open notices it; other errors,
    // such as a refused permission, give Unpack.
    auto refused = [](const std::error_code& error) {
        return base::unexpected(error == std::errc::no_such_file_or_directory ? UnpackError::DemoGone
                                                                             : UnpackError::Unpack);
    };
    auto modified = base::write_time_of(demo);
    if (!modified)
        return refused(modified.error());
    unsigned char first[3] = {};
    // A file shorter than three bytes leaves this below 3, so the signature tests check the count
    // before they look at the bytes.
    std::size_t got = 0;
    {
        // A pipe or a device where the demo was is refused without waiting on it.
        auto in = base::open_input_file(demo);
        if (!in) {
            // A missing demo is an ordinary answer and is not logged.
            if (in.error().code != std::errc::no_such_file_or_directory)
                spdlog::warn("matches.practise: a demo cannot be read for the editor error={} id={}",
                             in.error().to_string(), id);
            return refused(in.error().code);
        }
        auto read = in->read_at(0, std::span(reinterpret_cast<char*>(first), sizeof first));
        if (!read)
            return refused(read.error().code);
        got = *read;
    }
    // Two bytes settle gzip, while bzip2 needs all three: a file holding just "BZ" counts as
    // neither and is handed back as it is.
    bool gzip = got >= 2 && first[0] == 0x1F && first[1] == 0x8B;
    bool bzip2 = got == 3 && first[0] == 'B' && first[1] == 'Z' && first[2] == 'h';
    // The editor reads plain and zstd demos itself (the library's own copy is zstd), so only these two are unpacked.
    if (!gzip && !bzip2)
        return demo;
    // Tested only now, so that a demo needing no unpacking is still handed over when there is no
    // folder.
    if (!folder) {
        spdlog::warn("matches.practise: a demo could not be unpacked for the editor error=\"no folder of this user's "
                     "alone to unpack it in\" id={}",
                     id);
        return base::unexpected(UnpackError::Unpack);
    }
    const fs::path target = *folder / (id + ".dem");
    auto target_time = base::write_time_of(target);
    // A copy written at 10:05 from a demo of 10:00 is reused; once the demo is replaced at 10:10
    // it is unpacked anew. Equal times count as current, and a missing copy gives no time and
    // falls through.
    if (target_time && *target_time >= *modified)
        return target;

    auto fail = [&](const std::string& text) {
        spdlog::warn("matches.practise: a demo could not be unpacked for the editor error={} id={}", text, id);
        return base::unexpected(UnpackError::Unpack);
    };
    std::error_code error;
    fs::create_directories(*folder, error);
    if (error)
        return fail(error.message());
    // Clears earlier copies and leftover temporaries before the new demo takes up space. A file
    // that cannot be removed, or a listing that breaks off, does not stop the unpacking.
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
    auto bytes = replay::unpack::unpack_demo(demo, {.stop = std::move(stop)});
    if (!bytes)
        return fail(replay::describe_demo_error(bytes.error()));
    // In the same folder as the target, so the rename stays within one file system; the process id
    // keeps two processes from writing to one temporary.
    const fs::path temporary = *folder / (id + ".tmp-" + std::to_string(static_cast<unsigned long>(::getpid())));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // Closed before the check: closing flushes the buffer, and a full disk may show only then.
        // A failed open is caught by the same check.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return fail("the unpacked demo could not be written");
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail(error.message());
    }
    return target;
}

void matches::practise::clear_unpacked(const fs::path& matches_folder)
{
    std::error_code error;
    // The name must stay the same as in unpack_folder; the copies in the runtime folder are not
    // touched here.
    fs::remove_all(matches_folder / "unpacked", error);
    if (error && error != std::errc::no_such_file_or_directory)
        spdlog::warn("matches.practise: the demos unpacked for the editor could not be removed error={}",
                     error.message());
}

base::Result<std::optional<std::uint64_t>, routes::matches::PractiseError> routes::matches::practise_player_id(
    const replay::MatchHeader& header, std::uint32_t round, std::optional<std::uint64_t> player)
{
    // Compared by the round's own number, not by its position in the list, and checked even when
    // no player is chosen.
    bool has_round = std::any_of(header.rounds.begin(), header.rounds.end(),
                                 [&](const replay::RoundHeader& r) { return r.number == round; });
    if (!has_round)
        return base::unexpected(PractiseError::Round);
    if (!player)
        return std::optional<std::uint64_t>{};
    // `player` is a position in header.players, so it must be below the size.
    if (*player >= header.players.size())
        return base::unexpected(PractiseError::Player);
    std::string_view text = header.players[*player].steam_id;
    // One leading plus is dropped. A second one fails as a non-digit, and a plus alone leaves an
    // empty text, refused below.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return base::unexpected(PractiseError::Player);
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return base::unexpected(PractiseError::Player);
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a digit 5 gives exactly UINT64_MAX and passes; for a 6 the bound
        // drops to 1844674407370955160 and the text is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return base::unexpected(PractiseError::Player);
        value = value * 10 + digit;
    }
    if (value == 0)
        return base::unexpected(PractiseError::Player);
    return std::optional<std::uint64_t>{value};
}
