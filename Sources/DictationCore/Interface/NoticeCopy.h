#pragma once

#include "Notices/NoticeAction.h"
#include "Interface/Lang.h"

#include <string>
#include <string_view>

namespace zorvi {

class Notice;

// The wording of notice cards and their buttons. Names, reasons and shortcuts
// inserted into Arabic text are isolated so that they keep their own direction;
// a service message is shown exactly as it came.
namespace NoticeCopy {

std::string text(const Notice& notice, Lang lang);
std::string_view action(NoticeAction action, Lang lang);

} // namespace NoticeCopy

} // namespace zorvi
