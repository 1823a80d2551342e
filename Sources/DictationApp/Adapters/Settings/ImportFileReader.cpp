#include "Adapters/Settings/ImportFileReader.h"

#include "ProfileImport/ImportPreview.h"

#include <QFile>
#include <QFileInfo>

namespace zorvi::app {

std::optional<Bytes> ImportFileReader::read(const QString& path)
{
    const QFileInfo info(path);
    std::optional<std::uint64_t> size;
    if (info.exists())
        size = static_cast<std::uint64_t>(info.size());
    return ImportPreview::readBounded(size, [&path](std::size_t maxBytes) -> std::optional<Bytes> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray data = file.read(static_cast<qint64>(maxBytes));
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return Bytes(data.begin(), data.end());
    });
}

} // namespace zorvi::app
