// The software driver and the validation layer keep a few allocations of their own until the process ends; only
// frames inside them match, so a leak in our code still fails.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvulkan_lvp.so\nleak:libVkLayer_khronos_validation.so\nleak:libLLVM\n";
}
