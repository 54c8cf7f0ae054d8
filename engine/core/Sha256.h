#pragma once
// SHA-256 digests, for naming data by its content (a record that carries no id of its own is known by
// the digest of its bytes, the same name every program that reads it computes).
#include <string>
#include <string_view>

namespace Engine {

/// The SHA-256 digest of `data` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

}  // namespace Engine
