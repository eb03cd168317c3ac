// Member tables of the points, the player and the arena-wide settings.
#include "arena-format/raw/record_table.h"

using namespace arena;
using arena::raw::kept;
using arena::raw::member;

// Each specialization here must stand before the codec instantiations further down, since a
// template can't be specialized after it has been instantiated for the same type. The field
// pointers are template arguments, so a renamed field fails to compile here, while a changed
// quoted name still compiles and changes the document format.
template <> struct arena::raw::RecordTable<V3> {
    static constexpr std::string_view name = "V3";
    // Members of other names are skipped, not kept.
    static constexpr std::array members { member<&V3::x>("X"), member<&V3::y>("Y"), member<&V3::z>("Z") };
};

template <> struct arena::raw::RecordTable<Source> {
    static constexpr std::string_view name = "Source";
    // std::array deduces its element type and length from this list, so each entry, the kept one
    // included, must yield the same type whatever its field holds. Here that makes four entries:
    // three named members and the one for members of other names.
    static constexpr std::array members {
        member<&Source::kind>("Kind"),
        member<&Source::id>("Id"),
        member<&Source::title>("Title"),
        kept<&Source::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<RankingJson> {
    static constexpr std::string_view name = "RankingJson";
    static constexpr std::array members {
        member<&RankingJson::ranked>("Ranked"),
        member<&RankingJson::difficulty>("Difficulty"),
        kept<&RankingJson::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Skill> {
    static constexpr std::string_view name = "Skill";
    static constexpr std::array members {
        member<&Skill::can_shoot>("CanShoot"),
        member<&Skill::reaction>("Reaction"),
        member<&Skill::aim_speed>("AimSpeed"),
        member<&Skill::crouch_on_spot>("CrouchOnSpot"),
        member<&Skill::can_utility>("CanUtility"),
        member<&Skill::health>("Health"),
        member<&Skill::armor>("Armor"),
        member<&Skill::weapon>("Weapon"),
        kept<&Skill::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Pacing> {
    static constexpr std::string_view name = "Pacing";
    // A new field of Pacing needs an entry here; without one, a document member of that name would
    // go to extra_members and the field would keep its default.
    static constexpr std::array members {
        member<&Pacing::at_once>("AtOnce"),
        member<&Pacing::wait>("Wait"),
        member<&Pacing::after_kill>("AfterKill"),
        member<&Pacing::order>("Order"),
        member<&Pacing::together>("Together"),
        member<&Pacing::layouts>("Layouts"),
        member<&Pacing::spawn_percent>("SpawnPercent"),
        member<&Pacing::max_alive>("MaxAlive"),
        member<&Pacing::respawn>("Respawn"),
        member<&Pacing::wake_on_damage>("WakeOnDamage"),
        member<&Pacing::hold_timeout>("HoldTimeout"),
        kept<&Pacing::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Win> {
    static constexpr std::string_view name = "Win";
    static constexpr std::array members {
        member<&Win::when>("When"),
        member<&Win::n>("N"),
        member<&Win::targets>("Targets"),
        kept<&Win::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Rules> {
    static constexpr std::string_view name = "Rules";
    static constexpr std::array members {
        member<&Rules::win>("Win"),
        member<&Rules::fail>("Fail"),
        member<&Rules::after_fail>("AfterFail"),
        member<&Rules::time_limit>("TimeLimit"),
        kept<&Rules::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Loadout> {
    static constexpr std::string_view name = "Loadout";
    static constexpr std::array members {
        member<&Loadout::primary>("Primary"),
        member<&Loadout::secondary>("Secondary"),
        member<&Loadout::utility>("Utility"),
        member<&Loadout::locked>("Locked"),
        kept<&Loadout::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Spawn> {
    static constexpr std::string_view name = "Spawn";
    static constexpr std::array members {
        member<&Spawn::id>("Id"),
        member<&Spawn::name>("Name"),
        member<&Spawn::pos>("Pos"),
        member<&Spawn::yaw>("Yaw"),
        member<&Spawn::seat>("Seat"),
        kept<&Spawn::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Player> {
    static constexpr std::string_view name = "Player";
    static constexpr std::array members {
        member<&Player::spawns>("Spawns"),
        member<&Player::spawn_pick>("SpawnPick"),
        member<&Player::team>("Team"),
        member<&Player::loadout>("Loadout"),
        member<&Player::health>("Health"),
        member<&Player::armor>("Armor"),
        member<&Player::ammo>("Ammo"),
        member<&Player::damage>("Damage"),
        member<&Player::auto_bhop>("AutoBhop"),
        member<&Player::countdown>("Countdown"),
        kept<&Player::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Bomb> {
    static constexpr std::string_view name = "Bomb";
    static constexpr std::array members {
        member<&Bomb::name>("Name"),
        member<&Bomb::site>("Site"),
        member<&Bomb::at>("At"),
        member<&Bomb::planter>("Planter"),
        member<&Bomb::plant_at>("PlantAt"),
        member<&Bomb::timer>("Timer"),
        member<&Bomb::kit>("Kit"),
        kept<&Bomb::extra_members>(),
    };
};

// Explicit instantiation puts the codecs' code into this object file, where the tables are
// visible, for other sources to link to. V3 gets only the raw codec, as its reader of parsed
// values is written by hand below.
template struct arena::raw::Codec<V3>;
template struct arena::raw::Codec<Source>;
// Both codecs of a record draw on its one table, so a new record needs that table and both of
// these lines.
template struct arena::value::Codec<Source>;
template struct arena::raw::Codec<RankingJson>;
template struct arena::value::Codec<RankingJson>;
template struct arena::raw::Codec<Skill>;
template struct arena::value::Codec<Skill>;
template struct arena::raw::Codec<Pacing>;
template struct arena::value::Codec<Pacing>;
template struct arena::raw::Codec<Win>;
template struct arena::value::Codec<Win>;
template struct arena::raw::Codec<Rules>;
template struct arena::value::Codec<Rules>;
template struct arena::raw::Codec<Loadout>;
template struct arena::value::Codec<Loadout>;
template struct arena::raw::Codec<Spawn>;
template struct arena::value::Codec<Spawn>;
template struct arena::raw::Codec<Player>;
template struct arena::value::Codec<Player>;
template struct arena::raw::Codec<Bomb>;
template struct arena::value::Codec<Bomb>;

// Reads a point from a parsed value in one of two forms: a record by its named members, or an
// array by position, so that [1, 2, 3] builds V3 { 1, 2, 3 }.
arena::value::ValueResult<V3> arena::value::Codec<V3>::read(Input value)
{
    // Whatever is not an array goes this way, null and wrong kinds as well as objects, so the
    // answer to those is the record reader's.
    if (value.kind() != Kind::array)
        return raw::read_value_record<V3>(value);
    // The array form, which only the readers of parsed values take.
    constexpr std::string_view length = "struct V3 with 3 elements";
    std::size_t count = value.size();
    double numbers[3] {};
    for (std::size_t i = 0; i < 3; ++i) {
        // The end is tested before element i is touched, so a short array is not read past its
        // last element. With two numbers, i = 0 and 1 are read and i = 2 gives short_array(2,
        // length). An unreadable element before the end is reported first.
        if (i == count)
            return base::unexpected(detail::short_array(i, length));
        numbers[i] = TRY(Codec<double>::read(value.element(i)));
    }
    // Tested after the loop, so in an array of four a bad number among the first three is reported
    // ahead of the length. The fourth element is never read.
    if (count > 3)
        return base::unexpected(detail::long_array(count));
    return V3 { numbers[0], numbers[1], numbers[2] };
}
