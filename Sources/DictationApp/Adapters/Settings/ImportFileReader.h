#pragma once

#include "Support/Bytes.h"

#include <QString>
#include <optional>

namespace zorvi::app {

// Reads a file chosen for import within the import's size limit.
namespace ImportFileReader {

// None when the file cannot be read; a file over the limit is not read.
std::optional<Bytes> read(const QString& path);

} // namespace ImportFileReader

} // namespace zorvi::app
