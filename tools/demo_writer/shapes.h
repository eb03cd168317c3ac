#pragma once
// The shapes of match the reader's tests, the independent check and the benchmark run on. Each writes a whole demo;
// the tests know what each holds (the comments say it).
#include "tools/demo_writer/demo_writer.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace demo_writer {

// Four players (Alice, Bob on T; Carol, Dave on CT) moving through a warm-up round only, ticks 1 to 200.
std::vector<std::uint8_t> warmup_only(Options options = {});
// A match of `regulation` rounds and two overtime rounds (overtime 1 from the first of them), with hurts and kills.
std::vector<std::uint8_t> full_match(int regulation = 3, Options options = {});
// One round with a technical time-out (50-80), a T time-out (100-130), a pause (150-170) and the technical and the
// T time-out flags together (200-210).
std::vector<std::uint8_t> pauses(Options options = {});
// Alice (a human, slot 0) takes over the bot "BOT Kim" (slot 1) from tick 60 to tick 90.
std::vector<std::uint8_t> bot_takeover(Options options = {});
// Every grenade kind thrown in one round, ticks 1 to 2000 (see the test for the details).
std::vector<std::uint8_t> every_grenade(Options options = {});
// The bomb dropped, picked up, planted and defused in one round.
std::vector<std::uint8_t> bomb_defused(Options options = {});
// A few ticks of everything (two players, a round, a smoke, a kill, a plant): a small seed for fuzzing.
std::vector<std::uint8_t> tiny_match(Options options = {});
// A long match of ten players moving every tick, written until it holds at least `megabytes` MiB.
std::vector<std::uint8_t> long_match(std::size_t megabytes, Options options = {});

// The shape by name ("warmup", "match", "pauses", "takeover", "grenades", "bomb", "tiny"), or one of the hostile demos
// with their counts as hostile.h gives them ("tables", "values", "classes", "entities"), or empty for another name.
std::vector<std::uint8_t> shape(std::string_view name);

} // namespace demo_writer
