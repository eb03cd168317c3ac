/*
 * Turns letters the toolkit can't hold into private-use ones and back, by a table that grows as
 * letters are met. held_form and drawn_form walk the UTF-8 text letter by letter and ask
 * stand_in_of, which adds a letter not met before; stored_form and for_each_stand_in go the other
 * way through stood_for and add nothing. Both directions share one locked table whose entries are
 * not taken out again, so a text held long ago still turns back into the same letters.
 */
#include "tolvo-editor/gui/far_letters.h"

#include "tolvo-editor/gui/visual_text.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace editor::gui {

namespace {

bool is_stand_in(char32_t c) { return c >= first_stand_in && c <= last_stand_in; }

} // namespace

struct StandInTable::Letters {
    mutable std::mutex lock; // guards both
    std::unordered_map<char32_t, char32_t> stand_in_of;
    std::vector<char32_t> stood_for; // by stand-in, from first_stand_in
};

bool needs_stand_in(char32_t c) { return c > 0xFFFF || is_stand_in(c); }

StandInTable::StandInTable(std::size_t capacity)
    : capacity_(std::min(capacity, stand_in_limit)), letters_(std::make_shared<Letters>())
{
}

std::optional<char32_t> StandInTable::stand_in_of(char32_t c)
{
    if (!needs_stand_in(c))
        return c;
    // Held from the search to the insertion, or two threads asking for the same new letter could
    // both add it.
    const std::lock_guard held(letters_->lock);
    if (const auto found = letters_->stand_in_of.find(c); found != letters_->stand_in_of.end())
        return found->second;
    // Tested after the search: a full table still answers for the letters it has.
    if (letters_->stood_for.size() >= capacity_)
        return std::nullopt;
    // With two letters in the table the third gets 0xE002. The constructor's cap, 6400 at most,
    // keeps the last one given at 0xF8FF.
    const char32_t given = first_stand_in + static_cast<char32_t>(letters_->stood_for.size());
    letters_->stood_for.push_back(c);
    letters_->stand_in_of.emplace(c, given);
    return given;
}

char32_t StandInTable::stood_for(char32_t c) const
{
    if (!is_stand_in(c))
        return c;
    const std::lock_guard held(letters_->lock);
    const std::size_t index = c - first_stand_in;
    // A private-use letter past the last one given stands for nothing yet and comes back as
    // itself.
    return index < letters_->stood_for.size() ? letters_->stood_for[index] : c;
}

std::optional<std::string> StandInTable::held_form(std::string_view text)
{
    if (!may_need_stand_ins(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Letter> letter = letter_at(text, i);
        if (!letter || !needs_stand_in(letter->letter)) {
            // Where no letter is read, one byte is copied and stepped over, so the loop still
            // ends.
            const std::size_t length = letter ? letter->length : 1;
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const std::optional<char32_t> given = stand_in_of(letter->letter);
        if (!given)
            return std::nullopt;
        append_utf8(*given, out);
        i += letter->length;
    }
    return out;
}

std::string StandInTable::drawn_form(std::string_view text)
{
    if (!may_need_stand_ins(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Letter> letter = letter_at(text, i);
        const std::size_t length = letter ? letter->length : 1;
        const std::optional<char32_t> given =
            letter && needs_stand_in(letter->letter) ? stand_in_of(letter->letter) : std::nullopt;
        if (given)
            append_utf8(*given, out);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string StandInTable::stored_form(std::string_view held) const
{
    if (!may_need_stand_ins(held))
        return std::string(held);
    std::string out;
    out.reserve(held.size() + held.size() / 4);
    for (std::size_t i = 0; i < held.size();) {
        const std::optional<Letter> letter = letter_at(held, i);
        const std::size_t length = letter ? letter->length : 1;
        if (letter && is_stand_in(letter->letter))
            append_utf8(stood_for(letter->letter), out);
        else
            out.append(held.substr(i, length));
        i += length;
    }
    return out;
}

StandInTable& stand_ins()
{
    static StandInTable session;
    return session;
}

// A yes may be wrong: U+FF01 begins with 0xEF too, and the callers' walk then finds nothing to
// change. A no is certain for UTF-8, as the bytes inside a letter stay below 0xC0.
bool may_need_stand_ins(std::string_view text)
{
    // Every private-use letter of the basic plane begins with 0xEE or 0xEF, every letter beyond it with 0xF0 to
    // 0xF4: a text without those bytes holds neither.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0xEE && static_cast<unsigned char>(c) <= 0xF4)
            return true;
    return false;
}

void for_each_stand_in(std::string_view held, const StandInTable& table,
                       const std::function<void(char32_t stand_in, char32_t letter)>& each)
{
    if (!may_need_stand_ins(held))
        return;
    for (std::size_t i = 0; i < held.size();) {
        const std::optional<Letter> letter = letter_at(held, i);
        if (letter && is_stand_in(letter->letter)) {
            // The table's lock is let go before `each` runs, so `each` may ask the table itself.
            const char32_t stood = table.stood_for(letter->letter);
            if (stood != letter->letter)
                each(letter->letter, stood);
        }
        i += letter ? letter->length : 1;
    }
}

} // namespace editor::gui
