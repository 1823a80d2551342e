#pragma once

namespace zorvi {

// The problem the snippet editor shows under its fields.
enum class SnippetError { required, cueTooLong, textTooLong, richInvalid, duplicateCue, full };

} // namespace zorvi
