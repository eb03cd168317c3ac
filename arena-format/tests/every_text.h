#pragma once
// Test helper: an arena document with every text member of the format at once, and the same document with each of
// them far past what a text holds. The texts are found, not listed: every string of the sample that the reader still
// takes once it runs on is one (a word of a kind the reader knows, "Box" or "Hold", is refused when it runs on), so a
// member added to the sample is covered without naming it here.
#include "arena-format/json/names.h"
#include "arena-format/value/read_arena.h"
#include "base/utf8.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arena_test {

// Every record of the format with its text members (and a reference of each kind), as one document.
inline const std::string every_text_sample = R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2,
  "Template":"tpl","Tags":["aim","peek"],"Brief":"brief",
  "Source":{"Kind":"demo","Id":"src","Title":"title"},
  "Player":{"Spawns":[{"Id":"s","Name":"spawn","Pos":{"X":0,"Y":0,"Z":0},"Yaw":180}],
    "Loadout":{"Primary":"weapon_ak47","Secondary":"weapon_glock","Locked":true}},
  "Bots":[{"Id":"b","Name":"B","Pos":{"X":1,"Y":-2.5,"Z":64},"Yaw":90,"Weapon":"weapon_ak47",
    "Agent":"agent","Release":{"When":"BotDied","Bot":"b9","Point":"p","Zone":"z","Delay":2},
    "Before":[{"Weapon":"weapon_ak47"},{"Wait":{"S":[0.5,1]}}],
    "Variants":[{"Id":"v","Name":"peek","Weight":1,"Recipe":{"Kind":"Hold"},
      "Timeline":{"Pos":[{"T":0,"V":{"X":0,"Y":0,"Z":0}}],"Weapon":[{"T":0,"V":"weapon_deagle"}],
        "Throws":[{"T":3,"Item":"weapon_flashbang","Path":[[0,1,2,3]]}]},
      "Frames":{"Rate":32,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":90}],"Weapon":[{"T":0,"V":"weapon_awp"}],
        "Throws":[{"T":1,"Item":"weapon_hegrenade"}]},
      "Motion":{"Path":[[0,0,0],[16,0,0]],"Steps":[{"Throw":{"Item":"weapon_smokegrenade",
        "Aim":{"Pitch":-10,"Yaw":5},"Release":{"Pos":{"X":0,"Y":0,"Z":64},"Velocity":{"X":100,"Y":0,"Z":200}}}}]}}],
    "Skill":{"Reaction":0.25,"Weapon":"weapon_m4a1"}}],
  "Zones":[{"Id":"z","Name":"zone","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}}],
  "Walls":[{"Id":"w","Name":"wall","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0}}],
  "Points":[{"Id":"p","Name":"point","Pos":{"X":1,"Y":1,"Z":1}}],
  "Paths":[{"Id":"g","Name":"path","Points":[{"X":0,"Y":0,"Z":0},{"X":1,"Y":1,"Z":1}]}],
  "Zeduvas":[{"Id":"zd","Name":"zeduva","Grenade":"weapon_molotov","Note":"note","StandPos":{"X":0,"Y":0,"Z":0},
    "Flight":{"Path":[[0,0,0,64],[1.5,10,10,10]],"Det":2}}],
  "Routes":[{"Id":"r","Name":"route","PassScore":80,"Recording":{"Rate":64,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]}}],
  "World":[{"Id":"d","Name":"door","Kind":"Door","Entity":"door_1","Pos":{"X":0,"Y":0,"Z":0},"State":"Locked"}],
  "Props":[{"Id":"pr","Name":"crate","Model":"Crate","Color":"#ff0000","Pos":{"X":0,"Y":0,"Z":0},
    "Size":{"X":32,"Y":32,"Z":48}}],
  "Targets":[{"Id":"t","Name":"targets","Zone":"z","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":2,"Cols":3}}],
  "Bomb":{"Name":"bomb","Site":"A","At":{"X":1,"Y":2,"Z":3},"Planter":"b"},
  "Skill":{"Weapon":"weapon_ak47"},
  "Events":[{"Id":"e","When":{"Event":"ZoneEntered","Zone":"z","Wall":"w","Point":"p","Bot":"b","Zeduva":"zd",
      "Counter":"c","Weapon":"weapon_ak47","Variant":"v","Target":"t"},
    "If":[{"Value":"kills","Op":">=","Than":1}],
    "Do":[{"Release":"b"},{"PlayVariant":"b","Variant":"v"},{"Rush":"b"},{"Despawn":"b"},{"Throw":"zd","By":"b"},
      {"SpawnSmoke":"p"},{"SpawnFire":"p"},{"Teleport":"p"},{"SetCheckpoint":"p"},{"Give":"weapon_awp"},
      {"Enable":"z"},{"Disable":"w"},{"Door":"d","State":"Open"},{"BreakVents":"d"},{"ShowPath":"g"},
      {"HidePath":"g"},{"Win":"why"},{"Fail":"why"},{"Increment":"c"},{"Set":"c","To":1},{"Say":"hi"},
      {"Hud":"hud"},{"Mark":"mark"}]}],
  "Solutions":[{"Id":"l","Name":"solution","Seed":1,"Spawn":"s","Difficulty":"Smart","Elo":1500,"RulesRevision":"0",
    "Seconds":1,"Kills":[{"T":1.5,"Bot":"b"}],"Recording":{"Rate":32,"Frames":[]}}]})";

inline base::json::Value parsed_value(std::string_view text)
{
    auto raw = base::json::parse(text);
    EXPECT_TRUE(raw) << raw.error().to_string();
    return base::json::read_json_value(raw->root()).value();
}

// Calls `visit` with each string of `value` (not member names) and the name of the member that holds it, or of the
// member holding the list it stands in.
inline void each_text(base::json::Value& value, std::string_view member,
                      const std::function<void(std::string& text, std::string_view member)>& visit)
{
    if (auto* text = value.get_if<std::string>()) {
        visit(*text, member);
    } else if (auto* items = value.get_if<base::json::Array>()) {
        for (base::json::Value& item : *items)
            each_text(item, member, visit);
    } else if (auto* members = value.get_if<base::json::Object>()) {
        for (auto& [name, item] : *members)
            each_text(item, name, visit);
    }
}

// Every text of `tree` within what a text holds and every name within what a name holds, each of whole characters.
// Returns how many of them were cut (an id with its cut mark, a name at its limit).
inline std::size_t expect_each_text_within_limits(base::json::Value& tree)
{
    std::size_t cut = 0;
    each_text(tree, "", [&](std::string& text, std::string_view member) {
        const std::size_t most = member == "Name" ? arena::most_name_characters : arena::most_text_characters;
        const std::size_t characters = base::utf8_character_count(text);
        EXPECT_LE(characters, most) << member << ": " << text.substr(0, 40);
        EXPECT_TRUE(base::is_valid_utf8(text)) << member;
        cut += text.ends_with(arena::id_cut_mark) || characters == arena::most_name_characters;
    });
    return cut;
}

// The sample with each of its texts `letters` characters long (two bytes each, so that a cut lands between the bytes
// of one unless it keeps to whole characters): `texts` tells how many they are.
inline std::string every_text_long(std::size_t letters, std::size_t* texts = nullptr)
{
    base::json::Value sample = parsed_value(every_text_sample);
    if (auto whole = arena::value::read_arena(sample); !whole)
        ADD_FAILURE() << "the sample does not read: " << whole.error().message;
    // Each string in turn, lengthened alone: the reader still takes it when it is a text.
    std::vector<std::string*> all;
    each_text(sample, "", [&](std::string& text, std::string_view) { all.push_back(&text); });
    std::vector<std::string*> found;
    for (std::string* text : all) {
        const std::string was = *text;
        *text = was + std::string(300, 'x');
        if (arena::value::read_arena(sample))
            found.push_back(text);
        *text = was;
    }
    if (texts)
        *texts = found.size();
    std::string run_on;
    run_on.reserve(2 * letters);
    for (std::size_t i = 0; i < letters; ++i)
        run_on += "\u00e9";
    for (std::string* text : found)
        *text += run_on.substr(0, 2 * (letters - text->size()));
    return base::json::to_text(sample).value();
}

} // namespace arena_test
