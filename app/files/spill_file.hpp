#pragma once
// The spill of the plan's long lists (spilled_list.hpp) on the machine: records in an
// unnamed temporary file, written through a buffer, read back where asked. A failed
// write (a full disk, the file size limit) ends the run with the Quiet RunFailure
// "temporary file: REASON".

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
  [[noreturn]] void fail(int error) const;

  int fd_ = -1;
  std::uint64_t size_ = 0;  // written to the file
  std::string pending_;     // records not yet written
};

// Makes a SpillFile for each list that needs one.
[[nodiscard]] SpillMaker spill_files();

}  // namespace varn
