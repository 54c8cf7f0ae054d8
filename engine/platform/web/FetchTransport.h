#pragma once
// HttpPost's transport in a browser: the page's fetch.
namespace Engine {

class FetchTransport {
public:
    /// Installs fetch as HttpPost's transport.
    static void Install();
};

}  // namespace Engine
