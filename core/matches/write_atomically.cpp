/*
 * Names the temporary after the target and this process, as in "notes.json.tmp-4242" for process
 * 4242, and leaves the writing and renaming to base::write_file_atomic.
 */
#include "core/matches/write_atomically.h"

#include "base/file.h"

#include <unistd.h>

std::string matches::temporary_name(const std::string& name)
{
    return name + ".tmp-" + std::to_string(static_cast<unsigned long>(::getpid()));
}

base::Result<void, base::IoError> matches::write_atomically(const std::filesystem::path& folder,
                                                            const std::string& name, std::string_view bytes)
{
    return base::write_file_atomic(folder / name, bytes, temporary_name(name));
}
