#pragma once
// The identity of this build, written into every replay: a replay only repeats its run exactly on the
// build that made it (another version, commit, compiler or build type may simulate differently).
#include <string>

namespace Dustwain::App {

/// "dustwain <version> <commit> <compiler> <build type>".
std::string BuildIdentity();

}  // namespace Dustwain::App
