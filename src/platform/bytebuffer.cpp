/*
 * Implements ByteBuffer over a QByteArray: every access first checks its range with contains() or
 * cuts it against size(). 16- and 32-bit values are split into or assembled from single bytes
 * through the 8-bit accessors, and the buffer's byte order decides which byte comes first.
 */
#include "platform/bytebuffer.h"

#include <algorithm>

namespace platform {

ByteBuffer::ByteBuffer(int size) : bytes_(std::max(size, 0), '\0') {}

ByteBuffer ByteBuffer::fromBytes(const QByteArray &bytes)
{
    ByteBuffer b;
    b.bytes_ = bytes;
    return b;
}

// For a 12-byte buffer, contains(10, 2) holds and contains(11, 2) fails; an offset equal to size
// with length 0 is accepted.
bool ByteBuffer::contains(int offset, int length) const
{
    // Written so that large values cannot overflow.
    return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
}

uint8_t ByteBuffer::uint8Value(int offset) const
{
    return contains(offset, 1) ? static_cast<uint8_t>(bytes_[offset]) : 0;
}

uint16_t ByteBuffer::uint16Value(int offset) const
{
    if (!contains(offset, 2))
        return 0;
    const uint16_t a = uint8Value(offset), b = uint8Value(offset + 1);
    // Bytes 0x12 0x34 read as 0x1234 big-endian and 0x3412 little-endian.
    return littleEndian() ? static_cast<uint16_t>(a | (b << 8)) : static_cast<uint16_t>((a << 8) | b);
}

uint32_t ByteBuffer::uint32Value(int offset) const
{
    if (!contains(offset, 4))
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t byte = uint8Value(offset + i);
        // Big-endian puts the first byte in the top eight bits (shift 24) and the fourth in the
        // lowest.
        v |= littleEndian() ? byte << (8 * i) : byte << (8 * (3 - i));
    }
    return v;
}

void ByteBuffer::setUInt8Value(int offset, uint8_t value)
{
    if (contains(offset, 1))
        bytes_[offset] = static_cast<char>(value);
}

void ByteBuffer::setUInt16Value(int offset, uint16_t value)
{
    if (!contains(offset, 2))
        return;
    const uint8_t lo = value & 0xFF, hi = value >> 8;
    setUInt8Value(offset, littleEndian() ? lo : hi);
    setUInt8Value(offset + 1, littleEndian() ? hi : lo);
}

void ByteBuffer::setUInt32Value(int offset, uint32_t value)
{
    if (!contains(offset, 4))
        return;
    for (int i = 0; i < 4; ++i) {
        const int shift = littleEndian() ? 8 * i : 8 * (3 - i);
        setUInt8Value(offset + i, static_cast<uint8_t>(value >> shift));
    }
}

QByteArray ByteBuffer::cStringValue(int offset, int fieldLength) const
{
    const QByteArray field = mid(offset, fieldLength);
    // A field with no zero byte comes back whole, so text that fills the field exactly has no
    // terminator.
    const qsizetype end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
}

void ByteBuffer::setStringValue(int offset, const QByteArray &text, int fieldLength)
{
    if (fieldLength <= 0)
        return;
    setBytes(offset, text.left(fieldLength));
}

QByteArray ByteBuffer::mid(int offset, int length) const
{
    if (offset < 0 || offset >= size() || length <= 0)
        return {};
    return bytes_.mid(offset, std::min(length, size() - offset));
}

void ByteBuffer::setBytes(int offset, const QByteArray &bytes)
{
    if (offset < 0 || offset >= size())
        return;
    // The copy stops at the room left: 5 bytes at offset 10 of a 12-byte buffer copy only 2.
    const int n = std::min(static_cast<int>(bytes.size()), size() - offset);
    std::copy_n(bytes.constData(), n, bytes_.data() + offset);
}

} // namespace platform
