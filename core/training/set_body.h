#pragma once
// What the launcher sends when it writes a set: a fetched set document without the members the service keeps
// itself, and the rule for a set name the launcher makes up or takes from a form.
#include "base/json/value.h"

#include <string>
#include <string_view>

namespace routes::training::builder {

// The document without "Id", "Revision", "Owner", "Arenas" and "Mode"; each removal moves the last member into
// the removed one's place. A value that is not an object comes back unchanged.
base::json::Value write_set_body(base::json::Value document);

// The text without white space at either end, cut to its first 80 characters (the cut is not trimmed again).
std::string trim_set_name(std::string_view name);

} // namespace routes::training::builder

namespace routes::training::sets {

// The body of a copy of the set: "Name" = `name`, "ArenaIds" = the source's arena id texts in order (other
// elements dropped), then each play option the source holds with a value other than null, unchanged. Nothing else
// of the source is carried over: the copy starts without a description.
base::json::Value copy_body(const base::json::Value& source, std::string name);

// The source's "Name" trimmed; empty when it is missing or not a text.
std::string source_name(const base::json::Value& source);

} // namespace routes::training::sets
