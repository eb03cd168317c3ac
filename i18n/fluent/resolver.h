#pragma once
// Private to the i18n library: the resolver that turns a parsed pattern into text. Kept apart from the parser;
// the bundle hands it the options, the formatter cache and the call's arguments.
#include "i18n/fluent/ast.h"
#include "i18n/fluent/bundle.h"

#include <string>
#include <vector>

namespace i18n::fluent {

struct ResolveScope {
    const BundleOptions& options;
    FormatterCache& cache;
    const FluentArgs* args; // nullptr: no arguments
    std::vector<ResolverError>& errors;
};

// Appends the pattern's text to `out`. Supported: text, variables, string and number literals, nested
// placeables and select expressions; references to messages and terms and function calls are reported as
// unsupported and written as a short replacement text.
void write_pattern(const ast::Pattern& pattern, ResolveScope& scope, std::string& out);

} // namespace i18n::fluent
