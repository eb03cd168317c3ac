// A grenade's throw timing read from its first-person clips: the pin pull's and the throw's lengths, the throw
// clip's ".Throw" event and the right hand's place then; the built-in timing for whatever the files lack.
#include "cs2-render/helper/process/scene/view_model_rig.h"

#include "cs2-assets/tests/loose_files.h"
#include "tools/cs2_files/map_writer.h"

#include <gtest/gtest.h>

namespace {

using namespace kv3_build;
using render::pose::viewmodel::ThrowTiming;
namespace vm = render::pose::viewmodel;

const std::string folder = "animation/anims/viewmodel/grenade/grenade_smokegrenade/";

// A clip on the two-bone skeleton below, its hand held at `hand`, with the given events.
Value grenade_clip(float duration, std::array<float, 3> hand, std::vector<Value> events)
{
    const assets::mesh::BoneTransform root{}, held{{0, 0, 0, 1}, hand, 1};
    const Value data = cs2_files::clip_data({{root, held}, {root, held}}, duration, "viewmodel");
    assets::kv3::Object members = *data.get_if<assets::kv3::Object>();
    members.push_back({assets::kv3::make_text("m_events"), Value(assets::kv3::Array(std::move(events)))});
    return Value(std::move(members));
}

Value event(const std::string& id, double start)
{
    return obj({{"_class", text("CNmIDEvent")}, {"m_flStartTimeSeconds", real(start)}, {"m_ID", text(id)}});
}

Value skeleton()
{
    // Translation, scale, rotation: the identity.
    auto pose = [] { return arr({real(0), real(0), real(0), real(1), real(0), real(0), real(0), real(1)}); };
    return obj({{"m_ID", text("viewmodel")},
                {"m_boneIDs", arr({text("root"), text("hand_R")})},
                {"m_parentIndices", arr({num(-1), num(0)})},
                {"m_parentSpaceReferencePose", arr({pose(), pose()})}});
}

bool same(const ThrowTiming& a, const ThrowTiming& b)
{
    auto near = [](double x, double y, double within) { return std::abs(x - y) < within; };
    // The clips store their translations in 16-bit steps.
    constexpr double step = 1e-3;
    return near(a.pull_pin, b.pull_pin, 1e-6) && near(a.throw_length, b.throw_length, 1e-6) &&
           near(a.release, b.release, 1e-6) && near(a.release_offset.x, b.release_offset.x, step) &&
           near(a.release_offset.y, b.release_offset.y, step) && near(a.release_offset.z, b.release_offset.z, step);
}

std::string shown(const ThrowTiming& t)
{
    return std::to_string(t.pull_pin) + " " + std::to_string(t.throw_length) + " " + std::to_string(t.release) +
           " (" + std::to_string(t.release_offset.x) + ", " + std::to_string(t.release_offset.y) + ", " +
           std::to_string(t.release_offset.z) + ")";
}

const vm::ViewModelRow& smoke()
{
    return *vm::find_view_model("weapon_smokegrenade", {});
}

TEST(ThrowTiming, ReadFromTheGrenadesClips)
{
    LooseFiles loose;
    loose.add_data(folder + "pullpin_smoke.vnmclip", grenade_clip(0.6f, {0, 0, 0}, {}));
    // The first event whose text ends ".Throw" times the release, whichever of its two texts holds it.
    loose.add_data(folder + "throw_overhand_smoke.vnmclip",
                   grenade_clip(0.9f, {10, 2, 3},
                                {event("Grenade.PullPin", 0.05), event("Grenade.Throw", 0.3), event("x.Throw", 0.5)}));
    loose.add_data(folder + "throw_underhand_smoke.vnmclip",
                   grenade_clip(0.5f, {4, 4, 4},
                                {obj({{"m_flStartTimeSeconds", real(0.25)},
                                      {"m_ID", text("sound")},
                                      {"m_secondaryID", text("Weapon.Throw")}})}));
    loose.add_data("animation/skeletons/characters/viewmodel.vnmskel", skeleton());
    render::scene::ViewModelRig rig(std::make_shared<const assets::GameFiles>(loose.files), 1024, false);

    ThrowTiming overhand;
    overhand.pull_pin = 0.6;
    overhand.throw_length = 0.9;
    overhand.release = 0.3;
    overhand.release_offset = {11, 1, 2}; // the hand's (10, 2, 3) from the view model's place 1 forward, right, down
    const auto read = rig.throw_timing(smoke(), 0);
    EXPECT_TRUE(same(read, overhand)) << shown(read);
    EXPECT_TRUE(same(rig.throw_timing(smoke(), 2), overhand)) << "both buttons throw overhand";

    ThrowTiming underhand = overhand;
    underhand.throw_length = 0.5;
    underhand.release = 0.25;
    underhand.release_offset = {5, 3, 3};
    const auto low = rig.throw_timing(smoke(), 1);
    EXPECT_TRUE(same(low, underhand)) << shown(low);
}

TEST(ThrowTiming, TheDefaultsStandForWhatIsMissing)
{
    EXPECT_TRUE(same(render::scene::ViewModelRig(nullptr, 1024, false).throw_timing(smoke(), 0), ThrowTiming{}));

    // A throw clip without a ".Throw" event: its length, yet the built-in release and point.
    LooseFiles loose;
    loose.add_data(folder + "throw_overhand_smoke.vnmclip", grenade_clip(0.8f, {10, 2, 3}, {event("Grenade.Pin", 0.3)}));
    loose.add_data("animation/skeletons/characters/viewmodel.vnmskel", skeleton());
    ThrowTiming expected;
    expected.throw_length = 0.8;
    const auto no_event = render::scene::ViewModelRig(std::make_shared<const assets::GameFiles>(loose.files), 1024,
                                                      false)
                              .throw_timing(smoke(), 0);
    EXPECT_TRUE(same(no_event, expected)) << shown(no_event);

    // The event without the view-model skeleton: the release's time, the built-in point.
    LooseFiles unskinned;
    unskinned.add_data(folder + "throw_overhand_smoke.vnmclip", grenade_clip(0.8f, {10, 2, 3}, {event("a.Throw", 0.3)}));
    expected.release = 0.3;
    const auto no_skeleton = render::scene::ViewModelRig(std::make_shared<const assets::GameFiles>(unskinned.files),
                                                         1024, false)
                                 .throw_timing(smoke(), 0);
    EXPECT_TRUE(same(no_skeleton, expected)) << shown(no_skeleton);
}

} // namespace
