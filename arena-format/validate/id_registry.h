#pragma once
// Every entity of an arena that carries an Id, with the kind word that names its sort in texts.
#include "arena-format/arena.h"
#include "arena-format/validate/findings.h"

#include <string_view>
#include <vector>

namespace arena::validate {

struct IdEntry {
    std::string_view id;
    std::string_view kind;
};

// In this order, each list in document order: the player's spawns ("spawn"), Bots ("bot"), Zones ("zone"), Walls
// ("wall"), Points ("point"), Paths ("path"), Zeduvas ("zeduva"), Routes ("route"), World ("world part"), Props
// ("prop"), Targets ("target set"), and the event rows that have an Id ("event"). Blank and repeated Ids included.
// The texts refer into the arena.
std::vector<IdEntry> id_registry(const Arena& arena);

// The id map of the registry: each non-blank Id with the kind word of its first holder.
IdMap id_map(const Arena& arena);

} // namespace arena::validate
