#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The identifier of this device as the service knows it.
namespace DeviceId {

// The header that carries it with every request to the service.
inline constexpr std::string_view header = "X-Zorvi-Device";

// 8 to 64 characters, each an ASCII letter, an ASCII digit or "-".
bool isValid(std::string_view id);

// The stored id when it is valid; otherwise a new one from `make`, stored through `write`.
std::string loadOrCreate(const std::function<std::optional<std::string>()>& read,
    const std::function<void(const std::string&)>& write, const std::function<std::string()>& make);

} // namespace DeviceId

} // namespace zorvi
