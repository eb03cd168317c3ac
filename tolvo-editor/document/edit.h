#pragma once
// An edit of the open arena as one named step. begin_edit opens it; the writers change the document through it; as
// it ends, the document is marked changed once (ids reconciled, the panels' selections re-derived, the revision
// raised, the view asked to redraw and rebuild) and the undo step recorded next carries its name ("Move zone"), so
// that undo and redo can say what they take back. An edit that wrote nothing changes nothing.
#include "tolvo-editor/document/document.h"

#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class Edit {
public:
    Edit(OpenDocument& document, std::string_view name);
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;
    ~Edit();

    // The arena to write; counts as written, any bot with it.
    base::json::Value& arena();
    // The same for a write of bot `bot` alone of the bots (none added, removed or moved): recording the edit then
    // compares that bot and what lies outside the bots, not every bot of a big arena.
    base::json::Value& arena_for_bot(std::size_t bot);
    // The same for a write outside the bots (an arena setting, a zone, a prop).
    base::json::Value& arena_outside_bots();
    // Sets (a value) or removes (none) `member` of the object at the dotted `path` ("" for the root), making the
    // objects on the way in their canonical order and pruning emptied ones.
    void set(std::string_view path, std::string_view member, std::optional<base::json::Value> value);
    // Counts the edit as written when the caller changed the document by other means, any bot with it.
    void written()
    {
        written_ = true;
        bots_.reset();
    }
    const OpenDocument& document() const { return document_; }

private:
    OpenDocument& document_;
    std::string name_;
    bool written_ = false;
    // The bots written, sorted; none once a write may have reached any bot.
    std::optional<std::vector<std::size_t>> bots_ = std::vector<std::size_t> {};
};

// Opens an edit of `document` named `name`, as the undo step will say it.
[[nodiscard]] inline Edit begin_edit(OpenDocument& document, std::string_view name) { return Edit(document, name); }

} // namespace editor
