// varn plan -o onto every kind of name a user may give: after the run each is the kind
// of file it was and holds what standard output would have had, or the run failed with
// a message and changed nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;

const std::string plan_text = "tx_mhz,rx_mhz\n146.52,146.52\n450.0125,460.0125\n";

// Everything a reader of a FIFO or a socket got, read until the writer closed.
std::string read_all(int fd) {
  std::string got;
  char block[4096];
  for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;) got.append(block, block + n);
  return got;
}

class PlanOutputTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    plan_ = scratch_.write("plan.csv", plan_text);
    expected_ = run_program({"plan", plan_}).out;
    ASSERT_FALSE(expected_.empty());
  }
  // as_other_user: run by root, the program runs as nobody.
  ProgramEnd plan_to(const std::string& out, bool as_other_user = false) const {
    return run_program({"plan", plan_, "-o", out}, {.as_other_user = as_other_user});
  }

  ScratchDir scratch_{"varn-output-target"};
  const fs::path dir_ = scratch_.path();
  std::string plan_;
  std::string expected_;
};

TEST_F(PlanOutputTarget, FilesAndLinksAreReplacedAndTheirKindKept) {
  struct Case {
    const char* what;
    std::function<std::string(const fs::path&)> make;  // the name given to -o
    std::function<void(const fs::path&, const std::string&)> check;
  };
  const auto holds = [this](const fs::path& path) {
    EXPECT_EQ(read_text_file(path), expected_) << path;
  };
  const Case cases[] = {
      {"a missing name", [](const fs::path& d) { return (d / "new.txt").string(); },
       [&](const fs::path& d, const std::string&) {
         holds(d / "new.txt");
         struct stat info {};
         ASSERT_EQ(stat((d / "new.txt").c_str(), &info), 0);
         EXPECT_EQ(
             info.st_mode & 0777, 0666U & ~[] {
               const mode_t mask = umask(0);
               umask(mask);
               return mask;
             }());
       }},
      {"a regular file of mode 640",
       [](const fs::path& d) {
         std::ofstream(d / "old.txt") << "old text that is longer than the plan, much longer\n";
         chmod((d / "old.txt").c_str(), 0640);
         return (d / "old.txt").string();
       },
       [&](const fs::path& d, const std::string&) {
         holds(d / "old.txt");
         struct stat info {};
         ASSERT_EQ(stat((d / "old.txt").c_str(), &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0640U);
       }},
      {"a symbolic link",
       [](const fs::path& d) {
         fs::create_directory(d / "real");
         std::ofstream(d / "real" / "target.txt") << "old";
         fs::create_symlink("real/target.txt", d / "link.txt");
         return (d / "link.txt").string();
       },
       [&](const fs::path& d, const std::string&) {
         EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
         EXPECT_EQ(fs::read_symlink(d / "link.txt"), "real/target.txt");
         holds(d / "real" / "target.txt");
       }},
      {"a link to a link to a missing file",
       [](const fs::path& d) {
         fs::create_symlink("second", d / "first");
         fs::create_symlink("made.txt", d / "second");
         return (d / "first").string();
       },
       [&](const fs::path& d, const std::string&) {
         EXPECT_TRUE(fs::is_symlink(d / "first"));
         EXPECT_TRUE(fs::is_symlink(d / "second"));
         holds(d / "made.txt");
       }},
      {"one name of a hard link",
       [](const fs::path& d) {
         std::ofstream(d / "one.txt") << "old";
         fs::create_hard_link(d / "one.txt", d / "two.txt");
         return (d / "one.txt").string();
       },
       [&](const fs::path& d, const std::string&) {
         holds(d / "one.txt");
         holds(d / "two.txt");
         EXPECT_EQ(fs::hard_link_count(d / "one.txt"), 2U);
       }},
      {"a name of 250 bytes",
       [](const fs::path& d) { return (d / std::string(250, 'n')).string(); },
       [&](const fs::path& d, const std::string&) { holds(d / std::string(250, 'n')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / "case";
    fs::create_directory(folder);
    const std::string out = c.make(folder);
    const ProgramEnd run = plan_to(out);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    c.check(folder, out);
    // Nothing is left beside the output.
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
    fs::remove_all(folder);
  }
}

TEST_F(PlanOutputTarget, StandardOutputThroughALinkGetsTheTextInPlace) {
  // /dev/stdout's own kind of link, made here: /proc/self/fd/1 is whatever the
  // program's standard output is, here the file the test collects it in.
  fs::create_symlink("/proc/self/fd/1", dir_ / "stdout");
  const ProgramEnd run = plan_to((dir_ / "stdout").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected_);
  EXPECT_EQ(fs::read_symlink(dir_ / "stdout"), "/proc/self/fd/1");
}

TEST_F(PlanOutputTarget, ADeviceIsWrittenIntoNeverReplaced) {
  const fs::path null_device = dir_ / "null";
  const fs::path full_device = dir_ / "full";
  if (mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod(full_device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "making a device node needs root: " << std::strerror(errno);
  }
  const ProgramEnd to_null = plan_to(null_device.string());
  EXPECT_EQ(to_null.status, 0) << to_null.err;
  // A full device takes nothing: the run says so, and the device stays a device.
  const ProgramEnd to_full = plan_to(full_device.string());
  EXPECT_EQ(to_full.status, 1);
  EXPECT_EQ(to_full.err, "varn: " + full_device.string() + ": No space left on device\n");
  for (const fs::path& device : {null_device, full_device}) {
    struct stat info {};
    ASSERT_EQ(lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << device;
  }
  EXPECT_EQ(to_null.out, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(PlanOutputTarget, AFifoAndASocketGetTheTextFromTheirOwnEnd) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string from_fifo;
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    from_fifo = read_all(fd);
    close(fd);
  });
  const ProgramEnd to_fifo = plan_to(fifo.string());
  reader.join();
  EXPECT_EQ(to_fifo.status, 0) << to_fifo.err;
  EXPECT_EQ(from_fifo, expected_);
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path socket_path = dir_ / "socket";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets interface
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  std::string from_socket;
  std::thread server([&] {
    const int connection = accept(listener, nullptr, nullptr);
    from_socket = read_all(connection);
    close(connection);
  });
  const ProgramEnd to_socket = plan_to(socket_path.string());
  server.join();
  close(listener);
  EXPECT_EQ(to_socket.status, 0) << to_socket.err;
  EXPECT_EQ(from_socket, expected_);
  EXPECT_TRUE(fs::is_socket(socket_path));
}

TEST_F(PlanOutputTarget, TheInputAndAnUnwritableFolderAreRefusedAndNothingChanges) {
  // The plan itself, by its name and through a link to it.
  fs::create_symlink("plan.csv", dir_ / "plan-link.csv");
  for (const std::string& out : {plan_, (dir_ / "plan-link.csv").string()}) {
    const ProgramEnd run = plan_to(out);
    EXPECT_EQ(run.status, 2) << out;
    EXPECT_EQ(run.err,
              "varn: plan: -o: '" + out +
                  "' is the plan being read\nTry 'varn plan --help' for more information.\n");
    EXPECT_EQ(read_text_file(plan_), plan_text);
  }
  // A folder the program may not write into: the run fails, the folder stays empty.
  // (Root writes anywhere, so the program runs as another user, who may read the plan.)
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  chmod(locked.c_str(), 0555);
  chmod(dir_.c_str(), 0755);
  chmod(plan_.c_str(), 0644);
  const ProgramEnd run = plan_to((locked / "out.txt").string(), true);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "varn: " + (locked / "out.txt").string() + ": Permission denied\n");
  EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
}  // namespace varn
