#pragma once
// The revision text of a document just read, also where the document writes a number too large for a double.
#include "arena-format/writer_value.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <string>
#include <string_view>

namespace arena {

// The revision text of a document just read, whose digest (revision::revision_of_text) is its revision: that of
// `written` (to_json_value of the arena, taken over) when `non_finite` is false, which says that `raw` (the top-level
// object without its service members, looked through by raw::has_non_finite_number) holds no number beyond a
// double's range. Otherwise the text of the document re-read from `raw` with each such number as a placeholder
// string, each placeholder then replaced by the bare word Infinity or -Infinity; `text` is the document text, and
// the placeholders' marker is one that occurs nowhere in it. Fails with "a number that is not finite can't be
// stored" when such a number stands where the typed document reads a number. The digest is left to the caller,
// which takes it on its own thread.
base::Result<std::string, std::string> read_revision_text(
    WriterValue written, const base::json::RawValue& raw, std::string_view text, bool non_finite);

} // namespace arena
