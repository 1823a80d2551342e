#pragma once

#include <QByteArray>
#include <cstddef>
#include <string_view>

namespace zorvi {

// The bytes read as text, like textOf(const Bytes&) for Qt; valid while `bytes` is.
inline std::string_view textOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace zorvi
