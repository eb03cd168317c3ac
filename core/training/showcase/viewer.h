#pragma once
// The showcase viewer block of the arena, zeduva and set pages as one record: the picture shown with its tag, the
// strip of pictures to pick from, the caption, the empty block when there is nothing to show yet, and the
// configuration the page script polls the showcase's progress with. The builders fill it; the template interprets
// nothing.
#include <cstddef>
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
    std::optional<std::string> picture{}; // the small picture, when it is drawn
    std::optional<std::string> href{};    // where the entry leads; none while it cannot be shown yet
    bool current = false;                 // the entry is what the viewer shows
    bool clip = false;                    // the entry is the gameplay clip: a play mark over its picture
    std::optional<std::string> pending{}; // the text of an entry not ready: "…" or the clip's percent
    bool progress = false;                // the pending text is the clip's percent, which the script rewrites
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
    std::optional<std::size_t> progress_part; // the caption piece that shows the film's percent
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
