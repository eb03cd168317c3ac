#pragma once
// A window stand-in for the per-frame update: it records what a frame asked for.
#include "tolvo-editor/app/app.h"

#include "platform/tests/temp_folder.h"

#include <map>
#include <optional>
#include <string>

namespace editor::testing {

class FakeHost final : public gui::FrameHost {
public:
    void request_repaint(std::chrono::milliseconds delay) override
    {
        repaint = repaint ? std::min(*repaint, delay) : delay;
    }
    void request_close() override { closed = true; }
    bool close_requested() const override { return closed; }
    void request_screenshot(std::filesystem::path file, bool close_after) override
    {
        shot = file;
        shot_closes = close_after;
    }

    void grab_pointer(bool grabbed) override { pointer_grabbed = grabbed; }

    std::optional<std::chrono::milliseconds> repaint;
    bool closed = false;
    std::optional<bool> pointer_grabbed; // the last grab asked for this frame
    std::optional<std::filesystem::path> shot;
    bool shot_closes = false;
};

// A configuration folder of its own for each App a test makes: the App saves its settings (the map it opens, at
// start), and a folder shared between tests would carry one test's settings into the next.
inline std::string fresh_config_folder()
{
    static platform::testing::TempFolder root;
    static int made = 0;
    return (root.path() / ("config-" + std::to_string(++made))).string();
}

// An App as the window would build it, over a given environment (no CS2 detection unless asked).
inline app::App make_app(std::map<std::string, std::string> env = {}, StartRequest request = NoRequest{},
                         std::optional<std::string> open_arena = std::nullopt)
{
    env.emplace("TOLVO_EDITOR_NO_DETECT", "1");
    // The user's own settings stay out of the tests.
    if (!env.contains("TOLVO_EDITOR_CONFIG"))
        env.emplace("TOLVO_EDITOR_CONFIG", fresh_config_folder());
    app::StartContext context{CompiledValues{false, "nightly", std::nullopt, std::nullopt},
                              [env](std::string_view name) -> std::optional<std::string> {
                                  auto found = env.find(std::string(name));
                                  if (found == env.end())
                                      return std::nullopt;
                                  return found->second;
                              },
                              std::chrono::steady_clock::now()};
    return app::new_app(context, std::move(request), std::move(open_arena));
}

} // namespace editor::testing
