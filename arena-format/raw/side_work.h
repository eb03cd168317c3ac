#pragma once
// Long lists of a large document read and written in pieces, each on a thread of its own. The bots of a large arena
// make up most of its text, and each element reads and writes apart from the others; the pieces are joined in order,
// so the result, and the first failure, are those of one walk from the start.
#include "base/json/raw_value.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace arena::raw::side {

// Elements [begin, end) of a list.
struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The pieces of about equal text that the elements of `array` are cut into: more than one only for an array whose
// text is large, and never on a thread that is already working on a piece, so that pieces are not cut again.
std::vector<Piece> cut(const base::json::RawValue& array);

// Runs work(i) for each of `count` pieces and returns when all are done. The pieces are shared out between this
// thread and a few helper threads kept for the purpose, each taking the next piece not yet taken, this thread the
// first; a helper that is not free leaves its pieces to the others. An exception of a piece is thrown again here,
// that of the first piece first.
void run_pieces(std::size_t count, const std::function<void(std::size_t)>& work);
// The same for steps of other kinds than pieces of one list: a list within a step is still cut into pieces.
void run_together(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace arena::raw::side
