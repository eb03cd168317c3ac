/*
 * Turns sample entries and the player's names into the strings that the overlay's templates print.
 * The two card functions format numbers, look up texts through the localizer and pick a tone.
 * bootcamp_card applies routine_line and tone to today's routine, so a bootcamp takes its look
 * from the routine of the day. Nothing is kept between calls.
 */
#include "core/overlay/cards.h"

#include "core/cards/map_label.h"
#include "base/white_space.h"

#include <array>

#include <fmt/format.h>

namespace {

std::string two_digits(unsigned number)
{
    // Two is the least width, not a limit: 7 gives "07" and 128 gives "128".
    return fmt::format("{:02}", number);
}

} // namespace

std::string_view routes::overlay::tone(std::string_view slug)
{
    static constexpr std::array<std::string_view, 4> tones{"lime", "dots", "lines", "hatch"};
    // Wrapping at 256 does not disturb the choice, since 256 is a multiple of 4. The bytes of
    // "spray-control" add up to 1373, which wraps to 93; its low two bits are 1, so the tone is
    // "dots".
    std::uint8_t sum = 0;
    for (char c : slug)
        sum = static_cast<std::uint8_t>(sum + static_cast<unsigned char>(c));
    return tones[sum & 3u];
}

std::string routes::overlay::routine_line(const i18n::Localizer& texts, const OverlayRoutine& routine)
{
    return i18n::localizer::text_with_numbers(texts, "overlay-minutes", {{"count", double(routine.minutes)}}) +
           " \u00b7 " + i18n::localizer::text_with_numbers(texts, "overlay-drills", {{"count", double(routine.drills)}});
}

routes::overlay::RoutineCard routes::overlay::routine_card(const i18n::Localizer& texts, std::size_t position,
                                                          const OverlayRoutine& routine)
{
    RoutineCard card;
    card.href = "/overlay/play/routine/" + routine.slug;
    card.number = fmt::format("{:02}", position + 1);
    card.title = routine.title;
    card.by = i18n::localizer::text_with_args(texts, "overlay-by", {{"author", routine.author}});
    for (const auto& map : routine.maps)
        card.maps.push_back(training::map_label_from_id(map));
    if (!card.maps.empty())
        card.map = card.maps.front();
    card.minutes = i18n::localizer::text_with_numbers(texts, "overlay-minutes", {{"count", double(routine.minutes)}});
    card.drills = i18n::localizer::text_with_numbers(texts, "overlay-drills", {{"count", double(routine.drills)}});
    card.tone = tone(routine.slug);
    return card;
}

routes::overlay::BootcampCard routes::overlay::bootcamp_card(const i18n::Localizer& texts,
                                                            const OverlayBootcamp& bootcamp)
{
    unsigned days = bootcamp.days;
    // Day 0 of 7 shows as 1 and day 9 of 7 as 7. The length is tested first, so a bootcamp without
    // days stays at 0.
    unsigned day = days == 0 ? 0 : bootcamp.day == 0 ? 1 : std::min<unsigned>(bootcamp.day, days);
    BootcampCard card;
    card.href = "/overlay/play/bootcamp/" + bootcamp.slug;
    card.title = bootcamp.title;
    card.by = i18n::localizer::text_with_args(texts, "overlay-by", {{"author", bootcamp.author}});
    card.day_number = two_digits(day);
    card.days_number = two_digits(days);
    card.day_text = i18n::localizer::text_with_numbers(texts, "overlay-bootcamp-day",
                                                       {{"day", double(day)}, {"days", double(days)}});
    // Counts in unsigned, so a length of 255, the most its 8-bit field holds, still ends the loop.
    for (unsigned d = 1; d <= days; ++d)
        card.steps.push_back(d < day ? "done" : d == day ? "today" : "ahead");
    // Without the test for 0 a bootcamp without days would count as final, its day and length
    // being equal.
    card.is_final = days != 0 && day == days;
    card.routine_title = bootcamp.today.title;
    card.routine_line = routine_line(texts, bootcamp.today);
    card.tone = tone(bootcamp.today.slug);
    return card;
}

std::string routes::overlay::greeting(const i18n::Localizer& texts, const contract::Me& me)
{
    // Compared after trimming, so a placeholder with spaces around it is passed over too.
    const std::string placeholder = "Steam " + me.steam.steam_id64;
    for (std::string_view candidate : {std::string_view(me.display_name), std::string_view(me.steam.nickname)}) {
        std::string_view name = base::trim_white_space(candidate);
        if (!name.empty() && name != placeholder)
            return i18n::localizer::text_with_args(texts, "overlay-greeting", {{"name", name}});
    }
    return i18n::localizer::text(texts, "overlay-greeting-anonymous");
}
