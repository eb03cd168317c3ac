#pragma once
// A renderer on the software driver with the validation layer on; the test fails on any validation message.
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/gfx/tests/lavapipe.h"

#include <memory>

namespace render::gpu::testing {

class RendererTest : public gfx::testing::LavapipeTest {
protected:
    void SetUp() override
    {
        LavapipeTest::SetUp();
        if (device_)
            renderer_ = Renderer::create(device_);
    }
    void TearDown() override
    {
        renderer_.reset();
        LavapipeTest::TearDown();
    }
    std::unique_ptr<Renderer> renderer_;
};

} // namespace render::gpu::testing
