#pragma once
// Letters the toolkit's 16-bit characters cannot hold: those beyond U+FFFF (emoji, the rarer ideographs, old
// scripts). The toolkit would turn each into U+FFFD as it reads a text into a box or draws it. While a text is in a
// box or drawn, each such letter stands as a letter of the basic plane's private use area, the same one for the
// whole session; the author's own private-use letters get stand-ins too, so that every private-use letter of a
// held text is a stand-in and goes back to what it stands for when the box's text is stored.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace editor::gui {

// The stand-ins are the basic plane's private use area, U+E000 to U+F8FF: at most this many different letters are
// carried in one session. A text with a letter past that can't be held in a box (held_form gives none) and is drawn
// with U+FFFD for it; what is stored keeps it either way.
inline constexpr char32_t first_stand_in = 0xE000;
inline constexpr char32_t last_stand_in = 0xF8FF;
inline constexpr std::size_t stand_in_limit = last_stand_in - first_stand_in + 1;

// Whether the toolkit can't hold `c` as itself: beyond U+FFFF, or in the private use area the stand-ins take.
bool needs_stand_in(char32_t c);

// A two-way table of stand-ins, given in order from first_stand_in, at most `capacity` of them. Safe to use from
// any thread.
class StandInTable {
public:
    explicit StandInTable(std::size_t capacity = stand_in_limit);
    StandInTable(const StandInTable&) = delete;
    StandInTable& operator=(const StandInTable&) = delete;

    // The stand-in of `c` (given it at the first ask) when it needs one, `c` itself otherwise; none when it needs
    // one and the table is full.
    std::optional<char32_t> stand_in_of(char32_t c);
    // The letter stand-in `c` stands for; `c` itself when it is no stand-in given.
    char32_t stood_for(char32_t c) const;
    // `text` (UTF-8) as a box of the toolkit holds it: each letter that needs one as its stand-in. None when a
    // letter has no stand-in left. A malformed sequence is kept as it is (the toolkit shows it as U+FFFD).
    std::optional<std::string> held_form(std::string_view text);
    // The same where every letter must be drawn: a letter without a stand-in is left as it is (drawn as U+FFFD).
    std::string drawn_form(std::string_view text);
    // A held text back as it is stored: each stand-in turned into what it stands for.
    std::string stored_form(std::string_view held) const;

private:
    struct Letters;
    std::size_t capacity_;
    std::shared_ptr<Letters> letters_;
};

// The session's table, which every box and drawing of the editor shares.
StandInTable& stand_ins();

// Whether `text` (UTF-8) may hold a stand-in or a letter that needs one: a cheap look at its lead bytes.
bool may_need_stand_ins(std::string_view text);

// Calls `each` with every stand-in of `held` (UTF-8) and the letter it stands for, in order.
void for_each_stand_in(std::string_view held, const StandInTable& table,
                       const std::function<void(char32_t stand_in, char32_t letter)>& each);

} // namespace editor::gui
