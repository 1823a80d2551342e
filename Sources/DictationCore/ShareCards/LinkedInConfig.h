#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Where the professional-network certificate comes from and where it points.
namespace LinkedInConfig {

// Names the issuing organisation by the network's identifier instead of by name when present.
inline const std::optional<std::string> organizationId {};
inline constexpr std::string_view organizationName = "Zorvi";
// The certificate's address: the product's site.
inline constexpr std::string_view certUrl = "https://zorvi.app";
// The network's web host, whose add-to-profile form the certificate opens.
inline constexpr std::string_view host = "https://www.linkedin.com";

} // namespace LinkedInConfig

} // namespace zorvi
