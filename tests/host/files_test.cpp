/*
 * Covers path splitting and joining, extension lookup, bit masks, the temporary folder and the
 * test for existing files. The name functions work on caller-owned buffers of fixed size, and
 * several cases pass one buffer as both input and output. The temporary folder is process-wide
 * state: setting it changes what GetTempDirectory() returns from then on, so the test that names
 * its own folder returns to the default at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "host/Files.h"

namespace {

TEST(FileNames, ReduceSplitsOnBothSeparators) {
  struct Row {
    const char *path, *dir, *name, *ext;
  } rows[] = {
      {"/a/b/part.dwg", "/a/b/", "part", ".dwg"},
      {"C:\\dwg\\x.y.DXF", "C:\\dwg\\", "x.y", ".DXF"},
      {"mixed/dir\\file", "mixed/dir\\", "file", ""},
      {"noext", "", "noext", ""},
      {"dir.v2/file", "dir.v2/", "file", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    char dir[HOST_PATH_MAX], name[HOST_PATH_MAX], ext[HOST_EXT_MAX];
    // The cut comes after the last separator of either kind, and the extension starts at the last
    // dot behind it. "x.y.DXF" thus keeps "x.y" as its name, while the dot in "dir.v2/file"
    // belongs to the directory and gives no extension.
    EXPECT_EQ(reduce_filename(r.path, dir, name, ext), 1);
    EXPECT_STREQ(dir, r.dir);
    EXPECT_STREQ(name, r.name);
    EXPECT_STREQ(ext, r.ext);
  }
}

TEST(FileNames, ReduceIntoTheSameBufferAndOverlongParts) {
  char buf[HOST_PATH_MAX] = "/tmp/q/drawing.dwg";
  char dir[HOST_PATH_MAX], ext[HOST_EXT_MAX];
  // The name is written over the path being read, so the directory and extension must not be lost
  // when that happens.
  EXPECT_EQ(reduce_filename(buf, dir, buf, ext), 1);
  EXPECT_STREQ(buf, "drawing");
  EXPECT_STREQ(dir, "/tmp/q/");

  std::string longExt = "/x/file." + std::string(30, 'e');
  char name[HOST_PATH_MAX] = "junk";
  // The dot and 30 letters are too long for the extension buffer. All three outputs are emptied,
  // including the name that held "junk".
  EXPECT_EQ(reduce_filename(longExt.c_str(), dir, name, ext), 0);
  EXPECT_STREQ(dir, ""); // nothing half-split is handed on
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(ext, "");
  std::string longDir = std::string(300, 'd') + "/f.dwg";
  EXPECT_EQ(reduce_filename(longDir.c_str(), dir, name, ext), 0);
}

TEST(FileNames, BuildWritesIntoTheNameBuffer) {
  char name[HOST_PATH_MAX] = "report";
  EXPECT_EQ(build_filename(name, "/tmp/d/", ".doc"), 1);
  EXPECT_STREQ(name, "/tmp/d/report.doc");
  // The directory may be the name buffer itself.
  char self[HOST_PATH_MAX] = "ab/";
  // Directory and name are both "ab/" in one buffer, so the join must read both before overwriting
  // either.
  EXPECT_EQ(build_filename(self, self, ".x"), 1);
  EXPECT_STREQ(self, "ab/ab/.x");
  std::string dir(250, 'd');
  char n2[HOST_PATH_MAX] = "0123456789";
  // 250 + 10 + 4 characters do not fit, and the buffer is emptied rather than left with its old
  // name.
  EXPECT_EQ(build_filename(n2, dir.c_str(), ".doc"), 0);
  EXPECT_STREQ(n2, ""); // never a cut-off path
}

TEST(FileNames, ExtensionIgnoringNumbers) {
  struct Row {
    const char *path, *ext;
  } rows[] = {{"a/b.dwf", ".dwf"}, {"b.DWF.3", ".DWF"}, {"c.12", ".12"},
              {"none", ""},        {"d.v1/e", ""},      {"f.dwg.", "."}};
  // A numeric last part is skipped when another extension stands before it, so "b.DWF.3" gives
  // ".DWF" without the ".3". In "c.12" there is nothing before it, and ".12" is the answer.
  for (const Row& r : rows) EXPECT_STREQ(PathFindExtensionIgnoreNumbers(r.path), r.ext) << r.path;
}

TEST(FileNames, BitMasks) {
  uint8_t mask[5] = {};
  init_bit_mask(5, 255, mask);
  for (uint8_t b : mask) EXPECT_EQ(b, 0xFF);
  set_bit_mask(0, 8, 9, mask);
  // Bit 9 is bit 1 of byte 1, counted from the low end, so clearing it turns 0xFF into 0xFD.
  EXPECT_EQ(mask[1], 0xFD);
  set_bit_mask(1, 8, 9, mask);
  EXPECT_EQ(mask[1], 0xFF);
}

TEST(TempDirectory, PrivateFolderWithModeSevenHundred) {
  ASSERT_EQ(host_set_temp_directory(nullptr), 1);
  std::string d = GetTempDirectory();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), '/');
  struct stat st{};
  ASSERT_EQ(lstat(d.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask drops the file type bits, which st_mode holds next to the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, geteuid());
}

TEST(TempDirectory, NamedFolderIsUsedOnlyWhenPrivate) {
  // Copied into a string because the calls below change the current folder.
  std::string base = std::string(GetTempDirectory());
  std::string mine = base + "named";
  ASSERT_EQ(host_set_temp_directory(mine.c_str()), 1); // made 0700
  EXPECT_EQ(std::string(GetTempDirectory()), mine + "/");
  struct stat st{};
  ASSERT_EQ(stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::string shared = base + "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  // mkdir() has the process umask applied to its mode, so the wide permissions need a separate
  // chmod().
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  EXPECT_EQ(host_set_temp_directory(shared.c_str()), 0);
  EXPECT_NE(std::string(GetTempDirectory()), shared + "/");
  rmdir(shared.c_str());
  // Removes the folder while it is still the current one, so the call that follows has to choose
  // another.
  rmdir(mine.c_str());
  host_set_temp_directory(nullptr);
}

TEST(FileExists, RegularFilesOnly) {
  std::string d = GetTempDirectory();
  std::string f = d + "exists.txt";
  FILE* fp = fopen(f.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  EXPECT_EQ(file_exists(f.c_str(), 0), 1);
  // The folder certainly exists, yet the answer is 0 because it is not a regular file.
  EXPECT_EQ(file_exists(d.c_str(), 0), 0);
  EXPECT_EQ(file_exists((d + "missing").c_str(), 0), 0);
  EXPECT_EQ(file_exists(nullptr, 0), 0);
  unlink(f.c_str());
}

} // namespace
