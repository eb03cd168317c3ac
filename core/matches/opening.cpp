/*
 * Turns the library's read progress into one translated line, given to a page as an OpeningLine
 * and to a script as a 503. Both paths go through opening_line, whose empty result means that the
 * index is open and the caller can go on to its normal answer.
 */
#include "core/matches/opening.h"

#include "core/matches/answers.h"

#include "core/page/language_context.h"
#include "core/state/app_state.h"

#include "i18n/texts.h"

#include "base/json/writer.h"
#include "web/json_answer.h"

#include <cstdint>

std::string matches::opening_text(const i18n::Localizer& localizer, OpeningProgress progress)
{
    // Its matches are counted once the file is parsed; until then the read is said without numbers.
    if (progress.total == 0)
        return i18n::localizer::text(localizer, "matches-progress-opening-file");
    return i18n::localizer::text_with_args(
        localizer, "matches-progress-opening",
        {{"read", i18n::localizer::format_number(localizer, static_cast<std::int64_t>(progress.read))},
         {"total", i18n::localizer::format_number(localizer, static_cast<std::int64_t>(progress.total))}});
}

std::optional<matches::OpeningLine> matches::opening_line(const i18n::Localizer& localizer, const Library& library)
{
    // Asked once and kept, so the test and the numbers come from the same reading even if the read
    // ends in between.
    auto progress = library.opening();
    if (!progress)
        return std::nullopt;
    return OpeningLine{opening_text(localizer, *progress), "/dashboard/matches/rows?opening=1"};
}

std::optional<web::Response> routes::matches::opening_answer(const state::AppState& state)
{
    web::page::LanguageContext language =
        web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    // The leading :: is needed, since inside routes::matches a plain "matches" would name that
    // inner namespace.
    auto line = ::matches::opening_line(*language.localizer, *state.matches);
    if (!line)
        return std::nullopt;
    base::json::Writer writer;
    writer.begin_object();
    writer.key("code").string("library.opening");
    writer.key("progress").string(line->progress);
    writer.end_object();
    web::Response answer = web::json_answer(std::move(writer).finish(), 503);
    answer.headers.set("retry-after", "1");
    // The answer holds only for this moment; a stored copy would still say "reading" after the
    // library has opened.
    answer.headers.set("cache-control", "no-store");
    return answer;
}
