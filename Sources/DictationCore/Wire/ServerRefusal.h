#pragma once

#include <string_view>

namespace zorvi {

namespace ServerRefusal {

// True only for status 426 whose body is a JSON object with {"error": {"code": "update_required"}}.
bool isUpdateRequired(int status, std::string_view body);

} // namespace ServerRefusal

} // namespace zorvi
