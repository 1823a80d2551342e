#pragma once

#include "Interface/Lang.h"
#include "Profile/ImportKind.h"

#include <QString>
#include <optional>

namespace zorvi::app {

// The desktop's open-file dialog for an import (the file-chooser portal where
// one runs): a word list for the dictionary, a JSON list for snippets.
namespace ImportFileChooser {

// The chosen file's path; none when the user cancelled.
std::optional<QString> choose(ImportKind kind, Lang lang);

} // namespace ImportFileChooser

} // namespace zorvi::app
