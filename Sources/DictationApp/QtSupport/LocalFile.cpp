/*
 * Bridges Qt's paths and bytes to the standard library's: names are encoded as QFile encodes them,
 * and the size limit is left to FileContents::read.
 */
#include "QtSupport/LocalFile.h"

#include "Support/FileContents.h"

#include <QFile>

namespace zorvi::app::LocalFile {

std::filesystem::path pathOf(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<QByteArray> read(const QString& path, std::size_t maxBytes)
{
    const std::optional<std::string> bytes = FileContents::read(pathOf(path), maxBytes);
    if (!bytes)
        return std::nullopt;
    return QByteArray::fromStdString(*bytes);
}

} // namespace zorvi::app::LocalFile
