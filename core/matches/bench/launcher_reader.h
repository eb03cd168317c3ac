#pragma once
// What the match benches read demos with, as the launcher does: the replay converter over the CS2 demo reader (a
// plain demo from its file, a packed one from its unpacked bytes), the one replays folder a bench's demos lie in, and
// the process's own figures from /proc/self/status.
#include "core/matches/library.h"

#include "cs2-demo/read.h"
#include "replay/convert/convert.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace matches::bench {

class LauncherReader : public DemoReader {
public:
    base::Result<replay::ConvertedMatch, replay::DemoError> read(const std::filesystem::path& demo,
                                                                std::optional<SteamId> player) override
    {
        auto bytes = [](std::vector<std::uint8_t> bytes) { return cs2_demo::read_bytes(std::move(bytes)); };
        auto file = [](const std::filesystem::path& path) { return cs2_demo::read_file(path); };
        return replay::convert::convert_demo(demo, player.has_value(), player.value_or(0), {bytes, file});
    }
};

class ReplaysFolder : public ReplayFolders {
public:
    explicit ReplaysFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::vector<std::filesystem::path> folders() override { return {folder_}; }
    std::optional<std::filesystem::path> downloads_folder() override { return std::nullopt; }

private:
    std::filesystem::path folder_;
};

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM", "RssAnon").
inline double status_mb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
    return 0;
}

} // namespace matches::bench
