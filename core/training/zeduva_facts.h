#pragma once
// The zeduvas of an arena document as the training pages list them: each enabled zeduva whose grenade is one the
// service knows becomes the same record the service's zeduva list answers, its own members from the document and
// the arena's members from the arena's summary. Pure: nothing here reads or writes outside its arguments.
#include "contract/arena_list.h"
#include "contract/zeduva_list.h"

#include "arena-format/arena.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::training::zeduvas {

// The service's grenade kind ("smoke", "flash", "he", "molotov", "decoy") of a document's grenade, trimmed and
// lower-cased, with "weapon_" put in front when it lacks it; a zeduva without one throws a smoke. Nothing for any
// other weapon.
std::optional<std::string> grenade_kind(const std::optional<std::string>& grenade);

// A record carrying only the arena's members (id, name, map, category, owner, team, update time, official flag),
// ready for zeduva_facts.
contract::ZeduvaSummary arena_part(const contract::ArenaSummary& arena);

// The record of one document zeduva: its id, grenade kind, technique ("Stand" without one), trimmed name (none
// when blank), stand and target positions; every other member copied from `summary`. Nothing when the grenade has
// no kind. The zeduva's enabled flag is the caller's to check.
std::optional<contract::ZeduvaSummary> zeduva_facts(const contract::ZeduvaSummary& summary,
                                                    const arena::Zeduva& zeduva);

// The first zeduva of the document, in document order, with exactly that id and not disabled; nothing without
// one or without a zeduva list.
const arena::Zeduva* find_zeduva(const arena::Arena& document, std::string_view id);

// The records of every other zeduva of the document, in document order: those with the shown zeduva's id, the
// disabled ones and those whose grenade has no kind are left out.
std::vector<contract::ZeduvaSummary> other_zeduvas(const contract::ZeduvaSummary& summary,
                                                   const arena::Arena& document, std::string_view shown);

} // namespace routes::training::zeduvas
