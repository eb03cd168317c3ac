#include "core/ports/updates.h"

std::string ports::to_string(const UpdateInstallError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}
