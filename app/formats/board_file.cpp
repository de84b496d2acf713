/*
 * Reads a board file in two passes. First the JSON library sends its events to TreeBuilder, which
 * keeps the text as a tree of JsonNode; then read_board walks that tree down through modes, fields
 * and sides, with a Members object guarding the keys of each JSON object. The first fault ends the
 * walk as a thrown Fault that carries its place, and read_board_file turns it into the error text.
 * first_problem sees the board only after this walk has succeeded, so the readers leave some range
 * checks to it.
 */
#include "app/formats/board_file.hpp"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace varn {
namespace {

// ---- The JSON as written: every number kept as its text ------------------------------

struct JsonMember;

// kind tells which of the other members counts; the rest keep their defaults. JsonMember is still
// incomplete here, which std::vector allows, and it holds a JsonNode by value, so it has to be
// defined after this type.
struct JsonNode {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // a number as written, or a string's value
  std::vector<JsonNode> items;
  std::vector<JsonMember> members;  // in the file's order, repeats kept
};

struct JsonMember {
  std::string key;
  JsonNode value;
};

// Builds the tree from the parser's events. The library reads the text; this keeps a
// number's digits (a double would turn 0.1 into a binary fraction).
class TreeBuilder : public nlohmann::json::json_sax_t {
 public:
  // A default JsonNode already has the kind Null.
  bool null() override { return add(JsonNode{}); }
  bool boolean(bool value) override {
    JsonNode node;
    node.kind = JsonNode::Kind::Boolean;
    node.boolean = value;
    return add(std::move(node));
  }
  // Whole numbers arrive as 64-bit integers, which to_string gives back exactly; numbers with a
  // fraction or an exponent come through number_float, where the rounded double is ignored and the
  // text kept.
  bool number_integer(number_integer_t value) override { return number(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return number(std::to_string(value)); }
  bool number_float(number_float_t /*value*/, const string_t& text) override {
    return number(text);
  }
  bool string(string_t& value) override {
    JsonNode node;
    node.kind = JsonNode::Kind::String;
    node.text = std::move(value);
    return add(std::move(node));
  }
  bool binary(binary_t& /*value*/) override { return false; }  // not in JSON text
  bool start_object(std::size_t /*elements*/) override {
    JsonNode node;
    node.kind = JsonNode::Kind::Object;
    return open(std::move(node));
  }
  // The member is added with a null value that the next value event overwrites through slot.
  // Repeated keys are added again rather than merged, so that Members can find them.
  bool key(string_t& name) override {
    open_.back()->members.push_back(JsonMember{std::move(name), JsonNode{}});
    return true;
  }
  // Only the pointer goes: the finished object already stands at its place in the tree.
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*elements*/) override {
    JsonNode node;
    node.kind = JsonNode::Kind::Array;
    return open(std::move(node));
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& error) override {
    // "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
    const std::string what = error.what();
    const std::string_view at = "parse error at ";
    const std::size_t found = what.find(at);
    error_ = found == std::string::npos ? what : what.substr(found + at.size());
    // False stops the parser and becomes the result of sax_parse.
    return false;
  }

  [[nodiscard]] const JsonNode& root() const { return root_; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  bool number(std::string text) {
    JsonNode node;
    node.kind = JsonNode::Kind::Number;
    node.text = std::move(text);
    return add(std::move(node));
  }
  // The place of the next value: the root, the next item of an array, or the value of
  // the key just read.
  JsonNode& slot() {
    // No open container means that this value is the whole document.
    if (open_.empty()) return root_;
    JsonNode& container = *open_.back();
    // Adds a new item on each call, so slot has to be called exactly once per value.
    if (container.kind == JsonNode::Kind::Array) return container.items.emplace_back();
    return container.members.back().value;
  }
  bool add(JsonNode node) {
    slot() = std::move(node);
    return true;
  }
  bool open(JsonNode node) {
    // The node is moved into the tree before its address is taken: open_ must point at the placed
    // node, since the parameter is gone when open returns.
    JsonNode& placed = slot();
    placed = std::move(node);
    open_.push_back(&placed);
    return true;
  }

  JsonNode root_;
  // The containers being filled, innermost last; each is the last entry of the one
  // before, so growing an outer one never moves an inner one still open.
  std::vector<JsonNode*> open_;
  std::string error_;
};

// ---- From the tree to the board, each fault at its place -----------------------------

// Raised with the first fault and caught in read_board_file alone.
struct Fault {
  std::string text;
};

// Being noreturn, it lets required and choice end in a fault without a return after it.
[[noreturn]] void fault(const std::string& place, const std::string& what) {
  throw Fault{place + ": " + what};
}

const char* kind_name(JsonNode::Kind kind) {
  switch (kind) {
    case JsonNode::Kind::Null:
      return "null";
    case JsonNode::Kind::Boolean:
      return "true or false";
    case JsonNode::Kind::Number:
      return "a number";
    case JsonNode::Kind::String:
      return "a text";
    case JsonNode::Kind::Array:
      return "a list";
    case JsonNode::Kind::Object:
      // Leaves the switch for the return below, so the function has a result on every path without
      // a default case.
      break;
  }
  return "an object";
}

void expect(const JsonNode& node, JsonNode::Kind kind, const std::string& place) {
  if (node.kind != kind)
    fault(place, std::string(kind_name(node.kind)) + " where " + kind_name(kind) + " belongs");
}

// The keys of one object: each taken at most once, and none left that is not known.
class Members {
 public:
  // Checks the kind before any key, so a file that holds just 5 gives "the file: a number where an
  // object belongs". Each key is then compared with those before it, which finds a repeat even of
  // a key that no reader asks for. The object keeps a pointer into the tree, so the tree has to
  // outlive it.
  Members(const JsonNode& node, std::string place) : place_(std::move(place)) {
    expect(node, JsonNode::Kind::Object, place_.empty() ? "the file" : place_);
    for (std::size_t i = 0; i < node.members.size(); ++i) {
      const std::string& key = node.members[i].key;
      for (std::size_t j = 0; j < i; ++j)
        if (node.members[j].key == key) fault(at(key), "given twice");
    }
    node_ = &node;
  }

  // Builds the place step by step: read_board passes "modes[1]", at adds ".n" for the field, and
  // the field's own Members adds ".bits". At the top the place is empty and the key stands without
  // a dot.
  [[nodiscard]] std::string at(const std::string& key) const {
    return place_.empty() ? key : place_ + "." + key;
  }
  [[nodiscard]] const JsonNode* optional(const std::string& key) {
    // Noted even when the key is absent, because refuse_unknown accepts just the keys noted here.
    // A key whose value is null counts as present, so the caller has to deal with the null.
    known_.push_back(key);
    for (const JsonMember& member : node_->members)
      if (member.key == key) return &member.value;
    return nullptr;
  }
  [[nodiscard]] const JsonNode& required(const std::string& key) {
    const JsonNode* found = optional(key);
    if (found == nullptr) fault(place_.empty() ? key : at(key), "missing");
    return *found;
  }
  // After every key known has been asked for.
  void refuse_unknown() const {
    // A key that is read only after this call, or under a condition that did not hold, is refused
    // as unknown.
    for (const JsonMember& member : node_->members) {
      if (std::find(known_.begin(), known_.end(), member.key) == known_.end())
        fault(at(member.key), "not a key of a board file");
    }
  }

 private:
  const JsonNode* node_ = nullptr;
  std::string place_;
  std::vector<std::string> known_;
};

std::string text_of(const JsonNode& node, const std::string& place) {
  expect(node, JsonNode::Kind::String, place);
  return node.text;
}

// A decimal of at most 9 digits before and after the point: what a board needs, and
// small enough that the exact arithmetic stays quick.
ExactDecimal decimal_of(const JsonNode& node, const std::string& place) {
  expect(node, JsonNode::Kind::Number, place);
  const std::optional<ExactDecimal> value = ExactDecimal::from_text(node.text);
  const ExactDecimal limit = ExactDecimal::from_integer(1).shifted(9);
  // The limit is 1000000000, itself refused. Moving the point 9 places must leave a whole number:
  // 0.000000001 becomes 1 and passes, 0.0000000001 becomes 0.1 and does not. The test for a
  // missing value has to come first, as the others use the value.
  if (!value || value->magnitude() >= limit || !value->shifted(9).is_integer())
    fault(place, node.text + " is beyond 9 digits before or after the point");
  return *value;
}

std::int64_t whole_of(const JsonNode& node, const std::string& place) {
  expect(node, JsonNode::Kind::Number, place);
  const std::optional<ExactDecimal> value = ExactDecimal::from_text(node.text);
  // Text that is no decimal and a value that does not convert to 64 bits both end as an empty
  // whole, with the same message.
  const std::optional<std::int64_t> whole = value ? value->to_int64() : std::nullopt;
  if (!whole) fault(place, node.text + " is not a whole number");
  return *whole;
}

// A whole number that the model checks further (bits, modulus): at least its range.
template <class Int>
Int small_whole(const JsonNode& node, const std::string& place, std::int64_t low, std::int64_t high,
                const std::string& range) {
  const std::int64_t value = whole_of(node, place);
  // low and high have to fit Int, or the cast below would change the value. They may be wider than
  // the range named in the message: 40 bits pass here, within -1000 to 1000, and are left to
  // first_problem.
  if (value < low || value > high) fault(place, node.text + " is not " + range);
  return static_cast<Int>(value);
}

// One of a few texts, as the enumeration they stand for.
template <class Value>
Value choice(const JsonNode& node, const std::string& place,
             std::initializer_list<std::pair<const char*, Value>> choices) {
  const std::string text = text_of(node, place);
  std::string names;
  for (const auto& [name, value] : choices) {
    if (text == name) return value;
    // Gathers the names passed over, so after the last one the message can list them all: "low" or
    // "high" or "none". The comparison is exact, capitals included.
    names += std::string(names.empty() ? "" : " or ") + "\"" + name + "\"";
  }
  fault(place, "'" + text + "' is not " + names);
}

// Keys that are absent leave the defaults of BoardField as they are. bits has to be read before
// links, since the default link names depend on it.
BoardField read_field(const JsonNode& node, const std::string& place, char letter) {
  Members keys(node, place);
  BoardField field;
  field.bits = small_whole<int>(keys.required("bits"), keys.at("bits"), -1000, 1000, "1 to 32");
  if (const JsonNode* code = keys.optional("code"))
    field.code = choice(*code, keys.at("code"),
                        {std::pair{"binary", FieldCode::Binary}, std::pair{"bcd", FieldCode::Bcd}});
  if (const JsonNode* base = keys.optional("base")) field.base = whole_of(*base, keys.at("base"));
  if (const JsonNode* invert = keys.optional("invert"))
    field.invert = text_of(*invert, keys.at("invert"));
  // A list that is given is taken as it stands, even when empty: it gets no default names, and its
  // length is not compared with bits here.
  if (const JsonNode* links = keys.optional("links")) {
    expect(*links, JsonNode::Kind::Array, keys.at("links"));
    for (std::size_t i = 0; i < links->items.size(); ++i)
      field.links.push_back(
          text_of(links->items[i], keys.at("links") + "[" + std::to_string(i) + "]"));
  } else if (field.bits >= 1 && field.bits <= 32) {
    // Outside 1 to 32 no names are made, so a count such as -5 or 1000 never reaches
    // default_link_names and links stays empty.
    field.links = default_link_names(letter, field.bits);
  }
  keys.refuse_unknown();
  return field;
}

SideConversion read_side(const JsonNode& node, const std::string& place, bool receive) {
  Members keys(node, place);
  SideConversion side;
  if (const JsonNode* offset = keys.optional("offset_mhz"))
    side.offset_mhz = decimal_of(*offset, keys.at("offset_mhz"));
  if (const JsonNode* multiplier = keys.optional("multiplier"))
    side.multiplier = decimal_of(*multiplier, keys.at("multiplier"));
  // For the transmit side these two keys are never asked for, so refuse_unknown reports them there
  // as unknown.
  if (receive) {
    side.if_placement =
        choice(keys.required("if"), keys.at("if"),
               {std::pair{"low", IfPlacement::Low}, std::pair{"high", IfPlacement::High},
                std::pair{"none", IfPlacement::None}});
    // A null is treated like an absent key; without the test, decimal_of would refuse it as not a
    // number.
    if (const JsonNode* if_mhz = keys.optional("if_mhz");
        if_mhz != nullptr && if_mhz->kind != JsonNode::Kind::Null)
      side.if_mhz = decimal_of(*if_mhz, keys.at("if_mhz"));
  }
  keys.refuse_unknown();
  return side;
}

std::optional<ExactDecimal> decimal_or_null(const JsonNode& node, const std::string& place) {
  if (node.kind == JsonNode::Kind::Null) return std::nullopt;
  return decimal_of(node, place);
}

ModeCondition read_condition(const JsonNode& node, const std::string& place) {
  Members keys(node, place);
  ModeCondition when;
  if (const JsonNode* range = keys.optional("tx_mhz")) {
    const std::string at = keys.at("tx_mhz");
    expect(*range, JsonNode::Kind::Array, at);
    // Checked before the items are used, as the two lines below index them directly. [144, null]
    // gives a lower end of 144 and no upper one.
    if (range->items.size() != 2) fault(at, "not two ends [LO, HI] (null for an open end)");
    when.tx_from_mhz = decimal_or_null(range->items[0], at + "[0]");
    when.tx_below_mhz = decimal_or_null(range->items[1], at + "[1]");
  }
  if (const JsonNode* step = keys.optional("step_khz"))
    when.step_khz = decimal_of(*step, keys.at("step_khz"));
  keys.refuse_unknown();
  return when;
}

// Faults come in the order the keys are asked for, not in the file's order: with both n and
// receive wrong, the one in n is reported. Repeated keys come before these, unknown ones after
// them.
BoardMode read_mode(const JsonNode& node, const std::string& place) {
  Members keys(node, place);
  BoardMode mode;
  mode.name = text_of(keys.required("name"), keys.at("name"));
  if (const JsonNode* when = keys.optional("when"))
    mode.when = read_condition(*when, keys.at("when"));
  mode.reference_khz = decimal_of(keys.required("reference_khz"), keys.at("reference_khz"));
  if (const JsonNode* modulus = keys.optional("modulus"))
    mode.modulus =
        small_whole<std::uint32_t>(*modulus, keys.at("modulus"), 0, 1 << 30, "0 or 2 to 65536");
  mode.n = read_field(keys.required("n"), keys.at("n"), 'N');
  if (const JsonNode* a = keys.optional("a")) mode.a = read_field(*a, keys.at("a"), 'A');
  if (const JsonNode* transmit = keys.optional("transmit"))
    mode.transmit = read_side(*transmit, keys.at("transmit"), false);
  mode.receive = read_side(keys.required("receive"), keys.at("receive"), true);
  // The values are texts: a bare 1 without quotes is refused as a number where a text belongs.
  if (const JsonNode* open = keys.optional("open"))
    mode.open = choice(*open, keys.at("open"), {std::pair{"1", '1'}, std::pair{"0", '0'}});
  keys.refuse_unknown();
  return mode;
}

Board read_board(const JsonNode& root) {
  // The empty place marks the top of the file, so keys are named without a prefix.
  Members keys(root, "");
  Board board;
  board.name = text_of(keys.required("board"), "board");
  if (const JsonNode* description = keys.optional("description"))
    board.description = text_of(*description, "description");
  const JsonNode& modes = keys.required("modes");
  expect(modes, JsonNode::Kind::Array, "modes");
  for (std::size_t i = 0; i < modes.items.size(); ++i)
    board.modes.push_back(read_mode(modes.items[i], "modes[" + std::to_string(i) + "]"));
  keys.refuse_unknown();
  return board;
}

}  // namespace

BoardFileReading read_board_file(std::string_view text) {
  BoardFileReading out;
  TreeBuilder builder;
  // After a failed parse the tree may be half built, so it is not read. Text left over after the
  // JSON value also fails here.
  if (!nlohmann::json::sax_parse(text, &builder)) {
    out.error = "not JSON: " + builder.error();
    return out;
  }
  try {
    Board board = read_board(builder.root());
    // Runs on the finished board and before it is moved into the result, so a board with a problem
    // leaves out.board empty and the caller gets either a board or an error.
    if (const std::optional<BoardProblem> problem = first_problem(board)) {
      out.error = problem->place + ": " + problem->what;
      return out;
    }
    out.board = std::move(board);
  } catch (const Fault& found) {
    out.error = found.text;
  }
  return out;
}

}  // namespace varn
