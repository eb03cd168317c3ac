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

} // namespace editor
