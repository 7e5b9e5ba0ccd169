#pragma once

namespace veskaro::e2e {

// Where this build put the programs under test, and where the tests leave
// the pictures they took. Only built_files.cpp holds the build folder's
// paths, so that every other test file compiles the same in any build
// folder, and a second build takes it from the compiler cache.
const char* BuiltProgram() noexcept;
const char* BuiltFaultsProgram() noexcept;
const char* ScreenshotFolder() noexcept;

}  // namespace veskaro::e2e

#define VESKARO_E2E_PROGRAM (::veskaro::e2e::BuiltProgram())
#define VESKARO_E2E_FAULTS_PROGRAM (::veskaro::e2e::BuiltFaultsProgram())
#define VESKARO_E2E_SCREENSHOTS (::veskaro::e2e::ScreenshotFolder())
