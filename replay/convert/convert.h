#pragma once
// Demo conversion: one CS2 demo file, plain or packed, into a match header and one round record per round, ready to
// be stored as a match file. The demo reader itself is handed in, so that the conversion does not depend on how a
// demo is parsed.
#include "replay/demo/demo.h"
#include "replay/demo_error.h"
#include "replay/name.h"
#include "replay/store/match_file.h"
#include "replay/unpack.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace replay::convert {

// How a demo is read: `bytes` reads a whole plain demo (it begins "PBDEMS2\0") handed over in memory; `plain_file`,
// when given, reads a plain demo from its file, so that the file is never held whole. A packed demo is unpacked and
// goes to `bytes`; a plain one goes to `plain_file`, or read whole to `bytes` without it.
struct DemoReader {
    std::function<base::Result<cs2_demo::Demo, cs2_demo::DemoError>(std::vector<std::uint8_t>)> bytes;
    std::function<base::Result<cs2_demo::Demo, cs2_demo::DemoError>(const std::filesystem::path&)> plain_file = {};
};

struct ConvertSettings {
    // How FACEIT match servers begin their names: their platform's web domain.
    std::string faceit_server_prefix = "FACEIT.com";
    unpack::UnpackOptions unpacking;
};

// Sample limits: a longer round, a longer match or a longer grenade flight is refused before any track is built.
inline constexpr std::uint32_t most_round_samples = 62401;
inline constexpr std::uint64_t most_match_samples = 8000000;
inline constexpr std::size_t most_flight_points = 3840;

// Unpacks the file (a plain demo only when `reader` has no reader of files), reads it with `reader`, takes the source
// and match id from the file name and builds the match. Fails with the unpacking's error (a plain demo meets the same
// limit and refusals of its first bytes on either road), the reader's error sorted into a DemoError, or
// build_match's.
base::Result<ConvertedMatch, DemoError> convert_demo(const std::filesystem::path& path, bool look_for_owner,
    std::uint64_t owner_steam_id, const DemoReader& reader, const ConvertSettings& settings = {});

// The match of a read demo. `me` is the first demo player with `owner_steam_id` (when `look_for_owner` is set and the
// id is not 0) if that player has a roster. Fails with NoRound when the demo has no round or no player on a roster,
// with NoPlayer when nobody was alive on a side, each naming the demo's map, and with Unreadable when a sample limit
// is broken.
base::Result<ConvertedMatch, DemoError> build_match(const cs2_demo::Demo& demo, bool look_for_owner,
    std::uint64_t owner_steam_id, const std::optional<name::SourceFacts>& file_name_facts,
    const ConvertSettings& settings = {});

} // namespace replay::convert
