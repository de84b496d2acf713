#pragma once
// How a subcommand's run meets the signals that end a process. The dialogue has its
// own way and never uses this.
//   - SIGXFSZ is ignored: a write past the file size limit fails with EFBIG and is
//     reported ("File too large"), instead of killing the run with a file half written.
//   - SIGINT, SIGTERM, SIGHUP and SIGPIPE (each unless it was ignored when the program
//     started, as nohup or a shell's trap leaves it) remove the temporary files that
//     still have a name, then end the process as the signal's default action does, so
//     that the parent sees the signal.
// The handler only removes names made ready beforehand (unlink is safe in a handler),
// then raises the signal again with its default action.

#include <string>

namespace varn {

// Takes the signals as above, until give_back_ending_signals().
void take_ending_signals();
// Each signal back as it was before take_ending_signals(), for the dialogue.
void give_back_ending_signals();

// A file made from a mkostemp(3) pattern ("DIR/.NAME.XXXXXX"), whose name an ending
// signal removes until it is renamed away or removed here. The signals are held off
// between its creation and the moment the handler knows its name.
class SignalRemovedFile {
 public:
  SignalRemovedFile() = default;
  SignalRemovedFile(const SignalRemovedFile&) = delete;
  SignalRemovedFile& operator=(const SignalRemovedFile&) = delete;
  ~SignalRemovedFile() { remove(); }

  // The new file's descriptor (O_CLOEXEC), or -1 with errno set.
  [[nodiscard]] int create(const std::string& pattern);
  // The file's name while it has one, else empty.
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  // Renames the file to `target`: 0, or the errno (the file then keeps its name).
  [[nodiscard]] int rename_to(const std::string& target) noexcept;
  // Removes the name, if there still is one.
  void remove() noexcept;

 private:
  void forget() noexcept;

  std::string name_;
  int slot_ = -1;  // the handler's entry for the name
};

}  // namespace varn
