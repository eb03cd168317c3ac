#pragma once
// Parses one template into its tree: front matter, extends, blocks, includes, conditions, loops and values.
#include "tools/template_compiler/ast.h"
#include "tools/template_compiler/diagnostic.h"
#include "base/result.h"

#include <string>
#include <string_view>

namespace templatec {

// The template at `path` (relative to the template folder), whose diagnostics and #line directives name `file`.
// Returns the first error: invalid UTF-8, an unclosed or unknown tag, a misplaced `extends` or front matter line,
// a block defined twice, text outside the blocks of a template that extends another, and the like.
base::Result<Template, Diagnostic> parse_template(std::string path, std::string file, std::string_view source);

// True for a name made of ASCII letters, digits and '_' that does not start with a digit.
bool is_identifier(std::string_view name);

} // namespace templatec
