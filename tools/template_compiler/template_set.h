#pragma once
// The templates of one folder, parsed once each on first use, and the names their generated code gets.
#include "tools/template_compiler/ast.h"
#include "tools/template_compiler/diagnostic.h"
#include "base/result.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace templatec {

// Reads a template by its path relative to the folder; nothing when there is no such file.
using Loader = std::function<std::optional<std::string>(const std::string& path)>;

struct Options {
    std::string root; // the template folder as diagnostics and #line directives name it
    std::string output_prefix; // where the generated files go, relative to the include root: "core/templates"
    std::string namespace_name = "templates"; // of the render functions; folders add nested namespaces
};

// Where a template's render function lives and what it is called.
struct TemplateNames {
    std::string namespace_name; // "web::templates::pages"
    std::string function; // "render_login"
    std::string header; // include path of the generated header: "core/sign_in/templates/login.h"
    std::string source; // "core/templates/pages/login.cpp"

    std::string qualified_function() const { return "::" + namespace_name + "::" + function; }
};

// The names for `path` ("pages/login.html"), or why the path cannot give C++ names.
base::Result<TemplateNames, std::string> template_names(std::string_view path, const Options& options);

class TemplateSet {
public:
    TemplateSet(Options options, Loader loader);

    // The parsed template; nothing when the file is missing (the caller reports where it was asked for) or fails to
    // parse (its error goes to `diagnostics`, once).
    const Template* find(const std::string& path, Diagnostics& diagnostics);
    // True after find() came back empty because the file does not exist.
    bool missing(std::string_view path) const;

    std::string file_of(std::string_view path) const;
    const Options& options() const { return options_; }

private:
    Options options_;
    Loader loader_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> parsed_;
    std::map<std::string, bool, std::less<>> failed_; // path -> parse error (true) or missing (false)
};

} // namespace templatec
