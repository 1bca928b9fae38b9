#include "settings/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_directory.h"

namespace netskim {
namespace {

using namespace std::string_view_literals;

struct CopyCase {
  std::string_view name;
  std::vector<std::string_view> texts;
  std::size_t bufferSize;
  std::size_t expectedCount;
  std::string_view expectedBytes;  // the whole buffer
};

class CopyNulSeparatedCases : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyNulSeparatedCases, FillsTheBufferAsTheProfileFunctionsDo) {
  const CopyCase& c = GetParam();
  std::vector<char> buffer(c.bufferSize, '#');
  EXPECT_EQ(copyNulSeparated(c.texts, buffer), c.expectedCount);
  EXPECT_EQ(std::string_view(buffer.data(), buffer.size()), c.expectedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopyNulSeparatedCases,
    ::testing::Values(CopyCase{"AllFit", {"a=1", "bb=2"}, 12, 9, "a=1\0bb=2\0\0##"sv},
                      CopyCase{"ExactFit", {"a=1", "bb=2"}, 10, 9, "a=1\0bb=2\0\0"sv},
                      CopyCase{"LastCut", {"a=1", "bb=2"}, 8, 6, "a=1\0bb\0\0"sv},
                      CopyCase{"FirstCut", {"abcdef"}, 4, 2, "ab\0\0"sv},
                      CopyCase{"NoRoomForTheNext", {"ab", "cd"}, 4, 2, "ab\0\0"sv},
                      CopyCase{"Empty", {}, 3, 0, "\0##"sv},
                      CopyCase{"OneByte", {"a"}, 1, 0, "\0"sv},
                      CopyCase{"NoBuffer", {"a"}, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyToBuffer, CutsToOneLessThanTheBuffer) {
  std::array<char, 4> buffer{};
  EXPECT_EQ(copyToBuffer("abcdef", buffer), 3u);
  EXPECT_EQ(std::string_view(buffer.data(), 4), "abc\0"sv);
  EXPECT_EQ(copyToBuffer("", buffer), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(copyToBuffer("x", std::span<char>()), 0u);
}

class ProfileFile : public testing::TempDirectoryTest {};

TEST_F(ProfileFile, ReadingSetsErrnoOnlyForSystemErrors) {
  const std::string missing = pathOf("missing.ini");
  std::array<char, 255> buffer{};
  errno = EBADF;
  EXPECT_EQ(readProfileString("S", "k", "default", buffer, missing), 7u);
  EXPECT_EQ(std::string(buffer.data()), "default");
  EXPECT_EQ(errno, ENOENT);

  const std::string file = pathOf("present.ini");
  writeFile(file, "[S]\nk=v\n");
  errno = EBADF;
  EXPECT_EQ(readProfileString("S", "absent", "", buffer, file), 0u);
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(readProfileString("S", "k", "", buffer, file), 1u);
  EXPECT_EQ(errno, 0);

  std::vector<char> list(32767);
  EXPECT_EQ(readProfileSection("S", list, directory_.string()), 0u);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(readProfileSectionNames(list, "/dev/null"), 0u);
  EXPECT_EQ(errno, EINVAL);
}

struct UnwritableCase {
  std::string_view name;
  std::string_view section;
  std::string_view key;
  std::string_view value;
  std::string_view file;  // under the test directory; "plain" there is a regular file
  int expectedErrno;
};

class UnwritableCases : public testing::TempDirectoryTest,
                        public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableCases, FailsWithTheErrnoAndLeavesNothingBehind) {
  const UnwritableCase& c = GetParam();
  writeFile(pathOf("plain"), "[S]\nk=v\n");
  EXPECT_FALSE(writeProfileString(c.section, c.key, c.value, pathOf(c.file)));
  EXPECT_EQ(errno, c.expectedErrno);
  EXPECT_EQ(readFile(pathOf("plain")), "[S]\nk=v\n");
  EXPECT_EQ(entryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnwritableCases,
    ::testing::Values(UnwritableCase{"ParentMissing", "S", "k", "v", "no/such/dir/x.ini", ENOENT},
                      UnwritableCase{"UnderARegularFile", "S", "k", "v", "plain/x.ini", ENOTDIR},
                      UnwritableCase{"SectionWithBracket", "S]", "k", "v", "plain", EINVAL},
                      UnwritableCase{"KeyWithEquals", "S", "k=1", "v", "plain", EINVAL},
                      UnwritableCase{"ValueWithNewline", "S", "k", "v\n[T]", "plain", EINVAL},
                      UnwritableCase{"ValueWithNul", "S", "k", "v\0w"sv, "plain", EINVAL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileFile, WritingKeepsThePermissionsAndLeavesNoTemporaryFile) {
  const std::string file = pathOf("settings.ini");
  writeFile(file, "[S]\nk=v\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  EXPECT_TRUE(writeProfileString("S", "k", "w", file));
  EXPECT_EQ(errno, 0);
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(readFile(file), "[S]\nk=w\n");
  EXPECT_EQ(entryCount(), 1u);
}

TEST_F(ProfileFile, SectionEntriesWithoutEqualsArePassedOver) {
  const std::string file = pathOf("settings.ini");
  EXPECT_TRUE(writeProfileSection("S", "a=1\0bare\0b=2\0\0c=3\0"sv, file));
  EXPECT_EQ(readFile(file), "[S]\na=1\nb=2\n");
  EXPECT_FALSE(writeProfileSection("S", "a=1\0;c=3\0"sv, file));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(readFile(file), "[S]\na=1\nb=2\n");
}

}  // namespace
}  // namespace netskim
