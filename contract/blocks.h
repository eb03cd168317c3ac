#pragma once
// The content blocks that make up the body of a help or guide page, a course description and a lesson.
#include "contract/json_reading.h"
#include "base/uuid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace contract {

enum class CalloutTone { tip, warning, info };
enum class ButtonStyle { primary, secondary };

// "tip", "warning", "info": the wire words, which the pages also use in class names.
std::string_view to_text(CalloutTone tone);
// "primary", "secondary".
std::string_view to_text(ButtonStyle style);

struct StepItem {
    std::string title;
    std::string text;
    friend bool operator==(const StepItem&, const StepItem&) = default;
};

struct FaqItem {
    std::string question;
    std::string answer;
    friend bool operator==(const FaqItem&, const FaqItem&) = default;
};

namespace block {

struct Paragraph {
    std::string text;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};
struct Heading {
    std::uint8_t level = 0; // kept as sent; the renderer decides which levels it shows
    std::string text;
    friend bool operator==(const Heading&, const Heading&) = default;
};
// Pictures and videos name a media item of the carrying record by its id.
struct Image {
    base::Uuid media_id;
    std::optional<ShownText> caption; // shown in full below the picture, its cut characters said after it
    friend bool operator==(const Image&, const Image&) = default;
};
struct Video {
    base::Uuid media_id;
    std::optional<ShownText> caption; // as an image's
    friend bool operator==(const Video&, const Video&) = default;
};
struct Callout {
    CalloutTone tone = CalloutTone::tip;
    std::optional<std::string> title;
    std::string text;
    friend bool operator==(const Callout&, const Callout&) = default;
};
struct Steps {
    CutList<StepItem> items; // the first 200, and how many the answer held past them
    friend bool operator==(const Steps&, const Steps&) = default;
};
struct Faq {
    CutList<FaqItem> items; // the first 500, and how many the answer held past them
    friend bool operator==(const Faq&, const Faq&) = default;
};
struct Button {
    std::string label;
    std::string url; // not parsed here
    ButtonStyle style = ButtonStyle::primary;
    friend bool operator==(const Button&, const Button&) = default;
};
struct Divider {
    friend bool operator==(const Divider&, const Divider&) = default;
};

} // namespace block

// The alternatives in the order of their "type" words: paragraph, heading, image, video, callout, steps, faq,
// button, divider.
using BlockKind = std::variant<block::Paragraph, block::Heading, block::Image, block::Video, block::Callout,
                               block::Steps, block::Faq, block::Button, block::Divider>;

struct Block {
    std::string id;
    BlockKind kind;
    friend bool operator==(const Block&, const Block&) = default;
};

ReadResult<CalloutTone> read_json(const JsonValue& value, std::type_identity<CalloutTone>);
ReadResult<ButtonStyle> read_json(const JsonValue& value, std::type_identity<ButtonStyle>);
ReadResult<StepItem> read_json(const JsonValue& value, std::type_identity<StepItem>);
ReadResult<FaqItem> read_json(const JsonValue& value, std::type_identity<FaqItem>);
ReadResult<Block> read_json(const JsonValue& value, std::type_identity<Block>);

// More blocks than a guide page, a course description or a lesson has (some hundreds at most); each carrying record
// reads its list up to this.
inline constexpr std::size_t most_blocks = 2'000;

} // namespace contract
