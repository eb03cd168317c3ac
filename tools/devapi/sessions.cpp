/*
 * Keeps sessions across runs as one text line each, a token digest, a space and an end in Unix
 * seconds. Callers turn a token into its key with session_digest; the writer stores a whole map of
 * such keys, and the reader parses the same form back, dropping what has ended. Reading is all or
 * nothing: one malformed line fails the call, and no session of the file is returned.
 */
#include "tools/devapi/sessions.h"

#include "base/file.h"
#include "base/hex.h"
#include "base/sha256.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t digest_length = 64;

bool is_digest(std::string_view text)
{
    // Upper-case digits are refused because the digest is a map key compared as text, and
    // session_digest writes lower case.
    return text.size() == digest_length && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

} // namespace

std::string devapi::session_digest(std::string_view token)
{
    auto digest = base::sha256(base::ByteView(token.data(), token.size()));
    return base::hex_encode(base::ByteView(digest.data(), digest.size()));
}

base::Result<devapi::SessionEnds, std::string> devapi::read_sessions(
    const std::filesystem::path& file, std::chrono::sys_seconds now)
{
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling link goes on to read_file
    // instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return SessionEnds {};
    auto text = base::read_file(file, sessions_file_limit);
    if (!text)
        return base::unexpected("the sessions file " + file.string() + " cannot be read: " + text.error().to_string());
    SessionEnds sessions;
    std::string_view rest = *text;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        auto end_of_line = rest.find('\n');
        std::string_view line = rest.substr(0, end_of_line);
        // The last line may lack its newline; an empty line elsewhere has no digest and fails the
        // check below.
        rest = end_of_line == std::string_view::npos ? std::string_view() : rest.substr(end_of_line + 1);
        auto space = line.find(' ');
        std::int64_t seconds = 0;
        std::string_view digest = line.substr(0, space);
        std::string_view end = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        auto [past, failed] = std::from_chars(end.data(), end.data() + end.size(), seconds);
        // from_chars stops at the first character that is no digit, so "170x" is caught only by
        // comparing `past` with the end.
        if (!is_digest(digest) || end.empty() || failed != std::errc() || past != end.data() + end.size())
            return base::unexpected("the sessions file " + file.string() + " is not one of this stand-in's: line "
                + std::to_string(number) + " is not \"<token digest> <end in Unix seconds>\"");
        std::chrono::sys_seconds ends { std::chrono::seconds(seconds) };
        // A session ending exactly at `now` has ended: with now 100, an end of 100 is dropped and
        // 101 kept.
        if (ends > now)
            sessions.insert_or_assign(std::string(digest), ends);
    }
    return sessions;
}

base::Result<void, std::string> devapi::write_sessions(
    const std::filesystem::path& file, const SessionEnds& sessions)
{
    std::string text;
    for (const auto& [digest, ends] : sessions)
        text += digest + " " + std::to_string(ends.time_since_epoch().count()) + "\n";
    base::AtomicWriteOptions options;
    options.mode = 0600;
    auto written = base::write_file_atomic(file, text, file.filename().string() + ".partial", options);
    if (!written)
        return base::unexpected("the sessions file " + file.string() + " cannot be written: " + written.error().to_string());
    return {};
}
