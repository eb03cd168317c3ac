#pragma once
// The names of the steps that undo and redo would take next, as the document tests read them from the history.
#include "tolvo-editor/document/document.h"

#include <string_view>

namespace editor::test {

// The edits not yet recorded are what undo takes back first.
inline std::string_view undo_name(const OpenDocument& document)
{
    if (document.revision != document.recorded_revision)
        return document.edit_name;
    const history::History& history = document.history;
    if (history.undo.empty() || !history.current)
        return {};
    return history.current->edit;
}

// Edits not yet recorded empty the redo entries first.
inline std::string_view redo_name(const OpenDocument& document)
{
    if (document.revision != document.recorded_revision)
        return {};
    const history::History& history = document.history;
    return history.redo.empty() ? std::string_view() : std::string_view(history.redo.back().edit);
}

} // namespace editor::test
