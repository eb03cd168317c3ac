/*
 * Turns the match pages' answer structs into JSON text, each through a Writer of its own that is
 * filled member by member and then moved into finish(), whose text or write error goes back to the
 * caller. Nested objects of the status are written into that same Writer.
 */
#include "core/matches/answers.h"

#include "base/json/enum_reader.h"

namespace {

using base::json::Writer;

// The words name no enumerator, so they must stand in the order of ReadingPhase: reading is 0,
// copying is 1.
constexpr base::json::EnumVariant reading_phase_words[] = {{"reading"}, {"copying"}};

void write_reading(Writer& writer, const routes::matches::MatchReading& reading)
{
    writer.begin_object();
    writer.key("id").string(reading.id);
    writer.key("name").string(reading.name);
    writer.key("phase").string(to_text(reading.phase));
    writer.end_object();
}

} // namespace

std::string_view routes::matches::to_text(ReadingPhase phase)
{
    return base::json::enum_name(phase, reading_phase_words);
}

base::Result<std::string, base::json::WriteError> routes::matches::to_json(const MatchLibraryStatus& status)
{
    Writer writer;
    writer.begin_object();
    writer.key("busy").boolean(status.busy);
    writer.key("picking").boolean(status.picking);
    writer.key("queued").integer(status.queued);
    // The key is written before the test, so each branch must add exactly one value; with no demo
    // being read the member is "reading":null.
    writer.key("reading");
    if (status.reading)
        write_reading(writer, *status.reading);
    else
        writer.null();
    writer.key("revision").integer(status.revision);
    writer.key("download");
    if (status.download)
        ::matches::download::write_json(writer, *status.download);
    else
        writer.null();
    writer.key("downloads_queued").integer(status.downloads_queued);
    writer.end_object();
    return std::move(writer).finish();
}

base::Result<std::string, base::json::WriteError> routes::matches::to_json(const CodeAnswer& answer)
{
    Writer writer;
    writer.begin_object();
    writer.key("code").string(answer.code);
    writer.end_object();
    return std::move(writer).finish();
}

base::Result<std::string, base::json::WriteError> routes::matches::to_json(const PractiseAnswer& answer)
{
    Writer writer;
    writer.begin_object();
    writer.key("started").boolean(answer.started);
    // Key and value are both written inside the test, so an absent code leaves no member: with
    // neither text set, a start gives {"started":true}.
    if (answer.code)
        writer.key("code").string(*answer.code);
    if (answer.message)
        writer.key("message").string(*answer.message);
    writer.end_object();
    return std::move(writer).finish();
}
