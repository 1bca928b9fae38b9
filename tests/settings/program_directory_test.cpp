#include "settings/program_directory.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

struct JoinCase {
  const char* directory;
  const char* fileName;
  const char* expected;
};

class JoinProgramPathCases : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinProgramPathCases, PutsOneSeparatorBetween) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(joinProgramPath(c.directory, c.fileName), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoinProgramPathCases,
    ::testing::Values(JoinCase{"/opt/netskim", "Netskim.ini", "/opt/netskim/Netskim.ini"},
                      JoinCase{"/opt/netskim/", "Netskim.ini", "/opt/netskim/Netskim.ini"},
                      JoinCase{"/", "blank.html", "/blank.html"},
                      JoinCase{"/opt/netskim", "images.html", "/opt/netskim/images.html"},
                      // Only a separator at the very end counts.
                      JoinCase{"/opt/net skim/x", "new.html", "/opt/net skim/x/new.html"},
                      JoinCase{"", "Netskim.ini", "Netskim.ini"}));

TEST(SettingsFilePath, IsNetskimIniInTheDirectory) {
  EXPECT_EQ(settingsFilePath("/home/user/netskim"), "/home/user/netskim/Netskim.ini");
  EXPECT_EQ(settingsFilePath("/home/user/netskim/"), "/home/user/netskim/Netskim.ini");
}

}  // namespace
}  // namespace netskim
