// Member tables of bots, their variants and the variants' timelines.
#include "arena-format/raw/record_table.h"
#include "arena-format/raw/revision_value.h"

using namespace arena;
using arena::raw::kept;
using arena::raw::member;

// Each row ties the exact spelling of a document member to the field it fills, and serves both
// reading and writing. The kept row names the field for whatever matches no other row: a member
// spelled "when" in lower case lands in extra_members, not in `when`.
template <> struct arena::raw::RecordTable<Release> {
    static constexpr std::string_view name = "Release";
    static constexpr std::array members {
        member<&Release::when>("When"),
        member<&Release::zone>("Zone"),
        member<&Release::point>("Point"),
        member<&Release::bot>("Bot"),
        member<&Release::delay>("Delay"),
        kept<&Release::extra_members>(),
    };
};

// Row order is writing order: a recipe whose document gives "Side" before "Kind" still has Kind
// first in the result of write. "ExtraWait" is an ordinary known member, unrelated to
// extra_members.
template <> struct arena::raw::RecordTable<Recipe> {
    static constexpr std::string_view name = "Recipe";
    static constexpr std::array members {
        member<&Recipe::kind>("Kind"),
        member<&Recipe::to>("To"),
        member<&Recipe::aim>("Aim"),
        member<&Recipe::count>("Count"),
        member<&Recipe::out>("Out"),
        member<&Recipe::wait>("Wait"),
        member<&Recipe::extra_wait>("ExtraWait"),
        member<&Recipe::side>("Side"),
        member<&Recipe::take_off>("TakeOff"),
        member<&Recipe::crouch_jump>("CrouchJump"),
        kept<&Recipe::extra_members>(),
    };
};

// Names are compared whole, so "Offset" and "OffsetMax" cannot take each other's value, whichever
// comes first in the document.
template <> struct arena::raw::RecordTable<Randomness> {
    static constexpr std::string_view name = "Randomness";
    static constexpr std::array members {
        member<&Randomness::start>("Start"),
        member<&Randomness::waits>("Waits"),
        member<&Randomness::speed>("Speed"),
        member<&Randomness::reach>("Reach"),
        member<&Randomness::offset>("Offset"),
        member<&Randomness::offset_max>("OffsetMax"),
        kept<&Randomness::extra_members>(),
    };
};

// "OnSight" is also a row of Timeline. Tables belong to one type each, so the two are separate
// fields, and renaming one leaves the other as it was.
template <> struct arena::raw::RecordTable<Engage> {
    static constexpr std::string_view name = "Engage";
    static constexpr std::array members {
        member<&Engage::on_sight>("OnSight"),
        member<&Engage::on_lost>("OnLost"),
        member<&Engage::at_end>("AtEnd"),
        kept<&Engage::extra_members>(),
    };
};

// Recipe, Timeline, Frames and From are spelled out again in revision_value at the end. If a row
// is renamed here but not there, the callback no longer matches it and the member silently enters
// the revision value.
template <> struct arena::raw::RecordTable<Variant> {
    static constexpr std::string_view name = "Variant";
    static constexpr std::array members {
        member<&Variant::id>("Id"),
        member<&Variant::name>("Name"),
        member<&Variant::weight>("Weight"),
        member<&Variant::recipe>("Recipe"),
        member<&Variant::timeline>("Timeline"),
        member<&Variant::frames>("Frames"),
        member<&Variant::from>("From"),
        member<&Variant::motion>("Motion"),
        kept<&Variant::extra_members>(),
    };
};

// A row added here becomes part of the revision value by default, because the callback in
// revision_value takes over "Variants" alone. That name must stay the same in both places.
template <> struct arena::raw::RecordTable<Bot> {
    static constexpr std::string_view name = "Bot";
    static constexpr std::array members {
        member<&Bot::id>("Id"),
        member<&Bot::name>("Name"),
        member<&Bot::enabled>("Enabled"),
        member<&Bot::pos>("Pos"),
        member<&Bot::yaw>("Yaw"),
        member<&Bot::layout>("Layout"),
        member<&Bot::release>("Release"),
        member<&Bot::before>("Before"),
        member<&Bot::variants>("Variants"),
        member<&Bot::randomness>("Randomness"),
        member<&Bot::engage>("Engage"),
        member<&Bot::skill>("Skill"),
        member<&Bot::weapon>("Weapon"),
        member<&Bot::agent>("Agent"),
        member<&Bot::team>("Team"),
        member<&Bot::always_plays>("AlwaysPlays"),
        kept<&Bot::extra_members>(),
    };
};

// A row gives just a name and a member pointer; the field's declared type decides which values are
// accepted. Changing the type of a field therefore changes what documents may hold, with no edit
// to this table.
template <> struct arena::raw::RecordTable<PosKey> {
    static constexpr std::string_view name = "PosKey";
    static constexpr std::array members {
        member<&PosKey::t>("T"),
        member<&PosKey::v>("V"),
        member<&PosKey::smooth>("Smooth"),
        member<&PosKey::wait>("Wait"),
        member<&PosKey::cut>("Cut"),
        member<&PosKey::jump>("Jump"),
        member<&PosKey::crouch_jump>("CrouchJump"),
        kept<&PosKey::extra_members>(),
    };
};

// Rows do not exclude each other: a key that gives both "V" and "At" has both fields filled.
template <> struct arena::raw::RecordTable<YawKey> {
    static constexpr std::string_view name = "YawKey";
    static constexpr std::array members {
        member<&YawKey::t>("T"),
        member<&YawKey::v>("V"),
        member<&YawKey::at>("At"),
        kept<&YawKey::extra_members>(),
    };
};

// NumKey, BoolKey, OnSightKey and StrKey have the same two names but need a table each, since a
// member pointer belongs to one class and the table is chosen by type.
template <> struct arena::raw::RecordTable<NumKey> {
    static constexpr std::string_view name = "NumKey";
    static constexpr std::array members {
        member<&NumKey::t>("T"),
        member<&NumKey::v>("V"),
        kept<&NumKey::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<BoolKey> {
    static constexpr std::string_view name = "BoolKey";
    static constexpr std::array members {
        member<&BoolKey::t>("T"),
        member<&BoolKey::v>("V"),
        kept<&BoolKey::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<OnSightKey> {
    static constexpr std::string_view name = "OnSightKey";
    static constexpr std::array members {
        member<&OnSightKey::t>("T"),
        member<&OnSightKey::v>("V"),
        kept<&OnSightKey::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<StrKey> {
    static constexpr std::string_view name = "StrKey";
    static constexpr std::array members {
        member<&StrKey::t>("T"),
        member<&StrKey::v>("V"),
        kept<&StrKey::extra_members>(),
    };
};

// "T" is the one known member, so a "V" given here is not refused: it goes to extra_members and is
// written back after T.
template <> struct arena::raw::RecordTable<EvKey> {
    static constexpr std::string_view name = "EvKey";
    static constexpr std::array members {
        member<&EvKey::t>("T"),
        kept<&EvKey::extra_members>(),
    };
};

// Giving a known member twice, such as two "Item" members, ends the read with a duplicate field
// error; neither value wins over the other.
template <> struct arena::raw::RecordTable<ThrowKey> {
    static constexpr std::string_view name = "ThrowKey";
    static constexpr std::array members {
        member<&ThrowKey::t>("T"),
        member<&ThrowKey::item>("Item"),
        member<&ThrowKey::path>("Path"),
        member<&ThrowKey::det>("Det"),
        member<&ThrowKey::end>("End"),
        kept<&ThrowKey::extra_members>(),
    };
};

// "Pos" and "Yaw" are rows of Bot as well. The path of an error tells them apart, because each
// enclosing member adds its name and each list the position of the element.
template <> struct arena::raw::RecordTable<Timeline> {
    static constexpr std::string_view name = "Timeline";
    static constexpr std::array members {
        member<&Timeline::fps>("Fps"),
        member<&Timeline::hold>("Hold"),
        member<&Timeline::pos>("Pos"),
        member<&Timeline::yaw>("Yaw"),
        member<&Timeline::pitch>("Pitch"),
        member<&Timeline::walk>("Walk"),
        member<&Timeline::crouch>("Crouch"),
        member<&Timeline::on_sight>("OnSight"),
        member<&Timeline::timed>("Timed"),
        member<&Timeline::air>("Air"),
        member<&Timeline::alive>("Alive"),
        member<&Timeline::health>("Health"),
        member<&Timeline::weapon>("Weapon"),
        member<&Timeline::fire>("Fire"),
        member<&Timeline::throws>("Throws"),
        kept<&Timeline::extra_members>(),
    };
};

// codec.h only declares the record operations, so these lines produce the code that other sources
// link against; a new record needs its own lines here. They stand below all the tables because a
// specialisation must be declared before anything uses it.
template struct arena::raw::Codec<Release>;
template struct arena::value::Codec<Release>;
template struct arena::raw::Codec<Recipe>;
template struct arena::value::Codec<Recipe>;
template struct arena::raw::Codec<Randomness>;
template struct arena::value::Codec<Randomness>;
template struct arena::raw::Codec<Engage>;
template struct arena::value::Codec<Engage>;
template struct arena::raw::Codec<Variant>;
template struct arena::value::Codec<Variant>;
template struct arena::raw::Codec<Bot>;
template struct arena::value::Codec<Bot>;
template struct arena::raw::Codec<PosKey>;
template struct arena::value::Codec<PosKey>;
template struct arena::raw::Codec<YawKey>;
template struct arena::value::Codec<YawKey>;
template struct arena::raw::Codec<NumKey>;
template struct arena::value::Codec<NumKey>;
template struct arena::raw::Codec<BoolKey>;
template struct arena::value::Codec<BoolKey>;
template struct arena::raw::Codec<OnSightKey>;
template struct arena::value::Codec<OnSightKey>;
template struct arena::raw::Codec<StrKey>;
template struct arena::value::Codec<StrKey>;
template struct arena::raw::Codec<EvKey>;
template struct arena::value::Codec<EvKey>;
template struct arena::raw::Codec<ThrowKey>;
template struct arena::value::Codec<ThrowKey>;
template struct arena::raw::Codec<Timeline>;
template struct arena::value::Codec<Timeline>;

// Writes a bot as usual except for its variants, which lose the members that hold their movement
// data. Editing only a variant's Timeline, for example, leaves the result the same, while a new
// Weight or Motion changes it.
arena::WriterValue arena::raw::revision_value(const Bot& bot)
{
    return write_record_with(bot, [](const Bot& value, std::string_view name, WriterValue::Object& out) {
        if (name != "Variants")
            return false;
        // When the list is absent, nothing is added but true is still returned, so the bot has no
        // "Variants" member. An empty list does give one, holding an empty array.
        if (value.variants) {
            WriterValue::Array variants;
            variants.reserve(value.variants->size());
            for (const Variant& variant : *value.variants) {
                variants.push_back(
                    write_record_with(variant, [](const Variant&, std::string_view left, WriterValue::Object&) {
                        // True drops the member, as nothing is added to the object; false has it
                        // written normally. A variant with Id, Name, Weight, Recipe and Motion
                        // keeps Id, Name, Weight and Motion.
                        return left == "Recipe" || left == "Timeline" || left == "Frames" || left == "From";
                    }));
            }
            WriterMember& member = out.emplace_back();
            member.name.assign(name.data(), name.size());
            member.value = WriterValue(std::move(variants));
        }
        return true;
    });
}
