// Open files: a read past the end gives only the bytes there, and each
// failed read or write gives the run-time error the user is told.
#include "common/vb_file_handle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/tests/error_of.h"
#include "common/vb_error.h"
#include "testing/temp_drive.h"

namespace {

using commontest::ErrorOf;

TEST(FileHandle, AReadPastTheEndGivesOnlyTheBytesThere) {
  protamsu::testing::TempDrive drive{"common", {"ProTamsu/Temp"}};
  const std::filesystem::path path = drive.Root() / "ProTamsu" / "Temp" / "Five.Bin";
  {
    vb::FileHandle w(path, vb::FileHandle::Open::Write);
    w.Append("abcde");
    w.Close();
  }
  const vb::FileHandle r(path, vb::FileHandle::Open::Read);
  EXPECT_EQ(r.ReadAt(3, 10), "de");
  EXPECT_EQ(r.ReadAt(5, 4), "");
  EXPECT_EQ(r.ReadAll(), "abcde");
}

TEST(FileHandle, EachFailedReadOrWriteGivesItsError) {
  const struct {
    int err;
    int32_t number;
  } kCases[] = {{ENOSPC, vb::kErrDiskFull},      {EDQUOT, vb::kErrDiskFull}, {EFBIG, vb::kErrDiskFull},
                {EBADF, vb::kErrPathFileAccess}, {EIO, vb::kErrDeviceIo}};
  for (const auto& c : kCases) EXPECT_EQ(ErrorOf([&] { vb::RaiseIoError(c.err); }), c.number) << c.err;
}

}  // namespace
