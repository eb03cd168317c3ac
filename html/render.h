#pragma once
// Runs one compiled template into a fresh text: the whole page, or its error and no text at all.
#include "html/html_out.h"
#include "base/result.h"

#include <string>
#include <utility>

namespace html {

struct RenderError {
    std::string message; // the display text of the value that could not be written

    const std::string& to_string() const { return message; }
};

// Logs a failed render at level error: "web.page: template failed to render error=<message>".
void log_render_failure(const RenderError& error);

// Calls `render(view, out)` (a generated render_<name> function) and returns the page text. When the template
// fails, the partial text is dropped, the failure is logged once and its error returned.
template <typename View, typename RenderFunction>
base::Result<std::string, RenderError> render(RenderFunction&& render, const View& view)
{
    HtmlOut out;
    std::forward<RenderFunction>(render)(view, out);
    if (out.failed()) {
        RenderError error{std::string(out.error())};
        log_render_failure(error);
        return base::unexpected(std::move(error));
    }
    return std::move(out).take_text();
}

} // namespace html
