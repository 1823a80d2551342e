#pragma once

#include <string>

namespace zorvi {

struct ImportCounts;

// The notice that tells the user what a local-profile import put into the account.
namespace ImportNotice {

std::string text(const ImportCounts& counts, bool arabic);

} // namespace ImportNotice

} // namespace zorvi
