// The first-person view model: table lookups, clip paths, the schedule of a recorded clear, the eye's frame, and
// the arms and weapon posed on a small skeleton.
#include "cs2-render/pose/viewmodel.h"

#include "cs2-render/pose/tests/bound_rig.h"

#include "cs2-assets/anim/pose.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace render::pose::viewmodel;

// A missing row is reported as a failure, and the first row of the table stands in for it so that
// the reference stays valid and the remaining cases still run.
const ViewModelRow& row(std::string_view item)
{
    const ViewModelRow* found = find_view_model(item, {});
    EXPECT_TRUE(found) << item;
    return found ? *found : VIEW_MODELS[0];
}

TEST(ViewModel, FindsTheRowTheLoadoutShows)
{
    struct Case {
        const char* name;
        const char* item;
        std::vector<std::string> loadout;
        const char* expected; // none: no row
    };
    // The loadout can replace the item asked for: a P2000 becomes the USP when only the USP is
    // carried, but stays itself when both are. Knife names lead to the one knife row, provided an
    // underscore follows "weapon_knife"; "weapon_knifegg" finds nothing.
    const Case cases[] = {
        {"UspForP2000", "weapon_hkp2000", {"weapon_usp_silencer"}, "weapon_usp_silencer"},
        {"P2000WhenBothAreCarried", "weapon_hkp2000", {"weapon_usp_silencer", "weapon_hkp2000"}, "weapon_hkp2000"},
        {"P2000WithoutLoadout", "weapon_hkp2000", {}, "weapon_hkp2000"},
        {"SilencedM4", "weapon_m4a1", {"weapon_m4a1_silencer"}, "weapon_m4a1_silencer"},
        {"SideKnife", "weapon_knife_t", {}, "weapon_knife"},
        {"Bayonet", "weapon_bayonet", {}, "weapon_knife"},
        {"KnifeWithoutItsUnderscore", "weapon_knifegg", {}, nullptr},
        {"Unknown", "weapon_shield", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewModelRow* found = find_view_model(c.item, c.loadout);
        // A case without a row ends here, as there is no item to read from a null result.
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->item, c.expected);
    }
    // The item name alone would not show a wrong folder: this row takes its clips from the default
    // rifle's.
    EXPECT_EQ(find_view_model("weapon_m4a1", std::vector<std::string>{"weapon_m4a1_silencer"})->folder,
              "rifle/_default_rifle");
}

TEST(ViewModel, PicksALockedLoadoutsWeaponOrTheTeamsPistol)
{
    arena::Player player;
    EXPECT_EQ(pick_view_model(nullptr), std::nullopt);
    EXPECT_EQ(pick_view_model(&player), std::nullopt) << "no loadout";
    player.loadout = arena::Loadout{};
    // Neither name leads to a weapon that can be shown, so once the loadout is locked the pick
    // falls through to the team's pistol.
    player.loadout->primary = "weapon_shield";
    player.loadout->secondary = "weapon_zeus_x27";
    EXPECT_EQ(pick_view_model(&player), std::nullopt) << "not locked";
    player.loadout->locked = true;
    player.team = arena::Team::CT;
    EXPECT_EQ(pick_view_model(&player), std::optional<std::string>("weapon_usp_silencer"));
    player.team = arena::Team::T;
    EXPECT_EQ(pick_view_model(&player), std::optional<std::string>("weapon_glock"));
    // From here the order of preference shows: a usable secondary goes before the team's pistol,
    // and the usable primary set next goes before the secondary.
    player.loadout->secondary = "weapon_hkp2000";
    EXPECT_EQ(pick_view_model(&player), std::optional<std::string>("weapon_hkp2000"));
    player.loadout->primary = "weapon_awp";
    EXPECT_EQ(pick_view_model(&player), std::optional<std::string>("weapon_awp"));
}

TEST(ViewModel, ClipPathsByActionAndClass)
{
    struct Case {
        const char* item;
        ViewModelClip action;
        std::optional<std::string> expected;
    };
    const std::string root = "animation/anims/viewmodel/";
    // The weapon's class decides which clip stands for an action, and whether there is one. Shoot
    // means a throw for a grenade, planting for the C4 and a light miss for the knife; reload has
    // no clip for the knife and the taser, and pulling a pin none for a rifle. File names follow
    // no single pattern: one idle is "idle_ak", another "idle1_g3sg1".
    const Case cases[] = {
        {"weapon_ak47", ViewModelClip::Shoot, root + "rifle/rifle_ak/shoot1_ak.vnmclip"},
        {"weapon_elite", ViewModelClip::Shoot, root + "pistol/pistol_elite/shoot_right1_elite.vnmclip"},
        {"weapon_knife", ViewModelClip::Shoot, root + "knife/_default_knife/light_miss1_knife.vnmclip"},
        {"weapon_c4", ViewModelClip::Shoot, root + "equipment/c4/plant_c4.vnmclip"},
        {"weapon_flashbang", ViewModelClip::Shoot, root + "grenade/grenade_flashbang/throw_overhand_flashbang.vnmclip"},
        {"weapon_g3sg1", ViewModelClip::Idle, root + "rifle/rifle_g3sg1/idle1_g3sg1.vnmclip"},
        {"weapon_ak47", ViewModelClip::Idle, root + "rifle/rifle_ak/idle_ak.vnmclip"},
        {"weapon_taser", ViewModelClip::Reload, std::nullopt},
        {"weapon_knife", ViewModelClip::Reload, std::nullopt},
        {"weapon_glock", ViewModelClip::Reload, root + "pistol/pistol_glock18/reload_glock.vnmclip"},
        {"weapon_ak47", ViewModelClip::PullPin, std::nullopt},
        {"weapon_hegrenade", ViewModelClip::PullPin, root + "grenade/grenade_hegrenade/pullpin_hegrenade.vnmclip"},
        {"weapon_ak47", ViewModelClip::Throw, std::nullopt},
        {"weapon_decoy", ViewModelClip::Draw, root + "grenade/_default_grenade/draw_grenade.vnmclip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(int(c.action)));
        EXPECT_EQ(clip_path(row(c.item), c.action), c.expected);
    }
    // Passed as a row of its own: its folder is "knife_default_t", where the row found for
    // "weapon_knife" has "_default_knife".
    EXPECT_EQ(clip_path(T_SIDE_KNIFE, ViewModelClip::Draw), root + "knife/knife_default_t/draw_default_t.vnmclip");
    // The second argument chooses the throw, 1 for underhand and 0 for overhand. A weapon that is
    // not thrown has no path for it.
    EXPECT_EQ(throw_clip_path(row("weapon_molotov"), 1),
              root + "grenade/grenade_molotov/throw_underhand_molotov.vnmclip");
    EXPECT_EQ(throw_clip_path(row("weapon_molotov"), 0),
              root + "grenade/grenade_molotov/throw_overhand_molotov.vnmclip");
    EXPECT_EQ(throw_clip_path(row("weapon_ak47"), 1), std::nullopt);
}

// Builds a recording from JSON texts. A null text leaves its list out, and an empty button list
// leaves the inputs out altogether, the rate with them, so a test can try the sources of the
// schedule one at a time.
arena::FramesJson recording(const char* weapon, const char* fire, std::vector<std::uint64_t> buttons,
                            double rate = 64)
{
    arena::FramesJson r;
    // The texts have to be well-formed JSON: the checks report a bad one but do not stop the code
    // that reads the value.
    auto value = [](const char* text) {
        auto doc = base::json::parse(text);
        EXPECT_TRUE(doc);
        auto v = base::json::read_json_value(doc->root());
        EXPECT_TRUE(v);
        return *v;
    };
    if (weapon)
        r.weapon = value(weapon);
    if (fire)
        r.fire = value(fire);
    if (!buttons.empty()) {
        r.inputs = arena::Inputs{};
        r.inputs->rate = rate;
        // One tick for each button word, so the index divided by the rate is the time of the tick.
        for (auto b : buttons)
            r.inputs->ticks.push_back({b, 0, 0});
    }
    return r;
}

// Every clip lasts a quarter of a second, except reloads, which last one second.
std::optional<double> lengths(const ViewModelRow&, ViewModelClip action)
{
    // Longer than the gap between two shots of the rifle, so a shot has to start while the clip of
    // the one before still plays; the longer reload leaves time to press the button again during
    // it.
    return action == ViewModelClip::Reload ? 1.0 : 0.25;
}

// Reduces a schedule to start and action, so that one comparison checks the order and number of
// events too. Rows and clip lengths are left out and need checks of their own.
std::vector<std::pair<double, ViewModelClip>> starts(const ViewModelSchedule& s)
{
    std::vector<std::pair<double, ViewModelClip>> out;
    for (const auto& e : s.events)
        out.emplace_back(e.start, e.action);
    return out;
}

TEST(ViewModelSchedule, ShotsFollowTheAttackButtonAndTheFireCycle)
{
    // The opening idle starts at minus infinity, so any time before the first shot or switch
    // already falls in an event.
    const double ninf = -std::numeric_limits<double>::infinity();
    // Attack is held for ticks 0 to 31, half a second at 64 ticks a second, and released for the
    // eight after.
    std::vector<std::uint64_t> held(32, 1);
    held.resize(40, 0);
    // The rifle fires again every seven ticks while the button is down: 7 / 64 is 0.109375, and
    // the fifth shot is at tick 28. The next would be due at tick 35, after the release.
    auto ak = schedule_clips(nullptr, recording(R"([{"T":0,"V":"weapon_ak47"}])", nullptr, held), lengths);
    ASSERT_TRUE(ak);
    EXPECT_EQ(starts(*ak), (std::vector<std::pair<double, ViewModelClip>>{
                               {ninf, ViewModelClip::Idle},
                               {0, ViewModelClip::Shoot},
                               {0.109375, ViewModelClip::Shoot},
                               {0.21875, ViewModelClip::Shoot},
                               {0.328125, ViewModelClip::Shoot},
                               {0.4375, ViewModelClip::Shoot},
                           }));
    // Event 0 is the idle, so this is the first shot; its length is what the callback gave.
    EXPECT_EQ(ak->events[1].row->item, "weapon_ak47");
    EXPECT_EQ(ak->events[1].clip_length, 0.25);

    // A semi-automatic pistol shoots once a press.
    std::vector<std::uint64_t> twice = held;
    // The button was up from tick 32, so tick 36 is a new press and tick 37 merely holds it. The
    // 32 held ticks before also give a single shot.
    twice[36] = twice[37] = 1;
    auto glock = schedule_clips(nullptr, recording(R"([{"T":0,"V":"weapon_glock"}])", nullptr, twice), lengths);
    ASSERT_TRUE(glock);
    EXPECT_EQ(starts(*glock), (std::vector<std::pair<double, ViewModelClip>>{
                                  {ninf, ViewModelClip::Idle}, {0, ViewModelClip::Shoot}, {36.0 / 64, ViewModelClip::Shoot}}));

    // A reload pressed again while it plays adds nothing; a grenade's recorded shots are throws.
    std::vector<std::uint64_t> reloads(80, 0);
    // The first reload lasts one second, up to tick 64. The press at tick 32 falls inside it and
    // is ignored, the one at tick 72 comes after it and starts another.
    reloads[0] = reloads[32] = reloads[72] = 0x2000;
    auto reloading = schedule_clips(nullptr, recording(R"([{"T":0,"V":"weapon_ak47"}])", nullptr, reloads), lengths);
    ASSERT_TRUE(reloading);
    EXPECT_EQ(starts(*reloading), (std::vector<std::pair<double, ViewModelClip>>{
                                      {ninf, ViewModelClip::Idle}, {0, ViewModelClip::Reload}, {72.0 / 64, ViewModelClip::Reload}}));
    // The times are given out of order and one is negative: the schedule sorts them and moves the
    // shot at -1 to 0.
    auto thrown = schedule_clips(nullptr, recording(R"([{"T":0,"V":"weapon_flashbang"}])", R"([{"T":0.5},{"T":-1}])", {}),
                                 lengths);
    // A last shot between two steps of the clock is still played.
    auto between = schedule_clips(nullptr, recording(R"([{"T":0,"V":"weapon_ak47"}])", R"([{"T":0},{"T":0.1}])", {}),
                                  lengths);
    ASSERT_TRUE(between);
    EXPECT_EQ(starts(*between), (std::vector<std::pair<double, ViewModelClip>>{
                                    {ninf, ViewModelClip::Idle}, {0, ViewModelClip::Shoot}, {0.1, ViewModelClip::Shoot}}));
    ASSERT_TRUE(thrown);
    EXPECT_EQ(starts(*thrown), (std::vector<std::pair<double, ViewModelClip>>{
                                   {ninf, ViewModelClip::Idle}, {0, ViewModelClip::Throw}, {0.5, ViewModelClip::Throw}}));
}

TEST(ViewModelSchedule, WeaponSwitchesDrawTheirWeapon)
{
    arena::Player player;
    player.team = arena::Team::T;
    // The list is out of order on purpose; the events have to come out by time: the rifle, the
    // knife at 1, the shield at 1.5 and the rifle again at 2.5.
    auto s = schedule_clips(&player,
                            recording(R"([{"T":1,"V":"weapon_knife"},{"T":0,"V":"weapon_ak47"},{"T":1.5,"V":"weapon_shield"},)"
                                      R"({"T":2,"V":"weapon_shield"},{"T":2.5,"V":"weapon_ak47"}])",
                                      nullptr, {}),
                            lengths);
    ASSERT_TRUE(s);
    // Four events from five entries: the second "weapon_shield", at 2, changes nothing and adds
    // none.
    ASSERT_EQ(s->events.size(), 4u);
    EXPECT_EQ(s->events[0].row->item, "weapon_ak47");
    EXPECT_EQ(s->events[1].row, &T_SIDE_KNIFE) << "a T player's knife";
    // An unknown weapon still gives an event, with a null row and no clip length, so the knife
    // does not stay on view. Whoever reads the events has to allow for the null row.
    EXPECT_EQ((std::pair{s->events[2].start, s->events[2].row}), (std::pair{1.5, (const ViewModelRow*)nullptr}));
    EXPECT_EQ(s->events[2].clip_length, std::nullopt);
    EXPECT_EQ((std::pair{s->events[3].start, s->events[3].action}), (std::pair{2.5, ViewModelClip::Draw}));
    // The name is listed once, though two entries use it.
    EXPECT_EQ(s->unmatched, std::vector<std::string>{"weapon_shield"});

    // The number 1e400 is too large for a double, so the only entry is unusable and no schedule
    // comes back.
    EXPECT_FALSE(schedule_clips(&player, recording(R"([{"T":1e400,"V":"weapon_ak47"}])", nullptr, {}), lengths))
        << "no usable switch";
    EXPECT_FALSE(schedule_clips(&player, recording(R"({"T":1})", nullptr, {}), lengths)) << "an unreadable list";
    // Without a weapon list the choice falls to the player's loadout, and this player has none.
    EXPECT_FALSE(schedule_clips(&player, recording(nullptr, nullptr, {}), lengths)) << "nothing to pick";

    // A weapon list alone: the clock runs at 64 steps a second up to its last entry (2.5 s is step 160).
    std::size_t asked = 0;
    auto late = schedule_clips(nullptr, recording(R"([{"T":0,"V":"weapon_ak47"},{"T":2.5,"V":"weapon_awp"}])", nullptr, {}),
                               [&](const ViewModelRow& r, ViewModelClip a) {
                                   // Counts how often a clip length is asked for: once in the
                                   // whole schedule, not once for each of the 160 steps.
                                   ++asked;
                                   return lengths(r, a);
                               });
    ASSERT_TRUE(late);
    EXPECT_EQ(late->events.back().start, 2.5);
    EXPECT_EQ(asked, 1u);
}

// A document may give any tick rate: the clock must not walk every step of the quiet time after the last tick,
// yet a switch or recorded shot there still falls on the step a step-by-step walk would give it.
TEST(ViewModelSchedule, AFastTickRateDoesNotWalkTheQuietTime)
{
    const double ninf = -std::numeric_limits<double>::infinity();
    // Nearly a billion steps a second: walking up to the switch at 100 s would take about a
    // hundred billion.
    const double rate = 999999999;
    // The attack button is down at tick 0, yet no shot is expected there: a recorded fire list
    // takes the place of shots from the buttons.
    auto s = schedule_clips(nullptr,
                            recording(R"([{"T":0,"V":"weapon_ak47"},{"T":100,"V":"weapon_awp"}])",
                                      R"([{"T":0.5},{"T":90}])", {1, 0}, rate),
                            lengths);
    ASSERT_TRUE(s);
    EXPECT_EQ(starts(*s), (std::vector<std::pair<double, ViewModelClip>>{{ninf, ViewModelClip::Idle},
                                                                         {0.5, ViewModelClip::Shoot},
                                                                         {90, ViewModelClip::Shoot},
                                                                         {100, ViewModelClip::Draw}}));
    EXPECT_EQ(s->events[2].row->item, "weapon_ak47") << "the shot at 90 s is the rifle's, before the switch";
    EXPECT_EQ(s->events[3].row->item, "weapon_awp");

    // Shots from the buttons at the same fast rate, then a reload recorded long after.
    std::vector<std::uint64_t> buttons(100, 1);
    buttons.push_back(0);
    auto pressed = schedule_clips(nullptr, recording(R"([{"T":0,"V":"weapon_glock"},{"T":50,"V":"weapon_knife"}])",
                                                     nullptr, buttons, rate),
                                  lengths);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(starts(*pressed), (std::vector<std::pair<double, ViewModelClip>>{
                                    {ninf, ViewModelClip::Idle}, {0, ViewModelClip::Shoot}, {50, ViewModelClip::Draw}}));
}

TEST(ViewModel, TheEyeFrameSitsForwardRightAndBelow)
{
    // The last column of the matrix holds the position, the first column the forward axis.
    auto origin = [](const render::Mat4& m) { return render::Vec3{m.at(0, 3), m.at(1, 3), m.at(2, 3)}; };
    const render::Vec3 eye{10, 20, 30};
    // From the eye at (10, 20, 30), facing along X, the frame sits one unit forward (x 11), one to
    // the right (y 19) and one down (z 29).
    const auto level = origin(eye_transform(eye, 0, 0));
    EXPECT_NEAR(level.x, 11, 1e-5);
    EXPECT_NEAR(level.y, 19, 1e-5);
    EXPECT_NEAR(level.z, 29, 1e-5);
    // Yaw is in degrees: after a quarter turn forward is +Y and right is +X, so the same offsets
    // give x 11 and y 21.
    const auto turned = origin(eye_transform(eye, 90, 0));
    EXPECT_NEAR(turned.x, 11, 1e-5);
    EXPECT_NEAR(turned.y, 21, 1e-5);
    EXPECT_NEAR(turned.z, 29, 1e-5);
    // Looking up, the forward axis rises.
    const auto up = eye_transform(eye, 0, 0.5f);
    // Pitch is in radians, unlike yaw, and a positive one looks up.
    EXPECT_NEAR(up.at(0, 0), std::cos(0.5f), 1e-5);
    EXPECT_NEAR(up.at(2, 0), std::sin(0.5f), 1e-5);
}

// Arms: a root, a hand 5 forward, and the weapon bone on the hand; the clip moves the hand up by 3.
RiggedModel arms_model()
{
    RiggedModel m;
    m.skeleton.bone_names = {"root", "hand_R", "wpn"};
    m.skeleton.parents = {-1, 0, 1};
    // Each bone is placed relative to its parent, so the weapon bone stands at 5 + 1 = 6 along X
    // in the model.
    m.skeleton.reference_pose = {{}, {{0, 0, 0, 1}, {5, 0, 0}, 1}, {{0, 0, 0, 1}, {1, 0, 0}, 1}};
    m.rig = render::pose::testing::bound_rig(m.skeleton);
    return m;
}

TEST(ViewModel, PosesTheArmsAndCarriesTheWeaponAtItsBone)
{
    const RiggedModel arms = arms_model();
    ViewModelClipData clip;
    clip.arms.duration = 1;
    auto raised = arms.skeleton.reference_pose;
    // Raising the hand also lifts the weapon bone, its child, whose own transform stays as it was.
    raised[1].translation = {5, 0, 3};
    // Two equal frames, so sampling halfway through the second gives the raised pose without any
    // interpolation to account for.
    clip.arms.frames = {raised, raised};
    clip.arms.root_motion = {{}};

    const render::Mat4 place = eye_transform({0, 0, 0}, 0, 0);
    // The arms model serves as the weapon too, and the null clip asks for the bind pose. The -1
    // expected below is then the eye frame's own drop.
    const auto bind = pose_view_model(arms, &arms, nullptr, 0, place);
    ASSERT_EQ(bind.arms.size(), 3u);
    EXPECT_NEAR(bind.arms[1].at(2, 3), -1, 1e-5) << "the bind pose leaves every bone where it was bound";
    // The clip's rise of 3 adds to that drop: 3 - 1 = 2.
    const auto posed = pose_view_model(arms, &arms, &clip, 0.5f, place);
    EXPECT_NEAR(posed.arms[1].at(2, 3), 2, 1e-5) << "the hand rises by 3";
    ASSERT_EQ(posed.weapon.size(), 3u);
    // The weapon's root rides at the arms' "wpn" bone: 6 forward and 3 up in the model, placed 1/-1/-1 off the eye.
    EXPECT_NEAR(posed.weapon[0].at(0, 3), 7, 1e-5);
    EXPECT_NEAR(posed.weapon[0].at(2, 3), 2, 1e-5);
    // A null weapon model leaves the weapon's matrices empty even when a clip plays.
    EXPECT_TRUE(pose_view_model(arms, nullptr, &clip, 0.5f, place).weapon.empty());

    // The point is the hand's, not the weapon bone's: 5 along X plus the frame's 1 makes 6, where
    // the weapon's root above is at 7. The eye offset is already included.
    auto hand = hand_point(arms.skeleton, clip.arms, 0.5f);
    ASSERT_TRUE(hand);
    EXPECT_NEAR(hand->x, 6, 1e-5);
    EXPECT_NEAR(hand->y, -1, 1e-5);
    EXPECT_NEAR(hand->z, 2, 1e-5);
    ViewModelClipData short_clip = clip;
    // One bone in the frame against the three of the skeleton: the hand cannot be found, and no
    // point is returned.
    short_clip.arms.frames = {{raised[0]}};
    EXPECT_EQ(hand_point(arms.skeleton, short_clip.arms, 0), std::nullopt) << "a clip of another skeleton";
}

} // namespace
