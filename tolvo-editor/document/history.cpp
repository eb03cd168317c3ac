#include "tolvo-editor/document/history.h"

#include <utility>

namespace editor::history {

namespace {

void trim(History& history)
{
    while (!history.undo.empty()) {
        if (history.undo.size() > max_undo_entries) {
            history.undo.erase(history.undo.begin());
            continue;
        }
        if (total_bytes(history) > max_history_bytes) {
            history.undo.erase(history.undo.begin());
            continue;
        }
        return;
    }
}

bool same_pieces(const Snapshot& a, const Snapshot& b)
{
    if (a.base != b.base || a.pieces.size() != b.pieces.size())
        return false;
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        if (a.pieces[i].path != b.pieces[i].path || a.pieces[i].items != b.pieces[i].items)
            return false;
    return true;
}

// `made` in the place of the current snapshot, keeping its edit's name. What the current one held alone is counted
// on, as the entry before it may not share it.
void replace_current(History& history, Snapshot made)
{
    if (same_pieces(*history.current, made))
        return;
    made.edit = std::move(history.current->edit);
    made.bytes += history.current->bytes;
    history.current = std::move(made);
    trim(history);
}

} // namespace

std::uint64_t total_bytes(const History& history)
{
    std::uint64_t total = history.current ? history.current->bytes : 0;
    for (const auto& entry : history.undo)
        total += entry.bytes;
    for (const auto& entry : history.redo)
        total += entry.bytes;
    return total;
}

bool record(History& history, const Value& document, std::string_view edit,
            std::optional<std::span<const std::size_t>> written_bots)
{
    auto made = snapshot(document, history.current ? &*history.current : nullptr,
                         history.current ? written_bots : std::nullopt);
    history.compared += made.compared;
    if (made.changed) {
        made.snapshot.edit = std::string(edit);
        push_current(history, std::move(made.snapshot));
        return true;
    }
    // The same state to undo to, yet not the same text (a derived member written, members reordered): the current
    // snapshot takes the document as it is, as saves are made from it, with no step of its own.
    replace_current(history, std::move(made.snapshot));
    return false;
}

void push_current(History& history, Snapshot made)
{
    if (history.current)
        history.undo.push_back(std::move(*history.current));
    history.current = std::move(made);
    history.redo.clear();
    trim(history);
}

History start(const Value& document)
{
    History history;
    history.current = snapshot(document, nullptr).snapshot;
    return history;
}

namespace {

// Moves the last of `from` to be current over `document`, the current one going onto `to`.
bool step_over(std::vector<Snapshot>& from, std::vector<Snapshot>& to, History& history, Value& document,
               BotsMade* bots)
{
    if (from.empty())
        return false;
    Snapshot entry = std::move(from.back());
    from.pop_back();
    if (history.current) {
        restore_over(document, *history.current, entry, bots);
        to.push_back(std::move(*history.current));
    } else {
        document = restore(entry);
        if (bots)
            bots->reset();
    }
    history.current = std::move(entry);
    return true;
}

} // namespace

bool step_back_over(History& history, Value& document, BotsMade* bots)
{
    return step_over(history.undo, history.redo, history, document, bots);
}

bool step_forward_over(History& history, Value& document, BotsMade* bots)
{
    return step_over(history.redo, history.undo, history, document, bots);
}

} // namespace editor::history
