#pragma once
// A list that grows with the plan (the channels that tie at an extreme, the
// receive-only channels, the warnings that a sheet gives in full at its end), kept in
// a bounded memory: its items are encoded as records, the first 64 KiB of them kept in
// memory and the rest in a spill that the caller gives (the program's is an unnamed
// temporary file). Without a spill every record stays in memory. Items come back in
// the order they were added, through an input iterator:
//   SpilledList<std::string, TextCodec> lines(spill);
//   lines.push_back("a");
//   for (const std::string& line : lines) ...

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace varn {

// Where records go once the memory of a list is full.
class RecordSpill {
 public:
  RecordSpill() = default;
  RecordSpill(const RecordSpill&) = delete;
  RecordSpill& operator=(const RecordSpill&) = delete;
  virtual ~RecordSpill() = default;

  // Fails as the machine does (a full disk) with a RunFailure.
  virtual void append(std::string_view record) = 0;
  virtual void clear() = 0;
  // The record at `offset` into `record`, with `offset` moved past it; false at the end.
  virtual bool read(std::uint64_t& offset, std::string& record) = 0;
};
using SpillMaker = std::function<std::unique_ptr<RecordSpill>()>;

// Records of bytes, in memory up to a bound, then in a spill.
class RecordList {
 public:
  static constexpr std::size_t memory_bytes = 64 * 1024;

  explicit RecordList(SpillMaker maker = {}) : maker_(std::move(maker)) {}

  void add(std::string_view record) {
    ++count_;
    if (!spill_ && (!maker_ || memory_.size() + record.size() + length_bytes <= memory_bytes)) {
      const auto length = static_cast<std::uint32_t>(record.size());
      char prefix[length_bytes];
      std::memcpy(prefix, &length, length_bytes);
      memory_.append(prefix, length_bytes);
      memory_.append(record);
      return;
    }
    if (!spill_) spill_ = maker_();
    spill_->append(record);
  }
  void clear() {
    count_ = 0;
    memory_.clear();
    if (spill_) spill_->clear();
  }
  [[nodiscard]] std::size_t size() const noexcept { return count_; }

  // Reads the records from the first.
  class Reader {
   public:
    explicit Reader(const RecordList* list) : list_(list) {}
    bool next(std::string& record) {
      if (list_ == nullptr) return false;
      const std::string& memory = list_->memory_;
      if (at_ + length_bytes <= memory.size()) {
        std::uint32_t length = 0;
        std::memcpy(&length, memory.data() + at_, length_bytes);
        record.assign(memory, at_ + length_bytes, length);
        at_ += length_bytes + length;
        return true;
      }
      return list_->spill_ && list_->spill_->read(spill_at_, record);
    }

   private:
    const RecordList* list_;
    std::size_t at_ = 0;
    std::uint64_t spill_at_ = 0;
  };

 private:
  static constexpr std::size_t length_bytes = sizeof(std::uint32_t);

  SpillMaker maker_;
  std::string memory_;  // each record as its length (4 bytes) and its bytes
  std::unique_ptr<RecordSpill> spill_;
  std::size_t count_ = 0;
};

// Items of a type through its codec: Codec::encode(const Item&, std::string&) and
// Codec::decode(std::string_view, Item&).
template <class Item, class Codec>
class SpilledList {
 public:
  explicit SpilledList(SpillMaker maker = {}) : records_(std::move(maker)) {}

  void push_back(const Item& item) {
    record_.clear();
    Codec::encode(item, record_);
    records_.add(record_);
  }
  void clear() { records_.clear(); }
  [[nodiscard]] std::size_t size() const noexcept { return records_.size(); }
  [[nodiscard]] bool empty() const noexcept { return records_.size() == 0; }

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = const Item*;
    using reference = const Item&;

    iterator() = default;
    iterator(const RecordList* records, std::size_t left) : reader_(records), left_(left) {
      read();
    }
    reference operator*() const { return item_; }
    pointer operator->() const { return &item_; }
    iterator& operator++() {
      --left_;
      read();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const iterator& other) const { return left_ == other.left_; }

   private:
    void read() {
      if (left_ == 0) return;
      if (!reader_.next(record_)) {
        left_ = 0;  // the spill lost its records: the list ends there
        return;
      }
      Codec::decode(record_, item_);
    }

    RecordList::Reader reader_{nullptr};
    std::size_t left_ = 0;
    std::string record_;
    Item item_{};
  };

  [[nodiscard]] iterator begin() const { return iterator(&records_, records_.size()); }
  [[nodiscard]] iterator end() const { return iterator(); }

 private:
  RecordList records_;
  std::string record_;  // reused for each item added
};

// The pieces of a record, for codecs: fixed-size values and length-prefixed texts.
namespace record {

template <class Value>
void put(std::string& out, const Value& value) {
  char bytes[sizeof(Value)];
  std::memcpy(bytes, &value, sizeof(Value));
  out.append(bytes, sizeof(Value));
}
inline void put_text(std::string& out, std::string_view text) {
  put(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

template <class Value>
Value take(std::string_view& in) {
  Value value{};
  if (in.size() < sizeof(Value)) return value;
  std::memcpy(&value, in.data(), sizeof(Value));
  in.remove_prefix(sizeof(Value));
  return value;
}
inline std::string_view take_text(std::string_view& in) {
  // The length taken first: only then is what follows it known.
  const std::size_t length = take<std::uint32_t>(in);
  const std::size_t size = std::min(length, in.size());
  const std::string_view text = in.substr(0, size);
  in.remove_prefix(size);
  return text;
}

}  // namespace record

// Texts as they are: a record is the text.
struct TextCodec {
  static void encode(const std::string& text, std::string& out) { out += text; }
  static void decode(std::string_view record, std::string& text) { text.assign(record); }
};

}  // namespace varn
