#include "ui/element/element_id.h"

namespace nesk::ui {
namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

std::uint64_t mix(std::uint64_t hash, std::uint8_t byte) { return (hash ^ byte) * kFnvPrime; }

}  // namespace

std::string ElementId::text() const {
  if (!index) return name;
  return name + "-" + std::to_string(*index);
}

GlobalId global_id(GlobalId parent, const ElementId& id) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (int shift = 0; shift < 64; shift += 8) hash = mix(hash, static_cast<std::uint8_t>(parent >> shift));
  for (char c : id.name) hash = mix(hash, static_cast<std::uint8_t>(c));
  // A separator and a presence flag keep ("a", 1) apart from "a-1" and from ("a", none).
  hash = mix(hash, 0);
  hash = mix(hash, id.index ? 1 : 0);
  const std::uint64_t index = id.index.value_or(0);
  for (int shift = 0; shift < 64; shift += 8) hash = mix(hash, static_cast<std::uint8_t>(index >> shift));
  return hash == 0 ? 1 : hash;
}

}  // namespace nesk::ui
