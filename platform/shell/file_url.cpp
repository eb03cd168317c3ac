/*
 * Turns "file" URLs into local paths, one at a time or from a list whose lines each go through the
 * single conversion, and leaves out what it can't convert.
 */
#include "platform/shell/file_url.h"

#include "base/percent_encoding.h"
#include "base/url.h"

#include <string>

std::optional<std::filesystem::path> platform::shell::path_from_file_url(std::string_view url)
{
    auto parsed = base::Url::parse(url);
    if (!parsed || parsed->scheme() != "file")
        return std::nullopt;
    // The parser turns "localhost" into the empty host; any other host is a file on another machine.
    if (!parsed->host().empty() || parsed->has_opaque_path())
        return std::nullopt;
    std::string path = base::percent_decode(parsed->path());
    // Checked after decoding, because "%00" becomes a NUL byte only then. "/a%20b" passes as "/a
    // b".
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(path);
}

std::vector<std::filesystem::path> platform::shell::paths_from_uri_list(std::string_view list)
{
    std::vector<std::filesystem::path> paths;
    while (!list.empty()) {
        size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line without a line feed takes all that is left, which ends the loop.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto path = path_from_file_url(line))
            paths.push_back(std::move(*path));
    }
    return paths;
}
