#pragma once

#include "Ports/InserterPort.h"
#include "Ports/ReplacerPort.h"

#include <memory>

namespace zorvi {

// Where nothing can replace the text inserted last, a new version of it goes
// to the clipboard for the user to paste.
class ClipboardReplacer final : public ReplacerPort {
public:
    explicit ClipboardReplacer(std::shared_ptr<InserterPort> inserter)
        : m_inserter(std::move(inserter))
    { }

    void remember(const std::string&) override { }
    ReplaceOutcome replaceLast(const std::string& with) override
    {
        m_inserter->copyToClipboard(with);
        return ReplaceOutcome::copied;
    }
    void forget() override { }

private:
    std::shared_ptr<InserterPort> m_inserter;
};

} // namespace zorvi
