#pragma once
// What the working Amplitude adapter hands its events to, and the desktop client that records them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"
#include "packages/analytics/Runtime/Core/EventStamp.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

/// An Amplitude client. Main thread only.
class IAmplitudeClient {
public:
    virtual ~IAmplitudeClient() = default;
    /// Starts the client with the key and the custom user id (none: the client's own id).
    virtual void Init(const std::string& apiKey, const std::optional<std::string>& userId) = 0;
    /// Records one event with its event data, the user data gathered for it and its stamp.
    virtual void LogEvent(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData,
                          const EventStamp& stamp) = 0;
    /// Records a revenue.
    virtual void LogRevenue(const std::string& productId, std::int32_t quantity, double price, const EventStamp& stamp) = 0;
    /// Sends what is buffered.
    virtual void UploadEvents() = 0;
};

/// The desktop client: appends one event object of Amplitude's HTTP V2 upload API per event to a
/// JSON-lines outbox, so that a batch of lines is the "events" list of an upload as it stands:
/// "event_type", "device_id" (the user data's "uuid"), "user_id" (only with a custom user id), "time"
/// and "session_id" (milliseconds; -1 outside a session), "event_properties" (the event data),
/// "user_properties" (the user data), "insert_id" (the event's own id, so an upload sent twice counts
/// once), "app_version", "platform", "os_name". A revenue is an event "revenue_amount" with
/// "productId", "quantity", "price" and "revenue". Each line goes to disk with the frame's save of the
/// preference store (see OutboxFile), so UploadEvents has nothing left to do. The API key is not used and never written: the uploader adds
/// it.
class JsonLinesAmplitudeClient final : public IAmplitudeClient {
public:
    /// The file name inside <data folder>/analytics.
    static constexpr const char* FILE_NAME = "amplitude.jsonl";

    /// Records into `path` (empty: records nothing), rotating the file at `maxBytes`.
    explicit JsonLinesAmplitudeClient(std::filesystem::path path, std::int64_t maxBytes = JsonLinesFile::kDefaultMaxBytes)
        : m_file(std::move(path), maxBytes) {}
    /// Keeps the custom user id (the key is not kept).
    void Init(const std::string& apiKey, const std::optional<std::string>& userId) override;
    /// Appends the event's line.
    void LogEvent(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData,
                  const EventStamp& stamp) override;
    /// Appends the revenue's line.
    void LogRevenue(const std::string& productId, std::int32_t quantity, double price, const EventStamp& stamp) override;
    /// The service drops device ids shorter than this.
    static constexpr std::size_t kMinimumIdLength = 5;
    /// Nothing: every line goes to disk with the frame's save.
    void UploadEvents() override {}

private:
    Engine::Json Envelope(const std::string& eventType, const EventStamp& stamp);
    OutboxFile m_file;
    std::optional<std::string> m_userId;
    std::string m_deviceId;  // the last one the user data gave
};

}  // namespace Kitwork::Analytics
