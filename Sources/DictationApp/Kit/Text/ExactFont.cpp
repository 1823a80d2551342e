#include "Kit/Text/ExactFont.h"

#include "Kit/Text/Typography.h"

#include <QFontMetricsF>
#include <map>

namespace zorvi::app::ExactFont {

namespace {

std::map<double, double>& naturalLines()
{
    static std::map<double, double> cache;
    return cache;
}

} // namespace

double naturalLine(double size)
{
    auto& cache = naturalLines();
    if (const auto found = cache.find(size); found != cache.end())
        return found->second;
    // Qt falls back to another family when Readex Pro is missing.
    const double line = QFontMetricsF(Typography::readexPro(size, FontWeight::regular)).lineSpacing();
    cache.emplace(size, line);
    return line;
}

std::size_t measuredSizes()
{
    return naturalLines().size();
}

} // namespace zorvi::app::ExactFont
