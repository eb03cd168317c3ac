/*
 * Both functions read one compile-time table: one scans it for a name, the other hands it out
 * whole. Nothing is copied, and the views and the span point into static storage, so callers may
 * keep them for the whole run.
 */
#include "core/matches/glyphs.h"

#include <array>
#include <utility>

namespace {

// Rows of seven cells, top first; "#" is a filled cell. Each row run becomes one rectangle of the path.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> glyphs{{
    {"check", "M0 3h1v1h-1zM1 4h1v1h-1zM2 5h1v1h-1zM3 4h1v1h-1zM4 3h1v1h-1zM5 2h1v1h-1zM6 1h1v1h-1z"},
    {"alert", "M3 0h1v4h-1zM3 5h1v1h-1z"},
    {"unknown", "M2 0h3v1h-3zM1 1h1v1h-1zM5 1h1v1h-1zM4 2h1v1h-1zM3 3h1v1h-1zM3 5h1v1h-1z"},
    {"download", "M3 0h1v4h-1zM1 3h1v1h-1zM5 3h1v1h-1zM2 4h3v1h-3zM0 6h7v1h-7z"},
    {"bomb-cut", "M1 2h5v4h-5zM5 0h1v2h-1zM0 6h2v1h-2zM5 6h2v1h-2z"},
    {"external", "M3 0h4v1h-4zM6 1h1v3h-1zM4 2h1v1h-1zM3 3h1v1h-1zM0 1h2v1h-2zM0 2h1v5h-1zM1 6h5v1h-5zM5 5h1v1h-1z"},
    {"not-yours", "M2 0h3v3h-3zM0 4h7v3h-7zM0 0h1v1h-1zM6 0h1v1h-1z"},
    {"hourglass", "M0 0h7v1h-7zM1 1h5v1h-5zM2 2h3v1h-3zM3 3h1v1h-1zM2 4h3v1h-3zM1 5h5v1h-5zM0 6h7v1h-7z"},
    {"dots", "M0 3h1v1h-1zM3 3h1v1h-1zM6 3h1v1h-1z"},
    {"gone", "M0 0h1v1h-1zM6 0h1v1h-1zM1 1h1v1h-1zM5 1h1v1h-1zM2 2h1v1h-1zM4 2h1v1h-1zM3 3h1v1h-1zM2 4h1v1h-1zM4 "
             "4h1v1h-1zM1 5h1v1h-1zM5 5h1v1h-1zM0 6h1v1h-1zM6 6h1v1h-1z"},
    {"bomb", "M1 2h5v4h-5zM5 0h1v2h-1zM2 3h1v1h-1z"},
    {"info", "M3 0h1v1h-1zM2 2h2v1h-2zM3 3h1v3h-1zM2 6h3v1h-3z"},
    {"note", "M0 0h7v1h-7zM0 1h1v6h-1zM6 1h1v4h-1zM1 6h4v1h-4zM2 2h3v1h-3zM2 4h3v1h-3zM5 5h1v1h-1z"},
}};

} // namespace

std::string_view matches::glyph_path(std::string_view name)
{
    for (const auto& [glyph, path] : glyphs) {
        // Compares whole names, case included: "bomb-cut" stands before "bomb" in the table, so
        // matching by prefix would give "bomb" the wrong path.
        if (glyph == name)
            return path;
    }
    // The default view has a null data(), so callers test empty() first.
    return {};
}

std::span<const std::pair<std::string_view, std::string_view>> matches::glyph_table()
{
    // The span's length is the array's declared 13: a row too many does not compile, a row too few
    // leaves an entry with empty name and path.
    return glyphs;
}
