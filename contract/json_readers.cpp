#include "contract/json_readers.h"

#include "base/log_entry.h"
#include "base/log_repeats.h"
#include "base/utf8.h"

#include "base/json/number.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

base::Result<std::uint16_t, contract::RawError> contract::read_unsigned_16(const RawValue& value)
{
    return base::json::read_integer<std::uint16_t>(value);
}

base::Result<std::int16_t, contract::RawError> contract::read_signed_16(const RawValue& value)
{
    return base::json::read_integer<std::int16_t>(value);
}

base::Result<std::int64_t, contract::RawError> contract::read_signed_64(const RawValue& value)
{
    return base::json::read_integer<std::int64_t>(value);
}

base::Result<std::string, contract::RawError> contract::read_person_name(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    std::string_view text = value.string();
    // The decoded text is UTF-8: a character starts at every byte that is not a continuation byte.
    std::size_t characters = 0;
    std::size_t cut = text.size();
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        if (characters == most_name_characters && cut == text.size())
            cut = at;
        ++characters;
    }
    if (cut == text.size())
        return std::string(text);
    spdlog::warn("api.record: a name longer than any the service gives was cut characters={} kept={}", characters,
                 most_name_characters);
    return std::string(text.substr(0, cut));
}

namespace {

// The cuts of one kind of text come a row at a time (a list of 500 titles): the first is logged with its length, the
// rest are counted.
// Made once and never destroyed: a run still on when the program ends would otherwise be logged from a static's
// destructor, after the logger it writes to is gone.
base::RepeatedEvent* text_cut_events()
{
    static base::RepeatedEvent* const cuts = new base::RepeatedEvent[8]{
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=title"},
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=description"},
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=passage"},
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=identifier"},
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=word"},
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=address"},
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=token"},
        {spdlog::level::warn, "api.record: a text longer than any the service gives was cut text=other"},
    };
    return cuts;
}
constexpr std::size_t text_cut_kinds = 8;

base::RepeatedEvent& email_left_out_event()
{
    static base::RepeatedEvent* const left_out = new base::RepeatedEvent(
        spdlog::level::warn, "api.record: an address of mail of no form the service gives was left out");
    return *left_out;
}

base::RepeatedEvent& text_cut_event(const contract::TextLimit& limit)
{
    using namespace contract::text_limits;
    const contract::TextLimit* const kinds[] = {&title, &description, &passage, &identifier, &word, &address, &token};
    std::size_t at = 0;
    while (at < std::size(kinds) && kinds[at]->name != limit.name)
        ++at;
    return text_cut_events()[at];
}

// The details left out of one answer: the first with its error, the rest counted.
base::RepeatedEvent& detail_left_out_event()
{
    static base::RepeatedEvent* const left_out = new base::RepeatedEvent(
        spdlog::level::warn, "api.record: a detail that could not be read was left out");
    return *left_out;
}

std::string kind_range(const contract::NumberLimit& limit)
{
    // Every kind's ends are whole numbers that a double holds exactly.
    return fmt::format("a {} from {} to {}", limit.name, static_cast<std::int64_t>(limit.least),
                       static_cast<std::int64_t>(limit.most));
}

bool is_control(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

void contract::detail::end_text_runs()
{
    for (std::size_t kind = 0; kind < text_cut_kinds; ++kind)
        text_cut_events()[kind].end();
    email_left_out_event().end();
    detail_left_out_event().end();
}

void contract::detail::warn_text_cut(const TextLimit& limit, std::string_view text)
{
    base::RepeatedEvent& event = text_cut_event(limit);
    // Only the first of a run is written; the others need not be counted through.
    if (event.running())
        event.add("");
    else
        event.add(fmt::format("limit={} characters={}", limit.most, base::utf8_character_count(text)));
}

std::string contract::detail::cut_text(std::string_view text, const TextLimit& limit)
{
    // A character takes at least one byte: a text of no more bytes than the limit's characters is within it; a
    // longer one is counted no further than the limit's end.
    if (text.size() <= limit.most)
        return std::string(text);
    if (base::utf8_prefix(text, limit.most).size() == text.size())
        return std::string(text);
    const std::string_view ellipsis = "\u2026";
    std::string cut(base::utf8_prefix(text, limit.most - 1));
    cut += ellipsis;
    warn_text_cut(limit, text);
    return cut;
}

contract::ShownText contract::cut_shown_text(std::string_view text, const TextLimit& limit)
{
    ShownText shown{detail::cut_text(text, limit), 0};
    // Counted through only for a text past the limit, as cut_text finds it.
    if (text.size() > limit.most && base::utf8_prefix(text, limit.most).size() != text.size())
        shown.characters_left_out = base::utf8_character_count(text) - (limit.most - 1);
    return shown;
}

base::Result<std::string, contract::RawError> contract::detail::whole_text(std::string_view text,
                                                                          const TextLimit& limit)
{
    if (text.size() <= limit.most || base::utf8_prefix(text, limit.most).size() == text.size())
        return std::string(text);
    return base::unexpected(RawError::custom(fmt::format("a {} of {} characters, more than the {} a {} takes",
                                                         limit.name, base::utf8_character_count(text), limit.most,
                                                         limit.name)));
}

base::Result<std::string, contract::RawError> contract::read_steam_id(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    std::string_view text = value.string();
    // The readers of the id as a number take a "+" and then up to 20 digits; a longer text is no id they read, and
    // goes as one that does not read: the pages then treat the player as one without a Steam id.
    if (text.size() <= most_steam_id_characters)
        return std::string(text);
    spdlog::warn("api.record: a Steam id longer than any there is was left out characters={}",
                 base::utf8_character_count(text));
    return std::string();
}

base::Result<std::optional<std::string>, contract::RawError> contract::read_email(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    std::string_view text = value.string();
    const std::size_t characters = base::utf8_character_count(text);
    const std::size_t at = text.find('@');
    const bool formed = characters <= most_email_characters && at != std::string_view::npos && at != 0 &&
                        at + 1 < text.size() &&
                        std::none_of(text.begin(), text.end(), [](char c) {
                            return c == ' ' || is_control(static_cast<unsigned char>(c));
                        });
    if (formed)
        return std::string(text);
    email_left_out_event().add(fmt::format("characters={}", characters));
    return std::optional<std::string>();
}

base::Result<std::int64_t, contract::RawError> contract::detail::read_whole_within(const RawValue& value,
                                                                                const NumberLimit& limit)
{
    const std::string expected = kind_range(limit);
    if (limit.least < 0)
        return base::json::detail::read_signed(value, static_cast<std::int64_t>(limit.least),
                                               static_cast<std::int64_t>(limit.most), expected,
                                               base::json::MinusZero::is_float);
    auto read = base::json::detail::read_unsigned(value, static_cast<std::uint64_t>(limit.most), expected,
                                                  base::json::MinusZero::is_float);
    if (!read)
        return base::unexpected(read.release_error());
    return static_cast<std::int64_t>(*read);
}

base::Result<double, contract::RawError> contract::detail::read_real_within(const RawValue& value,
                                                                           const NumberLimit& limit)
{
    auto read = base::json::read_number(value);
    if (!read)
        return base::unexpected(read.release_error());
    // Written out past a double's range a number reads as an infinity, which no comparison below lets through.
    if (*read >= limit.least && *read <= limit.most)
        return *read;
    return base::unexpected(RawError::invalid_value(base::json::found_float(*read), kind_range(limit)).at(value.offset()));
}

bool contract::detail::out_of_kind(const RawError& error)
{
    // Every kind's refusal of a number says what it expected in kind_range's words, which no other reader uses; a
    // value of another kind (a text, a null) is no number out of range.
    const std::string_view message = error.message;
    if (!message.starts_with("invalid value: ") && !message.starts_with("invalid type: floating point") &&
        !message.starts_with("invalid type: integer"))
        return false;
    const std::size_t expected = message.rfind(", expected a ");
    return expected != std::string_view::npos && message.find(" from ", expected) != std::string_view::npos &&
           message.find(" to ", expected) != std::string_view::npos;
}

void contract::detail::warn_detail_left_out(const RawError& error)
{
    base::RepeatedEvent& event = detail_left_out_event();
    if (event.running())
        event.add("");
    else
        event.add(fmt::format("first={}", base::log_quoted(error.to_string())));
}

void contract::detail::warn_list_cut(const ListLimit& limit, std::size_t count)
{
    spdlog::warn("api.record: a list longer than any the service gives was cut list={} limit={} count={}", limit.name,
                 limit.most, count);
}

void contract::detail::warn_rows_left_out(const ListLimit& limit, std::size_t count, const RawError& first)
{
    spdlog::warn("api.record: rows that could not be read were left out of a list list={} count={} first={}",
                 limit.name, count, base::log_quoted(first.to_string()));
}

base::Result<std::array<double, 3>, contract::RawError> contract::read_coordinates(const RawValue& value)
{
    return base::json::read_fixed_array<3>(value, read_number_within<number_limits::coordinate, double>);
}

namespace {

// More fields than any form of the service has, and more texts than it gives one field.
constexpr contract::ListLimit list_map_limit{"Problem.errors", 100};
constexpr contract::ListLimit field_texts_limit{"Problem.errors.field", 100};

} // namespace

base::Result<std::map<std::string, std::vector<std::string>>, contract::RawError>
contract::read_string_list_map(const RawValue& value)
{
    if (!value.is_object())
        return base::unexpected(RawError::invalid_type(value, "a map"));
    std::span<const base::json::RawMember> members = value.members();
    const std::size_t kept = std::min(members.size(), list_map_limit.most);
    std::map<std::string, std::vector<std::string>> map;
    for (const base::json::RawMember& member : members.first(kept)) {
        auto list = read_text_list_of<field_texts_limit, text_limits::description>(member.value);
        if (!list)
            return base::unexpected(std::move(list.error()).in_member(member.name()).at(member.value.offset()));
        map.insert_or_assign(std::string(member.name()), list.release_value());
    }
    if (kept < members.size())
        detail::warn_list_cut(list_map_limit, members.size());
    return map;
}

base::Result<std::size_t, contract::RawError> contract::read_enumeration_index(
    const RawValue& value, std::span<const base::json::EnumVariant> names, std::optional<std::size_t> catch_all)
{
    if (!value.is_number()) {
        auto choice = base::json::visit_enum_value(value, names, catch_all);
        if (!choice)
            return base::unexpected(choice.release_error());
        return choice->variant;
    }
    auto index = base::json::read_integer<std::uint64_t>(value);
    if (!index)
        return base::unexpected(index.release_error());
    if (*index < names.size())
        return static_cast<std::size_t>(*index);
    if (catch_all)
        return *catch_all;
    return base::unexpected(RawError::invalid_value(base::json::found_integer(*index),
                                                    fmt::format("variant index 0 <= i < {}", names.size()))
                                .at(value.offset()));
}
