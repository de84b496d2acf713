#pragma once
// A folder of a test's own under /tmp, removed with everything in it when the test
// ends. Folders the test made read-only are opened again first, so that they go too.
//
//   ScratchDir scratch("varn-plan-test");
//   const std::string plan = scratch.write("radio.csv", "tx_mhz\n146.52\n");
//   EXPECT_EQ(scratch.read("out.txt"), expected);

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tests/support/child_output.hpp"

namespace varn {

class ScratchDir {
 public:
  // The folder is /tmp/NAME-XXXXXX; the name tells whose it is when one is left over.
  explicit ScratchDir(const std::string& name = "varn-test") {
    std::string pattern = "/tmp/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp " << pattern << ": " << std::strerror(errno);
      return;
    }
    path_ = pattern;
  }
  ~ScratchDir() {
    if (path_.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto entry = fs::recursive_directory_iterator(path_, ignored);
         entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
      if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
        fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const {
    return path_ / name;
  }
  // A file in the folder holding the bytes as they are; its path.
  std::string write(const std::filesystem::path& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  // A file of the folder, byte for byte; empty when it cannot be read.
  [[nodiscard]] std::string read(const std::filesystem::path& name) const {
    return read_text_file(path_ / name);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace varn
