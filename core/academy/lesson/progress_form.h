#pragma once
// The form a lesson page posts with the player's progress in the lesson.
#include "base/json/raw_error.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace routes::academy::lesson {

struct LessonProgressForm {
    std::optional<std::uint32_t> position_seconds;
    std::optional<bool> completed;
    std::optional<std::string> return_; // the form field "return": the page to go back to
    friend bool operator==(const LessonProgressForm&, const LessonProgressForm&) = default;
};

// The form from an application/x-www-form-urlencoded body. "position_seconds" is an optional "+" and decimal digits
// that fit in 32 bits, "completed" exactly "true" or "false", "return" any text; other keys are skipped and a field
// not given stays absent. Fails as a whole, in the path form ("position_seconds: invalid digit found in string"),
// on a value that does not read and on a field given twice ("duplicate field `completed`").
base::Result<LessonProgressForm, base::json::RawError> read_progress_form(std::string_view body);

// The same fields from a JSON object, each a value of its kind or null (absent); other members are skipped. Fails
// on text that is not one JSON object, a value of another kind (12.5 for the position) or a member given twice.
base::Result<LessonProgressForm, base::json::RawError> read_progress_json(std::string_view body);

// True when the body is a form: a Content-Type of visible ASCII and tabs that begins, in these letters exactly,
// with "application/x-www-form-urlencoded". Everything else, a page-leave beacon's "text/plain" included, is JSON.
bool is_form_content_type(std::optional<std::string_view> content_type);

} // namespace routes::academy::lesson
