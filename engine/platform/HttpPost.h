#pragma once
// Posting to a web address, for modules that hand data to outside services. The platform provides the
// transport (a browser: fetch); a desktop provides none, and there a post fails at once with
// status 0. Replies arrive on the main thread during a later frame's platform events, never inside Post.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// One POST request.
struct HttpPostRequest {
    std::string url;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

/// What came back: the HTTP status (0 when no answer arrived), the reply's body and the headers the
/// platform lets the program read (names in lower case), or the reason.
struct HttpPostReply {
    int status = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string error;
    /// True for a 2xx answer.
    bool Accepted() const { return status >= 200 && status < 300; }
    /// The value of the header `name` (any case), or "" when the reply has none.
    std::string Header(std::string_view name) const;
};

class HttpPost {
public:
    using Callback = std::function<void(const HttpPostReply&)>;
    /// Sends the request with the platform's transport; `done` is called once with the reply.
    using Transport = std::function<void(const HttpPostRequest&, Callback done)>;

    /// True when the platform installed a transport.
    static bool Available();
    /// Posts `request`; `done` runs once on the main thread from a later frame.
    static void Send(const HttpPostRequest& request, Callback done);
    /// Installs the platform's transport (empty: none).
    static void SetTransport(Transport transport);
    /// Hands `reply` to `done` during the next frame's platform events (for transports whose answer
    /// arrives outside the frame).
    static void Deliver(Callback done, HttpPostReply reply);
};

}  // namespace Engine
