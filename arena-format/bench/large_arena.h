/*
 * Writes one fixed document through a streaming JSON writer, with no randomness or outside input,
 * so repeated calls build the same content. The value helpers append one value where the writer
 * stands, so the caller must have written its key first. Sections refer to each other by names
 * made from a prefix and an index, which ties the counts together: changing one can leave a
 * reference without its record.
 */
#pragma once
// A large generated arena document (about 2.5 MB of pretty JSON), shared by the reading benchmarks and by the tests
// that read it both ways.
#include "base/json/writer.h"

#include <string>

namespace arena_bench {

namespace json = base::json;

// Must be at least the number of events, as event e releases bot e without wrapping the index.
constexpr int bots = 200;
constexpr int zones = 50;
constexpr int events = 100;
// Must not exceed the number of zones: target set t names zone t directly, so the last one, t19,
// needs z19.
constexpr int targets = 20;
constexpr int props = 30;
constexpr int path_points = 20;
constexpr int variant_frames = 64;
constexpr int solution_frames = 3000;

// Gives "b7" for prefix "b" and index 7. A record and a reference to it match only if both use the
// same prefix and index.
inline std::string id(const char* prefix, int i)
{
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

inline void v3(json::Writer& w, double x, double y, double z)
{
    w.begin_object().key("X").number(x).key("Y").number(y).key("Z").number(z).end_object();
}

// Shared by the short recordings of the variants and the long ones of the solutions; only the
// frame count differs.
inline void frames(json::Writer& w, int count)
{
    w.begin_object().key("Rate").integer(32).key("Frames").begin_array();
    for (int f = 0; f < count; ++f) {
        // The minus applies to the integer f, so the first frame gets y = 0.0 and not a negative
        // zero. Frame 4 gets x = 6 and y = -1.
        w.begin_object().key("x").number(f * 1.5).key("y").number(-f * 0.25).key("z").number(64.0);
        // The angle wraps after 359, so frame 361 gets 1 again. This matters only for the long
        // recordings.
        w.key("p").number(-2.5).key("w").number(f % 360).end_object();
    }
    w.end_array();
    w.key("Fire").begin_array();
    // Four entries at 0, 0.25, 0.5 and 0.75, whatever the frame count.
    for (int k = 0; k < 4; ++k)
        w.begin_object().key("T").number(k * 0.25).end_object();
    w.end_array().end_object();
}

inline void motion(json::Writer& w)
{
    w.begin_object().key("Path").begin_array();
    for (int p = 0; p < path_points; ++p)
        w.begin_array().number(p * 16.0).number(p * 2.5).number(-100.0).end_array();
    w.end_array().key("Steps").begin_array();
    w.begin_object().key("Wait").begin_object().key("S").begin_array().number(0.5).number(1.5).end_array();
    w.end_object().end_object();
    // The pair runs from 0 to path_points - 1, here 19, the zero-based index of the last point
    // written above, so it follows the constant when that changes.
    w.begin_object().key("Move").begin_object().key("Path").begin_array().integer(0).integer(path_points - 1);
    w.end_array().key("Gait").string("Walk").end_object().end_object();
    // Repeat holds a step list of its own, so the Look and Back steps that follow are nested one
    // level deeper than Wait and Move.
    w.begin_object().key("Repeat").begin_object().key("Count").begin_array().integer(1).integer(3).end_array();
    w.key("Steps").begin_array();
    w.begin_object().key("Look").begin_object().key("Yaw").number(90.5).end_object().end_object();
    w.begin_object().key("Back").begin_object().key("Path").begin_array().integer(path_points - 1).integer(0);
    w.end_array().end_object().end_object();
    // Closes the inner step list, the Repeat body and its step object, in that order. The outer
    // list and the motion itself are still open after this.
    w.end_array().end_object().end_object();
    w.end_array().end_object();
}

// About 2.5 MB of pretty JSON: bots with variants made from recipes and recordings, zones, points, events, target
// sets, props, two solutions with long recordings and free members.
inline std::string large_arena()
{
    json::Writer w({ .layout = json::Layout::pretty });
    w.begin_object().key("Id").string("bench").key("Map").string("de_mirage").key("Name").string("Large arena");
    w.key("Format").integer(2).key("Tags").begin_array().string("Aim").string("Entry").end_array();
    // arena::Arena has no field of its own for either of these names, nor for Editor near the end.
    w.key("Owner").string("someone").key("Revision").string("0123456789abcdef");
    w.key("Player").begin_object().key("Team").string("CT").key("Spawns").begin_array();
    for (int s = 0; s < 4; ++s) {
        w.begin_object().key("Id").string(id("sp", s)).key("Pos");
        v3(w, s * 10.0, 0, 0);
        w.end_object();
    }
    w.end_array().end_object();

    w.key("Zones").begin_array();
    for (int z = 0; z < zones; ++z) {
        w.begin_object().key("Id").string(id("z", z)).key("Shape").string("Box").key("Role").string("Marker");
        w.key("Min");
        // Boxes are 64 wide and start 100 apart, so they never overlap: zone 2 spans x from 200 to
        // 264 and zone 3 starts at 300.
        v3(w, z * 100.0, 0, -50);
        w.key("Max");
        v3(w, z * 100.0 + 64, 64, 50);
        w.key("Color").string("#ff8800").end_object();
    }
    w.end_array().key("Points").begin_array();
    // There are as many points as zones; points have no count of their own.
    for (int p = 0; p < zones; ++p) {
        w.begin_object().key("Id").string(id("p", p)).key("Pos");
        v3(w, p * 3.5, p * -2.0, 12.0);
        w.key("Radius").number(24.0).end_object();
    }
    w.end_array().key("Bots").begin_array();
    for (int b = 0; b < bots; ++b) {
        // The quotes inside the name make the writer escape them, so bot 3 is named Bot "3".
        w.begin_object().key("Id").string(id("b", b)).key("Name").string("Bot \"" + std::to_string(b) + "\"");
        w.key("Pos");
        // For bot 0 the y product is 0 * -4.0, which is a negative zero, so the writer is handed
        // that value as well.
        v3(w, b * 8.0, b * -4.0, -160.03125);
        w.key("Yaw").number(b % 360).key("Layout").integer(b % 3);
        // The index wraps at the zone count, so bot 57 waits on z7 and each zone releases four of
        // the 200 bots.
        w.key("Release").begin_object().key("When").string("ZoneEntered").key("Zone").string(id("z", b % zones));
        w.key("Delay").number(0.5).end_object();
        w.key("Variants").begin_array();
        w.begin_object().key("Id").string("wide").key("Weight").integer(2);
        w.key("Recipe").begin_object().key("Kind").string("Wide").key("Count").begin_array().integer(1).integer(3);
        w.end_array().end_object();
        w.key("Motion");
        motion(w);
        w.end_object();
        // The second variant carries both a recording and a motion, while the first has a recipe
        // and a motion.
        w.begin_object().key("Id").string("recorded").key("Frames");
        frames(w, variant_frames);
        w.key("Motion");
        motion(w);
        w.end_object();
        w.end_array();
        w.key("Engage").begin_object().key("OnSight").string("Fight").key("AtEnd").string("Loop").end_object();
        // Note has no field in arena::Bot, which puts an unknown member inside a nested record
        // too.
        w.key("Team").string("T").key("Note").begin_object().key("Text").string("kept as written").end_object();
        w.end_object();
    }
    w.end_array().key("Targets").begin_array();
    for (int t = 0; t < targets; ++t) {
        w.begin_object().key("Id").string(id("t", t)).key("Zone").string(id("z", t)).key("AtOnce").integer(2);
        w.key("Total").integer(10).key("Lifetime").number(3.5).end_object();
    }
    w.end_array().key("Props").begin_array();
    for (int p = 0; p < props; ++p) {
        // Odd props use a short name and even ones a model path; only the even ones get a Size
        // below.
        w.begin_object().key("Id").string(id("pr", p)).key("Model").string(p % 2 ? "Crate" : "models/props/box.vmdl");
        w.key("Pos");
        v3(w, p * 40.0, 0, 0);
        if (p % 2 == 0) {
            w.key("Size");
            v3(w, 32, 32, 48);
        }
        w.end_object();
    }
    w.end_array().key("Events").begin_array();
    for (int e = 0; e < events; ++e) {
        w.begin_object().key("Id").string(id("e", e)).key("When").begin_object().key("Event").string("ZoneEntered");
        w.key("Zone").string(id("z", e % zones)).end_object();
        w.key("If").begin_array().begin_object().key("Value").string("kills").key("Op").string(">=");
        w.key("Than").integer(1).end_object().end_array();
        w.key("Do").begin_array();
        w.begin_object().key("Say").string("Event " + std::to_string(e)).end_object();
        // No wrapping here, unlike the zone above: event 60 names z10 but releases b60.
        w.begin_object().key("Release").string(id("b", e)).key("After").number(0.25).end_object();
        w.end_array().end_object();
    }
    w.end_array().key("Rules").begin_object().key("Win").begin_object().key("When").string("Kills");
    w.key("N").integer(10).end_object().key("TimeLimit").integer(120).end_object();
    w.key("Solutions").begin_array();
    for (int s = 0; s < 2; ++s) {
        // The spawn named here is the first one written under Player, so that loop must run at
        // least once.
        w.begin_object().key("Id").string(id("s", s)).key("Seed").integer(12345 + s).key("Spawn").string("sp0");
        w.key("Difficulty").string("Hard").key("RulesRevision").string("0000000000000000");
        w.key("Seconds").number(95.5).key("Recording");
        frames(w, solution_frames);
        w.key("Kills").begin_array().begin_object().key("T").number(12.5).key("Bot").string("b1").end_object();
        w.end_array().end_object();
    }
    w.end_array();
    w.key("Editor").begin_object().key("Zoom").number(1.50).key("Layers").begin_array().string("a").string("b");
    w.end_array().end_object();
    w.end_object();
    // The root object must be closed before this. finish is called on the moved writer, which is
    // not used again.
    return std::move(w).finish().value();
}

} // namespace arena_bench
