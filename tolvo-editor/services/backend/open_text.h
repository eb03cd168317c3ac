#pragma once
// The open arena's saved text, kept between the frames that ask for it (the save chip, the autosave and the save ask
// every frame): made again only after an edit, and then only for the bots the edit wrote, each bot's place in the
// text being kept, so that an edit of one bot of thousands writes that bot and what lies outside the bots.
#include "tolvo-editor/document/write_log.h"

#include "base/json/value.h"
#include "base/sha256.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::backend {

// The open document's edit revision (raised by every edit of it) and, when given, its log of which bots each
// revision wrote: without a log every new revision writes every bot again.
struct OpenRevision {
    // From a bare revision number too, as the callers that hold no document (tests, an arena not the open one) give.
    OpenRevision(std::uint64_t number, const WriteLog* writes = nullptr) : number(number), writes(writes) {}
    std::uint64_t number;
    const WriteLog* writes;
};

// What stands for a text where it is only compared with another: its length and its SHA-256, so that a text of
// tens of megabytes is not kept again to be compared. The empty text's is the one made with no text.
struct TextDigest {
    std::size_t size = 0;
    base::Sha256Digest sha{};
    bool operator==(const TextDigest&) const = default;
};
TextDigest text_digest(std::string_view text);

// The saved text as made at one revision of the open arena, with each bot's part of it.
struct OpenText {
    std::optional<std::uint64_t> revision;
    std::string text;
    // Where each bot's text at `revision` lies in `text`, in the order of the arena's bots, so that the bots no edit
    // wrote are taken from it and the document is not kept twice; `of_bots` says the text was put together of them
    // (it is not when the arena has no list of bots, or the text could not be written).
    struct Place {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::vector<Place> bots;
    bool of_bots = false;
    // The digest of `text`, made when first asked for after the text was made.
    std::optional<TextDigest> digest;
    std::uint64_t texts_made = 0; // the texts made over the memo's life
    std::uint64_t bots_written = 0; // the bots' texts written over the memo's life
};

// The saved text of `arena` (see saved_text) at `revision`: the memo's when it was made at that revision, else made
// again, of the bots' texts in the memo that no revision since wrote when the log tells which. Without a revision it
// is written whole each time. Empty when it can't be written.
const std::string& update_open_text(OpenText& memo, const base::json::Value& arena,
                                    std::optional<OpenRevision> revision);
// The digest of that text (see update_open_text), made once for each text made.
const TextDigest& update_open_digest(OpenText& memo, const base::json::Value& arena,
                                     std::optional<OpenRevision> revision);

} // namespace editor::backend
