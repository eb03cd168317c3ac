// The launcher's installer program; the brand comes from the build.
#include "launcher-installer/installer.h"

#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return launcher_installer::exit_failed;
#ifdef LAUNCHER_INSTALLER_EARLIER_BRAND
    const auto& brand = launcher_installer::earlier_brand;
#else
    const auto& brand = launcher_installer::present_brand;
#endif
    return launcher_installer::run(brand, self, {argv + 1, argv + argc});
}
