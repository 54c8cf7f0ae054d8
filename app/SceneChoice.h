#pragma once
// Picks the scene --level names among the registered ones: the exact name, else the one name that
// matches regardless of case. An unknown or ambiguous name gets a message listing the scenes there are.
#include <string>
#include <vector>

namespace Dustwain::App {

/// Sets `chosen` to the scene `asked` names among `names`; false with `error` naming where the name came
/// from (`source`: the option, or a replay file), the name asked for and every scene there is.
bool ChooseScene(const std::string& asked, const std::vector<std::string>& names, std::string& chosen, std::string& error,
                 const std::string& source = "option --level");

}  // namespace Dustwain::App
