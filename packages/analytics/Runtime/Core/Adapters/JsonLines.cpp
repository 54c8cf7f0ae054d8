#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"

#include <system_error>

#include "engine/platform/DataDirectory.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"

namespace Kitwork::Analytics {

std::filesystem::path AnalyticsDataFile(const char* fileName) {
    const std::filesystem::path folder = Engine::DataDirectory::Get();
    if (folder.empty()) return {};
    return folder / "analytics" / fileName;
}

Engine::Json ToJsonValue(const AnalyticsValue& value) {
    switch (value.index()) {
        case 1: return std::get<std::string>(value);
        case 2: return std::get<std::int32_t>(value);
        case 3: return Engine::JsonDetail::WriteFloat(std::get<double>(value), false);
        case 4: return Engine::JsonDetail::WriteFloat(std::get<float>(value), true);
        case 5: return std::get<bool>(value);
        default: return nullptr;
    }
}

Engine::Json ToJsonObject(const ValueDictionary& map) {
    Engine::Json object = Engine::Json::object();
    for (const ValueDictionary::Entry& entry : map) object[entry.key] = ToJsonValue(entry.value);
    return object;
}

JsonLinesFile::~JsonLinesFile() { Flush(); }

bool JsonLinesFile::Open() {
    if (m_out.is_open()) return true;
    if (m_failed || m_path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    m_out.open(m_path, std::ios::out | std::ios::app | std::ios::binary);
    if (!m_out) {
        m_failed = true;
        AnalyticsLog::Warning("cannot open '" + m_path.string() + "' for writing; its lines are dropped");
        return false;
    }
    return true;
}

void JsonLinesFile::Append(const Engine::Json& object) {
    if (!Open()) return;
    m_out << Engine::JsonDetail::DumpRecord(object, false) << '\n';
    if (!m_out) {
        m_failed = true;
        m_out.close();
        AnalyticsLog::Warning("cannot write to '" + m_path.string() + "'; its lines are dropped");
    }
}

void JsonLinesFile::Flush() {
    if (m_out.is_open()) m_out.flush();
}

}  // namespace Kitwork::Analytics
