/*
 * Defines both destructors out of line and lets the held save failure word itself.
 */
#include "core/ports/setup.h"

ports::Setup::~Setup() = default;

ports::MemorySetup::~MemorySetup() = default;

std::string ports::to_string(const SetupSaveError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}
