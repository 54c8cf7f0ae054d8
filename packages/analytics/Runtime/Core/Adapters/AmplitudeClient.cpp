#include "packages/analytics/Runtime/Core/Adapters/AmplitudeClient.h"

#include "packages/analytics/Runtime/Core/DateTime.h"

namespace Kitwork::Analytics {

void JsonLinesAmplitudeClient::LogEvent(const std::string& eventName, const ValueDictionary& eventData,
                                        const ValueDictionary& userData) {
    Engine::Json line = Engine::Json::object();
    line["event"] = eventName;
    line["event_data"] = ToJsonObject(eventData);
    line["user_data"] = ToJsonObject(userData);
    line["time"] = DateTime::UtcNow().ToIso8601();
    m_file.Append(line);
}

void JsonLinesAmplitudeClient::LogRevenue(const std::string& productId, std::int32_t quantity, double price) {
    Engine::Json revenue = Engine::Json::object();
    revenue["productId"] = productId;
    revenue["quantity"] = quantity;
    revenue["price"] = Engine::JsonDetail::WriteFloat(price, false);
    Engine::Json line = Engine::Json::object();
    line["revenue"] = std::move(revenue);
    line["time"] = DateTime::UtcNow().ToIso8601();
    m_file.Append(line);
}

}  // namespace Kitwork::Analytics
