#pragma once
// The sessions the stand-in handed out, as a file that outlives the program, so that a launcher which kept its token
// is still signed in after the stand-in restarts, as it is across the real service's restarts. The file holds each
// session's end and the SHA-256 digest of its token, never the token.
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace devapi {

// The most a sessions file may hold: some thousands of sessions, far more than any run hands out.
inline constexpr std::uintmax_t sessions_file_limit = std::uintmax_t{1} << 20;

// The sessions by the lower-case hexadecimal SHA-256 digest of their token, with their end.
using SessionEnds = std::map<std::string, std::chrono::sys_seconds>;

// The lower-case hexadecimal SHA-256 digest of a token.
std::string session_digest(std::string_view token);

// The sessions of the file that have not ended by `now`; none for a missing file. Fails with a sentence naming the
// file when it is larger than the limit or a line is not "<digest> <end in Unix seconds>".
base::Result<SessionEnds, std::string> read_sessions(const std::filesystem::path& file, std::chrono::sys_seconds now);

// Replaces the file with the sessions, readable by its owner only; fails with a sentence.
base::Result<void, std::string> write_sessions(const std::filesystem::path& file, const SessionEnds& sessions);

} // namespace devapi
