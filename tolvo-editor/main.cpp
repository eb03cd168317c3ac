// tolvo_editor: the arena editor.
#include "tolvo-editor/entry.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return editor::main(std::vector<std::string>(argv + 1, argv + argc));
}
