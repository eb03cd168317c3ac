/*
 * Turns a download's progress into the JSON object that pages poll; waiting_for_host is left out
 * of it.
 */
#include "core/matches/download/progress.h"

#include "base/json/enum_reader.h"

namespace {

// Kept in the order of Phase's enumerators: checking, with value 2, goes with the third word.
constexpr base::json::EnumVariant phase_words[] = {{"resolving"}, {"downloading"}, {"checking"}};

} // namespace

std::string_view matches::download::to_text(Phase phase)
{
    return base::json::enum_name(phase, phase_words);
}

void matches::download::write_json(base::json::Writer& writer, const Progress& progress)
{
    writer.begin_object();
    writer.key("match").string(progress.match.to_string());
    writer.key("phase").string(to_text(progress.phase));
    writer.key("received").integer(progress.received);
    writer.key("total");
    // The key is already written, so both branches must write a value.
    if (progress.total)
        writer.integer(*progress.total);
    else
        writer.null();
    writer.end_object();
}
