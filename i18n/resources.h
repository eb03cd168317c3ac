#pragma once
// The Fluent resources compiled into the program: the table of texts per language, and its parse into the map
// that every bundle shares. The texts are embedded at build time from i18n/locales/<code>/<name>.ftl.
#include "i18n/fluent/ast.h"
#include "i18n/fluent/parse_error.h"

#include "base/embedded_file.h"
#include "base/result.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace i18n {

struct FtlSource {
    std::string_view name; // file name without ".ftl": "common"
    std::string_view text; // the file's UTF-8 text, byte for byte
};

struct LocaleSource {
    std::string_view code;
    std::span<const FtlSource> resources; // in resource order: common, auth, ...
};

using ResourceList = std::vector<std::shared_ptr<const fluent::ast::Resource>>;
// Language code to that language's parsed resources in table order; shared by the bundles of every localizer.
using ResourceMap = std::map<std::string, ResourceList, std::less<>>;

// The Fluent files of an embedded table, at "<code>/<name>.ftl", arranged per language in the order of
// i18n/languages.h; languages without texts are absent and files of other names left out (the build refuses
// them). The texts are the files' own bytes; the rows point into the table's own storage, so a table is neither
// copied nor moved.
class LocaleTable {
public:
    explicit LocaleTable(std::span<const base::EmbeddedFile> files);
    LocaleTable(const LocaleTable&) = delete;
    LocaleTable& operator=(const LocaleTable&) = delete;

    std::span<const LocaleSource> locales() const { return locales_; }

private:
    std::vector<FtlSource> sources_; // every language's resources, one run after the other
    std::vector<LocaleSource> locales_; // each a run of sources_
};

// The compiled-in table, in the order of i18n/languages.h; languages without texts are absent.
std::span<const LocaleSource> compiled_locales();

struct FluentSyntaxErrors {
    std::string code;
    std::string name;
    std::vector<fluent::ParseError> errors;
    // "<code>/<name>.ftl: Fluent syntax errors: [ParseError { ... }]"
    std::string to_string() const;
};

struct DuplicateId {
    std::string code;
    std::string name;
    std::string id; // terms with their leading "-"
    // "<code>/<name>.ftl: `<id>` is defined twice"
    std::string to_string() const;
};

using ResourceError = std::variant<FluentSyntaxErrors, DuplicateId>;
std::string to_string(const ResourceError& error);

// Parses every resource of the table and checks that no id is defined twice within one language (the same id
// in different languages is expected). Fails on the first resource with syntax errors or the first repeated id.
// A code listed twice keeps its later list.
base::Result<ResourceMap, ResourceError> parse_resources(std::span<const LocaleSource> table);

// The message a broken table stops the program with: "locales/*/*.ftl must be valid Fluent: " + the failure.
std::string broken_resources_message(const ResourceError& error);

// parse_resources, stopping the program (the message on stderr and in the log, then abort) when the table is
// broken: shipped texts that do not parse are a defect of the build, not a condition to run on with.
ResourceMap parse_resources_or_stop(std::span<const LocaleSource> table);

// The process-wide map of the compiled-in table, built on the first call (concurrent first callers wait for the
// one build) and kept until the process ends. Stops the program when the compiled-in texts are broken.
const ResourceMap& resources();

} // namespace i18n
