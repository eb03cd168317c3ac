#include "setup-core/damage.h"

#include "setup-core/names.h"

#include "base/input_file.h"
#include "base/saturating.h"

#include <array>
#include <span>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using base::saturating_add;
using base::saturating_mul;

bool regular_file(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Reads an unsigned field of `size` bytes at `at` in the file's byte order.
std::uint64_t field(std::span<const char> bytes, std::size_t at, std::size_t size, bool little)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + (little ? size - 1 - i : i)]));
        value = (value << 8) | byte;
    }
    return value;
}

// Where the ELF layout's fields stand, by class.
struct Layout {
    std::size_t header;
    std::size_t phoff, shoff, word;
    std::size_t phentsize, phnum, shentsize, shnum;
    // In a program header: its type, offset and size in the file.
    std::size_t entry, p_type, p_offset, p_filesz;
};
constexpr Layout elf32{52, 0x1C, 0x20, 4, 0x2A, 0x2C, 0x2E, 0x30, 32, 0, 4, 0x10};
constexpr Layout elf64{64, 0x20, 0x28, 8, 0x36, 0x38, 0x3A, 0x3C, 56, 0, 8, 0x20};
constexpr std::uint64_t loaded_segment = 1;

bool elf_whole(const base::InputFile& file, std::span<const char> start)
{
    const char elf_class = start[4];
    const char data = start[5];
    if ((elf_class != 1 && elf_class != 2) || (data != 1 && data != 2))
        return false;
    const Layout& l = elf_class == 1 ? elf32 : elf64;
    const bool little = data == 1;
    if (file.size() < l.header)
        return false;
    const std::uint64_t phoff = field(start, l.phoff, l.word, little);
    const std::uint64_t shoff = field(start, l.shoff, l.word, little);
    const std::uint64_t phentsize = field(start, l.phentsize, 2, little);
    const std::uint64_t phnum = field(start, l.phnum, 2, little);
    const std::uint64_t shentsize = field(start, l.shentsize, 2, little);
    const std::uint64_t shnum = field(start, l.shnum, 2, little);
    if (phnum == 0 || phentsize < l.entry)
        return false;
    if (saturating_add(phoff, saturating_mul(phnum, phentsize)) > file.size())
        return false;
    if (shoff != 0 && saturating_add(shoff, saturating_mul(shnum, shentsize)) > file.size())
        return false;
    // The count is a 16-bit field: at most 65,535 reads of one small entry each, inside a file already measured.
    bool loads = false;
    std::array<char, 56> entry{};
    for (std::uint64_t i = 0; i < phnum; ++i) {
        auto bytes = std::span<char>(entry.data(), l.entry);
        if (!file.read_exact_at(phoff + i * phentsize, bytes))
            return false;
        if (field(bytes, l.p_type, 4, little) != loaded_segment)
            continue;
        loads = true;
        if (saturating_add(field(bytes, l.p_offset, l.word, little), field(bytes, l.p_filesz, l.word, little)) >
            file.size())
            return false;
    }
    return loads;
}

} // namespace

bool setup::damage::editor_was_chosen(const std::filesystem::path& install_folder)
{
    return regular_file(install_folder / names::editor_chosen);
}

setup::damage::EditorState setup::damage::editor_state(const std::filesystem::path& install_folder)
{
    const fs::path folder = install_folder / names::editor_folder;
    std::error_code ec;
    const bool folder_there = fs::exists(fs::symlink_status(folder, ec));
    if (folder_there && regular_file(folder / names::editor()))
        return EditorState::Present;
    // Only an install that chose the editor owns a folder of that name.
    const bool chosen = editor_was_chosen(install_folder);
    if (folder_there)
        return chosen ? EditorState::Damaged : EditorState::Foreign;
    return chosen ? EditorState::Missing : EditorState::Absent;
}

bool setup::damage::program_whole(const std::filesystem::path& program)
{
    if (!regular_file(program) || ::access(program.c_str(), X_OK) != 0)
        return false;
    auto file = base::open_input_file(program);
    if (!file)
        return false;
    std::array<char, 64> start{};
    auto got = file->read_at(0, start);
    if (!got || *got < 4)
        return false;
    if (start[0] == '#' && start[1] == '!')
        return true;
    if (start[0] != '\x7f' || start[1] != 'E' || start[2] != 'L' || start[3] != 'F' || *got < 16)
        return false;
    return elf_whole(*file, std::span<const char>(start.data(), *got));
}

setup::damage::Damage setup::damage::find(const Installation& installation)
{
    return Damage{.launcher = !program_whole(installation.program()), .editor = editor_state(installation.folder)};
}
