#pragma once
// Test helper: an arena document with every number member of the format at once, each within what a run can use, and
// a walk over its numbers. The numbers are found, not listed, so a member added to the sample is covered without
// naming it in a test.
#include "base/json/value.h"

#include <functional>
#include <string>
#include <string_view>

namespace arena_test {

// Every record of the format that holds a number, each number member given once: three variants (a recipe, a
// timeline, a recording), every step kind, both zone shapes, a prop of each kind with numbers, the event members of
// the kinds that take them.
inline const std::string every_number_sample = R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2,
  "Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0},"Yaw":180,"Seat":1}],"Team":"CT","Health":100,
    "Countdown":3},
  "Bots":[{"Id":"b","Pos":{"X":1,"Y":2,"Z":3},"Yaw":90,"Layout":0,"Release":{"When":"Start","Delay":2},
    "Before":[{"Wait":{"S":[0.5,1]}},{"Look":{"Yaw":10,"At":{"X":1,"Y":1,"Z":1},"Pitch":5}}],
    "Variants":[
      {"Id":"v1","Weight":1,"Recipe":{"Kind":"Hold","To":{"X":1,"Y":1,"Z":0},"Aim":{"X":2,"Y":2,"Z":64},
          "Count":[1,2],"Out":[0.5,1],"Wait":[0.5,1],"ExtraWait":[0,1],"Side":[-32,32],"TakeOff":16},
        "Motion":{"Path":[[0,0,0],[16,0,0]],"StartExtra":[0,1],"Steps":[
          {"Wait":{"S":[0.5,1]}},
          {"Move":{"Path":[0,1],"Until":{"Time":[1,2],"Reach":[0.5,1]}}},
          {"Back":{"Path":[1,0]}},
          {"Jump":{"From":{"X":0,"Y":0,"Z":0},"To":{"X":16,"Y":0,"Z":0}}},
          {"Look":{"Yaw":10,"At":{"X":1,"Y":1,"Z":1},"Pitch":5}},
          {"Throw":{"Item":"weapon_smokegrenade","Aim":{"Pitch":-10,"Yaw":5},
            "Release":{"Pos":{"X":0,"Y":0,"Z":64},"Velocity":{"X":100,"Y":0,"Z":200}},"Chance":50}},
          {"Repeat":{"Count":[1,2],"Steps":[{"Wait":{"S":[0.5,1]}}]}},
          {"Frames":{"Rate":64,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]}}]}},
      {"Id":"v2","Weight":2,"Timeline":{"Fps":64,"Hold":1,"Pos":[{"T":0,"V":{"X":0,"Y":0,"Z":0},"Wait":0.5}],
          "Yaw":[{"T":0,"V":90,"At":{"X":1,"Y":1,"Z":1}}],"Pitch":[{"T":0,"V":5}],"Health":[{"T":0,"V":100}],
          "Throws":[{"T":3,"Item":"weapon_flashbang","Path":[[0,1,2,3]],"Det":1.5,"End":2}]},
        "Motion":{"Steps":[]}},
      {"Id":"v3","Frames":{"Rate":32,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":90},{"x":1,"y":2,"z":3,"p":0,"w":90}],
          "Inputs":{"Rate":64,"Ticks":[[0,5,90]]},
          "Throws":[{"T":0.01,"Item":"weapon_hegrenade","Path":[[0,1,2,3]],"Det":1,"End":2}],
          "Weapon":[{"T":0,"V":"weapon_awp"}],"Fire":[{"T":0}]},
        "Motion":{"Steps":[]}}],
    "Randomness":{"Start":[0,1],"Waits":0.1,"Speed":0.1,"Reach":0.1,"Offset":8,"OffsetMax":16},
    "Skill":{"Reaction":0.25,"AimSpeed":1,"CrouchOnSpot":0.5,"Health":100}}],
  "Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":64,"Y":64,"Z":64},"Yaw":10},
    {"Id":"zc","Shape":"Cylinder","Role":"Marker","Center":{"X":0,"Y":0,"Z":0},"Radius":32,"Height":64}],
  "Walls":[{"Id":"w","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0},"Height":128}],
  "Points":[{"Id":"p","Pos":{"X":1,"Y":1,"Z":1},"Radius":16}],
  "Paths":[{"Id":"g","Points":[{"X":0,"Y":0,"Z":0},{"X":1,"Y":1,"Z":1}]}],
  "Zeduvas":[{"Id":"zd","Grenade":"weapon_smokegrenade","StartPos":{"X":0,"Y":0,"Z":0},"StartYaw":10,
    "StandPos":{"X":0,"Y":0,"Z":0},"ThrowPitch":-34.21,"ThrowYaw":179.43,"EyeHeight":64,
    "Target":{"X":100,"Y":0,"Z":0},"Radius":40,"AimDistance":200,"ReleasePos":{"X":0,"Y":0,"Z":64},
    "ReleaseVelocity":{"X":100,"Y":0,"Z":200},"StandRadius":16,"Flight":{"Path":[[0,0,0,64],[1.5,10,10,10]],"Det":2}}],
  "Routes":[{"Id":"r","Recording":{"Rate":64,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]},"Tolerance":64,
    "FinishRadius":32,"PassScore":80}],
  "World":[{"Id":"d","Kind":"Door","Pos":{"X":0,"Y":0,"Z":0}}],
  "Props":[{"Id":"pr","Model":"models/props/crate.vmdl","Size":{"X":32,"Y":32,"Z":48},"Pos":{"X":0,"Y":0,"Z":0},
      "Yaw":45,"Scale":1.5,"Kind":"Bhop","T1":0.5,"T2":2},
    {"Id":"pl","Model":"Crate","Pos":{"X":100,"Y":0,"Z":0},"Kind":"Launch","Force":{"H":300,"V":400}}],
  "Targets":[{"Id":"t","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Yaw":0,"Rows":2,"Cols":3,"Spacing":16},
    "Size":8,"Height":[0,64],"AtOnce":2,"Total":6,"Respawn":1,"Lifetime":3,"Move":{"Speed":50,"Span":64,"Yaw":90}}],
  "Bomb":{"Site":"A","At":{"X":1,"Y":2,"Z":3},"PlantAt":5,"Timer":40},
  "Skill":{"Reaction":0.25,"AimSpeed":1,"CrouchOnSpot":0.5,"Health":100},
  "Pacing":{"AtOnce":1,"Wait":[0.6,2],"AfterKill":0.8,"SpawnPercent":100,"MaxAlive":2,"HoldTimeout":5},
  "Rules":{"Win":{"When":"Defused","N":1},"TimeLimit":120},
  "Events":[{"Id":"e1","When":{"Event":"Timer","S":5},"If":[{"Value":"kills","Op":">=","Than":1}],"Chance":50,
      "Do":[{"SetHealth":100},{"Increment":"c","Amount":2},{"Set":"c","To":1},{"Hud":"hi","S":3},{"Score":10},
        {"Say":"later","After":1}]},
    {"Id":"e2","When":{"Event":"CounterReached","Counter":"c","Value":3},"Do":[{"Say":"c"}]},
    {"Id":"e3","When":{"Event":"LayoutCleared","Layout":0},"Do":[{"Say":"l"}]}],
  "Solutions":[{"Id":"l","Seed":1,"Spawn":"s","Difficulty":"Smart","Elo":1500,"RulesRevision":"0","Seconds":1,
    "Kills":[{"T":0.5,"Bot":"b"}],"Recording":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]}}]})";

// Calls `visit` with each number of `value` and the name of the member it belongs to: the member that holds it or
// the list it stands in, and for a vector's X, Y or Z the member that holds the vector.
inline void each_number(base::json::Value& value, std::string_view member,
                        const std::function<void(base::json::Value& number, std::string_view member)>& visit)
{
    if (value.is<std::uint64_t>() || value.is<std::int64_t>() || value.is<double>()) {
        visit(value, member);
    } else if (auto* items = value.get_if<base::json::Array>()) {
        for (base::json::Value& item : *items)
            each_number(item, member, visit);
    } else if (auto* members = value.get_if<base::json::Object>()) {
        for (auto& [name, item] : *members) {
            const bool axis = name == "X" || name == "Y" || name == "Z";
            each_number(item, axis ? member : std::string_view(name), visit);
        }
    }
}

} // namespace arena_test
