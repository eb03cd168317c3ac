/*
 * Reads the player's progress from a form body or a JSON body into the same LessonProgressForm.
 * is_form_content_type tells the caller which of the two readers fits, and each reader ends in a
 * record of its own.
 */
#include "core/academy/lesson/progress_form.h"

#include "base/json/form.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/percent_encoding.h"

#include <algorithm>

namespace {

using namespace base::json;
using routes::academy::lesson::LessonProgressForm;

// JSON values come typed, so the readers here expect a real number and a real boolean. A member
// added here belongs in form_record too.
constexpr Record<LessonProgressForm, 3> json_record{
    "LessonProgressForm",
    {
        optional<&LessonProgressForm::position_seconds, read_int<std::uint32_t>>("position_seconds"),
        optional<&LessonProgressForm::completed, read_bool>("completed"),
        optional<&LessonProgressForm::return_, read_text>("return"),
    }};

// Form values are all text, so the number and the boolean are parsed from strings; the keys match
// those of json_record.
constexpr Record<LessonProgressForm, 3> form_record{
    "LessonProgressForm",
    {
        optional<&LessonProgressForm::position_seconds, read_form_integer<std::uint32_t>>("position_seconds"),
        optional<&LessonProgressForm::completed, read_form_bool>("completed"),
        optional<&LessonProgressForm::return_, read_text>("return"),
    }};

} // namespace

base::Result<LessonProgressForm, RawError> routes::academy::lesson::read_progress_form(std::string_view body)
{
    auto pairs = base::form_urldecode(body);
    auto document = string_object(pairs);
    return form_record.read(document.root());
}

base::Result<LessonProgressForm, RawError> routes::academy::lesson::read_progress_json(std::string_view body)
{
    auto document = parse(body);
    if (!document)
        return base::unexpected(RawError::custom(document.error().to_string()));
    // Valid JSON such as 5 or [] stops here with a message of its own.
    if (!document->root().is_object())
        return base::unexpected(RawError::custom("expected an object"));
    return json_record.read(document->root());
}

bool routes::academy::lesson::is_form_content_type(std::optional<std::string_view> content_type)
{
    constexpr std::string_view form = "application/x-www-form-urlencoded";
    if (!content_type || !content_type->starts_with(form))
        return false;
    // Bytes above 0x7e fail whether char is signed or not: as negative values they miss the lower
    // bound, as positive ones the upper.
    return std::all_of(content_type->begin(), content_type->end(),
                       [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7e); });
}
