#include "update/p256_bounds.h"

#include <array>

namespace nesk::update {
namespace {

// 256-bit numbers as four 64-bit limbs, least significant first.
using U256 = std::array<std::uint64_t, 4>;

constexpr U256 kPrime{0xFFFFFFFFFFFFFFFFull, 0x00000000FFFFFFFFull, 0x0000000000000000ull, 0xFFFFFFFF00000001ull};
constexpr U256 kOrder{0xF3B9CAC2FC632551ull, 0xBCE6FAADA7179E84ull, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFF00000000ull};
constexpr U256 kB{0x3BCE3C3E27D2604Bull, 0x651D06B0CC53B0F6ull, 0xB3EBBD55769886BCull, 0x5AC635D8AA3A93E7ull};

U256 from_big_endian(const std::uint8_t* bytes) {
  U256 value{};
  for (int i = 0; i < 32; ++i) value[3 - i / 8] = value[3 - i / 8] << 8 | bytes[i];
  return value;
}

int compare(const U256& a, const U256& b) {
  for (int i = 3; i >= 0; --i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// a - b, ignoring a borrow out of the top.
U256 subtract(const U256& a, const U256& b) {
  U256 out{};
  std::uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t diff = a[i] - b[i] - borrow;
    borrow = (a[i] < b[i]) || (a[i] == b[i] && borrow) ? 1 : 0;
    out[i] = diff;
  }
  return out;
}

// (a + b) mod p for a, b < p.
U256 add_mod(const U256& a, const U256& b) {
  U256 sum{};
  std::uint64_t carry = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t partial = a[i] + b[i];
    const std::uint64_t total = partial + carry;
    carry = (partial < a[i]) || (total < partial) ? 1 : 0;
    sum[i] = total;
  }
  if (carry || compare(sum, kPrime) >= 0) sum = subtract(sum, kPrime);
  return sum;
}

// (a - b) mod p for a, b < p.
U256 subtract_mod(const U256& a, const U256& b) {
  return compare(a, b) >= 0 ? subtract(a, b) : subtract(kPrime, subtract(b, a));
}

// (a * b) mod p by doubling and adding: a few hundred additions, fine for one check per use.
U256 multiply_mod(const U256& a, const U256& b) {
  U256 result{};
  for (int bit = 255; bit >= 0; --bit) {
    result = add_mod(result, result);
    if (b[bit / 64] >> (bit % 64) & 1) result = add_mod(result, a);
  }
  return result;
}

}  // namespace

bool is_p256_point(std::span<const std::uint8_t, 64> xy) {
  const U256 x = from_big_endian(xy.data());
  const U256 y = from_big_endian(xy.data() + 32);
  if (compare(x, kPrime) >= 0 || compare(y, kPrime) >= 0) return false;
  // y^2 = x^3 - 3x + b
  const U256 three_x = add_mod(add_mod(x, x), x);
  const U256 x_cubed = multiply_mod(multiply_mod(x, x), x);
  const U256 rhs = add_mod(subtract_mod(x_cubed, three_x), kB);
  return compare(multiply_mod(y, y), rhs) == 0;
}

bool is_p256_scalar(std::span<const std::uint8_t, 32> value) {
  const U256 v = from_big_endian(value.data());
  return compare(v, U256{}) != 0 && compare(v, kOrder) < 0;
}

}  // namespace nesk::update
