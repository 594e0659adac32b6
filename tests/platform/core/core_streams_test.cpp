#include <gtest/gtest.h>

#include "platform/core/streams.h"
#include "tests/support/temp_dir.h"

TEST(Streams, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream s;
  s.WriteString("hello world");
  EXPECT_EQ(s.Size(), 11);
  s.SetPosition(6);
  char buf[5];
  s.ReadBuffer(buf, 5);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_THROW(s.ReadBuffer(buf, 1), EStreamError);
  s.SetPosition(0);
  s.WriteString("J");
  EXPECT_EQ(s.Bytes(), "Jello world");
  s.Seek(2, SeekOrigin::End);  // writing past the end fills with zero bytes
  s.WriteString("!");
  EXPECT_EQ(s.Bytes(), std::string("Jello world\0\0!", 14));
}

TEST(Streams, FileStreamCopiesAndNamesTheFileOnFailure) {
  testing_support::TempDir dir;
  {
    TFileStream out(dir.File("f.bin"), TFileStream::fmCreate);
    TMemoryStream source;
    source.WriteString(std::string(100000, 'x'));
    out.CopyFrom(source, 0);
  }
  TFileStream in(dir.File("f.bin"), TFileStream::fmOpenRead);
  EXPECT_EQ(in.Size(), 100000);
  try {
    TFileStream missing(dir.File("none"), TFileStream::fmOpenRead);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(dir.File("none")), std::string::npos);
  }
}
