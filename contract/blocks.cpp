#include "contract/blocks.h"

#include "contract/json_readers.h"
#include "base/json/enum_reader.h"
#include "base/json/record.h"

#include <span>
#include <vector>

namespace {

using namespace base::json;

using namespace contract::number_limits;

// More than the steps of one block: some tens.
constexpr contract::ListLimit steps_limit{"Steps.items", 200};
// More than the questions of one block: some tens.
constexpr contract::ListLimit faq_limit{"Faq.items", 500};

using contract::ButtonStyle;
using contract::CalloutTone;
using contract::FaqItem;
using contract::read_as;
using contract::read_cut_list;
using contract::StepItem;
namespace block = contract::block;

constexpr EnumVariant tone_words[] = {{"tip"}, {"warning"}, {"info"}};
constexpr EnumVariant style_words[] = {{"primary"}, {"secondary"}};
constexpr EnumVariant type_words[] = {{"paragraph"}, {"heading"}, {"image"},  {"video"},  {"callout"},
                                      {"steps"},     {"faq"},     {"button"}, {"divider"}};

constexpr Record<StepItem, 2> step_record{"StepItem",
                                          {
                                              required<&StepItem::title, contract::read_title>("title"),
                                              required<&StepItem::text, contract::read_passage>("text"),
                                          }};

constexpr Record<FaqItem, 2> faq_record{"FaqItem",
                                        {
                                            required<&FaqItem::question, contract::read_title>("question"),
                                            required<&FaqItem::answer, contract::read_passage>("answer"),
                                        }};

constexpr Record<block::Paragraph, 1> paragraph_record{"Paragraph",
                                                       {
                                                           required<&block::Paragraph::text,
                                                                    contract::read_passage>("text"),
                                                       }};

constexpr Record<block::Heading, 2> heading_record{"Heading",
                                                   {
                                                       required<&block::Heading::level, contract::number_within<level, std::uint8_t>>("level"),
                                                       required<&block::Heading::text, contract::read_title>("text"),
                                                   }};

constexpr Record<block::Image, 2> image_record{"Image",
                                               {
                                                   required<&block::Image::media_id, contract::read_uuid>("media_id"),
                                                   optional<&block::Image::caption,
                                                            contract::read_shown_description>("caption"),
                                               }};

constexpr Record<block::Video, 2> video_record{"Video",
                                               {
                                                   required<&block::Video::media_id, contract::read_uuid>("media_id"),
                                                   optional<&block::Video::caption,
                                                            contract::read_shown_description>("caption"),
                                               }};

constexpr Record<block::Callout, 3> callout_record{"Callout",
                                                   {
                                                       required<&block::Callout::tone, read_as<CalloutTone>>("tone"),
                                                       optional<&block::Callout::title, contract::read_title>("title"),
                                                       required<&block::Callout::text, contract::read_passage>("text"),
                                                   }};

constexpr Record<block::Steps, 1> steps_record{"Steps",
                                               {
                                                   required<&block::Steps::items, read_cut_list<StepItem, steps_limit>>("items"),
                                               }};

constexpr Record<block::Faq, 1> faq_block_record{"Faq",
                                                 {
                                                     required<&block::Faq::items, read_cut_list<FaqItem, faq_limit>>("items"),
                                                 }};

constexpr Record<block::Button, 3> button_record{"Button",
                                                  {
                                                      required<&block::Button::label, contract::read_title>("label"),
                                                      required<&block::Button::url, contract::read_address>("url"),
                                                      defaulted<&block::Button::style, read_as<ButtonStyle>>("style"),
                                                  }};

// The members of the chosen kind, read from an object made of the members left after "id" and "type".
base::Result<contract::BlockKind, RawError> read_kind(std::size_t kind, const RawValue& members)
{
    auto wrap = [](auto read) -> base::Result<contract::BlockKind, RawError> {
        if (!read)
            return base::unexpected(read.release_error());
        return contract::BlockKind(read.release_value());
    };
    switch (kind) {
    case 0:
        return wrap(paragraph_record.read(members));
    case 1:
        return wrap(heading_record.read(members));
    case 2:
        return wrap(image_record.read(members));
    case 3:
        return wrap(video_record.read(members));
    case 4:
        return wrap(callout_record.read(members));
    case 5:
        return wrap(steps_record.read(members));
    case 6:
        return wrap(faq_block_record.read(members));
    case 7:
        return wrap(button_record.read(members));
    default:
        return contract::BlockKind(block::Divider{}); // takes no members and ignores any it is given
    }
}

std::uint32_t offset32(std::size_t offset)
{
    return static_cast<std::uint32_t>(offset);
}

} // namespace

std::string_view contract::to_text(CalloutTone tone)
{
    return enum_name(tone, std::span(tone_words));
}

std::string_view contract::to_text(ButtonStyle style)
{
    return enum_name(style, std::span(style_words));
}

contract::ReadResult<contract::CalloutTone> contract::read_json(const JsonValue& value,
                                                               std::type_identity<CalloutTone>)
{
    auto index = read_enumeration_index(value, tone_words, std::nullopt);
    if (!index)
        return base::unexpected(index.release_error());
    return static_cast<CalloutTone>(*index);
}

contract::ReadResult<contract::ButtonStyle> contract::read_json(const JsonValue& value,
                                                               std::type_identity<ButtonStyle>)
{
    auto index = read_enumeration_index(value, style_words, std::nullopt);
    if (!index)
        return base::unexpected(index.release_error());
    return static_cast<ButtonStyle>(*index);
}

contract::ReadResult<contract::StepItem> contract::read_json(const JsonValue& value, std::type_identity<StepItem>)
{
    return step_record.read(value);
}

contract::ReadResult<contract::FaqItem> contract::read_json(const JsonValue& value, std::type_identity<FaqItem>)
{
    return faq_record.read(value);
}

contract::ReadResult<contract::Block> contract::read_json(const JsonValue& value, std::type_identity<Block>)
{
    if (!value.is_object())
        return base::unexpected(RawError::invalid_type(value, "struct Block"));
    std::size_t closing = value.end_offset() == 0 ? 0 : value.end_offset() - 1;

    // The block takes "id" as the members come; everything else waits for the kind.
    Block block;
    bool has_id = false;
    std::vector<RawMember> rest;
    for (const RawMember& member : value.members()) {
        if (member.name() != "id") {
            rest.push_back(member);
            continue;
        }
        if (has_id)
            return base::unexpected(RawError::duplicate_field("id").at(member.name_offset()));
        auto id = contract::read_text_within<contract::text_limits::identifier>(member.value);
        if (!id)
            return base::unexpected(std::move(id.error()).in_member("id").at(member.value.offset()));
        block.id = id.release_value();
        has_id = true;
    }
    if (!has_id)
        return base::unexpected(RawError::missing_field("id").at(closing));

    const RawMember* type = nullptr;
    std::vector<RawMember> fields;
    for (const RawMember& member : rest) {
        if (member.name() != "type") {
            fields.push_back(member);
            continue;
        }
        if (type != nullptr)
            return base::unexpected(RawError::duplicate_field("type").at(member.name_offset()));
        type = &member;
    }
    if (type == nullptr)
        return base::unexpected(RawError::missing_field("type").at(closing));
    auto kind = read_enumeration_index(type->value, type_words, std::nullopt);
    if (!kind)
        return base::unexpected(std::move(kind.error()).in_member("type").at(type->value.offset()));

    RawValue members = RawValue::make_object(fields, offset32(value.offset()), offset32(value.end_offset()));
    auto read = read_kind(*kind, members);
    if (!read)
        return base::unexpected(read.release_error());
    block.kind = read.release_value();
    return block;
}
