#pragma once
// Splits a template into text and tags, and applies the whitespace rules: a statement or comment tag that stands
// alone on its line takes its indentation and its line break with it, `{%-`/`-%}` (and `{{-`, `-}}`, `{#-`, `-#}`)
// strip all whitespace on that side, and the file's final line break is dropped.
#include "tools/template_compiler/diagnostic.h"
#include "base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace templatec {

enum class TokenKind {
    text,
    output, // {{ ... }}
    statement, // {% ... %}
    comment, // {# ... #}
};

struct Token {
    TokenKind kind = TokenKind::text;
    std::string text; // a tag's content without delimiters, whitespace-control marks and surrounding blanks
    int line = 0; // where the content starts (a text: where it starts)
    bool strip_before = false;
    bool strip_after = false;
};

// The tokens of `source`, whose errors name `file`: an unclosed tag or an unterminated string literal in one.
base::Result<std::vector<Token>, Diagnostic> lex(std::string_view file, std::string_view source);

} // namespace templatec
