#include "tolvo-editor/document/edit.h"

#include "tolvo-editor/document/members.h"

#include <utility>

namespace editor {

Edit::Edit(OpenDocument& document, std::string_view name) : document_(document), name_(name) {}

Edit::~Edit()
{
    if (!written_)
        return;
    mark_changed(document_);
    // The steps of one gesture are recorded together; the last name given is the one the step keeps.
    if (!name_.empty())
        document_.edit_name = std::move(name_);
}

base::json::Value& Edit::arena()
{
    written_ = true;
    return document_.arena;
}

void Edit::set(std::string_view path, std::string_view member, std::optional<base::json::Value> value)
{
    arena::set_member_at_path(arena(), path, member, std::move(value));
}

std::string_view undo_name(const OpenDocument& document)
{
    // Undo records the edits not yet recorded first, and takes back those.
    if (document.revision != document.recorded_revision)
        return document.edit_name;
    const history::History& history = document.history;
    if (history.undo.empty() || !history.current)
        return {};
    return history.current->edit;
}

std::string_view redo_name(const OpenDocument& document)
{
    // Edits not yet recorded empty the redo entries first.
    if (document.revision != document.recorded_revision)
        return {};
    const history::History& history = document.history;
    return history.redo.empty() ? std::string_view() : std::string_view(history.redo.back().edit);
}

} // namespace editor
