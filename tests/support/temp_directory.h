#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace netskim::testing {

// A fresh directory of its own for each test, removed with everything in it afterwards.
class TempDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    const std::string unique = std::to_string(random()) + "-" + std::to_string(random());
    directory_ = std::filesystem::temp_directory_path() / ("netskim-test-" + unique);
    std::filesystem::create_directories(directory_);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string pathOf(std::string_view name) const { return (directory_ / name).string(); }

  static void writeFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // How many entries the directory holds, so tests see that no temporary file stays behind.
  std::size_t entryCount() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory_)) ++count;
    return count;
  }

  std::filesystem::path directory_;
};

}  // namespace netskim::testing
