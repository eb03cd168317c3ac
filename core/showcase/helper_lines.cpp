/*
 * Translates between the launcher's job and message types and the render helper's lines of JSON.
 * job_line writes one job as an object, and parse_helper_line turns one output line into a
 * HelperMessage, from which job_of takes the job id. Nothing is kept between calls, so each line
 * is decoded on its own and the order of messages is for the caller to follow.
 */
#include "core/showcase/helper_lines.h"

#include "base/json/number.h"
#include "base/json/parse.h"
#include "base/json/writer.h"
#include "base/overloaded.h"
#include "base/utf8.h"

#include <limits>

namespace {

using base::json::RawValue;

// Judged by the number's text, not its value: 3 passes, while 3.0 and 3e0 are refused although
// they are whole. A null pointer, meaning an absent member, gives none.
std::optional<std::uint64_t> whole_number(const RawValue* value)
{
    if (value == nullptr || !value->is_number() || base::json::has_fraction_or_exponent(value->number_text()))
        return std::nullopt;
    return base::json::unsigned_digits(value->number_text());
}

// A non-negative whole number of any size, as a frame count: true when it is one.
bool is_non_negative_integer(const RawValue* value)
{
    if (value == nullptr || !value->is_number())
        return false;
    std::string_view text = value->number_text();
    return !text.starts_with('-') && !base::json::has_fraction_or_exponent(text);
}

// A member that is false or not a boolean counts as absent, so "done":false does not end a job.
bool is_true(const RawValue* value)
{
    return value != nullptr && value->is_boolean() && value->boolean();
}

const RawValue* string_member(const RawValue& object, std::string_view name)
{
    const RawValue* value = object.find(name);
    return value != nullptr && value->is_string() ? value : nullptr;
}

} // namespace

// Paths are checked before anything is written, so a bad one gives the fixed message; trouble with
// the other texts shows when the writer finishes and returns the writer's own message.
base::Result<std::string, std::string> showcase::worker::job_line(const JobLine& job)
{
    const std::string invalid = "path contains invalid UTF-8 characters";
    for (const auto* path : {&job.install, &job.document, &job.out, &job.scratch})
        if (!base::is_valid_utf8(path->native()))
            return base::unexpected(invalid);
    base::json::Writer writer;
    writer.begin_object()
        .key("job").integer(job.job)
        .key("install").string(job.install.native())
        .key("document").string(job.document.native())
        .key("zeduva");
    if (job.zeduva)
        writer.string(*job.zeduva);
    else
        writer.null();
    writer.key("part").string(job.part)
        .key("out").string(job.out.native())
        .key("scratch").string(job.scratch.native())
        .key("texture").integer(job.texture)
        .end_object();
    auto text = std::move(writer).finish();
    if (!text)
        return base::unexpected(text.error().message);
    return *text;
}

// The generic case needs a job member, so a new message type without one fails to compile until it
// gets a case like Hello's.
std::optional<std::uint64_t> showcase::worker::job_of(const HelperMessage& message)
{
    return std::visit(base::Overloaded{
                          [](const said::Hello&) -> std::optional<std::uint64_t> { return std::nullopt; },
                          [](const auto& line) -> std::optional<std::uint64_t> { return line.job; },
                      },
                      message);
}

std::optional<showcase::worker::HelperMessage> showcase::worker::parse_helper_line(std::string_view line)
{
    auto document = base::json::parse(line);
    if (!document || !document->root().is_object())
        return std::nullopt;
    const RawValue& root = document->root();
    // Comes before the job check because a hello carries no job id. A hello that does not read
    // refuses the line instead of trying the other kinds.
    if (const RawValue* hello = root.find("hello")) {
        auto read = render::helper::read_hello(*hello);
        if (!read)
            return std::nullopt;
        return said::Hello{*read};
    }
    auto job = whole_number(root.find("job"));
    if (!job)
        return std::nullopt;
    if (const RawValue* plan = root.find("plan")) {
        auto read = read_plan_record(*plan);
        if (!read)
            return std::nullopt;
        auto json = base::json::to_text(*plan);
        if (!json)
            return std::nullopt;
        return said::Plan{*job, std::move(*read), std::move(*json)};
    }
    // From here on a member of the wrong type is passed over and the next kind is tried, so
    // "stage":5 alone ends as Other. With several kinds in one line, the first tested wins.
    if (const RawValue* stage = string_member(root, "stage"))
        return said::Stage{*job, std::string(stage->string())};
    if (const RawValue* still = string_member(root, "still"))
        return said::Still{*job, std::string(still->string())};
    if (const RawValue* frames = root.find("frames"); is_non_negative_integer(frames)) {
        auto count = base::json::unsigned_digits(frames->number_text());
        constexpr auto most = std::numeric_limits<std::uint32_t>::max();
        // A count of 5000000000 fits 64 bits but not 32 and becomes 4294967295; so does one too
        // long for unsigned_digits, which leaves count empty.
        std::uint32_t capped = count && *count < most ? static_cast<std::uint32_t>(*count) : most;
        return said::Frames{*job, capped};
    }
    if (is_true(root.find("done")))
        return said::Done{*job};
    if (is_true(root.find("cancelled")))
        return said::Cancelled{*job};
    if (const RawValue* failed = string_member(root, "failed")) {
        std::optional<std::string> detail;
        // A detail that is not a string is left out, and the failure is still reported.
        if (const RawValue* text = string_member(root, "detail"))
            detail = std::string(text->string());
        return said::Failed{*job, std::string(failed->string()), detail};
    }
    return said::Other{*job};
}
