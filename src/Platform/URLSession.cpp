/*
 * Performs one blocking HTTP GET per call and returns either a status with a body or a description
 * of the failure. data() sets up a new curl handle, body sink and error buffer, and appendToBody
 * fills the sink while curl_easy_perform runs. Concurrent calls share no transfer state, only the
 * body limit, which they read.
 */
#include "Platform/URLSession.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <curl/curl.h>

namespace spacehound {
namespace {

constexpr long redirectLimit = 16;

struct EasyFree {
    void operator()(CURL* handle) const { ::curl_easy_cleanup(handle); }
};

struct BodySink {
    std::string body;
    std::size_t limit = 0;
    bool overflowed = false;
};

std::size_t appendToBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& sink = *static_cast<BodySink*>(context);
    const std::size_t length = size * count;
    // The body never grows past the limit, so this subtraction cannot wrap. With a limit of 10 and
    // 8 bytes held, 2 more fit and 3 are refused.
    if (length > sink.limit - sink.body.size()) {
        sink.overflowed = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    sink.body.append(data, length);
    return length;
}

long timeoutMilliseconds(double seconds)
{
    // Written as a negated test so that NaN lands here along with zero and negative values. The
    // answer is 1 because libcurl takes 0 to mean no time-out.
    if (!(seconds > 0))
        return 1;
    // Rounding up turns 0.0004 seconds into 1 ms instead of 0, and the cap of one day brings
    // infinity into range before the cast.
    return static_cast<long>(std::min(std::ceil(seconds * 1000), 86'400'000.0));
}

std::string describe(CURLcode code, const char* detail)
{
    // An empty buffer means libcurl wrote no detail, so the general text for the code is used.
    if (detail && *detail)
        return detail;
    return ::curl_easy_strerror(code);
}

} // namespace

URLSession::URLSession(std::size_t bodyLimit)
    : m_bodyLimit(bodyLimit)
{
    // libcurl's global set-up is not safe to race with other threads, so it happens once, before any
    // transfer, under the guarantee of a function-local static.
    static const CURLcode initialised = ::curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

Result<URLResponse, URLError> URLSession::data(const URLRequest& request) const
{
    // A NUL would silently cut the address short.
    if (request.url.find('\0') != std::string::npos)
        return failure(URLError { "The address is not valid." });
    std::unique_ptr<CURL, EasyFree> handle(::curl_easy_init());
    if (!handle)
        return failure(URLError { "The network library could not be started." });
    CURL* easy = handle.get();
    BodySink sink { .body = {}, .limit = m_bodyLimit, .overflowed = false };
    char detail[CURL_ERROR_SIZE] = {};

    ::curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    ::curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    ::curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    ::curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    ::curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    ::curl_easy_setopt(easy, CURLOPT_MAXREDIRS, redirectLimit);
    ::curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    ::curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    ::curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request.timeoutSeconds));
    ::curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    ::curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_bodyLimit));
    ::curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendToBody);
    ::curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    ::curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
    if (!request.userAgent.empty())
        ::curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());

    const CURLcode code = ::curl_easy_perform(easy);
    // Checked before the general failure, which would report the sink's refusal as a write error.
    // libcurl gives the second code when it learns the size is over the limit; the sink counts
    // what arrives.
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED)
        return failure(
            URLError { "The response was larger than " + std::to_string(m_bodyLimit) + " bytes." });
    if (code != CURLE_OK)
        return failure(URLError { describe(code, detail) });
    long status = 0;
    ::curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return URLResponse { .statusCode = status, .body = std::move(sink.body) };
}

} // namespace spacehound
