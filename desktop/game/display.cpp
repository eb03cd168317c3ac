/*
 * Derives CS2's display mode from the most recently written video configuration. display_mode
 * walks the account folders below each root, lets video_config_candidate pick out usable files and
 * keeps the newest. Only that one is read, up to the size limit, and mode_from_video_config scans
 * its text line by line through read_setting. No state is kept between calls, and what cannot be
 * found or read ends as Unknown.
 */
#include "desktop/game/display.h"

#include "base/file.h"
#include "base/utf8.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

namespace {

// Both members are views into the line given to read_setting, so that text must outlive the
// Setting.
struct Setting {
    std::string_view key;
    std::string_view value;
};

// A line `"key" "value"` with nothing after it but blanks or a "//" comment; anything else is no setting.
std::optional<Setting> read_setting(std::string_view line)
{
    line = base::trim_white_space(line);
    // The line is cut at each quote: `"setting.fullscreen" "1" // x` gives an empty part,
    // setting.fullscreen, a blank, 1 and ` // x`. A quote inside the trailing comment adds a part,
    // and the line is then no setting.
    std::vector<std::string_view> parts;
    for (std::string_view rest = line;;) {
        size_t quote = rest.find('"');
        parts.push_back(rest.substr(0, quote));
        if (quote == std::string_view::npos)
            break;
        rest.remove_prefix(quote + 1);
    }
    // Four quotes make five parts: before, key, between, value, after.
    if (parts.size() != 5 || !base::trim_white_space(parts[2]).empty())
        return std::nullopt;
    std::string_view after = base::trim_white_space(parts[4]);
    if (!after.empty() && !after.starts_with("//"))
        return std::nullopt;
    return Setting{base::trim_white_space(parts[1]), base::trim_white_space(parts[3])};
}

} // namespace

std::string_view desktop::game::display::to_string(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::Fullscreen:
        return "Fullscreen";
    case DisplayMode::Windowed:
        return "Windowed";
    case DisplayMode::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

desktop::game::display::DisplayMode desktop::game::display::mode_from_video_config(std::string_view bytes)
{
    // Owns the repaired text that `rest`, `line` and each setting point into, so it has to live as
    // long as the loop.
    std::string text = base::utf8_replace_invalid(bytes);
    std::optional<std::string> fullscreen;
    std::optional<std::string> minimise;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline empties `rest` explicitly: npos + 1 wraps to 0, and
        // substr(0) would give the same line again for ever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        auto setting = read_setting(line);
        if (!setting)
            continue;
        // Values are copied out, and a key met twice keeps its last value.
        if (setting->key == "setting.fullscreen")
            fullscreen = std::string(setting->value);
        else if (setting->key == "setting.fullscreen_min_on_focus_loss")
            minimise = std::string(setting->value);
    }
    if (fullscreen == "0")
        return DisplayMode::Windowed;
    // An absent setting compares unequal to both "0" and "1", so it ends here too.
    if (fullscreen != "1")
        return DisplayMode::Unknown;
    return minimise == "0" ? DisplayMode::Windowed : DisplayMode::Fullscreen;
}

std::vector<fs::path> desktop::game::display::steam_roots(const fs::path& home)
{
    return {home / ".steam" / "steam", home / ".local" / "share" / "Steam"};
}

std::optional<desktop::game::display::Candidate>
desktop::game::display::video_config_candidate(const fs::directory_entry& account)
{
    fs::path path = account.path() / "730" / "local" / "cfg" / "cs2_video.txt";
    std::error_code ec;
    // symlink_status looks at the entry itself, where status would report the type of a link's
    // target.
    const fs::file_type type = fs::symlink_status(path, ec).type();
    if (ec || type == fs::file_type::not_found)
        return std::nullopt;
    // A link, a pipe or a device is none the game wrote: its open could wait for ever or its read never end.
    if (type != fs::file_type::regular) {
        spdlog::debug("game.display: the CS2 video config is no regular file and is passed over path={}",
                      path.string());
        return std::nullopt;
    }
    auto written = fs::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    return Candidate{std::move(path), written};
}

desktop::game::display::DisplayMode desktop::game::display::display_mode(const std::vector<fs::path>& roots)
{
    std::optional<Candidate> newest;
    for (const fs::path& root : roots) {
        std::error_code ec;
        // A root without a readable "userdata" is skipped; the other roots still count.
        fs::directory_iterator accounts(root / "userdata", ec);
        if (ec)
            continue;
        for (auto it = accounts; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec)
                break;
            auto candidate = video_config_candidate(*it);
            // Equal times: the one met later wins.
            if (candidate && (!newest || candidate->written >= newest->written))
                newest = std::move(candidate);
        }
    }
    if (!newest) {
        spdlog::debug("game.display: no CS2 video config found");
        return DisplayMode::Unknown;
    }
    // When the newest file cannot be read, no older one is tried.
    auto text = base::read_file(newest->path, video_config_limit);
    if (!text) {
        spdlog::debug("game.display: could not read the CS2 video config error={}", text.error().to_string());
        return DisplayMode::Unknown;
    }
    return mode_from_video_config(*text);
}
