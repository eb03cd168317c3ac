#pragma once
// Rolling a bot: the variant a run would draw for it with a fresh seed is shown, its motion follows that seed's
// randomness, and playback restarts from 0.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/views/variants/operations.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace editor::variants {

// The variant the run's seeded draw gives bot `bot` for `seed`; none for a missing bot or one without variants.
std::optional<std::size_t> drawn_variant(const OpenDocument& document, std::size_t bot, std::uint64_t seed);
// Rolls bot `bot` with `seed`: shows the drawn variant and turns the roll preview on for it (a bot without variants
// is not drawn and the preview stays off); in every case the playhead goes to 0, playback starts and the view
// redraws. The arena itself is only read.
void roll_bot_with_seed(VariantEditing& editing, std::size_t bot, std::uint64_t seed);
// The same with a seed from the operating system's random source, 0 to 999,999.
void roll_bot(VariantEditing& editing, std::size_t bot);

} // namespace editor::variants
