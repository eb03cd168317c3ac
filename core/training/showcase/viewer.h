#pragma once
// The showcase viewer block of the arena, zeduva and set pages as one record: the picture shown with its tag, the
// strip of pictures to pick from, the caption, the empty block when there is nothing to show yet, and the
// configuration the page script polls the showcase's progress with. The builders fill it; the template interprets
// nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace training::showcase {

// The link of the empty block, written after its message.
struct ShowcaseLink {
    std::string href;
    std::string label;
    friend bool operator==(const ShowcaseLink&, const ShowcaseLink&) = default;
};

// The block shown in place of a picture: the heading in bold, then the state line, then the link when there is one.
struct ShowcaseEmpty {
    std::string heading;
    std::string message;
    std::optional<ShowcaseLink> link; // only when the showcase found no CS2 install to draw with
    friend bool operator==(const ShowcaseEmpty&, const ShowcaseEmpty&) = default;
};

// One entry of the strip under the picture.
struct ShowcasePick {
    std::string id; // the picture the entry opens
    std::string label;
    std::optional<std::string> picture; // the small picture, when it is drawn
    bool current = false;               // the entry of the picture shown (a set's strip marks it)
    friend bool operator==(const ShowcasePick&, const ShowcasePick&) = default;
};

// The link at the end of the strip.
struct ShowcaseMore {
    std::string href;
    std::string text;
    friend bool operator==(const ShowcaseMore&, const ShowcaseMore&) = default;
};

struct ShowcaseViewer {
    std::optional<std::uint64_t> drawing; // set while the gameplay film is still being drawn
    std::string alt;
    std::optional<std::string> picture; // the address of the picture shown
    std::optional<std::string> tag;     // the tag over the picture
    std::optional<ShowcaseEmpty> empty;
    bool canvas = false; // whether the gameplay canvas is written
    std::vector<ShowcasePick> picks;
    std::vector<std::string> captions; // the pieces of the caption, in order
    std::string config;                // the page script's JSON configuration
    std::optional<ShowcaseMore> more;
    std::optional<std::string> note; // the note under the viewer
    std::string kind;                // "arena", "zeduva" or "set"
    bool chapters = false;           // whether the strip is a strip of chapters
    friend bool operator==(const ShowcaseViewer&, const ShowcaseViewer&) = default;
};

} // namespace training::showcase
