#pragma once

namespace zorvi::app {

// The weights the design uses; Readex Pro carries each as its own file.
enum class FontWeight { regular, medium, semibold, bold };

} // namespace zorvi::app
