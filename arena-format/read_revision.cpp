/*
 * Turns a document just read into its revision text, directly when its numbers are all finite.
 * Otherwise a marked copy of the raw value is read again and written out, and its placeholders are
 * then replaced in that text. The vector of signs links the two ends: entry i belongs to
 * placeholder i.
 */
#include "arena-format/read_revision.h"

#include "arena-format/raw/arena_reader.h"
#include "arena-format/raw/non_finite.h"
#include "arena-format/revision/revision.h"

#include <vector>

namespace {

void replace_all(std::string& text, std::string_view pattern, std::string_view replacement)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + pattern.size();
    }
    // Each match moves from past the pattern, so 0 means nothing was found and the text stays as
    // it is.
    if (from == 0)
        return;
    out.append(text, from);
    text = std::move(out);
}

} // namespace

base::Result<std::string, std::string> arena::read_revision_text(
    WriterValue written, const base::json::RawValue& raw, std::string_view text, bool non_finite)
{
    if (!non_finite)
        return revision::revision_text(std::move(written));
    // The marker must occur nowhere in the text, so that a placeholder can only be one of ours.
    std::string marker = "infinity-marker-";
    while (text.find(marker) != std::string_view::npos)
        marker.push_back('x');
    std::vector<bool> signs;
    base::json::RawDocument marked = raw::mark_non_finite_numbers(raw, marker, signs);
    auto reread = raw::arena_from_value(marked.root());
    if (!reread)
        return base::unexpected(std::string("a number that is not finite can't be stored"));
    std::string revision_text = revision::revision_text(*reread);
    for (std::size_t i = 0; i < signs.size(); ++i) {
        // The quotes are part of the pattern, so the whole string "infinity-marker-0-" gives way
        // to a bare word.
        std::string pattern = "\"" + marker + std::to_string(i) + "-\"";
        replace_all(revision_text, pattern, signs[i] ? "-Infinity" : "Infinity");
    }
    return revision_text;
}
