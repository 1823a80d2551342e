#pragma once

namespace zorvi {

// The switches the wizard's data step explains.
enum class OnboardingDataRow { cloudStorage, improve };

} // namespace zorvi
