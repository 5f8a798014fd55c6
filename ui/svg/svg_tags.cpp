/*
 * Splits XML-like SVG text into a flat list of SvgTag records. TagReader::run looks for each '<',
 * skips comments and declarations, and hands everything else to read_tag. read_tag reads the name,
 * the quoted attributes and the closing '>' or '/>'. Text between tags is ignored and nesting is
 * not checked here; parse_svg_icon matches the end tags.
 */
#include "ui/svg/svg_tags.h"

namespace nesk::ui {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Names end at white space, '=', '>', '/', '<' or a quote, so "<a/>" reads the name "a".
bool is_name_char(char c) { return !is_space(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\''; }

class TagReader {
 public:
  explicit TagReader(std::string_view text) : text_(text) {}

  core::Result<std::vector<SvgTag>> run() {
    std::vector<SvgTag> tags;
    while (true) {
      const std::size_t open = text_.find('<', pos_);
      if (open == std::string_view::npos) break;
      pos_ = open + 1;
      // Checked before "!" so that a comment is skipped whole, up to "-->", even if it contains
      // '>'.
      if (starts_with("!--")) {
        if (!skip_past("-->")) return error("unterminated comment");
      } else if (starts_with("?") || starts_with("!")) {
        if (!skip_past(">")) return error("unterminated declaration");
      } else {
        auto tag = read_tag();
        if (!tag) return tag.error();
        tags.push_back(std::move(tag.value()));
      }
    }
    return tags;
  }

 private:
  static core::Error error(const char* why) { return core::Error{"bad SVG document", {why}}; }

  bool starts_with(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
  bool skip_past(std::string_view s) {
    const std::size_t at = text_.find(s, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + s.size();
    return true;
  }
  void skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  }
  std::string name() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_name_char(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  core::Result<SvgTag> read_tag() {
    SvgTag tag;
    if (starts_with("/")) {
      tag.end = true;
      ++pos_;
    }
    tag.name = name();
    if (tag.name.empty()) return error("a tag without a name");
    while (true) {
      skip_space();
      if (pos_ >= text_.size()) return error("unterminated tag");
      // An end tag never self-closes: a '/' there falls through to the attribute error below.
      if (starts_with("/>") && !tag.end) {
        tag.self_closing = true;
        pos_ += 2;
        return tag;
      }
      if (text_[pos_] == '>') {
        ++pos_;
        return tag;
      }
      if (tag.end) return error("attributes on an end tag");
      std::string key = name();
      if (key.empty()) return error("a stray character in a tag");
      skip_space();
      if (!starts_with("=")) return error("an attribute without a value");
      ++pos_;
      skip_space();
      // Values must be quoted. Each value runs to the next matching quote and is kept as written,
      // with no entity decoding.
      if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) return error("an unquoted attribute value");
      const char quote = text_[pos_++];
      const std::size_t close = text_.find(quote, pos_);
      if (close == std::string_view::npos) return error("an unterminated attribute value");
      tag.attributes.emplace_back(std::move(key), std::string(text_.substr(pos_, close - pos_)));
      pos_ = close + 1;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

// A linear scan where the first match wins when a name repeats.
const std::string* SvgTag::attribute(std::string_view attribute_name) const {
  for (const auto& [key, value] : attributes) {
    if (key == attribute_name) return &value;
  }
  return nullptr;
}

core::Result<std::vector<SvgTag>> read_svg_tags(std::string_view document) { return TagReader(document).run(); }

}  // namespace nesk::ui
