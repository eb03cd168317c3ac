#pragma once
// The revision of an arena: 16 lower-case hexadecimal digits of the SHA-256 digest of its canonical text, a
// fingerprint of how the arena plays. Identity and bookkeeping (Id, Format, Template, Tags, Brief, Solutions and the
// service members), names and colours, member order, number forms, members written with their default and a few
// members that do not change play leave it unchanged. Solutions carry the revision they were recorded against.
#include "arena-format/arena.h"
#include "arena-format/writer_value.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace arena::revision {

// The canonical text of the arena from which its revision is taken: the written document without its bookkeeping
// members, bots without Agent and Team, variants without Recipe, Timeline, Frames and From, defaults stripped,
// written by write_canonical.
std::string revision_text(const Arena& arena);
// The same from the arena's written value tree (to_json_value), which it takes over.
std::string revision_text(WriterValue written);

// The revision of the arena: revision_of_text(revision_text(arena)).
std::string document_revision(const Arena& arena);

// The first 8 bytes of the SHA-256 digest of `text`, each as two lower-case hexadecimal digits.
std::string revision_of_text(std::string_view text);

std::array<std::uint8_t, 32> sha256(std::string_view bytes);

} // namespace arena::revision
