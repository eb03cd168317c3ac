#include "tolvo-editor/services/backend/open_text.h"

#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/derived.h"
#include "tolvo-editor/services/api/service_member_names.h"

#include "base/json/writer.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace editor::backend {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

const Array* bots_of(const Value& arena)
{
    const auto* object = arena.get_if<Object>();
    const Value* bots = object ? object->find("Bots") : nullptr;
    return bots ? bots->get_if<Array>() : nullptr;
}

// Writes the texts of the bots `which` (every bot when none are given) into the memo's; false, with the memo's
// texts no longer the bots', when one of them can't be written.
bool write_bots(OpenText& memo, const Array& bots, const std::optional<std::vector<std::size_t>>& which)
{
    const auto write_one = [&](std::size_t i) {
        auto text = arena::stripped_bot_text(bots[i]);
        ++memo.bots_written;
        if (!text)
            return false;
        memo.bots[i] = std::move(*text);
        return true;
    };
    if (!which) {
        memo.bots.assign(bots.size(), std::string());
        for (std::size_t i = 0; i < bots.size(); ++i)
            if (!write_one(i))
                return false;
        return true;
    }
    for (std::size_t i : *which)
        if (!write_one(i))
            return false;
    return true;
}

// The bots written since the memo's texts were made, when the log tells it and they are still the bots' places.
std::optional<std::vector<std::size_t>> bots_to_write(const OpenText& memo, const Array& bots,
                                                      const OpenRevision& revision)
{
    if (!memo.of_bots || !memo.revision || !revision.writes || memo.bots.size() != bots.size())
        return std::nullopt;
    auto written = bots_written_between(*revision.writes, *memo.revision, revision.number);
    if (written && !written->empty() && written->back() >= bots.size())
        return std::nullopt;
    return written;
}

} // namespace

const std::string& update_open_text(OpenText& memo, const Value& arena, std::optional<OpenRevision> revision)
{
    if (revision && memo.revision == revision->number)
        return memo.text;
    ++memo.texts_made;
    const Array* bots = bots_of(arena);
    if (!revision || !bots) {
        memo.text = saved_text(arena);
        memo.revision = revision ? std::optional<std::uint64_t>(revision->number) : std::nullopt;
        memo.of_bots = false;
        memo.bots.clear();
        if (bots)
            memo.bots_written += bots->size();
        return memo.text;
    }
    const auto which = bots_to_write(memo, *bots, *revision);
    memo.of_bots = write_bots(memo, *bots, which);
    memo.revision = revision->number;
    if (!memo.of_bots) {
        // As a whole write of it would: no text.
        memo.bots.clear();
        memo.text.clear();
        return memo.text;
    }
    base::json::Writer writer;
    writer.reserve(memo.text.size() + 64);
    arena::write_stripped_with_bots(writer, arena, api::service_member_names, memo.bots);
    auto text = std::move(writer).finish();
    memo.text = text ? std::move(*text) : std::string();
#ifndef NDEBUG
    // A bot written with no revision that said so keeps its old text here, and the save chip says "Saved" over a
    // change: debug builds look, so that the tests find the writer.
    if (which && memo.text != saved_text(arena)) {
        std::fprintf(stderr, "the open arena's bots were written without an edit that said which: the kept saved "
                             "text is not the arena's\n");
        std::abort();
    }
#endif
    return memo.text;
}

} // namespace editor::backend
