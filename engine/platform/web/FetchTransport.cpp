/*
 * Sends HttpPost requests through the page's fetch and brings the answers back. Post files the
 * callback under a fresh number and passes that number to the script; when the answer or the
 * failure arrives, dustwain_fetch_done uses it to find the callback, builds the reply and gives
 * both to HttpPost::Deliver. Headers cross between C++ and script as JSON text in both directions.
 */
#include "engine/platform/web/FetchTransport.h"

#include <emscripten.h>

#include <map>
#include <string>

#include "engine/json/Json.h"
#include "engine/platform/HttpPost.h"

EM_JS(void, dustwain_fetch, (int id, const char* url, const char* contentType, const char* headersJson, const char* body), {
    var headers = JSON.parse(UTF8ToString(headersJson));
    headers['Content-Type'] = UTF8ToString(contentType);
    var finish = function(status, text, replyHeaders, error) {
        Module.ccall('dustwain_fetch_done', null, ['number', 'number', 'string', 'string', 'string'], [id, status, text, replyHeaders, error]);
    };
    fetch(UTF8ToString(url), {method: 'POST', headers: headers, body: UTF8ToString(body), cache: 'no-store', credentials: 'omit'})
        .then(function(response) {
            // The headers the page may read (a cross-origin answer shows those its server exposes).
            var readable = {};
            response.headers.forEach(function(value, name) { readable[name] = value; });
            // A status such as 404 or 500 also ends here, with its body and an empty error; status
            // 0 with an error text means no complete answer arrived.
            return response.text().then(function(text) { finish(response.status, text, JSON.stringify(readable), ""); });
        })
        .catch(function(error) { finish(0, "", "{}", String(error)); });
});

namespace Engine {
namespace {
struct FetchState {
    int nextId = 1;
    std::map<int, HttpPost::Callback> waiting;
};
FetchState& State() {
    static auto* state = new FetchState();
    return *state;
}

void Post(const HttpPostRequest& request, HttpPost::Callback done) {
    FetchState& state = State();
    const int id = state.nextId++;
    state.waiting.emplace(id, std::move(done));
    Json headers = Json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    const std::string headersText = headers.dump();
    // The script turns these strings into its own before returning, so headersText may end with
    // this call.
    dustwain_fetch(id, request.url.c_str(), request.contentType.c_str(), headersText.c_str(), request.body.c_str());
}
}  // namespace

void FetchTransport::Install() { HttpPost::SetTransport(Post); }

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void dustwain_fetch_done(int id, int status, const char* body, const char* headers, const char* error) {
    auto& waiting = Engine::State().waiting;
    const auto found = waiting.find(id);
    if (found == waiting.end()) return;
    Engine::HttpPostReply reply;
    reply.status = status;
    reply.body = body ? body : "";
    // Parsing without exceptions: malformed text gives a value that is not an object, and the
    // reply then simply has no headers.
    const Engine::Json readable = Engine::Json::parse(headers ? headers : "{}", nullptr, false);
    if (readable.is_object())
        for (const auto& [name, value] : readable.items())
            if (value.is_string()) reply.headers.emplace_back(name, value.get<std::string>());
    reply.error = error ? error : "";
    // Moved out first, because erasing the entry destroys the callback stored in it.
    Engine::HttpPost::Callback done = std::move(found->second);
    waiting.erase(found);
    // The answer arrives between frames: it is handed over in the next frame's platform events.
    Engine::HttpPost::Deliver(std::move(done), std::move(reply));
}
