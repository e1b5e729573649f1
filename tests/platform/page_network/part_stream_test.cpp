// A part's body on its way to the engine: read across the chunks it came
// in, in order, and its end told only once all of it has been read.
#include "platform/page_network/part_stream.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(PartBuffer, ReadsAcrossChunksInOrderAndEndsOnlyWhenAllIsRead)
{
    PartBuffer buffer;
    char into[16];
    EXPECT_EQ(buffer.take(into, sizeof into), 0) << "nothing yet, more to come";
    buffer.append("front ");
    buffer.append("");
    buffer.append("photo, ");
    EXPECT_EQ(buffer.waiting(), 13);
    EXPECT_EQ(buffer.take(into, 4), 4);
    EXPECT_EQ(QByteArray(into, 4), QByteArray("fron"));
    // More comes while the rest of the first chunks waits unread.
    buffer.append("second floor");
    buffer.finish();
    EXPECT_FALSE(buffer.ended());
    QByteArray read;
    qint64 got = 0;
    while ((got = buffer.take(into, 5)) > 0)
        read += QByteArray(into, got);
    EXPECT_EQ(read, QByteArray("t photo, second floor"));
    EXPECT_EQ(got, -1) << "the end, as a file's read tells it";
    EXPECT_TRUE(buffer.ended());
    EXPECT_EQ(buffer.waiting(), 0);
}

} // namespace
} // namespace ff
