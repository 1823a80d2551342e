#pragma once

#include <string>

namespace zorvi {

// The help-centre page on the product's web site, in the interface language.
namespace HelpCenter {

// "https://zorvi.app/help/" for Arabic, "https://zorvi.app/en/help/" for English.
std::string url(bool arabic);

} // namespace HelpCenter

} // namespace zorvi
