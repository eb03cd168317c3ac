#pragma once
// The match list's rows in chunks: the first drawn as rows, each other carried as text that the page's script makes
// into rows as the chunk comes near the view, so that a list of thousands costs the engine a little text a row
// until the player scrolls through it.
#include "core/matches/list_view.h"

#include "html/render.h"

#include "base/result.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace matches {

inline constexpr std::size_t rows_per_chunk = 25;

// The rows of the first chunk: up to rows_per_chunk.
std::span<const MatchRow> first_chunk(const std::vector<MatchRow>& rows);
// The chunks after the first, each of rows_per_chunk rows but the last.
std::vector<std::span<const MatchRow>> later_chunks(const std::vector<MatchRow>& rows);

// The rows' markup as a chunk carries it: the row template's, with each character past Latin-1 written as a
// character reference (the engine keeps a text whose characters all fit in a byte at one byte each, else two).
// Fails as the row template fails.
base::Result<std::string, html::RenderError> chunk_text(std::span<const MatchRow> rows, const RowTexts& texts,
                                                        const std::string& prefix, const std::string& back_path);

// `utf8` with each character past Latin-1 written as a decimal character reference; bytes that are no UTF-8 are
// kept as they are. A text with no such character is given back as it came, with no copy.
std::string latin1_text(std::string utf8);

} // namespace matches
