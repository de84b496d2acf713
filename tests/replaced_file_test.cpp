/*
 * Checks a file writer that collects new text in a second file beside the target and puts it in
 * place at commit, so until then a reader sees the old text. The calls go in order: construct, ask
 * open_error, write, commit. Each test has a scratch directory of its own and counts its entries,
 * which shows whether a waiting file exists or was left behind.
 */
#include "app/replaced_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/child_output.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

class ReplacedFileTest : public ::testing::Test {
 protected:
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                  std::filesystem::directory_iterator()));
  }
  ScratchDir scratch_{"varn-replaced"};
  // Declared after scratch_ because it is initialised from it.
  const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(ReplacedFileTest, TheOldFileStaysUntilTheCommit) {
  const std::filesystem::path path = dir_ / "out.txt";
  std::ofstream(path) << "old";
  // An uncommon mode, so that the check at the end cannot pass merely through the usual mode of a
  // new file.
  chmod(path.c_str(), 0604);
  {
    ReplacedFile file(path.string());
    ASSERT_EQ(file.open_error(), 0);
    file.write("new ");
    file.write("text");
    EXPECT_EQ(read_text_file(path), "old");
    EXPECT_EQ(entries(), 2U);  // the new file waits beside the old one
    EXPECT_EQ(file.commit(), 0);
  }
  EXPECT_EQ(read_text_file(path), "new text");
  EXPECT_EQ(entries(), 1U);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604U) << "a replaced file keeps its mode";
}

TEST_F(ReplacedFileTest, WithoutACommitNothingChanges) {
  const std::filesystem::path path = dir_ / "out.txt";
  {
    ReplacedFile file(path.string());
    file.write("never seen");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(entries(), 0U);
}

TEST_F(ReplacedFileTest, FailuresCarryTheirErrno) {
  ReplacedFile missing((dir_ / "no" / "out.txt").string());
  EXPECT_EQ(missing.open_error(), ENOENT);
  // A directory cannot be renamed over.
  std::filesystem::create_directory(dir_ / "taken");
  {
    ReplacedFile over_directory((dir_ / "taken").string());
    over_directory.write("x");
    // Opening and writing go to the waiting file, so the clash with the directory only shows at
    // the commit.
    EXPECT_EQ(over_directory.commit(), EISDIR);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken"));
  // Only the directory itself is left: the waiting file is gone after a failed commit too.
  EXPECT_EQ(entries(), 1U);
}

}  // namespace
}  // namespace varn
