#pragma once
// What the working Amplitude adapter hands its events to, and the desktop client that records them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

/// An Amplitude client. Main thread only.
class IAmplitudeClient {
public:
    virtual ~IAmplitudeClient() = default;
    /// Starts the client with the key and the custom user id (none: the client's own id).
    virtual void Init(const std::string& apiKey, const std::optional<std::string>& userId) = 0;
    /// Records one event with its event data and the user data gathered for it.
    virtual void LogEvent(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData) = 0;
    /// Records a revenue.
    virtual void LogRevenue(const std::string& productId, std::int32_t quantity, double price) = 0;
    /// Sends what is buffered.
    virtual void UploadEvents() = 0;
};

/// The desktop client: appends {"event", "event_data", "user_data", "time"} (UTC, ISO 8601) per event
/// and {"revenue": {"productId", "quantity", "price"}, "time"} per revenue to a JSON-lines outbox.
/// Each line is on disk when LogEvent returns, so UploadEvents has nothing left to do. The key is not
/// used and never written.
class JsonLinesAmplitudeClient final : public IAmplitudeClient {
public:
    /// The file name inside <data folder>/analytics.
    static constexpr const char* FILE_NAME = "amplitude.jsonl";

    /// Records into `path` (empty: records nothing), rotating the file at `maxBytes`.
    explicit JsonLinesAmplitudeClient(std::filesystem::path path, std::int64_t maxBytes = JsonLinesFile::kDefaultMaxBytes)
        : m_file(std::move(path), maxBytes) {}
    /// Nothing to start.
    void Init(const std::string& apiKey, const std::optional<std::string>& userId) override {}
    /// Appends the event's line.
    void LogEvent(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData) override;
    /// Appends the revenue's line.
    void LogRevenue(const std::string& productId, std::int32_t quantity, double price) override;
    /// Nothing: every line is already on disk.
    void UploadEvents() override {}

private:
    JsonLinesFile m_file;
};

}  // namespace Kitwork::Analytics
