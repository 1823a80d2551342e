/*
 * Maps the language flag to one of two fixed page addresses.
 */
#include "Menus/HelpCenter.h"

namespace zorvi::HelpCenter {

std::string url(bool arabic)
{
    return arabic ? "https://zorvi.app/help/" : "https://zorvi.app/en/help/";
}

} // namespace zorvi::HelpCenter
