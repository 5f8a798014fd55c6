#pragma once

#include <cstdint>
#include <span>

namespace nesk::core {

// The bytes of an RCDATA resource linked into the running program; empty when it is missing.
// Resource memory belongs to the mapped program image and stays valid for the whole process.
std::span<const std::uint8_t> program_resource(const wchar_t* name);

}  // namespace nesk::core
