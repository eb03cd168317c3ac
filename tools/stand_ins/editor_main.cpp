// stand_in_editor: plays the arena editor. It records its working folder and then its arguments, one per line, into
// the file named by STAND_IN_EDITOR_RECORD, and ends.
#include "tools/stand_ins/record.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    std::error_code error;
    std::vector<std::string> lines = {std::filesystem::current_path(error).string()};
    lines.insert(lines.end(), argv + 1, argv + argc);
    if (const char* record = std::getenv("STAND_IN_EDITOR_RECORD"))
        return stand_in::write_record(record, lines) ? 0 : 4;
    return 0;
}
