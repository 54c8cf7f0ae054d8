#pragma once
#include <string>
#include <vector>

namespace Dustwain::App {

/// Runs the whole program for the given arguments (argv[1..]) and returns its exit code:
/// 0 done, 2 bad arguments or broken content, 1 internal error.
int RunProgram(const std::vector<std::string>& args);

}  // namespace Dustwain::App
