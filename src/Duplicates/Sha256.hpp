#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct evp_md_ctx_st;

namespace spacehound {

// One SHA-256 digest in progress, on OpenSSL's EVP interface. A copy goes on from the same state, so a
// digest of bytes read once can be finished along two paths.
class Sha256 {
public:
    Sha256();
    Sha256(const Sha256& other);
    Sha256& operator=(const Sha256& other);
    Sha256(Sha256&&) noexcept = default;
    Sha256& operator=(Sha256&&) noexcept = default;
    ~Sha256() = default;

    // A digest that could not be started or fed gives nothing at the end.
    void update(std::span<const unsigned char> bytes);
    // The digest as 64 lower-case hexadecimal characters; nothing after a failure.
    [[nodiscard]] std::optional<std::string> hexDigest();

private:
    struct ContextFree {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextFree> m_context;
    bool m_failed = false;
};

} // namespace spacehound
