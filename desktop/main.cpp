// quarro_launcher: the Marrowfin desktop launcher.
#include "desktop/entry.h"

int main(int argc, char** argv)
{
    return desktop::main(argc, argv);
}
