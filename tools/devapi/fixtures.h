#pragma once
// The fixture folder: a manifest that maps method, path and query to an answer (status, headers and a body
// file, or the name of a handler that answers from the in-memory state), and the JSON files the answers and the
// state are made of. Everything is read and checked once, when the folder is loaded.
#include "tools/devapi/message.h"
#include "tools/devapi/path_pattern.h"

#include "base/json/value.h"
#include "base/result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devapi {

struct FixtureError {
    std::string message;
    std::string to_string() const { return message; }
};

struct StaticAnswer {
    unsigned status = 200;
    Headers headers;
    // Relative to the folder; may hold "{name}" parts filled from the path's named segments.
    std::optional<std::string> body_file;
    // The problem code of a 404 for a filled body file that does not exist.
    std::string not_found_code;
};

struct FixtureRoute {
    std::string method;
    PathPattern pattern;
    // Query members the request must carry, in any order among others; the value "*" takes any value.
    std::vector<std::pair<std::string, std::string>> query;
    // Served without a bearer token.
    bool is_public = false;
    // Answered by this handler from the state; otherwise by `answer`.
    std::optional<std::string> handler;
    StaticAnswer answer;
};

struct RouteMatch {
    const FixtureRoute* route = nullptr;
    PathParams params;
};

class Fixtures {
public:
    // Reads "manifest.json" of the folder and checks every route: known members only, a method and a path,
    // a handler that `handler_exists` knows or a static answer whose fixed body file exists and is JSON.
    static base::Result<Fixtures, FixtureError> load(
        const std::filesystem::path& folder, const std::function<bool(std::string_view)>& handler_exists);

    const std::filesystem::path& folder() const { return folder_; }
    // The tokens that every start of the server accepts, besides those it hands out at sign-in.
    const std::vector<std::string>& bearer_tokens() const { return bearer_tokens_; }
    const std::vector<FixtureRoute>& routes() const { return routes_; }

    // The first route whose method, path and query fit the request.
    std::optional<RouteMatch> match(const Request& request) const;
    // Whether some route has this path, with this method when one is given, whatever its query.
    bool knows_path(std::string_view path, std::optional<std::string_view> method) const;

    // A file of the folder; the error names the file.
    base::Result<std::string, FixtureError> read_text(const std::filesystem::path& relative) const;
    base::Result<base::json::Value, FixtureError> read_json(const std::filesystem::path& relative) const;
    // The ".json" files directly in a subfolder, relative to the folder and sorted by name.
    std::vector<std::filesystem::path> json_files(const std::filesystem::path& subfolder) const;

private:
    std::filesystem::path folder_;
    std::vector<std::string> bearer_tokens_;
    std::vector<FixtureRoute> routes_;
};

// True when a path segment may name a fixture file: letters, digits, "-", "_" and "." (not leading), so that no
// value leaves its folder.
bool is_file_name_segment(std::string_view segment);

// A body file name with its "{name}" parts filled from the named segments; none when a value may not name a file.
std::optional<std::string> fill_file_template(std::string_view text, const PathParams& params);

} // namespace devapi
