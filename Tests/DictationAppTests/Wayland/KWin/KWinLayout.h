#pragma once

#include <string>

namespace zorvi::test {

// The user's keyboard layout on the private KWin of with-kwin.sh, set as
// Plasma's keyboard settings set it: the layout list in kxkbrc, then KWin
// told to read it again.
namespace KWinLayout {

// Makes `layouts` ("us" or a list such as "us,ara") the user's layouts, the
// first in use, then switches to `active` when it names another of them, as
// the layout indicator does; true once KWin reports them.
bool use(const std::string& layouts, const std::string& active = {});

} // namespace KWinLayout

} // namespace zorvi::test
