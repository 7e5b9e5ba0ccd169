// The Windows box breaks lines only at CR LF; the text it is given has line
// feeds alone.
#include "ui/win32/win32_line_ends.h"

#include <gtest/gtest.h>

#include "app/lifecycle.h"

namespace veskaro::win32 {
namespace {

TEST(WithCrLfTest, EveryLineFeedGetsItsCarriageReturn) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"no break", "no break"},
      {"a\n", "a\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"\na\nb", "\r\na\r\nb"},
      {"运行时出错!\n", "运行时出错!\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCrLf(c.in), c.out) << c.in;
}

// The box shows the fatal text exactly as the program has always shown it.
TEST(WithCrLfTest, FatalTextReachesTheBoxWithCrLf) {
  EXPECT_EQ(WithCrLf(FatalErrorText("")), "运行时出错!\r\n\r\n");
  EXPECT_EQ(WithCrLf(FatalErrorText("载入启动窗口失败")),
            "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
}

}  // namespace
}  // namespace veskaro::win32
