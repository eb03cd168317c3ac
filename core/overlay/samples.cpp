/*
 * Builds the overlay's sample entries and finds one by its slug. The lookups return copies, which
 * stay valid after the samples are gone.
 */
#include "core/overlay/samples.h"

routes::overlay::OverlaySamples routes::overlay::sample_entries()
{
    OverlaySamples samples;
    // The last two numbers are minutes and drills. The order here is the order of the cards and of
    // their numbers.
    samples.routines = {
        {"aim-warmup-15", "Aim warm-up 15", "tolvo", {"aim_botz"}, 15, 6},
        {"mirage-a-execs", "Mirage: wejścia na A", "kpr", {"de_mirage"}, 25, 9},
        {"spray-control", "Spray control: AK i M4", "tolvo", {"aim_botz", "de_dust2"}, 20, 5},
        {"ancient-nades", "Ancient: granaty CT", "zyga", {"de_ancient"}, 30, 12},
    };
    // Copies routines from the list above, which must be filled first. The last two numbers are
    // day and length: 4 of 7, and 5 of 5, a final day.
    samples.bootcamps = {
        {"faceit-level-10", "Droga do 10 lvl FACEIT", "tolvo", samples.routines[0], 4, 7},
        {"entry-week", "Tydzień entry fraggera", samples.routines[1].author, samples.routines[1], 5, 5},
    };
    return samples;
}

std::optional<routes::overlay::OverlayRoutine> routes::overlay::find_routine(const OverlaySamples& samples,
                                                                           std::string_view slug)
{
    for (const auto& routine : samples.routines)
        if (routine.slug == slug)
            return routine;
    return std::nullopt;
}

std::optional<routes::overlay::OverlayBootcamp> routes::overlay::find_bootcamp(const OverlaySamples& samples,
                                                                             std::string_view slug)
{
    // Should two entries share a slug, the first one wins.
    for (const auto& bootcamp : samples.bootcamps)
        if (bootcamp.slug == slug)
            return bootcamp;
    return std::nullopt;
}
