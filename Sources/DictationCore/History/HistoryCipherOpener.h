#pragma once

#include "Support/Bytes.h"

#include <memory>
#include <span>

struct evp_cipher_ctx_st;

namespace zorvi {

// Opens sealed forms of HistoryCipher under one key, setting the cipher up
// with the key once rather than for every form: opening a large history opens
// tens of thousands of them, on several threads, one opener each.
class HistoryCipherOpener {
public:
    // Throws HistoryCipherError::badKey for a key that is not 32 bytes, and
    // CipherError when the cipher library fails.
    explicit HistoryCipherOpener(const Bytes& key);
    ~HistoryCipherOpener();
    HistoryCipherOpener(const HistoryCipherOpener&) = delete;
    HistoryCipherOpener& operator=(const HistoryCipherOpener&) = delete;

    // As HistoryCipher::open: CipherError for bytes shorter than 28 or whose
    // tag does not verify. The opener stays usable after a failure.
    Bytes open(const Bytes& sealed);
    // The same into `plain`, whose room is reused: a large history opens one
    // form per entry. On a failure `plain` holds nothing of use.
    void open(std::span<const std::uint8_t> sealed, Bytes& plain);

private:
    struct FreeContext {
        void operator()(evp_cipher_ctx_st* context) const;
    };

    std::unique_ptr<evp_cipher_ctx_st, FreeContext> m_context;
};

} // namespace zorvi
