#pragma once

#include "Platform/Clipboard/Clipboard.h"

#include <string>

namespace zorvi::test {

// A clipboard in memory: our writes make us its owner, another client's copy
// and a target's fetch are acted out by the test.
class FakeClipboard final : public Clipboard {
public:
    static constexpr std::uint32_t ours = 1;

    std::int64_t changeCount() const override { return m_changeCount; }
    std::int64_t dataRequests() const override { return m_requests; }
    ClipboardItem snapshot() const override { return m_item; }
    std::uint32_t owner() const override { return m_owner; }
    void write(const ClipboardItem& item) override { take(item, ours); }
    void clear() override { take({}, 0); }
    std::optional<std::string> plainText() const override
    {
        for (const ClipboardFormat& format : m_item) {
            if (format.mimeType == QStringLiteral("text/plain"))
                return format.data.toStdString();
        }
        return std::nullopt;
    }

    // Another client copies `text`: it owns the clipboard from now on.
    void copiedElsewhere(const std::string& text, std::uint32_t client = 2)
    {
        take({{QStringLiteral("text/plain"), QByteArray::fromStdString(text)}}, client);
    }
    // A target asks for the data.
    void fetch()
    {
        ++m_requests;
        Q_EMIT dataRequested();
    }

private:
    void take(const ClipboardItem& item, std::uint32_t owner)
    {
        m_item = item;
        m_owner = owner;
        ++m_changeCount;
    }

    ClipboardItem m_item {};
    std::uint32_t m_owner {0};
    std::int64_t m_changeCount {0};
    std::int64_t m_requests {0};
};

} // namespace zorvi::test
