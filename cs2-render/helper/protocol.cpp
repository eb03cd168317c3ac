/*
 * Reads one line of JSON text into a cancel or a job, and writes one helper message as one JSON
 * object. Reading parses the line into a document, tries the cancel form and then the job record.
 * A line that fits neither can go through a second, laxer pass that needs just a usable job id, so
 * that the failure can be reported against that job. Writing sends a message through a visitor
 * into a single writer. No state is kept between calls.
 */
#include "cs2-render/helper/protocol.h"

#include "base/overloaded.h"

#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/writer.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace base::json;
using render::helper::Job;
using render::helper::Part;

// A name's position is the number of its `Part`, because `part_named` casts the index: "lead"
// stands at 1 and `Part::lead` is 1. Reordering this list or the enum alone would make jobs draw
// the wrong pictures without any error.
constexpr std::array<std::string_view, 3> part_names{"poster", "lead", "all"};

base::Result<Part, RawError> part_named(std::string_view name)
{
    for (std::size_t i = 0; i < part_names.size(); ++i)
        if (name == part_names[i])
            return static_cast<Part>(i);
    return base::unexpected(RawError::unknown_variant(name, part_names));
}

// "poster", "lead" or "all"; or an object whose one member is named so and holds null, the tagged form of the same.
base::Result<Part, RawError> read_part(const RawValue& value)
{
    if (value.is_string())
        return part_named(value.string());
    if (value.is_object()) {
        const auto members = value.members();
        // The null is part of the form: {"lead": null} reads as `Part::lead`, while {"lead": 1},
        // an empty object or one with two members ends in the type error below. {"foo": null} gets
        // as far as the name and fails as an unknown variant.
        if (members.size() == 1 && members[0].value.is_null())
            return part_named(members[0].name());
    }
    return base::unexpected(RawError::invalid_type(value, "a part"));
}

// `part` and `texture` must be in the line although `Job` has defaults for them; those defaults
// serve only jobs built in code. Just `zeduva` may be left out.
constexpr Record<Job, 8> job_record{"Job",
                                    {
                                        required<&Job::job, read_u64>("job"),
                                        required<&Job::install, read_text>("install"),
                                        required<&Job::document, read_text>("document"),
                                        optional<&Job::zeduva, read_text>("zeduva"),
                                        required<&Job::part, read_part>("part"),
                                        required<&Job::out, read_text>("out"),
                                        required<&Job::scratch, read_text>("scratch"),
                                        required<&Job::texture, read_int<std::uint32_t>>("texture"),
                                    },
                                    {.array_form = ArrayForm::accepted}};

// The cancel form: an object whose one member named "cancel" is a job id; a second "cancel" makes it none.
std::optional<std::uint64_t> cancel_of(const RawValue& root)
{
    if (!root.is_object())
        return std::nullopt;
    // Doubles as the mark that a "cancel" was already seen. Members of other names are passed
    // over, so {"cancel": 5, "job": 7} still cancels job 5.
    const RawValue* cancel = nullptr;
    for (const auto& member : root.members())
        if (member.name() == "cancel") {
            if (cancel)
                return std::nullopt;
            cancel = &member.value;
        }
    if (!cancel)
        return std::nullopt;
    // A value that is no unsigned 64-bit integer, such as -1, is not reported here: the line
    // counts as no cancel and goes on to the job form.
    auto id = read_u64(*cancel);
    return id ? std::optional<std::uint64_t>(*id) : std::nullopt;
}

// Duplicate names are left to the record reader: a job member written twice makes the line no job, while the JSON
// itself is well-formed.
base::Result<RawDocument, ParseError> parse_line(std::string_view line)
{
    // Both readers parse through here, so a line nested too deeply for `read_input` yields no job
    // id in `parse_input_line` either.
    return parse(line, {.max_depth = 64, .duplicates = DuplicateNames::allow});
}

void write_hello(Writer& w, const render::helper::Hello& hello)
{
    w.begin_object();
    w.key("protocol").integer(hello.protocol);
    w.key("renderer").integer(hello.renderer);
    // Pointers spare copying the texts; they point into `hello`, which outlives the array. A text
    // that is not set is left out of the object, not written as null.
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {
        {"adapter", &hello.adapter}, {"backend", &hello.backend}, {"error", &hello.error}, {"detail", &hello.detail}};
    for (const auto& [name, text] : texts)
        if (*text)
            w.key(name).string(**text);
    w.end_object();
}

void write_plan(Writer& w, const render::helper::Plan& plan)
{
    w.begin_object();
    w.key("stills").begin_array();
    for (const auto& still : plan.stills)
        w.begin_object().key("id").string(still.id).key("kind").string(still.kind).end_object();
    w.end_array();
    w.key("poster").string(plan.poster);
    // This test and the one for `gameplay_refused` are independent: the rule that exactly one of
    // them is set must be kept by whoever fills the plan, as nothing here enforces it.
    if (plan.gameplay) {
        const auto& g = *plan.gameplay;
        w.key("gameplay").begin_object();
        w.key("frames").integer(g.frames).key("fps").integer(g.fps).key("seconds").number(g.seconds);
        w.key("cut").begin_object().key("first").integer(g.cut.first).key("frames").integer(g.cut.frames).end_object();
        w.key("marks").begin_array();
        for (double mark : g.marks)
            w.number(mark);
        w.end_array();
        w.key("difficulty").string(g.difficulty).key("kills").integer(g.kills);
        w.end_object();
    }
    if (plan.gameplay_refused)
        w.key("gameplay_refused").string(*plan.gameplay_refused);
    w.end_object();
}

} // namespace

base::Result<render::helper::Input, std::string> render::helper::read_input(std::string_view line)
{
    auto document = parse_line(line);
    if (!document)
        return base::unexpected(document.error().to_string());
    const RawValue& root = document->root();
    // The order decides a line that would fit both forms: a valid cancel wins and the job members
    // are never looked at.
    if (auto id = cancel_of(root))
        return Input{Cancel{*id}};
    if (auto job = job_record.read(root))
        return Input{std::move(*job)};
    // The record reader's own error is dropped, so a missing member and a misspelt part give the
    // same text.
    return base::unexpected(std::string(no_input_variant));
}

std::optional<render::helper::UnreadableJob> render::helper::parse_input_line(std::string_view line,
                                                                              std::string_view error)
{
    auto document = parse_line(line);
    if (!document || !document->root().is_object())
        return std::nullopt;
    const RawValue* job = document->root().find("job");
    if (!job)
        return std::nullopt;
    auto id = read_u64(*job);
    if (!id)
        return std::nullopt;
    // For example {"job": 7, "part": "x"} fails in `read_input`, and here gives id 7 with
    // "unreadable job: " before that error, whatever else is wrong with the members.
    return UnreadableJob{*id, "unreadable job: " + std::string(error)};
}

std::string_view render::helper::failure_kind_name(FailureKind kind)
{
    // These names go out in the "failed" member, so changing one changes the protocol. The return
    // after the switch covers a value outside the enumerators.
    switch (kind) {
    case FailureKind::no_map:
        return "no_map";
    case FailureKind::refused:
        return "refused";
    case FailureKind::failed:
        return "failed";
    }
    return "failed";
}

std::string render::helper::output_line(const HelperMessage& message)
{
    Writer w;
    // Each branch opens the root object and leaves it open; the one `end_object` after the visit
    // closes it. A new message type needs a branch of its own that does the same, or the braces no
    // longer match.
    std::visit(base::Overloaded{
                   [&](const message::HelloLine& m) {
                       w.begin_object().key("hello");
                       write_hello(w, m.hello);
                   },
                   [&](const message::Stage& m) {
                       w.begin_object().key("job").integer(m.job).key("stage").string(m.stage);
                       w.key("frac").number_f32(m.frac);
                   },
                   [&](const message::PlanLine& m) {
                       w.begin_object().key("job").integer(m.job).key("plan");
                       write_plan(w, m.plan);
                   },
                   [&](const message::Still& m) { w.begin_object().key("job").integer(m.job).key("still").string(m.id); },
                   [&](const message::Frames& m) {
                       w.begin_object().key("job").integer(m.job).key("frames").integer(m.frames);
                   },
                   [&](const message::Done& m) { w.begin_object().key("job").integer(m.job).key("done").boolean(true); },
                   [&](const message::Cancelled& m) {
                       w.begin_object().key("job").integer(m.job).key("cancelled").boolean(true);
                   },
                   [&](const message::Failed& m) {
                       w.begin_object().key("job").integer(m.job).key("failed").string(failure_kind_name(m.kind));
                       if (m.detail)
                           w.key("detail").string(*m.detail);
                   },
               },
               message);
    w.end_object();
    auto text = std::move(w).finish();
    // Numbers that are not finite are written as null and every text comes from UTF-8 input or the helper's own
    // ASCII messages, so a failure is a fault of this program: the helper ends as it does on any internal fault.
    if (!text) {
        std::fprintf(stderr, "render helper: the protocol's types serialise (%s)\n", text.error().message.c_str());
        // `_Exit` does not flush the C streams, so without this, lines already printed but still
        // buffered would be lost.
        std::fflush(stdout);
        std::_Exit(101);
    }
    return *text;
}
