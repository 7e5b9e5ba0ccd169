#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace veskaro::e2e {

// The base of every case in a named table of cases: gtest prints a case by
// its name, and CaseName names each instance of the test after it.
struct NamedCase {
  std::string name;
  friend std::ostream& operator<<(std::ostream& out, const NamedCase& c) {
    return out << c.name;
  }
};

// The name generator of INSTANTIATE_TEST_SUITE_P for tables of NamedCase.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace veskaro::e2e
