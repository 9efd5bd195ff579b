#include "Duplicates/Sha256.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace spacehound {
namespace {

// The SHA-256 implementation, looked up once: a lookup per digest takes the provider store's lock, which
// the concurrent digests of a search would fight over. Digests run on the blocking-work pool, whose
// threads end only when the process does; OpenSSL frees a thread's state when the thread ends, but its
// own exit handler may run first and leave that state behind, so the library stays up until the process
// is gone.
const EVP_MD* sha256Method()
{
    static const EVP_MD* const method = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1
        ? EVP_MD_fetch(nullptr, "SHA256", nullptr)
        : nullptr;
    return method;
}

} // namespace

void Sha256::ContextFree::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

Sha256::Sha256()
    : m_context(sha256Method() ? EVP_MD_CTX_new() : nullptr)
{
    m_failed = !m_context || EVP_DigestInit_ex(m_context.get(), sha256Method(), nullptr) != 1;
}

Sha256::Sha256(const Sha256& other)
    : m_context(EVP_MD_CTX_new())
    , m_failed(other.m_failed)
{
    m_failed = m_failed || !m_context || EVP_MD_CTX_copy_ex(m_context.get(), other.m_context.get()) != 1;
}

Sha256& Sha256::operator=(const Sha256& other)
{
    if (this != &other)
        *this = Sha256(other);
    return *this;
}

void Sha256::update(std::span<const unsigned char> bytes)
{
    if (!m_failed && !bytes.empty())
        m_failed = EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size()) != 1;
}

std::optional<std::string> Sha256::hexDigest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_failed || EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1)
        return std::nullopt;
    m_failed = true; // a finished context cannot be fed again
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int index = 0; index < length; ++index) {
        text.push_back(hexDigits[digest[index] >> 4]);
        text.push_back(hexDigits[digest[index] & 0xf]);
    }
    return text;
}

} // namespace spacehound
