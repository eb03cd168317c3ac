/*
 * Reads the three keyed lists only to learn whether they can be read, dropping the keys; the first
 * failure ends the check, and an absent list passes.
 */
#include "arena-format/recording/check_frames.h"

#include "arena-format/recording/keys.h"

base::Result<void, std::string> arena::recording::check_frames(const FramesJson& recording)
{
    if (auto throws = throw_entries(recording); !throws)
        return base::unexpected("Frames.Throws: " + throws.error());
    if (auto weapon = weapon_entries(recording); !weapon)
        return base::unexpected("Frames.Weapon: " + weapon.error());
    if (auto fire = fire_entries(recording); !fire)
        return base::unexpected("Frames.Fire: " + fire.error());
    return {};
}
