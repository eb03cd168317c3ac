#pragma once
// An empty folder of the test's own, named after a tag, removed with everything in it at the end of the test;
// a death test's child makes its folders in one its parent removes (test-support/temp_folders.h).
#include "test-support/temp_folders.h"

namespace base::testing {

using test_support::TempFolder;

} // namespace base::testing
