#include "packages/analytics/Runtime/Core/AnalyticsLog.h"

#include <string>

namespace Kitwork::Analytics {

void AnalyticsLog::Write(Engine::LogLevel level, std::string_view message) {
    if (level < s_level) return;
    std::string line = "Analytics: ";
    line += message;
    Engine::Log::Write(level, line);
}

}  // namespace Kitwork::Analytics
