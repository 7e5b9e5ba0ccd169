/*
 * Returns the program and screenshot paths that the build defines as macros for this file only.
 */
#include "tests/support/built_files.h"

namespace veskaro::e2e {

const char* BuiltProgram() noexcept { return VESKARO_BUILT_PROGRAM; }
const char* BuiltFaultsProgram() noexcept { return VESKARO_BUILT_FAULTS_PROGRAM; }
const char* ScreenshotFolder() noexcept { return VESKARO_BUILT_SCREENSHOTS; }

}  // namespace veskaro::e2e
