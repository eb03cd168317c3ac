#include "core/academy/lesson/progress_form.h"

#include "base/json/form.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/percent_encoding.h"

namespace {

using namespace base::json;
using routes::academy::lesson::LessonProgressForm;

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
