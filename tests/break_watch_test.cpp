/*
 * Runs BreakWatch against a recv that really blocks, on one end of a socket pair whose other end
 * stays silent. A test sets a check or leaves it out, calls begin with the descriptor, may wait,
 * and then calls end, which tells by its result or an exception how the call finished. The peer is
 * declared before the watch, so the descriptors are closed only after the watch is gone.
 */
#include "console/printer/break_watch.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace varn {
namespace {

using namespace std::chrono_literals;

// A socket a call waits on for an answer that never comes.
class SilentPeer {
 public:
  SilentPeer() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0); }
  ~SilentPeer() {
    close(ends_[0]);
    close(ends_[1]);
  }
  // A copy would close the same two descriptors a second time.
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;
  [[nodiscard]] int fd() const { return ends_[0]; }
  // The call: blocks until an answer or the end of the connection; the bytes read.
  [[nodiscard]] ssize_t wait_for_answer() const {
    char byte = 0;
    // recv gives 0 at the end of the stream and -1 on an error, so the 0 the tests expect means a
    // shutdown and not a bad descriptor.
    return recv(ends_[0], &byte, 1, 0);
  }

 private:
  int ends_[2] = {-1, -1};
};

TEST(BreakWatch, CtrlCDuringAWaitEndsTheCallAtOnce) {
  SilentPeer peer;
  BreakWatch watch(10ms);
  std::atomic<int> asked{0};
  // The looks happen while this thread is blocked in recv, hence the atomic counter. The first two
  // give 1 and 2, both below 3.
  watch.set_check([&] { return ++asked >= 3; });  // Ctrl+C at the third look
  const auto started = std::chrono::steady_clock::now();
  watch.begin(peer.fd());
  EXPECT_EQ(peer.wait_for_answer(), 0) << "the socket was shut down";
  EXPECT_TRUE(watch.end());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_GE(asked.load(), 3);
}

TEST(BreakWatch, ACallThatEndsByItselfIsNoBreakAndTheNextIsWatchedAfresh) {
  SilentPeer peer;
  BreakWatch watch(10ms);
  std::atomic<bool> pressed{false};
  watch.set_check([&] { return pressed.load(); });
  watch.begin(peer.fd());
  EXPECT_FALSE(watch.end());
  EXPECT_FALSE(watch.broken());
  pressed = true;
  watch.begin(peer.fd());
  EXPECT_EQ(peer.wait_for_answer(), 0);
  EXPECT_TRUE(watch.end());
}

TEST(BreakWatch, WithoutACheckNothingIsWatched) {
  SilentPeer peer;
  BreakWatch watch(10ms);
  watch.begin(peer.fd());
  EXPECT_FALSE(watch.end());
  EXPECT_FALSE(watch.broken());
}

TEST(BreakWatch, AFailingCheckEndsTheCallAndIsRaisedOnTheCallersThread) {
  SilentPeer peer;
  BreakWatch watch(10ms);
  watch.set_check([]() -> bool { throw std::runtime_error("keyboard gone"); });
  watch.begin(peer.fd());
  EXPECT_EQ(peer.wait_for_answer(), 0);
  EXPECT_THROW((void)watch.end(), std::runtime_error);
}

}  // namespace
}  // namespace varn
