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

// About the length of the compact text of `value`, each number taken at its longest: the room the first text of an
// arena is made in at once, as growing it by doubling would hold half as much again beside it.
std::size_t text_room(const Value& value)
{
    if (const auto* text = value.get_if<std::string>())
        return text->size() + 2;
    std::size_t room = 2;
    if (const auto* array = value.get_if<Array>()) {
        for (const Value& element : *array)
            room += text_room(element) + 1;
        return room;
    }
    if (const auto* object = value.get_if<Object>()) {
        for (const auto& [name, member] : *object)
            room += name.size() + 4 + text_room(member);
        return room;
    }
    return 24;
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

TextDigest text_digest(std::string_view text)
{
    if (text.empty())
        return {};
    return {text.size(), base::sha256(base::ByteView(text))};
}

const TextDigest& update_open_digest(OpenText& memo, const Value& arena, std::optional<OpenRevision> revision)
{
    const std::string& text = update_open_text(memo, arena, revision);
    if (!memo.digest)
        memo.digest = text_digest(text);
    return *memo.digest;
}

const std::string& update_open_text(OpenText& memo, const Value& arena, std::optional<OpenRevision> revision)
{
    if (revision && memo.revision == revision->number)
        return memo.text;
    ++memo.texts_made;
    memo.digest.reset();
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
    // The text before the edit, of which the bots no edit wrote are taken, is let go once the new one is made.
    const std::string before = std::move(memo.text);
    const std::vector<OpenText::Place> placed = std::move(memo.bots);
    memo.text = std::string();
    memo.bots.assign(bots->size(), OpenText::Place{});
    base::json::Writer writer;
    writer.reserve((before.empty() ? text_room(arena) : before.size()) + 4096);
    std::size_t next_written = 0;
    arena::write_stripped_each_bot(writer, arena, api::service_member_names, [&](std::size_t i, const Value& bot) {
        // The compact text puts a comma before every bot but the first.
        const std::size_t offset = writer.size() + (i > 0 ? 1 : 0);
        while (which && next_written < which->size() && (*which)[next_written] < i)
            ++next_written;
        if (!which || (next_written < which->size() && (*which)[next_written] == i)) {
            ++memo.bots_written;
            arena::write_stripped_bot(writer, bot);
        } else {
            writer.json_text(std::string_view(before).substr(placed[i].offset, placed[i].size));
        }
        memo.bots[i] = {offset, writer.size() - offset};
    });
    auto text = std::move(writer).finish();
    memo.revision = revision->number;
    memo.of_bots = text.has_value();
    if (!memo.of_bots) {
        // As a whole write of it would: no text.
        memo.bots.clear();
        memo.text.clear();
        return memo.text;
    }
    memo.text = std::move(*text);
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
