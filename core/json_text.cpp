#include "core/json_text.h"

namespace nesk::core {

bool starts_with_utf8_bom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

std::optional<nlohmann::json> parse_json_document(std::string_view bytes) {
  if (starts_with_utf8_bom(bytes)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace nesk::core
