/*
 * Tests the streams: reading, writing and seeking a memory stream, copying into a file stream,
 * error messages that name the file, and SetSize working the same way for both through TStream.
 */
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
  // After "world" has been read the position is at the end, so reading even one more byte throws
  // EStreamError.
  EXPECT_THROW(s.ReadBuffer(buf, 1), EStreamError);
  s.SetPosition(0);
  s.WriteString("J");
  EXPECT_EQ(s.Bytes(), "Jello world");
  // Writing 2 bytes past the end leaves a gap of two zero bytes: 11 bytes, two zeros and "!" make
  // 14.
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

TEST(Streams, SetSizeCutsOrLengthensAndKeepsThePosition) {
  testing_support::TempDir dir;
  const std::string path = dir.File("s.bin");
  TMemoryStream memory;
  TFileStream file(path, TFileStream::fmCreate);
  for (TStream* s : {static_cast<TStream*>(&memory), static_cast<TStream*>(&file)}) {
    s->WriteString("0123456789");
    s->SetPosition(4);
    // Cutting to 6 leaves the position at 4, which is still inside the stream. Lengthening to 8
    // afterwards adds two zero bytes.
    s->SetSize(6);
    EXPECT_EQ(s->Size(), 6);
    EXPECT_EQ(s->Position(), 4);
    s->SetSize(8);
    std::string back(8, '?');
    s->SetPosition(0);
    s->ReadBuffer(back.data(), 8);
    EXPECT_EQ(back, std::string("012345\0\0", 8));
  }
  EXPECT_THROW(memory.SetSize(-1), EStreamError);
  TFileStream reader(path, TFileStream::fmOpenRead);
  try {
    // A stream opened with fmOpenRead cannot be cut: the error names the path, and the file keeps
    // its 8 bytes.
    reader.SetSize(0);
    FAIL() << "a file opened for reading was cut";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
  }
  EXPECT_EQ(reader.Size(), 8);
}
