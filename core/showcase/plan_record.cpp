/*
 * Reads a plan strictly, by tables that pair a JSON member with a struct field and the reader of
 * its value. The tables nest through small read functions, from the plan to its stills and clip,
 * and from the clip to its cut and marks, so a fault deep inside refuses the value around it. One
 * entry point reports the reader's message; the other starts from text and reports a failure only
 * as none.
 */
#include "core/showcase/plan_record.h"

#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
using render::helper::Cut;
using render::helper::PlanGameplay;
using render::helper::PlanStill;
using showcase::PlanRecord;

// The 2 is the number of fields listed; it has to grow with the list.
constexpr Record<PlanStill, 2> still_record{"PlanStill",
                                            {
                                                required<&PlanStill::id, read_text>("id"),
                                                required<&PlanStill::kind, read_text>("kind"),
                                            }};

// Both are unsigned 32-bit numbers, so -1 or 4294967296 is out of range and refuses the plan.
constexpr Record<Cut, 2> cut_record{"Cut",
                                    {
                                        required<&Cut::first, read_int<std::uint32_t>>("first"),
                                        required<&Cut::frames, read_int<std::uint32_t>>("frames"),
                                    }};

// A field table takes its reader as a template argument, so a nested record needs a plain function
// like this one, declared before the table that names it.
base::Result<Cut, RawError> read_cut(const RawValue& value)
{
    return cut_record.read(value);
}

base::Result<std::vector<double>, RawError> read_marks(const RawValue& value)
{
    return read_list(value, read_number);
}

// Only `marks` may be missing; without any other member the clip is refused.
constexpr Record<PlanGameplay, 7> gameplay_record{
    "PlanGameplay",
    {
        required<&PlanGameplay::frames, read_int<std::uint32_t>>("frames"),
        required<&PlanGameplay::fps, read_int<std::uint32_t>>("fps"),
        required<&PlanGameplay::seconds, read_number>("seconds"),
        required<&PlanGameplay::cut, read_cut>("cut"),
        defaulted<&PlanGameplay::marks, read_marks>("marks"),
        required<&PlanGameplay::difficulty, read_text>("difficulty"),
        required<&PlanGameplay::kills, read_int<std::uint32_t>>("kills"),
    }};

base::Result<PlanStill, RawError> read_still(const RawValue& value)
{
    return still_record.read(value);
}

base::Result<std::vector<PlanStill>, RawError> read_stills(const RawValue& value)
{
    return read_list(value, read_still);
}

base::Result<PlanGameplay, RawError> read_gameplay(const RawValue& value)
{
    return gameplay_record.read(value);
}

// An empty object is a valid plan with no stills, poster or clip. A clip that is present but
// malformed refuses the whole plan here, whereas the lenient reader would keep its text and still
// give the stills.
constexpr Record<PlanRecord, 4> plan_record{"Plan",
                                            {
                                                defaulted<&PlanRecord::stills, read_stills>("stills"),
                                                optional<&PlanRecord::poster, read_text>("poster"),
                                                optional<&PlanRecord::gameplay, read_gameplay>("gameplay"),
                                                optional<&PlanRecord::gameplay_refused, read_text>("gameplay_refused"),
                                            }};

} // namespace

base::Result<PlanRecord, std::string> showcase::read_plan_record(const RawValue& value)
{
    auto plan = plan_record.read(value);
    if (!plan)
        return base::unexpected(plan.error().to_string());
    return *plan;
}

// Takes the text that the lenient plan's `gameplay` holds. The text "null" parses as JSON but is
// not an object, so it gives none like broken JSON does.
std::optional<PlanGameplay> showcase::read_gameplay_text(std::string_view text)
{
    auto document = parse(text);
    if (!document)
        return std::nullopt;
    auto gameplay = read_gameplay(document->root());
    if (!gameplay)
        return std::nullopt;
    return *gameplay;
}
