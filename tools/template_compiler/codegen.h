#pragma once
// Turns a parsed template into the C++ of its render function: the template flattened with the templates it
// extends and includes, fixed markup appended as string literals, values written through html::write, and a
// #line directive before every expression so that C++ errors point at the template line.
#include "tools/template_compiler/ast.h"
#include "tools/template_compiler/diagnostic.h"
#include "tools/template_compiler/template_set.h"

#include <string>

namespace templatec {

struct GeneratedFile {
    std::string path; // relative to the output folder
    std::string text;
};

struct GeneratedTemplate {
    GeneratedFile header;
    GeneratedFile source;
};

// The header and source for `tmpl`. A template without a view gets a header and a source that declare nothing
// (it is compiled into the templates that use it), but its text is still checked. Errors (a missing template, an
// extends or include cycle, a block that overrides nothing, super() without a block above it, ...) go to
// `diagnostics`; the files are then not to be written.
GeneratedTemplate generate(const Template& tmpl, const TemplateNames& names, TemplateSet& templates,
                           Diagnostics& diagnostics);

} // namespace templatec
