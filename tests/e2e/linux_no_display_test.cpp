// Without a display no backend can start: the program says which display it
// tried and exits with 1, before any window or recording exists.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_process.h"

namespace veskaro::e2e {
namespace {

TEST(NoDisplayTest, SaysWhichDisplayAndExitsWithOne) {
  // No server listens on so high a display number.
  for (const std::string display : {":987", "unix:986.0"}) {
    ProgramProcess program(VESKARO_E2E_PROGRAM, display);
    EXPECT_EQ(program.WaitForExit(), 1) << display;
    EXPECT_EQ(program.Errors(),
              "veskaro: cannot open the X display \"" + display + "\"; is DISPLAY set?\n")
        << display;
    EXPECT_EQ(program.Output(), "") << display;
  }
}

}  // namespace
}  // namespace veskaro::e2e
