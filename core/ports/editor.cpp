/*
 * Asks whichever installation failure the variant holds for its own sentence.
 */
#include "core/ports/editor.h"

std::string ports::to_string(const EditorInstallError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}
