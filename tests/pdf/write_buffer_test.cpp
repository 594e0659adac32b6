/*
 * Writes pieces from 1 to 70000 bytes after 4 bytes already in the target. It checks that Position
 * counts those 4 bytes plus everything written, that small writes wait until Flush, that Flush
 * leaves all bytes in order, and that Seek throws.
 */
#include <gtest/gtest.h>

#include "pdf/pdf_write_buffer.h"

TEST(PdfWriteBuffer, KeepsOrderAndCountsPositionWithoutFlushing) {
  TMemoryStream target;
  target.WriteString("head");
  TPdfWriteBuffer out(target);
  const std::string big(20000, 'B'), block(70000, 'C');
  std::string expected = "head";
  for (const std::string& piece : {std::string("a"), big, std::string("bc"), block, std::string(100, 'd')}) {
    out.WriteString(piece);
    expected += piece;
    EXPECT_EQ(out.Position(), static_cast<int64_t>(expected.size()));
  }
  for (int i = 0; i < 5000; ++i) {
    out.WriteString("0123456789abcdef");
    expected += "0123456789abcdef";
  }
  EXPECT_LT(target.Bytes().size(), expected.size()) << "small pieces wait in the buffer";
  out.Flush();
  EXPECT_EQ(target.Bytes(), expected);
  EXPECT_THROW(out.Seek(0, SeekOrigin::Beginning), EStreamError);
}
