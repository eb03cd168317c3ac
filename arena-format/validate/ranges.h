#pragma once
// The range a run can use of every number of the arena format: a position on the map, a time within the run, an
// angle of a turn or less, a rate a recording can be played at, a weight a draw can add up. A number past its range
// is read as any other and would reach the run or the editor's drawing as it came (a spawn 1e308 u up, a wait of
// 1e308 s, a recording of 1e-320 frames a second), so each is said as a problem, one for each number, in document
// order ("spawn s: Pos.Z is out of range (a position stays within ±16384 u)").
#include "base/json/raw_value.h"
#include "base/json/value.h"

#include <string>
#include <vector>

namespace arena::validate {

// The arena as JSON, as the editor holds it: every number out of its range, and a bot whose variants all weigh 0.
// Never fails; a member of another type than the format's is left to the readers.
std::vector<std::string> range_problems(const base::json::Value& arena);

// The same on the document's own tree, leaving out the sides of a range that the document's other checks already
// say in words of their own (a negative Weight, a Rules.TimeLimit below 0) and the whole numbers its typed reading
// already holds to their type.
std::vector<std::string> document_range_problems(const base::json::RawValue& arena);

} // namespace arena::validate
