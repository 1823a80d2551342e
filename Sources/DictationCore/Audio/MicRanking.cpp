/*
 * Chooses the microphone to record from and edits the preference order behind that choice. The
 * choice goes through stages, and the first that yields a device wins: the explicit choice, the
 * ranked names, then the unranked devices. The order holds names rather than devices, so a name
 * keeps its place while its device is unplugged.
 */
#include "Audio/MicRanking.h"

#include "Audio/MicDevice.h"

#include <algorithm>

namespace zorvi {

namespace {

std::string lowered(std::string_view text)
{
    // Changes ASCII letters only, so the bytes of other UTF-8 characters stay intact and the
    // locale has no effect.
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return result;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether `a` wins over `b` among unranked devices; `a` is listed earlier.
bool beats(const MicDevice& a, const MicDevice& b)
{
    if (a.isBuiltIn != b.isBuiltIn)
        return a.isBuiltIn;
    if (a.isSystemDefault != b.isSystemDefault)
        return a.isSystemDefault;
    // A full tie goes to the earlier device, which keeps the result in list order.
    return true;
}

} // namespace

bool MicRanking::isVirtual(std::string_view name)
{
    const std::string lower = lowered(name);
    return std::any_of(virtualNameParts.begin(), virtualNameParts.end(),
        [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

std::optional<MicDevice> MicRanking::pick(
    const std::vector<MicDevice>& available, const std::optional<std::string>& chosenName) const
{
    // A chosen device that is absent or unusable doesn't end the search; the ranking then decides,
    // and the choice itself stays as it was.
    if (chosenName) {
        for (const MicDevice& device : available) {
            if (device.name == *chosenName && !device.unusable)
                return device;
        }
    }
    // Virtual devices leave here, so past this point even a ranked name can't select one.
    std::vector<MicDevice> candidates;
    std::copy_if(available.begin(), available.end(), std::back_inserter(candidates),
        [](const MicDevice& device) { return !device.unusable && !device.isVirtual(); });
    for (const std::string& name : order) {
        for (const MicDevice& device : candidates) {
            if (device.name == name)
                return device;
        }
    }
    std::optional<MicDevice> best;
    for (const MicDevice& device : candidates) {
        if (contains(order, device.name))
            continue;
        // The best so far was listed earlier than this device, as the argument order of beats
        // requires.
        if (!best || !beats(*best, device))
            best = device;
    }
    return best;
}

void MicRanking::moveToTop(const std::string& name)
{
    if (isVirtual(name))
        return;
    forget(name);
    order.insert(order.begin(), name);
}

void MicRanking::forget(const std::string& name)
{
    std::erase(order, name);
}

std::vector<std::string> MicRanking::moving(const std::string& name, std::size_t index, std::vector<std::string> order)
{
    // The name is removed first, so the index counts positions in the shortened order: moving A to
    // 2 in A, B, C gives B, C, A.
    std::erase(order, name);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(index, order.size())), name);
    return order;
}

std::vector<std::string> MicRanking::cleaned(const std::vector<std::string>& order)
{
    std::vector<std::string> result;
    for (const std::string& name : order) {
        if (!isVirtual(name) && !contains(result, name))
            result.push_back(name);
    }
    return result;
}

} // namespace zorvi
