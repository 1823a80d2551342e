/*
 * Builds a whole PNG file in memory: the signature, then an IHDR, an IDAT and an IEND chunk.
 * `encode` converts the pixels, packs the rows behind their filter bytes and compresses them,
 * while `appendChunk` frames each part with its length and checksum. The checksum helpers use a
 * table worked out at compile time.
 */
#include "Snapshot/SnapshotPng.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <cstring>

namespace zorvi::app::SnapshotPng {

namespace {

// Low levels cost little more than storing; 3 keeps the files near Qt's size.
constexpr int zlibLevel = 3;

// Filter type 0: each row's bytes as they are.
constexpr char noFilter = 0;

// Entry n is what eight shift steps make of the byte n, so `crc32` can take a byte at a time
// instead of a bit: entry 0 stays 0, entry 1 becomes 0x77073096.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1U) != 0 ? 0xedb88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(const char* data, qsizetype size)
{
    std::uint32_t c = 0xffffffffU;
    for (qsizetype i = 0; i < size; ++i)
        c = crcTable[(c ^ static_cast<unsigned char>(data[i])) & 0xffU] ^ (c >> 8);
    return c ^ 0xffffffffU;
}

void appendBigEndian(QByteArray& out, std::uint32_t value)
{
    out.append(static_cast<char>(value >> 24));
    out.append(static_cast<char>(value >> 16));
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value));
}

void appendChunk(QByteArray& out, const char (&type)[5], const QByteArray& data)
{
    // The length counts the data alone, while the checksum covers type and data. `start` is
    // therefore taken after the length is written.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    appendBigEndian(out, crc32(out.constData() + start, out.size() - start));
}

} // namespace

QByteArray encode(const QImage& image, bool opaque)
{
    if (image.isNull())
        return {};
    // PNG holds straight alpha, so this step also undoes premultiplied colours. It leaves the
    // bytes in R, G, B order, with A last when kept.
    const QImage pixels = image.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    const auto width = static_cast<std::uint32_t>(pixels.width());
    const auto height = static_cast<std::uint32_t>(pixels.height());
    const qsizetype rowBytes = static_cast<qsizetype>(width) * (opaque ? 3 : 4);

    QByteArray rows(static_cast<qsizetype>(height) * (rowBytes + 1), Qt::Uninitialized);
    char* out = rows.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        *out++ = noFilter;
        // QImage pads scan lines to a multiple of four bytes, so rows are copied singly without
        // the padding: an RGB row 3 pixels wide takes 9 bytes here but 12 in the image.
        std::memcpy(out, pixels.constScanLine(static_cast<int>(y)), static_cast<std::size_t>(rowBytes));
        out += rowBytes;
    }

    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // Bit depth 8; colour type 2 (RGB) or 6 (RGBA); deflate; adaptive filtering; no interlace.
    header.append(static_cast<char>(8));
    header.append(static_cast<char>(opaque ? 2 : 6));
    header.append(3, '\0');

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // qCompress puts the length before a zlib stream, which is what IDAT holds.
    appendChunk(png, "IDAT", qCompress(rows, zlibLevel).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace zorvi::app::SnapshotPng
