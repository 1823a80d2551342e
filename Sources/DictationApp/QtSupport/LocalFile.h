#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <filesystem>
#include <optional>

namespace zorvi::app::LocalFile {

// The path as the file system spells it.
std::filesystem::path pathOf(const QString& path);

// The whole regular file, at most `maxBytes`, read as `FileContents::read`
// reads: never a pipe, socket or device, so that nothing planted at a path
// can hold up the caller. Nothing when missing, special, unreadable or larger.
std::optional<QByteArray> read(const QString& path, std::size_t maxBytes);

} // namespace zorvi::app::LocalFile
