#include "packages/analytics/Runtime/Core/AnalyticsLog.h"

#include <string>

#include "engine/core/PrintableText.h"

namespace Kitwork::Analytics {

void AnalyticsLog::Write(Engine::LogLevel level, std::string_view message) {
    if (level < s_level) return;
    // Messages quote stored data (event names, file paths); they reach the terminal escaped.
    std::string line = "Analytics: ";
    line += Engine::PrintableText(message);
    Engine::Log::Write(level, line);
}

}  // namespace Kitwork::Analytics
