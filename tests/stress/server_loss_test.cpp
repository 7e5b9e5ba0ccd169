// The X server dies under the program, idle or in the middle of a replay:
// the program says so on standard error and ends with a non-zero exit code
// of its own, neither hanging nor dying of a signal (which would dump core).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/e2e/harness/named_case.h"
#include "tests/support/layout.h"
#include "tests/support/pen.h"
#include "tests/support/program_process.h"
#include "tests/support/program_window.h"
#include "tests/support/xvfb_server.h"

namespace veskaro::e2e::stress {
namespace {

struct LossCase : NamedCase {
  bool replaying;
};

class ServerLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(ServerLossTest, ProgramReportsTheLostDisplayAndExitsNonZero) {
  XvfbServer server;
  ProgramProcess program(VESKARO_E2E_PROGRAM, server.display());
  {
    // The test's own connection goes before the server does.
    XDisplay x(server.display());
    Input input(x);
    const Window main = WaitForMainWindow(x);
    if (GetParam().replaying) {
      Stroke(x, input, main, Zigzag(400));
      const int ink = CaptureCanvas(x, main).Count(kBlack);
      ClickAt(x, input, main, layout::Centre(layout::kPlay));
      ASSERT_TRUE(WaitUntil([&] {
        const int now = CaptureCanvas(x, main).Count(kBlack);
        return now > 0 && now < ink / 2;
      })) << "the replay was never seen half-way";
    }
  }
  server.Kill();
  const std::optional<int> code = program.WaitForExit();
  ASSERT_TRUE(code.has_value()) << "the program hangs after losing its server";
  EXPECT_NE(*code, 0);
  EXPECT_LT(*code, 128) << "the program died of signal " << *code - 128;
  // One line, the report; a sanitizer's finding would add more.
  const std::string errors = program.Errors();
  EXPECT_NE(errors.find("lost the connection to the X display"), std::string::npos)
      << "standard error: " << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1)
      << "standard error: " << errors;
}

INSTANTIATE_TEST_SUITE_P(Moments, ServerLossTest,
                         ::testing::Values(LossCase{"Idle", false},
                                           LossCase{"DuringReplay", true}),
                         CaseName());

}  // namespace
}  // namespace veskaro::e2e::stress
