// A zeduva of the arena document as the pages list it: the grenade kinds, the technique, the trimmed name, the
// positions, the arena's members copied, and which zeduvas the page finds and lists as the others.
#include "core/training/zeduva_facts.h"

#include <gtest/gtest.h>

namespace {

namespace zeduvas = routes::training::zeduvas;

// The enabled flag is left as the type sets it. FoundAndOthers relies on that: an entry made here
// is found and listed without the flag being touched.
arena::Zeduva zeduva(std::string id, std::optional<std::string> grenade = std::nullopt)
{
    arena::Zeduva z;
    z.id = std::move(id);
    z.grenade = std::move(grenade);
    return z;
}

contract::ArenaSummary summary()
{
    contract::ArenaSummary arena;
    arena.id = "a1";
    arena.name = "Inferno banana smokes";
    arena.map = "de_inferno";
    arena.category = "utility";
    arena.owner = "7656";
    arena.owner_name = "Owner";
    arena.official = true;
    arena.revision = 4;
    return arena;
}

TEST(ZeduvaFacts, GrenadeKinds)
{
    // The value is trimmed (the no-break space included), compared without case, and loses one
    // "weapon_" prefix, so "weapon_weapon_decoy" is left as "weapon_decoy" and matches nothing. A
    // missing grenade means smoke, but an empty string has no kind. The incendiary grenade counts
    // as a molotov.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, "smoke"},
        {"weapon_smokegrenade", "smoke"},
        {"SmokeGrenade", "smoke"},
        {"  WEAPON_FLASHBANG \t", "flash"},
        {"\u00a0flashbang", "flash"},
        {"weapon_hegrenade", "he"},
        {"molotov", "molotov"},
        {"weapon_incgrenade", "molotov"},
        {"decoy", "decoy"},
        {"weapon_knife", std::nullopt},
        {"", std::nullopt},
        {"weapon_weapon_decoy", std::nullopt},
    };
    for (const auto& [grenade, kind] : cases) {
        SCOPED_TRACE(grenade.value_or("(none)"));
        EXPECT_EQ(zeduvas::grenade_kind(grenade), kind);
    }
}

TEST(ZeduvaFacts, RecordFromTheDocumentAndTheArena)
{
    // The arena's members are copied once into a partial record, which then serves as the base for
    // each zeduva of that arena.
    const contract::ZeduvaSummary part = zeduvas::arena_part(summary());
    arena::Zeduva z = zeduva("z2", " weapon_Molotov ");
    z.name = "  Coffins molly ";
    z.technique = arena::Technique::RunJump;
    z.stand_pos = arena::V3{1, 2, 3};
    auto facts = zeduvas::zeduva_facts(part, z);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->arena_id, "a1");
    EXPECT_EQ(facts->zeduva_id, "z2");
    EXPECT_EQ(facts->grenade, "molotov");
    EXPECT_EQ(facts->technique, "RunJump");
    EXPECT_EQ(facts->name, "Coffins molly");
    EXPECT_EQ(facts->stand, (contract::FloatTriple{1, 2, 3}));
    EXPECT_FALSE(facts->target) << "a stand without a target gives no throw on the radar";
    EXPECT_EQ(facts->arena_name, "Inferno banana smokes");
    EXPECT_EQ(facts->map, "de_inferno");
    EXPECT_EQ(facts->category, "utility");
    EXPECT_EQ(facts->owner_name, "Owner");
    EXPECT_TRUE(facts->official);

    arena::Zeduva plain = zeduva("z3");
    plain.name = " \u3000 ";
    plain.target = arena::V3{4, 5, 6};
    // The base here is the finished record of another zeduva, on purpose: its name, stand and
    // technique must be cleared or replaced, or they would show up on this one. The name is a
    // single ideographic space between plain ones, which trimming removes too.
    auto bare = zeduvas::zeduva_facts(*facts, plain);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->technique, "Stand");
    EXPECT_FALSE(bare->name) << "a name of white space is no name";
    EXPECT_FALSE(bare->stand) << "nothing of the record it was built from stays";
    EXPECT_EQ(bare->target, (contract::FloatTriple{4, 5, 6}));
    // A grenade without a known kind gives no record at all, so callers must check the result
    // before using it.
    EXPECT_FALSE(zeduvas::zeduva_facts(part, zeduva("z4", "weapon_knife")));
}

TEST(ZeduvaFacts, FoundAndOthers)
{
    arena::Arena document;
    EXPECT_EQ(zeduvas::find_zeduva(document, "z1"), nullptr) << "a document without zeduvas";
    EXPECT_TRUE(zeduvas::other_zeduvas(zeduvas::arena_part(summary()), document, "z1").empty());

    // This disabled entry comes first and shares its id with the next two, so a search that
    // stopped at the first matching id would return the wrong one.
    arena::Zeduva off = zeduva("z1");
    off.enabled = false;
    arena::Zeduva first = zeduva("z1", "flashbang");
    arena::Zeduva second = zeduva("z1", "decoy");
    arena::Zeduva other = zeduva("z2");
    other.enabled = true;
    arena::Zeduva knife = zeduva("z3", "weapon_knife");
    arena::Zeduva hidden = zeduva("z4");
    hidden.enabled = false;
    arena::Zeduva last = zeduva("Z2", "HEGrenade");
    // The order matters: it decides which of the entries with the id z1 is found, and the order in
    // which the others are listed.
    document.zeduvas = std::vector<arena::Zeduva>{off, first, second, other, knife, hidden, last};

    const arena::Zeduva* found = zeduvas::find_zeduva(document, "z1");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->grenade, "flashbang") << "the first enabled one with the id";
    EXPECT_EQ(zeduvas::find_zeduva(document, "z4"), nullptr) << "a disabled zeduva is not found";
    EXPECT_EQ(zeduvas::find_zeduva(document, "Z1"), nullptr) << "ids compare exactly";

    // Of the seven entries, three have the excluded id z1, the knife has no grenade kind and z4 is
    // disabled. That leaves z2 and Z2, in document order; Z2 also shows that ids differing only in
    // case are separate zeduvas.
    auto others = zeduvas::other_zeduvas(zeduvas::arena_part(summary()), document, "z1");
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].zeduva_id, "z2");
    EXPECT_EQ(others[0].grenade, "smoke");
    EXPECT_EQ(others[1].zeduva_id, "Z2");
    EXPECT_EQ(others[1].grenade, "he");
}

} // namespace
