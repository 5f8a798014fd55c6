/*
 * Parses JSON through a SAX handler that rebuilds the tree itself, so it can reject a repeated
 * member name that the library's DOM parser would accept. parse_strict_json refuses a leading
 * byte-order mark, then drives StrictBuilder over the bytes. The builder keeps a stack of open
 * containers and a pointer to the member slot its last key made, and each value lands in the slot
 * the top of the stack gives. The first reason for failure becomes the error message.
 */
#include "update/strict_json.h"

#include <string>
#include <vector>

namespace nesk::update {
namespace {

using json = nlohmann::json;

// Builds the document like the library's DOM parser, refusing a repeated member name.
class StrictBuilder : public nlohmann::json_sax<json> {
 public:
  explicit StrictBuilder(json& root) : root_(root) {}

  bool null() override { return place(nullptr); }
  bool boolean(bool value) override { return place(value); }
  bool number_integer(number_integer_t value) override { return place(value); }
  bool number_unsigned(number_unsigned_t value) override { return place(value); }
  bool number_float(number_float_t value, const string_t&) override { return place(value); }
  bool string(string_t& value) override { return place(value); }
  bool binary(binary_t&) override { return fail("binary value"); }

  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& name) override {
    // The check runs on the innermost open object before the member exists; object[name] then
    // inserts a null member whose address member_ holds until its value arrives. For example, in
    // {"a":1,"a":2} the second "a" finds "a" present and fails.
    json& object = *stack_.back();
    if (object.contains(name)) return fail("duplicate member \"" + name + "\"");
    member_ = &object[name];
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    return fail(error.what());
  }

  const std::string& problem() const { return problem_; }

 private:
  // Returns where the next value goes: the root when nothing is open, a fresh null element
  // appended to an open array, or else the member the last key made in an open object.
  json* slot() {
    if (stack_.empty()) return &root_;
    json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(nullptr);
      return &parent.back();
    }
    return member_;
  }
  bool place(json value) {
    *slot() = std::move(value);
    return true;
  }
  bool open(json container) {
    json* target = slot();
    *target = std::move(container);
    // The container is placed before its address is pushed, so the values that follow are stored
    // inside it until close pops it.
    stack_.push_back(target);
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
  bool fail(std::string message) {
    // Only the first message is kept; later failures leave it as it is.
    if (problem_.empty()) problem_ = std::move(message);
    return false;
  }

  json& root_;
  std::vector<json*> stack_;
  json* member_ = nullptr;
  std::string problem_;
};

}  // namespace

core::Result<json> parse_strict_json(std::string_view bytes) {
  // The library skips a byte-order mark silently.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return core::Error{"byte-order mark", {}};
  json root;
  StrictBuilder builder(root);
  // The final true makes the parse strict, so anything but whitespace after the one value is an
  // error.
  const bool parsed = json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::json::input_format_t::json, true);
  // A failure that left no message of its own reads as "invalid JSON".
  if (!parsed) return core::Error{builder.problem().empty() ? "invalid JSON" : builder.problem(), {}};
  return root;
}

}  // namespace nesk::update
