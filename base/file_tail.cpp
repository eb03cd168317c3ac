#include "base/file_tail.h"

#include "base/input_file.h"

base::Result<base::FileTail, base::IoError> base::read_file_tail(const std::filesystem::path& file,
                                                                 std::uint64_t limit)
{
    InputFile opened = TRY(open_input_file(file));
    FileTail tail;
    tail.size = opened.size();
    const std::uint64_t start = tail.size > limit ? tail.size - limit : 0;
    tail.bytes.resize(static_cast<std::size_t>(tail.size - start));
    // A file cut shorter since it was opened gives what it still holds.
    std::size_t got = TRY(opened.read_at(start, tail.bytes));
    tail.bytes.resize(got);
    return tail;
}
