#pragma once
// Sends the service clients' outboxes (amplitude.jsonl, adjust.jsonl) from the program itself, on a
// platform that can post (a browser, through Engine::HttpPost), to the endpoints the module's settings
// name (browserAmplitudeUrl, browserAdjustUrl; none by default). A desktop leaves this to
// tools/upload-outbox, in the same formats.
//
// Each outbox is sent in order, one request at a time: the older file ("<name>.1", left by rotation)
// first, then the current one. How far it got is kept beside it ("<name>.sent": the first line of the
// file it refers to, as a fingerprint, and the byte offset after the last line the endpoint accepted),
// written and announced (StoredDataChanges) after every accepted request, so a line is sent once
// across reloads and kept until the endpoint acknowledges it. A refused or failed request is tried
// again later, with growing pauses. A fully sent older file is removed. Lines that are not JSON
// objects (torn by a crash) can never be accepted: they are skipped. Nothing is sent while the module's
// recording is off (the player's analytics switch).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Kitwork::Analytics {

/// One outbox and where its lines go.
class OutboxSender {
public:
    /// How the lines are posted.
    enum class Format { AmplitudeBatch, AdjustForm };

    /// Sends `outbox`'s lines to `url` in `format` (`apiKey`: Amplitude's key, added to each batch).
    OutboxSender(std::filesystem::path outbox, std::string url, Format format, std::string apiKey = {});

    /// Sends the next batch when none is on its way and the pause after a failure is over.
    void Tick(double nowSeconds);
    /// True when no request is on its way and every whole line has been accepted.
    bool Idle() const;
    /// Lines the endpoint accepted since the start.
    std::int64_t LinesSent() const { return m_sent; }
    /// Lines skipped as unreadable.
    std::int64_t LinesSkipped() const { return m_skipped; }

    /// Lines per Amplitude batch.
    static constexpr int kBatchLines = 50;

private:
    struct Progress {
        std::string fingerprint;  // the first line of the file the offset is in
        std::int64_t offset = 0;
    };
    struct Batch {
        std::filesystem::path file;
        std::string fingerprint;
        std::int64_t endOffset = 0;
        std::int64_t lines = 0;
        bool endsFile = false;  // the batch reaches the end of a rotated file, which then goes
    };

    bool NextBatch(Batch& batch, std::string& body, std::string& url, std::string& contentType);
    void Finished(const Batch& batch, bool accepted, double nowSeconds);
    Progress ReadProgress() const;
    void WriteProgress(const Progress& progress) const;

    std::filesystem::path m_outbox;
    std::string m_url;
    Format m_format;
    std::string m_apiKey;
    bool m_waiting = false;
    double m_retryAt = 0.0;
    double m_pause = 0.0;
    double m_now = 0.0;
    std::int64_t m_sent = 0;
    std::int64_t m_skipped = 0;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);  // a reply after the sender went finds it expired
};

/// The program's senders, from the module's settings.
class OutboxUploader {
public:
    /// Starts a sender for each outbox whose endpoint the settings name, when the platform can post
    /// and there is a data folder; otherwise nothing. Call once the module's settings are loaded.
    static void StartIfConfigured();
    /// True when every started sender is idle (also when none was started).
    static bool Idle();
    /// Lines accepted by the endpoints since the start.
    static std::int64_t LinesSent();
    /// Stops and forgets the senders (tests).
    static void Stop();
};

}  // namespace Kitwork::Analytics
