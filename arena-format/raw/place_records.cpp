// Member tables of the places and things of an arena's map, its props, target sets and solutions.
#include "arena-format/raw/record_table.h"

using namespace arena;
using arena::raw::kept;
using arena::raw::member;
using arena::targets::TargetGrid;
using arena::targets::TargetMove;
using arena::targets::TargetSet;

// Lists Min, Max and Yaw beside Center, Radius and Height for every zone, whatever its Shape. The
// table does not say which of them belong together, so a new shape that needs another measure gets
// its own entry here, and a rule on which measures a shape requires cannot be expressed in this
// place.
template <> struct arena::raw::RecordTable<Zone> {
    static constexpr std::string_view name = "Zone";
    // Id, Name and Enabled open this table and those of the other records here that can be
    // switched on or off. They are repeated in each table, so a change to one of these names has
    // to be made in every one of them.
    static constexpr std::array members {
        member<&Zone::id>("Id"),
        member<&Zone::name>("Name"),
        member<&Zone::enabled>("Enabled"),
        member<&Zone::shape>("Shape"),
        member<&Zone::role>("Role"),
        member<&Zone::min>("Min"),
        member<&Zone::max>("Max"),
        member<&Zone::yaw>("Yaw"),
        member<&Zone::center>("Center"),
        member<&Zone::radius>("Radius"),
        member<&Zone::height>("Height"),
        member<&Zone::on_leave>("OnLeave"),
        kept<&Zone::extra_members>(),
    };
};

// Has Height but no Min or Max: the extent on the ground comes from From and To.
template <> struct arena::raw::RecordTable<Wall> {
    static constexpr std::string_view name = "Wall";
    static constexpr std::array members {
        member<&Wall::id>("Id"),
        member<&Wall::name>("Name"),
        member<&Wall::enabled>("Enabled"),
        member<&Wall::from>("From"),
        member<&Wall::to>("To"),
        member<&Wall::height>("Height"),
        member<&Wall::role>("Role"),
        kept<&Wall::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Point> {
    static constexpr std::string_view name = "Point";
    static constexpr std::array members {
        member<&Point::id>("Id"),
        member<&Point::name>("Name"),
        member<&Point::enabled>("Enabled"),
        member<&Point::pos>("Pos"),
        member<&Point::radius>("Radius"),
        member<&Point::role>("Role"),
        kept<&Point::extra_members>(),
    };
};

// Points is the one member beyond the shared three, and it names a field of the path, not the
// Point record of the table above.
template <> struct arena::raw::RecordTable<GuidePath> {
    static constexpr std::string_view name = "GuidePath";
    static constexpr std::array members {
        member<&GuidePath::id>("Id"),
        member<&GuidePath::name>("Name"),
        member<&GuidePath::enabled>("Enabled"),
        member<&GuidePath::points>("Points"),
        kept<&GuidePath::extra_members>(),
    };
};

// Has neither Id nor Enabled, so a flight cannot be named or switched off on its own through these
// members.
template <> struct arena::raw::RecordTable<Flight> {
    static constexpr std::string_view name = "Flight";
    static constexpr std::array members {
        member<&Flight::path>("Path"),
        member<&Flight::det>("Det"),
        kept<&Flight::extra_members>(),
    };
};

// Keeps the data of a throw flat, where the motion tables split it up: the angle called Pitch in
// ThrowAim is ThrowPitch here, and Pos in ThrowRelease is ReleasePos here. A name copied from one
// table to the other would not match. Radius and StandRadius are separate members, as are StartPos
// and StandPos.
template <> struct arena::raw::RecordTable<Zeduva> {
    static constexpr std::string_view name = "Zeduva";
    // The longest table of this group: 21 named members and the entry for extra_members make an
    // array of 22, a length the compiler deduces.
    static constexpr std::array members {
        member<&Zeduva::id>("Id"),
        member<&Zeduva::name>("Name"),
        member<&Zeduva::enabled>("Enabled"),
        member<&Zeduva::grenade>("Grenade"),
        member<&Zeduva::start_pos>("StartPos"),
        member<&Zeduva::start_yaw>("StartYaw"),
        member<&Zeduva::stand_pos>("StandPos"),
        member<&Zeduva::throw_pitch>("ThrowPitch"),
        member<&Zeduva::throw_yaw>("ThrowYaw"),
        member<&Zeduva::eye_height>("EyeHeight"),
        member<&Zeduva::technique>("Technique"),
        member<&Zeduva::target>("Target"),
        member<&Zeduva::radius>("Radius"),
        member<&Zeduva::aim_distance>("AimDistance"),
        member<&Zeduva::release_pos>("ReleasePos"),
        member<&Zeduva::release_velocity>("ReleaseVelocity"),
        member<&Zeduva::flight>("Flight"),
        member<&Zeduva::stand_radius>("StandRadius"),
        member<&Zeduva::ghost>("Ghost"),
        member<&Zeduva::click>("Click"),
        member<&Zeduva::note>("Note"),
        kept<&Zeduva::extra_members>(),
    };
};

// Recording and Ghost are separate members with separate fields, and this table sets no condition
// between them.
template <> struct arena::raw::RecordTable<Route> {
    static constexpr std::string_view name = "Route";
    static constexpr std::array members {
        member<&Route::id>("Id"),
        member<&Route::name>("Name"),
        member<&Route::enabled>("Enabled"),
        member<&Route::recording>("Recording"),
        member<&Route::tolerance>("Tolerance"),
        member<&Route::finish_radius>("FinishRadius"),
        member<&Route::pass_score>("PassScore"),
        member<&Route::ghost>("Ghost"),
        kept<&Route::extra_members>(),
    };
};

// Kind, Entity, State and From are listed for every part, so the table does not tell which kinds
// use which of them.
template <> struct arena::raw::RecordTable<WorldPart> {
    static constexpr std::string_view name = "WorldPart";
    static constexpr std::array members {
        member<&WorldPart::id>("Id"),
        member<&WorldPart::name>("Name"),
        member<&WorldPart::enabled>("Enabled"),
        member<&WorldPart::kind>("Kind"),
        member<&WorldPart::pos>("Pos"),
        member<&WorldPart::entity>("Entity"),
        member<&WorldPart::state>("State"),
        member<&WorldPart::from>("From"),
        kept<&WorldPart::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<PropForce> {
    static constexpr std::string_view name = "PropForce";
    static constexpr std::array members {
        member<&PropForce::h>("H"),
        member<&PropForce::v>("V"),
        kept<&PropForce::extra_members>(),
    };
};

// The names T1 and T2 and the member Kind are independent entries; a prop's table looks the same
// for each kind. Force is one member here, while the names inside a force are in the PropForce
// table.
template <> struct arena::raw::RecordTable<Prop> {
    static constexpr std::string_view name = "Prop";
    static constexpr std::array members {
        member<&Prop::id>("Id"),
        member<&Prop::name>("Name"),
        member<&Prop::enabled>("Enabled"),
        member<&Prop::model>("Model"),
        member<&Prop::size>("Size"),
        member<&Prop::pos>("Pos"),
        member<&Prop::yaw>("Yaw"),
        member<&Prop::scale>("Scale"),
        member<&Prop::color>("Color"),
        member<&Prop::kind>("Kind"),
        member<&Prop::t1>("T1"),
        member<&Prop::t2>("T2"),
        member<&Prop::force>("Force"),
        kept<&Prop::extra_members>(),
    };
};

// TargetGrid, TargetMove and TargetSet live in arena::targets, which using namespace arena does
// not open. The using declarations at the top let them be named here without the inner namespace.
template <> struct arena::raw::RecordTable<TargetGrid> {
    static constexpr std::string_view name = "TargetGrid";
    static constexpr std::array members {
        member<&TargetGrid::origin>("Origin"),
        member<&TargetGrid::yaw>("Yaw"),
        member<&TargetGrid::rows>("Rows"),
        member<&TargetGrid::cols>("Cols"),
        member<&TargetGrid::spacing>("Spacing"),
        kept<&TargetGrid::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<TargetMove> {
    static constexpr std::string_view name = "TargetMove";
    static constexpr std::array members {
        member<&TargetMove::speed>("Speed"),
        member<&TargetMove::span>("Span"),
        member<&TargetMove::yaw>("Yaw"),
        kept<&TargetMove::extra_members>(),
    };
};

// Zone and Grid are both listed, and so are Size and Height, with no entry marking one as a
// replacement for another. AtOnce shows the spelling used for fields of several words: at_once in
// C++, capitals and no underscore in the document.
template <> struct arena::raw::RecordTable<TargetSet> {
    static constexpr std::string_view name = "TargetSet";
    static constexpr std::array members {
        member<&TargetSet::id>("Id"),
        member<&TargetSet::name>("Name"),
        member<&TargetSet::enabled>("Enabled"),
        member<&TargetSet::zone>("Zone"),
        member<&TargetSet::grid>("Grid"),
        member<&TargetSet::size>("Size"),
        member<&TargetSet::height>("Height"),
        member<&TargetSet::at_once>("AtOnce"),
        member<&TargetSet::total>("Total"),
        member<&TargetSet::respawn>("Respawn"),
        member<&TargetSet::lifetime>("Lifetime"),
        member<&TargetSet::move>("Move"),
        member<&TargetSet::color>("Color"),
        kept<&TargetSet::extra_members>(),
    };
};

// Bot is a member of the kill itself, so a kill refers to its bot without help from the solution
// around it.
template <> struct arena::raw::RecordTable<SolutionKill> {
    static constexpr std::string_view name = "SolutionKill";
    static constexpr std::array members {
        member<&SolutionKill::t>("T"),
        member<&SolutionKill::bot>("Bot"),
        member<&SolutionKill::headshot>("Headshot"),
        kept<&SolutionKill::extra_members>(),
    };
};

// The one record here with Id and Name but no Enabled, so code that treats all identified records
// alike cannot count on that third field. RulesRevision and Seed are ordinary entries: the table
// does not compare a stored revision with the current rules.
template <> struct arena::raw::RecordTable<Solution> {
    static constexpr std::string_view name = "Solution";
    static constexpr std::array members {
        member<&Solution::id>("Id"),
        member<&Solution::name>("Name"),
        member<&Solution::seed>("Seed"),
        member<&Solution::spawn>("Spawn"),
        member<&Solution::difficulty>("Difficulty"),
        member<&Solution::elo>("Elo"),
        member<&Solution::rules_revision>("RulesRevision"),
        member<&Solution::seconds>("Seconds"),
        member<&Solution::recording>("Recording"),
        member<&Solution::kills>("Kills"),
        kept<&Solution::extra_members>(),
    };
};

// Each record needs two lines, one for the raw codec and one for the value codec. If either is
// left out while record_codecs.h declares it extern, users of that codec fail to link; if either
// is repeated in another source file, the program breaks the rule of one explicit instantiation.
template struct arena::raw::Codec<Zone>;
template struct arena::value::Codec<Zone>;
template struct arena::raw::Codec<Wall>;
template struct arena::value::Codec<Wall>;
template struct arena::raw::Codec<Point>;
template struct arena::value::Codec<Point>;
template struct arena::raw::Codec<GuidePath>;
template struct arena::value::Codec<GuidePath>;
template struct arena::raw::Codec<Flight>;
template struct arena::value::Codec<Flight>;
template struct arena::raw::Codec<Zeduva>;
template struct arena::value::Codec<Zeduva>;
template struct arena::raw::Codec<Route>;
template struct arena::value::Codec<Route>;
template struct arena::raw::Codec<WorldPart>;
template struct arena::value::Codec<WorldPart>;
template struct arena::raw::Codec<PropForce>;
template struct arena::value::Codec<PropForce>;
template struct arena::raw::Codec<Prop>;
template struct arena::value::Codec<Prop>;
// The unqualified names work through the using declarations, yet they instantiate the same types
// that record_codecs.h spells as targets::TargetGrid and so on.
template struct arena::raw::Codec<TargetGrid>;
template struct arena::value::Codec<TargetGrid>;
template struct arena::raw::Codec<TargetMove>;
template struct arena::value::Codec<TargetMove>;
template struct arena::raw::Codec<TargetSet>;
template struct arena::value::Codec<TargetSet>;
template struct arena::raw::Codec<SolutionKill>;
template struct arena::value::Codec<SolutionKill>;
// A table added to this file needs its own pair after it, as the table alone emits no code for a
// codec.
template struct arena::raw::Codec<Solution>;
template struct arena::value::Codec<Solution>;
