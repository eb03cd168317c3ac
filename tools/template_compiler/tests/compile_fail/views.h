#pragma once
// The view of templates that must not compile: each misuses a value in a way the C++ compiler refuses.
#include <optional>
#include <string>

namespace compile_fail {

struct View {
    std::optional<std::string> maybe;
    bool flag = false;
    std::string name;
};

} // namespace compile_fail
