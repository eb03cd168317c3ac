// The values the build compiles in; the definitions come from core/CMakeLists.txt.
#include "core/config/from_env.h"

config::BuildSettings config::compiled_settings()
{
    return {
        .allow_env = MARROWFIN_ALLOW_ENV != 0,
        .api_origin = MARROWFIN_API_ORIGIN,
        .release_origin = MARROWFIN_RELEASE_ORIGIN,
        .plugin_public_key = MARROWFIN_PLUGIN_PUBLIC_KEY,
        .update_public_key = MARROWFIN_UPDATE_PUBLIC_KEY,
        .editor_public_key = MARROWFIN_EDITOR_PUBLIC_KEY,
        .version = MARROWFIN_LAUNCHER_VERSION,
    };
}
