#pragma once

#include "HomeHistory/HistoryMediaPorts.h"

namespace zorvi {

class Clipboard;

// A history transcript on the desktop's clipboard: the plain text, the RTF
// and the HTML form, so that rich editors keep each line's direction.
class TranscriptClipboard final : public TranscriptClipboardPort {
public:
    explicit TranscriptClipboard(Clipboard& clipboard);

    void write(const TranscriptForms& forms) override;

private:
    Clipboard& m_clipboard;
};

} // namespace zorvi
