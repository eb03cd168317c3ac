// The read views of zeduvas, routes and recordings: each getter on a member that is present, missing and of another
// type, a zeduva's target told apart from a target that is only named, and a recording's rate when it would play no
// frames.
#include "tolvo-editor/document/objects/recording.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

namespace {

namespace doc = editor::arena;
using base::json::Value;
using editor::test::parse_value;

TEST(ZeduvaRef, TheThrowAsRecorded)
{
    const Value zeduva = parse_value(R"({"Id":"g1","Name":"Window smoke","Grenade":"weapon_smokegrenade",
        "StartPos":{"X":1,"Y":2,"Z":3},"StandPos":{"X":4,"Y":5,"Z":6},"ThrowYaw":90,"EyeHeight":46,
        "Target":{"X":7,"Y":8,"Z":9},"Radius":120,"Flight":{"Path":[[0,1,2,3],[0.1,4,5,6]],"Det":1},
        "Click":"Right","Note":"Jump"})");
    const doc::ZeduvaRef ref(zeduva);
    EXPECT_EQ(ref.name(), "Window smoke");
    EXPECT_EQ(ref.start().value().x, 1);
    EXPECT_EQ(ref.stand().value().z, 6);
    EXPECT_EQ(ref.throw_yaw(), 90);
    EXPECT_EQ(ref.eye_height(), 46);
    EXPECT_TRUE(ref.names_target());
    EXPECT_EQ(ref.target().value().y, 8);
    EXPECT_EQ(ref.radius(), 120);
    EXPECT_EQ(ref.radius_if_set(), 120);
    EXPECT_EQ(ref.flight_path().size(), 2u);
    EXPECT_EQ(ref.click(), "Right");
}

TEST(ZeduvaRef, MissingAndOtherTypesReadAsTheDefaults)
{
    struct Case {
        const char* text;
        bool names_target; // a Target of any kind but null is named, even when it is no point
        std::size_t flight; // the entries of the flight's Path, whatever they hold
    };
    for (const Case& c : {
             Case{"{}", false, 0},
             Case{R"({"Target":null,"Flight":3})", false, 0},
             Case{R"({"Name":3,"StartPos":"here","StandPos":{"X":1,"Y":2},"ThrowYaw":"east","EyeHeight":[],
                 "Target":{"X":"7","Y":8,"Z":9},"Radius":"wide","Flight":{"Path":{}},"Click":1})",
                  true, 0},
             Case{R"({"Target":[7,8,9],"Flight":{"Path":[1,2]}})", true, 2},
         }) {
        SCOPED_TRACE(c.text);
        const Value zeduva = parse_value(c.text);
        const doc::ZeduvaRef ref(zeduva);
        EXPECT_EQ(ref.name(), "");
        EXPECT_FALSE(ref.start());
        EXPECT_FALSE(ref.stand());
        EXPECT_EQ(ref.throw_yaw(), 0);
        // A throw without an eye height is aimed from a standing player's eyes.
        EXPECT_EQ(ref.eye_height(), 64);
        EXPECT_EQ(ref.names_target(), c.names_target);
        EXPECT_FALSE(ref.target());
        EXPECT_EQ(ref.radius(), 40);
        EXPECT_EQ(ref.radius_if_set(), std::nullopt);
        EXPECT_EQ(ref.flight_path().size(), c.flight);
        EXPECT_EQ(ref.click(), "");
    }
}

TEST(RouteRef, IdNameAndRecording)
{
    const Value arena = parse_value(R"({"Routes":[{"Id":"r1","Name":"Ramp","Recording":{"Rate":64,"Frames":[1,2]}},
        {"Id":5,"Name":"","Recording":3},{"Name":7}]})");
    const auto routes = doc::routes_of(arena);
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_EQ(routes[0].id(), "r1");
    EXPECT_EQ(routes[0].name(), "Ramp");
    ASSERT_TRUE(routes[0].recording());
    EXPECT_EQ(doc::RecordingRef(routes[0].recording()).frames().size(), 2u);
    // An empty name is a name; only a name that is no text is none.
    EXPECT_EQ(routes[1].id(), "");
    EXPECT_EQ(routes[1].name(), "");
    EXPECT_TRUE(routes[1].recording());
    EXPECT_EQ(routes[2].name(), std::nullopt);
    EXPECT_FALSE(routes[2].recording());
}

TEST(RecordingRef, RateAndFrames)
{
    struct Case {
        const char* text; // null: no recording
        double rate;
        std::size_t frames;
    };
    for (const Case& c : {
             Case{R"({"Rate":64,"Frames":[1,2,3]})", 64, 3},
             Case{R"({"Rate":0.5,"Frames":[]})", 0.5, 0},
             // A rate that would play no frames is read as the rate the game records at.
             Case{R"({"Rate":0,"Frames":[1]})", 32, 1},
             Case{R"({"Rate":-5})", 32, 0},
             Case{R"({"Rate":"fast","Frames":{}})", 32, 0},
             Case{"{}", 32, 0},
             Case{"[1,2]", 32, 0},
             Case{nullptr, 32, 0},
         }) {
        SCOPED_TRACE(c.text ? c.text : "none");
        const Value recording = c.text ? parse_value(c.text) : Value();
        const doc::RecordingRef ref(c.text ? &recording : nullptr);
        EXPECT_EQ(ref.rate(), c.rate);
        EXPECT_EQ(ref.frames().size(), c.frames);
    }
}

} // namespace
