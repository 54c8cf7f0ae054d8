/*
 * Passes posts to the installed transport and queues replies for their callbacks. With no
 * transport, Send builds a reply that has status 0 and an error text, and queues it through
 * Deliver. The first Deliver registers a frame system that empties the queue during platform
 * events, so a queued callback does not run inside the call that queued it.
 */
#include "engine/platform/HttpPost.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Frame.h"

namespace Engine {
namespace {
struct HttpState {
    HttpPost::Transport transport;
    std::vector<std::pair<HttpPost::Callback, HttpPostReply>> replies;
    int system = 0;
};
HttpState& State() {
    static auto* state = new HttpState();
    return *state;
}
void DeliverReplies() {
    // A callback may post again: its reply joins the next frame's batch.
    auto replies = std::move(State().replies);
    State().replies.clear();
    for (auto& [done, reply] : replies) done(reply);
}
}  // namespace

std::string HttpPostReply::Header(std::string_view name) const {
    const auto same = [name](const std::string& other) {
        // Sizes are compared first because std::equal reads as many characters from name as other
        // holds and would run past a shorter name.
        return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    // When a header occurs more than once, the first match wins.
    for (const auto& [key, value] : headers)
        if (same(key)) return value;
    return {};
}

bool HttpPost::Available() { return static_cast<bool>(State().transport); }

void HttpPost::SetTransport(Transport transport) { State().transport = std::move(transport); }

void HttpPost::Deliver(Callback done, HttpPostReply reply) {
    HttpState& state = State();
    if (!state.system) state.system = Frame::AddSystem(FramePhase::PlatformEvents, DeliverReplies, 60);
    state.replies.emplace_back(std::move(done), std::move(reply));
}

void HttpPost::Send(const HttpPostRequest& request, Callback done) {
    if (!State().transport) {
        HttpPostReply reply;
        reply.error = "this platform sends no HTTP requests";
        Deliver(std::move(done), std::move(reply));
        return;
    }
    State().transport(request, std::move(done));
}

}  // namespace Engine
