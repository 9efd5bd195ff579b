#pragma once

#include <cstddef>
#include <string>

#include "SpacehoundCore/Result.hpp"

namespace spacehound {

struct URLRequest {
    std::string url;
    double timeoutSeconds = 60; // bounds the whole exchange, redirects included
    std::string userAgent; // sent as "User-Agent" when not empty

    friend bool operator==(const URLRequest&, const URLRequest&) = default;
};

struct URLResponse {
    long statusCode = 0; // of the last response, after redirects
    std::string body;
};

struct URLError {
    std::string description; // for people, as libcurl words it

    friend bool operator==(const URLError&, const URLError&) = default;
};

// Fetches documents over HTTP (libcurl), standing in for the platform's shared URL session. Addresses come
// from other programs' files, so only http and https are spoken, redirects are followed only to http or
// https (at most 16), TLS certificates and host names are always verified, no cookies or .netrc are used
// and a body beyond the limit ends the transfer with an error. libcurl keeps no response cache, so every
// request reaches the server. Holds no state: one session may serve any number of threads at once.
class URLSession {
public:
    static constexpr std::size_t defaultBodyLimit = std::size_t { 16 } << 20;

    explicit URLSession(std::size_t bodyLimit = defaultBodyLimit);

    // A GET of the request's address, blocking until the whole body has arrived, the time-out struck or the
    // transfer failed. Any HTTP status is a response; a failure carries libcurl's description.
    [[nodiscard]] Result<URLResponse, URLError> data(const URLRequest& request) const;

    [[nodiscard]] std::size_t bodyLimit() const { return m_bodyLimit; }

private:
    std::size_t m_bodyLimit;
};

} // namespace spacehound
