#pragma once

#include <string>

namespace zorvi::test {

// The user's keyboard layout on the private KWin of with-kwin.sh, set as
// Plasma's keyboard settings set it: the layout list in kxkbrc, then KWin
// told to read it again.
namespace KWinLayout {

// Makes `layout` the user's only layout; true once KWin reports it.
bool use(const std::string& layout);

} // namespace KWinLayout

} // namespace zorvi::test
