// The render helper on its own, without the launcher around it: what the helper's tests and the frame benchmark
// start. The launcher's program runs the same helper under "--render-helper".
#include "cs2-render/helper/process/process.h"

int main()
{
    render::helper::main();
}
