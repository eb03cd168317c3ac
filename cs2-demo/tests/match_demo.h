#pragma once
// A match written by the demo writer and read back: the players stand where `at` puts them at tick 1, and `script`
// writes tick 2 on. A demo the reader refuses fails the test and reads as empty.
#include "cs2-demo/read.h"

#include "tools/demo_writer/match.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cs2_demo::testing {

inline Demo read_match(const std::vector<demo_writer::PlayerSpec>& players, const std::vector<demo_writer::Vec3>& at,
                       const std::function<void(demo_writer::Match&)>& script)
{
    demo_writer::Match m;
    m.setup(players, at);
    m.tick(1);
    script(m);
    auto read = read_bytes(m.finish());
    if (!read) {
        ADD_FAILURE() << describe_demo_error(read.error());
        return {};
    }
    return std::move(*read);
}

} // namespace cs2_demo::testing
