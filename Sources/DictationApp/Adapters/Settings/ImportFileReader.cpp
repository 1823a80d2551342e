/*
 * Reads a picked file into memory under a size limit. The size from the file's metadata goes to
 * `ImportPreview::readBounded`, together with a callback that does the real read.
 */
#include "Adapters/Settings/ImportFileReader.h"

#include "ProfileImport/ImportPreview.h"
#include "QtSupport/LocalFile.h"
#include "Support/FileContents.h"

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
        // A pipe or device the user picked is refused rather than waited on.
        FileContents::RegularFile file = FileContents::readRegular(LocalFile::pathOf(path), maxBytes);
        // An oversized file gives a buffer of maxBytes length without the file's contents, which
        // keeps it apart from an unreadable one, reported as nullopt.
        if (file.status == FileContents::RegularFile::Status::tooLarge)
            return Bytes(maxBytes);
        if (file.status != FileContents::RegularFile::Status::read)
            return std::nullopt;
        return bytesOf(file.bytes);
    });
}

} // namespace zorvi::app
