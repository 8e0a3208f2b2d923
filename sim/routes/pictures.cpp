#include "sim/routes/pictures.h"

#include <array>
#include <cstdint>
#include <functional>

namespace corvani::sim {
namespace {

constexpr unsigned kSide = 32;  // pixels
constexpr unsigned kStripe = 6;

void put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const auto byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
  }
  return ~crc;
}

std::uint32_t adler32(std::string_view bytes) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const auto byte : bytes) {
    a = (a + static_cast<unsigned char>(byte)) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

void chunk(std::string& out, std::string_view type, const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const auto typed = std::string(type) + data;
  out += typed;
  put32(out, crc32(typed));
}

// Stored, not compressed: the picture is small, and any reader takes it.
std::string zlib_stored(const std::string& raw) {
  std::string out = "\x78\x01";
  const auto size = static_cast<std::uint16_t>(raw.size());
  out.push_back('\x01');
  out.push_back(static_cast<char>(size & 0xFF));
  out.push_back(static_cast<char>(size >> 8));
  out.push_back(static_cast<char>(~size & 0xFF));
  out.push_back(static_cast<char>((~size >> 8) & 0xFF));
  out += raw;
  put32(out, adler32(raw));
  return out;
}

}  // namespace

std::string picture_png(std::string_view name) {
  const auto hash = std::hash<std::string_view>{}(name);
  const std::array<unsigned char, 3> ground = {static_cast<unsigned char>(hash),
                                               static_cast<unsigned char>(hash >> 8),
                                               static_cast<unsigned char>(hash >> 16)};
  const std::array<unsigned char, 3> stripe = {static_cast<unsigned char>(255 - ground[0]),
                                               static_cast<unsigned char>(255 - ground[1]),
                                               static_cast<unsigned char>(255 - ground[2])};
  std::string raw;
  for (unsigned y = 0; y < kSide; ++y) {
    raw.push_back('\0');  // no filter
    for (unsigned x = 0; x < kSide; ++x) {
      const auto& colour = (x + y) % (2 * kStripe) < kStripe ? ground : stripe;
      raw.append(colour.begin(), colour.end());
    }
  }
  std::string header;
  put32(header, kSide);
  put32(header, kSide);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB

  std::string png = "\x89PNG\r\n\x1A\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", zlib_stored(raw));
  chunk(png, "IEND", "");
  return png;
}

}  // namespace corvani::sim
