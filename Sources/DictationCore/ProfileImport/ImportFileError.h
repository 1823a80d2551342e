#pragma once

namespace zorvi {

// Why an import file gave no preview.
enum class ImportFileError { tooLarge, tooManyRows, unreadable, empty };

} // namespace zorvi
