#pragma once
// The revision of a document just read, also where the document writes a number too large for a double.
#include "arena-format/arena.h"
#include "arena-format/writer_value.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <string>
#include <string_view>

namespace arena {

// The revision (16 lower-case hexadecimal digits) of `arena`, read from `raw` (the top-level object without its
// service members), whose document text is `text`. Where the raw document holds numbers beyond a double's range,
// the revision is that of the revision text of the document re-read with each such number as a placeholder string,
// each placeholder then replaced by the bare word Infinity or -Infinity. Fails with "a number that is not finite
// can't be stored" when such a number stands where the typed document reads a number.
base::Result<std::string, std::string> read_revision(
    const Arena& arena, const base::json::RawValue& raw, std::string_view text);
// The same from the arena's written value tree (to_json_value of the arena), which it takes over.
base::Result<std::string, std::string> read_revision(
    WriterValue written, const base::json::RawValue& raw, std::string_view text);
// The same where the caller has already looked through `raw` for numbers beyond a double's range
// (raw::has_non_finite_number), so that the look can run beside other work.
base::Result<std::string, std::string> read_revision(
    WriterValue written, const base::json::RawValue& raw, std::string_view text, bool non_finite);
// The text whose digest that revision is (revision::revision_of_text), so that the digest can be taken elsewhere.
base::Result<std::string, std::string> read_revision_text(
    WriterValue written, const base::json::RawValue& raw, std::string_view text, bool non_finite);

} // namespace arena
