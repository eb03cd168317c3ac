#pragma once
// The test programs' temporary folders (test-support/temp_folders.h) by the names the tests above platform know them
// by: a folder of one test, gone with it also when a death test's child made it, and the folders that go when a
// signal ends a bench.
#include "test-support/temp_folders.h"

namespace platform::testing {

namespace temp_detail = test_support::temp_detail;
using test_support::remove_on_termination;
using test_support::TempFolder;

} // namespace platform::testing
