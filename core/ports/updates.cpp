#include "core/ports/updates.h"

#include "base/overloaded.h"

bool ports::under_way(const UpdateProgress& progress)
{
    return std::visit(base::Overloaded{
                          [](const UpdateIdle&) { return false; },
                          [](const UpdateDownloading&) { return true; },
                          [](const UpdateInstalling&) { return true; },
                          [](const UpdateFailed&) { return false; },
                      },
                      progress);
}

std::string ports::to_string(const UpdateInstallError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}
