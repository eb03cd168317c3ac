#pragma once
// The output of one page render: the text written so far and the render's failure. A compiled template appends
// to one string; the first value that cannot be written fails the render, and the caller then discards the text,
// so a page is either complete or not sent at all.
#include "html/escape.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace html {

class HtmlOut {
public:
    // Fixed markup, or a value the template marks as ready HTML.
    void write_raw(std::string_view text) { text_.append(text); }
    void write_escaped(std::string_view text) { append_escaped(text_, text); }
    // Page text where markup may stand: the isolates a message put around a part become <bdi> elements.
    void write_isolating(std::string_view text) { append_escaped_isolating(text_, text); }
    // A value the page's form sends back (a hidden field's, a choice's): shown nowhere, so every character stays.
    void write_escaped_exact(std::string_view text) { append_escaped_exact(text_, text); }

    // Makes room for `bytes` more without a reallocation; a template calls it with the size of its fixed markup.
    void reserve_more(std::size_t bytes);

    // Fails the render with the error's display text. The first failure is kept; the render function returns at
    // once after it, so nothing is written past it.
    void fail(std::string error);
    bool failed() const { return error_.has_value(); }
    // The failure's text; empty while the render has not failed.
    std::string_view error() const { return error_ ? std::string_view(*error_) : std::string_view(); }

    std::string_view text() const { return text_; }
    std::string take_text() && { return std::move(text_); }

private:
    std::string text_;
    std::optional<std::string> error_;
};

} // namespace html
