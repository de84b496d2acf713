#pragma once
// The spill of the plan's long lists (spilled_list.hpp) on the machine: records in an
// unnamed temporary file, written through a buffer, read back where asked through a
// window of the file (the records come back in order; a read each would cost two). A
// failed write (a full disk, the file size limit) ends the run with the Quiet
// RunFailure "temporary file: REASON".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "calc/plan/spilled_list.hpp"

namespace varn {

class SpillFile final : public RecordSpill {
 public:
  SpillFile();
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;
  ~SpillFile() override;

  void append(std::string_view record) override;
  void clear() override;
  bool read(std::uint64_t& offset, std::string& record) override;

 private:
  void flush();
  // `size` bytes of the file at `offset` into `data`, through the window: false when
  // the file ends first.
  bool take(std::uint64_t offset, char* data, std::size_t size);
  [[noreturn]] void fail(int error) const;

  int fd_ = -1;
  std::uint64_t size_ = 0;  // written to the file
  std::string pending_;     // records not yet written
  // Bytes of the file read ahead: window_bytes_ of them from window_at_. Written bytes
  // never change until clear(), so what it holds stays true.
  std::string window_;
  std::uint64_t window_at_ = 0;
  std::size_t window_bytes_ = 0;
};

// Makes a SpillFile for each list that needs one.
[[nodiscard]] SpillMaker spill_files();

}  // namespace varn
