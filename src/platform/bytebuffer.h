#pragma once
// A fixed-size block of bytes with a selectable byte order, for building and reading
// wire formats. Every access is bounds-checked: a read that would reach past the end
// answers 0 (or the bytes that are there), a write that would reach past it changes
// nothing. Wire code can therefore never read or write outside what arrived.

#include <QByteArray>
#include <cstdint>

namespace platform {

class ByteBuffer {
public:
    enum class ByteOrder { LittleEndian, BigEndian };

    // size zero-filled bytes; a negative size gives an empty buffer.
    explicit ByteBuffer(int size = 0);
    // A copy of bytes, as long as bytes.
    static ByteBuffer fromBytes(const QByteArray &bytes);

    int size() const { return static_cast<int>(bytes_.size()); }
    ByteOrder byteOrder() const { return order_; }
    void setByteOrder(ByteOrder order) { order_ = order; }
    bool littleEndian() const { return order_ == ByteOrder::LittleEndian; }
    void setLittleEndian(bool little) { order_ = little ? ByteOrder::LittleEndian : ByteOrder::BigEndian; }

    // True when length bytes from offset lie inside the buffer.
    bool contains(int offset, int length) const;

    uint8_t uint8Value(int offset) const;
    uint16_t uint16Value(int offset) const;
    uint32_t uint32Value(int offset) const;
    void setUInt8Value(int offset, uint8_t value);
    void setUInt16Value(int offset, uint16_t value);
    void setUInt32Value(int offset, uint32_t value);

    // The bytes of a fixed-length text field up to its first zero byte, or the whole
    // field when it holds none; a field reaching past the end is cut at the end.
    QByteArray cStringValue(int offset, int fieldLength) const;
    // Writes at most fieldLength bytes of text from offset (cut at the buffer's end);
    // the rest of the field is left as it was.
    void setStringValue(int offset, const QByteArray &text, int fieldLength);

    // Up to length bytes from offset, fewer where the buffer ends.
    QByteArray mid(int offset, int length) const;
    // Copies bytes in from offset, cut at the buffer's end.
    void setBytes(int offset, const QByteArray &bytes);

    const QByteArray &data() const { return bytes_; }

    // Whole-buffer comparison: same size and same bytes (byte order is not content).
    bool operator==(const ByteBuffer &other) const { return bytes_ == other.bytes_; }
    bool operator!=(const ByteBuffer &other) const { return !(*this == other); }

private:
    QByteArray bytes_;
    ByteOrder order_ = ByteOrder::LittleEndian;
};

} // namespace platform
