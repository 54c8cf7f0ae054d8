#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/StoredDataChanges.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/platform/HttpPost.h"
#include "packages/analytics/Runtime/Core/Adapters/AmplitudeClient.h"
#include "packages/analytics/Runtime/Core/Adapters/DesktopAdjustClient.h"
#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"

namespace Kitwork::Analytics {
namespace {

namespace fs = std::filesystem;

/// The first pause after a failed request, and the longest.
constexpr double kFirstPauseSeconds = 2.0;
constexpr double kLongestPauseSeconds = 60.0;
/// Bytes read from an outbox for one batch at most (a batch also stops at kBatchLines).
constexpr std::int64_t kReadBytes = 256 * 1024;

std::string ReadFrom(const fs::path& path, std::int64_t offset, std::int64_t bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(offset);
    std::string data(static_cast<std::size_t>(bytes), '\0');
    in.read(data.data(), bytes);
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

std::int64_t FileSize(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

/// The file's first whole line (without its newline), or "" for a file without one.
std::string FirstLine(const fs::path& path) {
    const std::string head = ReadFrom(path, 0, 4096);
    const auto end = head.find('\n');
    if (end != std::string::npos) return head.substr(0, end);
    if (head.size() < 4096) return {};
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || in.eof()) return {};
    return line;
}

/// A form field's value: strings as they are, other JSON values as their text.
std::string FormValue(const Engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

std::string FormEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string Joined(const std::string& base, const char* path) {
    if (!base.empty() && base.back() == '/') return base.substr(0, base.size() - 1) + path;
    return base + path;
}

}  // namespace

OutboxSender::OutboxSender(fs::path outbox, std::string url, Format format, std::string apiKey)
    : m_outbox(std::move(outbox)), m_url(std::move(url)), m_format(format), m_apiKey(std::move(apiKey)) {}

OutboxSender::Progress OutboxSender::ReadProgress() const {
    Progress progress;
    std::ifstream in(fs::path(m_outbox).concat(".sent"), std::ios::binary);
    if (!in) return progress;
    std::stringstream text;
    text << in.rdbuf();
    const Engine::Json data = Engine::Json::parse(text.str(), nullptr, false);
    if (!data.is_object() || !data.contains("file") || !data["file"].is_string() || !data.contains("offset") ||
        !data["offset"].is_number_integer())
        return progress;
    progress.fingerprint = data["file"].get<std::string>();
    progress.offset = std::max<std::int64_t>(0, data["offset"].get<std::int64_t>());
    return progress;
}

void OutboxSender::WriteProgress(const Progress& progress) const {
    Engine::Json data = Engine::Json::object();
    data["file"] = progress.fingerprint;
    data["offset"] = progress.offset;
    // Whole or not at all: written beside, then moved over the old one.
    const fs::path path = fs::path(m_outbox).concat(".sent");
    const fs::path temporary = fs::path(m_outbox).concat(".sent.new");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << data.dump();
        if (!out) {
            AnalyticsLog::Warning("cannot record the upload progress of " + m_outbox.filename().string());
            return;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) AnalyticsLog::Warning("cannot record the upload progress of " + m_outbox.filename().string() + " (" + ec.message() + ")");
}

bool OutboxSender::NextBatch(Batch& batch, std::string& body, std::string& url, std::string& contentType) {
    const fs::path rotated = fs::path(m_outbox).concat(".1");
    const Progress progress = ReadProgress();
    const bool hasRotated = FileSize(rotated) >= 0;
    // Which file the progress is in: the older file when it is the one recorded (or nothing is), else
    // the current one (an older file the progress does not name was rotated away unsent: from its start).
    batch.file = m_outbox;
    std::int64_t offset = 0;
    if (hasRotated) {
        batch.file = rotated;
        batch.fingerprint = FirstLine(rotated);
        if (progress.fingerprint == batch.fingerprint) offset = progress.offset;
        batch.endsFile = true;
    } else {
        batch.fingerprint = FirstLine(m_outbox);
        if (!batch.fingerprint.empty() && progress.fingerprint == batch.fingerprint) offset = progress.offset;
    }
    const std::int64_t size = FileSize(batch.file);
    // A file cut back at start-up (lines a killed run wrote but never recorded go; their events are
    // written again from the stored queue) keeps what was sent before the cut.
    if (size < 0) offset = 0;
    else if (offset > size) offset = size;
    const std::string data = ReadFrom(batch.file, offset, std::min<std::int64_t>(kReadBytes, std::max<std::int64_t>(0, size - offset)));

    std::vector<Engine::Json> events;
    std::int64_t position = offset;
    std::size_t start = 0;
    const std::size_t maxLines = m_format == Format::AmplitudeBatch ? kBatchLines : 1;
    while (events.size() < maxLines) {
        const auto end = data.find('\n', start);
        if (end == std::string::npos) break;
        const std::string line = data.substr(start, end - start);
        position += static_cast<std::int64_t>(end - start + 1);
        start = end + 1;
        Engine::Json object = Engine::Json::parse(line, nullptr, false);
        if (!object.is_object()) {
            ++m_skipped;
            AnalyticsLog::Warning("skipped a line of " + batch.file.filename().string() + " that is not a JSON object");
            continue;
        }
        events.push_back(std::move(object));
    }
    batch.endOffset = position;
    batch.lines = static_cast<std::int64_t>(events.size());
    batch.endsFile = batch.endsFile && position >= size;
    if (events.empty()) {
        // Only skipped lines (or nothing new): move past them; a finished older file goes.
        if (position != offset || batch.endsFile) Finished(batch, true, m_now);
        return false;
    }
    if (m_format == Format::AmplitudeBatch) {
        Engine::Json payload = Engine::Json::object();
        payload["api_key"] = m_apiKey;
        payload["events"] = std::move(events);
        body = payload.dump();
        url = m_url;
        contentType = "application/json";
    } else {
        const Engine::Json& line = events.front();
        body.clear();
        for (const auto& [key, value] : line.items()) {
            if (!body.empty()) body.push_back('&');
            body += FormEncode(key) + "=" + FormEncode(FormValue(value));
        }
        url = Joined(m_url, line.contains("source") ? "/ad_revenue" : "/event");
        contentType = "application/x-www-form-urlencoded";
    }
    return true;
}

void OutboxSender::Finished(const Batch& batch, bool accepted, double nowSeconds) {
    m_waiting = false;
    if (!accepted) {
        m_pause = m_pause <= 0.0 ? kFirstPauseSeconds : std::min(kLongestPauseSeconds, m_pause * 2.0);
        m_retryAt = nowSeconds + m_pause;
        return;
    }
    m_pause = 0.0;
    m_sent += batch.lines;
    Progress progress{batch.fingerprint, batch.endOffset};
    if (batch.endsFile) {
        // The older file is done: it goes, and the current file starts from its beginning.
        std::error_code ec;
        fs::remove(fs::path(m_outbox).concat(".1"), ec);
        progress = Progress{FirstLine(m_outbox), 0};
    }
    WriteProgress(progress);
    Engine::StoredDataChanges::Notify();
}

void OutboxSender::Tick(double nowSeconds) {
    m_now = nowSeconds;
    if (m_waiting || nowSeconds < m_retryAt) return;
    Batch batch;
    std::string body, url, contentType;
    if (!NextBatch(batch, body, url, contentType)) return;
    m_waiting = true;
    Engine::HttpPostRequest request{url, contentType, {}, std::move(body)};
    Engine::HttpPost::Send(request, [this, batch, life = std::weak_ptr<int>(m_life)](const Engine::HttpPostReply& reply) {
        if (life.expired()) return;
        if (!reply.Accepted())
            AnalyticsLog::Warning("the endpoint did not take " + std::to_string(batch.lines) + " line(s) of " + batch.file.filename().string() +
                                  " (" + (reply.status ? "status " + std::to_string(reply.status) : reply.error) + "); kept for later");
        Finished(batch, reply.Accepted(), m_now);
    });
}

bool OutboxSender::Idle() const {
    if (m_waiting) return false;
    if (FileSize(fs::path(m_outbox).concat(".1")) >= 0) return false;
    const std::int64_t size = FileSize(m_outbox);
    if (size <= 0) return true;
    const Progress progress = ReadProgress();
    if (progress.fingerprint != FirstLine(m_outbox)) return false;
    // Lines not yet whole (no newline) are not counted.
    const std::string rest = ReadFrom(m_outbox, progress.offset, size - progress.offset);
    return rest.find('\n') == std::string::npos;
}

namespace {
struct Uploads {
    std::vector<std::unique_ptr<OutboxSender>> senders;
    int system = 0;
};
Uploads& State() {
    static auto* uploads = new Uploads();
    return *uploads;
}
}  // namespace

void OutboxUploader::StartIfConfigured() {
    Uploads& uploads = State();
    if (uploads.system || !Engine::HttpPost::Available()) return;
    const std::unique_ptr<AnalyticsModuleSettings> settings = AnalyticsModuleSettings::Load();
    const fs::path amplitude = AnalyticsDataFile(JsonLinesAmplitudeClient::FILE_NAME);
    const fs::path adjust = AnalyticsDataFile(DesktopAdjustClient::FILE_NAME);
    if (amplitude.empty()) return;  // no data folder: nothing is kept, nothing to send
    if (!settings->browserAmplitudeUrl.empty())
        uploads.senders.push_back(std::make_unique<OutboxSender>(amplitude, settings->browserAmplitudeUrl, OutboxSender::Format::AmplitudeBatch,
                                                                 settings->amplitudeApiKey));
    if (!settings->browserAdjustUrl.empty())
        uploads.senders.push_back(std::make_unique<OutboxSender>(adjust, settings->browserAdjustUrl, OutboxSender::Format::AdjustForm));
    if (uploads.senders.empty()) return;
    AnalyticsLog::Info("sending the outboxes to the endpoints the settings name");
    uploads.system = Engine::Frame::AddSystem(Engine::FramePhase::EndOfFrame, [] {
        // The player's switch: while recording is off, what is queued stays unsent.
        if (!AnalyticsModule::IsRecording()) return;
        for (auto& sender : State().senders) sender->Tick(Engine::Time::RealtimeSinceStartup());
    });
}

bool OutboxUploader::Idle() {
    return std::all_of(State().senders.begin(), State().senders.end(), [](const auto& sender) { return sender->Idle(); });
}

std::int64_t OutboxUploader::LinesSent() {
    std::int64_t sent = 0;
    for (const auto& sender : State().senders) sent += sender->LinesSent();
    return sent;
}

void OutboxUploader::Stop() {
    Uploads& uploads = State();
    if (uploads.system) Engine::Frame::RemoveSystem(uploads.system);
    uploads = Uploads();
}

}  // namespace Kitwork::Analytics
