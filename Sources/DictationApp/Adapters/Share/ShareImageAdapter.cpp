/*
 * Forwards both calls to `ShareImage`, turning its `QByteArray` picture into the port's `Bytes`.
 */
#include "Adapters/Share/ShareImageAdapter.h"

#include "Share/ShareImage.h"

namespace zorvi::app {

std::optional<Bytes> ShareImageAdapter::png(const ShareCard& card, Lang lang, bool dark)
{
    const std::optional<QByteArray> data = ShareImage::png(card, lang, dark);
    // A missing picture stays nullopt instead of becoming an empty buffer.
    if (!data)
        return std::nullopt;
    return Bytes(data->begin(), data->end());
}

bool ShareImageAdapter::copy(const ShareCard& card, Lang lang, bool dark)
{
    return ShareImage::copy(card, lang, dark);
}

} // namespace zorvi::app
