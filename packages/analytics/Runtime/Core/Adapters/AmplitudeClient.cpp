/*
 * Builds one JSON object per event or revenue and appends it to the outbox file. LogEvent and
 * LogRevenue both start from Envelope, which fills the shared identity and time fields, then add
 * their own. The device id is shared state: a uuid in one event's user data stays in use for later
 * events and revenues. Init must run first for the custom user id to appear on a line.
 */
#include "packages/analytics/Runtime/Core/Adapters/AmplitudeClient.h"

#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"

namespace Kitwork::Analytics {
namespace {

#if defined(__APPLE__)
constexpr const char* kPlatform = "macOS";
constexpr const char* kOsName = "macos";
#elif defined(_WIN32)
constexpr const char* kPlatform = "Windows";
constexpr const char* kOsName = "windows";
#else
constexpr const char* kPlatform = "Linux";
constexpr const char* kOsName = "linux";
#endif

}  // namespace

void JsonLinesAmplitudeClient::Init(const std::string&, const std::optional<std::string>& userId) {
    // An empty id counts as none, so Envelope leaves "user_id" out instead of writing an empty
    // one.
    if (userId && !userId->empty()) m_userId = *userId;
}

Engine::Json JsonLinesAmplitudeClient::Envelope(const std::string& eventType, const EventStamp& stamp) {
    // Until an event brings a uuid, the machine's own id stands in.
    if (m_deviceId.empty()) m_deviceId = Engine::DeviceInfo::UniqueIdentifier();
    // The service drops an id shorter than 5 characters, and the event with it: pad such an id.
    std::string deviceId = m_deviceId;
    // "abc" goes out as "device-abc"; only the local copy is padded, m_deviceId keeps the short
    // form.
    if (deviceId.size() < kMinimumIdLength) deviceId.insert(0, "device-");
    Engine::Json line = Engine::Json::object();
    line["event_type"] = eventType;
    line["device_id"] = std::move(deviceId);
    if (m_userId) line["user_id"] = *m_userId;
    line["time"] = stamp.timeMilliseconds;
    line["session_id"] = stamp.sessionId;
    return line;
}

void JsonLinesAmplitudeClient::LogEvent(const std::string& eventName, const ValueDictionary& eventData,
                                        const ValueDictionary& userData, const EventStamp& stamp) {
    // Must come before Envelope, so that the event bringing a new uuid is already recorded under
    // it.
    if (const AnalyticsValue* uuid = userData.Find("uuid"); uuid && std::holds_alternative<std::string>(*uuid) &&
                                                            !std::get<std::string>(*uuid).empty())
        m_deviceId = std::get<std::string>(*uuid);
    Engine::Json line = Envelope(eventName, stamp);
    line["event_properties"] = ToJsonObject(eventData);
    line["user_properties"] = ToJsonObject(userData);
    line["insert_id"] = stamp.insertId;
    const AnalyticsValue* version = userData.Find("app_version");
    // A version that is absent or not a string falls back to the application's own.
    line["app_version"] = version && std::holds_alternative<std::string>(*version) ? std::get<std::string>(*version)
                                                                                   : Engine::Application::Version();
    line["platform"] = kPlatform;
    line["os_name"] = kOsName;
    m_file.Append(line);
}

void JsonLinesAmplitudeClient::LogRevenue(const std::string& productId, std::int32_t quantity, double price, const EventStamp& stamp) {
    Engine::Json line = Envelope("revenue_amount", stamp);
    line["productId"] = productId;
    line["quantity"] = quantity;
    line["price"] = Engine::JsonDetail::WriteFloat(price, false);
    // Total for the whole quantity: 3 at 2.5 gives 7.5.
    line["revenue"] = Engine::JsonDetail::WriteFloat(price * quantity, false);
    line["insert_id"] = stamp.insertId;
    line["app_version"] = Engine::Application::Version();
    line["platform"] = kPlatform;
    line["os_name"] = kOsName;
    m_file.Append(line);
}

}  // namespace Kitwork::Analytics
