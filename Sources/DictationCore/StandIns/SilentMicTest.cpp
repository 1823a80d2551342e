/*
 * Stands in for a microphone: open stores the receiver, and feed hands it prepared samples
 * synchronously, slice by slice, on the caller's thread.
 */
#include "StandIns/SilentMicTest.h"

#include <algorithm>

namespace zorvi {

bool SilentMicTest::open(const std::string&, Samples onSamples)
{
    if (m_opening == MicTestOpening::refuses)
        return false;
    m_sink = std::move(onSamples);
    return true;
}

void SilentMicTest::feed(const std::vector<std::int16_t>& samples)
{
    // For example, 4000 samples go out as slices of 1600, 1600 and 800; empty input calls nobody.
    for (std::size_t offset = 0; offset < samples.size(); offset += sliceSamples) {
        if (!m_sink)
            return;
        const auto begin = samples.begin() + static_cast<std::ptrdiff_t>(offset);
        const std::vector<std::int16_t> slice(
            begin, begin + static_cast<std::ptrdiff_t>(std::min(sliceSamples, samples.size() - offset)));
        // The receiver may close the port, which drops it; call a copy.
        const Samples sink = m_sink;
        sink(slice);
    }
}

} // namespace zorvi
