#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace zorvi {

// One clipboard content with every form (MIME type) it was offered in.
struct ClipboardFormat {
    QString mimeType {};
    QByteArray data {};

    bool operator==(const ClipboardFormat&) const = default;
};

using ClipboardItem = std::vector<ClipboardFormat>;

} // namespace zorvi
