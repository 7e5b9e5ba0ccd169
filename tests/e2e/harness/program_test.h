#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/support/pen.h"
#include "tests/support/session.h"

namespace veskaro::e2e {

// A test that runs the program; a failed one leaves a screenshot in the build
// folder and shows what the program wrote to standard error.
template <class Base>
class WithProgram : public Base {
 protected:
  // Starts the program and, unless it is expected to fail first, waits for
  // its main window.
  Session& Start(const SessionOptions& options = {}, bool waitForWindow = true) {
    session_ = std::make_unique<Session>(options);
    pen_ = std::make_unique<Pen>(*session_);
    if (waitForWindow) session_->WaitForMainWindow();
    return *session_;
  }

  // Every run ends as a user ends it, through the close request unless the
  // test ended it already, and is checked: the exit code, standard error
  // (where the sanitizers report leaks) and nothing left running.
  void TearDown() override {
    if (!session_) return;
    if (Base::HasFailure()) session_->SaveEvidence(ScreenshotPath());
    if (killed_) return;
    const std::optional<int> code = session_->CloseAsUser();
    EXPECT_EQ(code, std::optional<int>(end_.code))
        << "the program did not end as expected on the close request";
    EXPECT_EQ(session_->program().Errors(), end_.errors) << "standard error at the end";
  }

  Session& session() { return *session_; }
  Pen& pen() { return *pen_; }

  // How the run is to end when it is not 0 and silent.
  void ExpectEnd(int code, std::string errors) { end_ = {code, std::move(errors)}; }
  // For the test that means to end the program by a signal: nothing is
  // checked at its end.
  void KillProgram() {
    killed_ = true;
    session_->program().Kill();
  }

 private:
  static std::string ScreenshotPath() {
    const ::testing::TestInfo* test =
        ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return std::string(VESKARO_E2E_SCREENSHOTS) + "/" + name + ".ppm";
  }

  struct End {
    int code = 0;
    std::string errors;
  };

  std::unique_ptr<Session> session_;
  std::unique_ptr<Pen> pen_;
  End end_;
  bool killed_ = false;
};

using ProgramTest = WithProgram<::testing::Test>;
template <class Param>
using ProgramTestWithParam = WithProgram<::testing::TestWithParam<Param>>;

}  // namespace veskaro::e2e
