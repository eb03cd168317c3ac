#pragma once
// What the matches' pages and answers say while the library's index is read behind the first pages: the reading line
// the Matches page shows, in the page's words. A page that needs the index draws the line at once and its script
// follows the read, rather than holding the player (and a request of the pool) until the read is over; a script's
// answer says the library is being read.
#include "core/matches/library.h"

#include "web/request.h"
#include "web/response.h"

#include "i18n/localizer.h"

#include <optional>
#include <string>

namespace state {
struct AppState;
}

namespace matches {

// "Reading the library…" while the file is read and parsed, then "Reading the library… N of M".
std::string opening_text(const i18n::Localizer& localizer, OpeningProgress progress);

// The reading line of a page drawn while the index is read.
struct OpeningLine {
    std::string progress;
    // Where the page's script asks how far the read has come (the rows answer of a Matches page drawn meanwhile), the
    // link prefix not in front.
    std::string rows_href;
};

// The line while the library's index is read; none once it is open.
std::optional<OpeningLine> opening_line(const i18n::Localizer& localizer, const Library& library);

} // namespace matches

namespace routes::matches {

// A script's answer that needs the library's index, asked while the index is read: 503 with {"code":
// "library.opening", "progress": the reading line in the launcher's language} and a retry after a second; none once
// the library is open.
std::optional<web::Response> opening_answer(const state::AppState& state);

} // namespace routes::matches
