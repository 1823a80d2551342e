#pragma once

#include <optional>
#include <string>

namespace zorvi {

// Whether a sign-in over an existing session brought another account. The
// local history is the only copy while cloud storage is off: it is wiped
// up front only when the account surely differs; otherwise the history
// store's own owner check decides once the account's id is known.
enum class AccountChange { same, other, unknown };

// Compares the e-mail addresses of the account before and after the sign-in,
// ignoring ASCII case and surrounding white space; a missing or empty address
// on either side gives `unknown`.
AccountChange accountChange(const std::optional<std::string>& before, const std::optional<std::string>& after);

} // namespace zorvi
