#include "launcher-installer/link_handler.h"

#include "platform/known_folders.h"
#include "base/ascii.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view defaults_group = "[Default Applications]";
constexpr std::string_view added_group = "[Added Associations]";

std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

bool is_group(std::string_view line)
{
    line = base::trim_ascii(line, " \t", " \t\r");
    return line.starts_with('[') && line.ends_with(']');
}

// The key of a "key=value" line, trimmed; empty for any other line.
std::string_view key_of(std::string_view line)
{
    auto equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view()
                                            : base::trim_ascii(line.substr(0, equals), " \t", " \t\r");
}

bool handled_key(std::string_view key, std::span<const std::string_view> schemes)
{
    return std::any_of(schemes.begin(), schemes.end(),
                       [&](std::string_view scheme) { return key == "x-scheme-handler/" + std::string(scheme); });
}

} // namespace

std::optional<std::filesystem::path> launcher_installer::mimeapps_path()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config && fs::path(config).is_absolute())
        return fs::path(config) / "mimeapps.list";
    auto home = platform::home();
    if (!home)
        return std::nullopt;
    return *home / ".config" / "mimeapps.list";
}

std::string launcher_installer::with_default_handlers(std::string_view text, std::string_view desktop_file,
                                                      std::span<const std::string_view> schemes)
{
    auto lines = lines_of(text);
    std::vector<std::string> wanted;
    for (auto scheme : schemes)
        wanted.push_back("x-scheme-handler/" + std::string(scheme) + "=" + std::string(desktop_file));
    std::vector<std::string> out;
    bool in_defaults = false;
    bool placed = false;
    for (const auto& line : lines) {
        if (is_group(line)) {
            in_defaults = base::trim_ascii(line, " \t", " \t\r") == defaults_group;
            out.push_back(line);
            if (in_defaults && !placed) {
                out.insert(out.end(), wanted.begin(), wanted.end());
                placed = true;
            }
            continue;
        }
        if (in_defaults && handled_key(key_of(line), schemes))
            continue;
        out.push_back(line);
    }
    if (!placed) {
        if (!out.empty() && !base::trim_ascii(out.back(), " \t", " \t\r").empty())
            out.emplace_back();
        out.emplace_back(defaults_group);
        out.insert(out.end(), wanted.begin(), wanted.end());
    }
    return joined(out);
}

std::string launcher_installer::without_handlers(std::string_view text, std::string_view desktop_file,
                                                 std::span<const std::string_view> schemes)
{
    auto lines = lines_of(text);
    // Each group with its lines, so that a group left empty can go whole.
    struct Group {
        std::string header; // empty for the lines before the first group
        std::vector<std::string> lines;
        bool touched = false;
    };
    std::vector<Group> groups(1);
    for (const auto& line : lines) {
        if (is_group(line)) {
            groups.push_back({line, {}, false});
            continue;
        }
        auto& group = groups.back();
        std::string_view header = base::trim_ascii(group.header, " \t", " \t\r");
        std::string_view key = key_of(line);
        if ((header == defaults_group || header == added_group) && handled_key(key, schemes)) {
            std::string_view value
                = base::trim_ascii(std::string_view(line).substr(line.find('=') + 1), " \t", " \t\r");
            std::string kept;
            std::size_t start = 0;
            while (start <= value.size()) {
                std::size_t end = value.find(';', start);
                if (end == std::string_view::npos)
                    end = value.size();
                auto app = base::trim_ascii(value.substr(start, end - start), " \t", " \t\r");
                if (!app.empty() && app != desktop_file)
                    kept += std::string(app) + ";";
                start = end + 1;
            }
            // A single application is written without its closing ";", as the desktop's tools write it.
            if (!kept.empty() && std::count(kept.begin(), kept.end(), ';') == 1 && !value.ends_with(';'))
                kept.pop_back();
            group.touched = true;
            if (!kept.empty())
                group.lines.push_back(std::string(key) + "=" + kept);
            continue;
        }
        group.lines.push_back(line);
    }
    std::vector<std::string> out;
    for (const auto& group : groups) {
        bool blank = std::all_of(group.lines.begin(), group.lines.end(),
            [](const std::string& line) { return base::trim_ascii(line, " \t", " \t\r").empty(); });
        if (group.touched && blank)
            continue;
        if (!group.header.empty())
            out.push_back(group.header);
        out.insert(out.end(), group.lines.begin(), group.lines.end());
    }
    while (!out.empty() && base::trim_ascii(out.back(), " \t", " \t\r").empty())
        out.pop_back();
    return joined(out);
}
