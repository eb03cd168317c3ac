#pragma once
// Stand-ins of the desktop's parts that the showcase's page tests need: a render-helper port that reports the
// desktop's renderer version but starts no helper, and map art that names the game build "1.40.8.5".
#include "core/ports/map_art.h"
#include "core/ports/render_helper.h"

namespace test {

class DrawingPort : public ports::RenderHelper {
public:
    std::optional<std::uint32_t> renderer_version() override { return 8; }
    std::unique_ptr<ports::HelperProcess> spawn_helper() override { return nullptr; }
};

class StampedArt : public ports::NoMapArt {
public:
    std::optional<std::string> package_stamp() override { return "1.40.8.5"; }
};

} // namespace test
