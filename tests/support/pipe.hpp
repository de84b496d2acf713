#pragma once
// A pipe for tests: the code under test takes one end as its input or output, the
// test fills or drains the other.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>

namespace varn {

// A pipe whose read end the console takes as input, or whose write end it takes
// as output; the test fills or drains the other end.
class Pipe {
 public:
  Pipe() {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    read_ = ends[0];
    write_ = ends[1];
  }
  explicit Pipe(const std::string& bytes) : Pipe() {
    put(bytes);
    close_write();
  }
  ~Pipe() {
    if (read_ >= 0) close(read_);
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  [[nodiscard]] int read_end() const { return read_; }
  [[nodiscard]] int write_end() const { return write_; }
  void put(const std::string& bytes) const {
    EXPECT_EQ(write(write_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void close_write() {
    if (write_ >= 0) close(write_);
    write_ = -1;
  }
  // Everything written so far, without waiting for more.
  [[nodiscard]] std::string drain() const {
    std::string out;
    pollfd p{read_, POLLIN, 0};
    char buffer[512];
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) {
      const ssize_t n = read(read_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace varn
