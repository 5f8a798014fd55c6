/*
 * Converts between a Release and its JSON manifest form: parse_release parses the text strictly
 * and hands the object to release_from_json, and release_json writes the reverse.
 */
#include "update/release_json.h"

#include <limits>

#include "update/strict_json.h"

namespace nesk::update {
namespace {

using json = nlohmann::json;

core::Error missing(const char* name) { return core::Error{std::string("missing or mistyped \"") + name + "\"", {}}; }

const json* member(const json& object, const char* name) {
  const auto found = object.find(name);
  // Null when the name is absent; the caller turns that into missing(name).
  return found == object.end() ? nullptr : &*found;
}

std::string quoted(const std::string& text) {
  // error_handler_t::replace writes invalid UTF-8 as U+FFFD instead of throwing, so writing a
  // string does not fail.
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

core::Result<Release> release_from_json(const json& object) {
  if (!object.is_object()) return core::Error{"a release must be a JSON object", {}};
  Release release;
  const json* schema = member(object, "schema");
  // A negative or fractional number is not unsigned here, and a value above 4294967295 is refused
  // before the narrowing cast below.
  if (!schema || !schema->is_number_unsigned() ||
      schema->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
    return missing("schema");
  release.schema = static_cast<std::uint32_t>(schema->get<std::uint64_t>());
  const json* size = member(object, "size");
  if (!size || !size->is_number_unsigned()) return missing("size");
  release.size = size->get<std::uint64_t>();
  struct Text {
    const char* name;
    std::string* field;
  };
  // The three string members share one lookup and type check by writing through pointers into
  // release.
  for (const Text& text : {Text{"version", &release.version}, Text{"sha256", &release.sha256},
                           Text{"signature", &release.signature}}) {
    const json* value = member(object, text.name);
    if (!value || !value->is_string()) return missing(text.name);
    *text.field = value->get<std::string>();
  }
  // Only types are checked here; the value ranges are left to verify_release.
  return release;
}

core::Result<Release> parse_release(std::string_view bytes) {
  const auto document = parse_strict_json(bytes);
  if (!document) return document.error();
  return release_from_json(document.value());
}

std::string release_json(const Release& release) {
  return "{\"schema\":" + std::to_string(release.schema) + ",\"version\":" + quoted(release.version) +
         ",\"size\":" + std::to_string(release.size) + ",\"sha256\":" + quoted(release.sha256) +
         ",\"signature\":" + quoted(release.signature) + "}";
}

}  // namespace nesk::update
