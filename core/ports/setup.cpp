#include "core/ports/setup.h"

std::string ports::to_string(const SetupSaveError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

std::string ports::to_string(const SecretsSaveError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}
