#pragma once

#include <string>

namespace veskaro {

// The folder of the running program, with a trailing slash, where its
// modules are looked for; empty when the system does not say.
std::string ProgramFolder();

}  // namespace veskaro
