#include "platform/bytebuffer.h"

#include <gtest/gtest.h>

using platform::ByteBuffer;

TEST(ByteBuffer, StartsZeroedAndLittleEndian)
{
    ByteBuffer b(6);
    EXPECT_EQ(b.size(), 6);
    EXPECT_EQ(b.data(), QByteArray(6, '\0'));
    EXPECT_TRUE(b.littleEndian());
    EXPECT_EQ(ByteBuffer(-3).size(), 0);
}

TEST(ByteBuffer, ByteOrders)
{
    ByteBuffer b(6);
    b.setUInt16Value(0, 0x1936);
    b.setUInt32Value(2, 0x0A0B0C0D);
    EXPECT_EQ(b.data(), QByteArray("\x36\x19\x0D\x0C\x0B\x0A", 6));
    EXPECT_EQ(b.uint16Value(0), 0x1936);
    EXPECT_EQ(b.uint32Value(2), 0x0A0B0C0Du);

    b.setByteOrder(ByteBuffer::ByteOrder::BigEndian);
    EXPECT_EQ(b.uint16Value(0), 0x3619);
    b.setUInt16Value(0, 0x0200);
    b.setUInt32Value(2, 0x01020304);
    EXPECT_EQ(b.data(), QByteArray("\x02\x00\x01\x02\x03\x04", 6));
    EXPECT_EQ(b.uint32Value(2), 0x01020304u);
    b.setUInt8Value(5, 0xFF);
    EXPECT_EQ(b.uint8Value(5), 0xFF);
}

TEST(ByteBuffer, NothingOutsideTheBuffer)
{
    ByteBuffer b(4);
    b.setUInt32Value(0, 0x01020304);
    struct Read {
        int offset;
        int width;
    };
    // Reads that would reach past either end answer 0.
    for (const Read r : {Read{-1, 1}, Read{4, 1}, Read{3, 2}, Read{1, 4}, Read{2147483647, 4}, Read{-2147483647, 2}}) {
        const uint32_t v = r.width == 1 ? b.uint8Value(r.offset) : r.width == 2 ? b.uint16Value(r.offset) : b.uint32Value(r.offset);
        EXPECT_EQ(v, 0u) << r.offset << "/" << r.width;
    }
    // Writes that would reach past it change nothing.
    const QByteArray before = b.data();
    b.setUInt8Value(4, 9);
    b.setUInt16Value(3, 9);
    b.setUInt32Value(1, 9);
    b.setUInt32Value(-1, 9);
    b.setBytes(-2, "zz");
    EXPECT_EQ(b.data(), before);
    // A run of bytes is cut at the end.
    b.setBytes(2, "abcdef");
    EXPECT_EQ(b.data(), QByteArray("\x04\x03" "ab", 4));
    EXPECT_EQ(b.mid(3, 10), "b");
    EXPECT_EQ(b.mid(4, 1), QByteArray());
}

TEST(ByteBuffer, FixedLengthTextFields)
{
    ByteBuffer b(10);
    b.setStringValue(2, "hello world", 5); // cut to the field
    EXPECT_EQ(b.data(), QByteArray("\0\0hello\0\0\0", 10));
    EXPECT_EQ(b.cStringValue(2, 8), "hello");   // stops at the first zero
    EXPECT_EQ(b.cStringValue(2, 3), "hel");     // no zero in the field: the whole field
    EXPECT_EQ(b.cStringValue(6, 100), "o");     // field past the end: cut at the end
    ByteBuffer full = ByteBuffer::fromBytes("abcd");
    EXPECT_EQ(full.cStringValue(0, 4), "abcd"); // no terminating zero anywhere
    EXPECT_EQ(full.cStringValue(9, 4), "");
}

TEST(ByteBuffer, WholeBufferComparison)
{
    ByteBuffer a = ByteBuffer::fromBytes("abc");
    ByteBuffer b(3);
    b.setBytes(0, "abc");
    b.setByteOrder(ByteBuffer::ByteOrder::BigEndian);
    EXPECT_TRUE(a == b);
    b.setUInt8Value(2, 'd');
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(ByteBuffer::fromBytes(QByteArray("abc\0", 4)) == a);
}
