#include "tolvo-editor/document/edit.h"

#include "tolvo-editor/document/members.h"

#include <algorithm>
#include <utility>

namespace editor {

Edit::Edit(OpenDocument& document, std::string_view name) : document_(document), name_(name) {}

Edit::~Edit()
{
    if (!written_)
        return;
    if (bots_)
        mark_changed(document_, *bots_);
    else
        mark_changed(document_);
    // The steps of one gesture are recorded together; the last name given is the one the step keeps.
    if (!name_.empty())
        document_.edit_name = std::move(name_);
}

base::json::Value& Edit::arena()
{
    written_ = true;
    bots_.reset();
    return document_.arena;
}

base::json::Value& Edit::arena_for_bot(std::size_t bot)
{
    written_ = true;
    if (bots_)
        if (const auto at = std::lower_bound(bots_->begin(), bots_->end(), bot); at == bots_->end() || *at != bot)
            bots_->insert(at, bot);
    return document_.arena;
}

base::json::Value& Edit::arena_outside_bots()
{
    written_ = true;
    return document_.arena;
}

void Edit::set(std::string_view path, std::string_view member, std::optional<base::json::Value> value)
{
    // Within the bots only where the path goes into them: a member beside them ("BotsHidden") is outside.
    const std::string_view head = path.substr(0, path.find('.'));
    base::json::Value& target = head == "Bots" || (path.empty() && member == "Bots") ? arena() : arena_outside_bots();
    arena::set_member_at_path(target, path, member, std::move(value));
}

} // namespace editor
