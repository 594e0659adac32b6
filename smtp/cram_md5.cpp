/*
 * Computes HMAC-MD5 over a 64-byte block, and forms the CRAM-MD5 answer from the user name and
 * that hash.
 */
#include "smtp/cram_md5.h"

#include "codecs/md5.h"

namespace {

constexpr size_t kBlock = 64;

std::string Md5Of(const std::string& first, const std::string& second) {
  MD5Context context;
  MD5Init(context);
  MD5Update(context, first.data(), first.size());
  MD5Update(context, second.data(), second.size());
  MD5Digest digest;
  MD5Final(digest, context);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

}  // namespace

std::string HmacMd5Hex(const std::string& key, const std::string& text) {
  // A key longer than 64 bytes is replaced by its 16-byte MD5 digest; either way it is then padded
  // with zero bytes to the block size.
  std::string block = key.size() > kBlock ? Md5Of(key, "") : key;
  block.resize(kBlock, '\0');
  std::string inner(kBlock, '\0');
  std::string outer(kBlock, '\0');
  for (size_t i = 0; i < kBlock; ++i) {
    inner[i] = static_cast<char>(block[i] ^ 0x36);
    outer[i] = static_cast<char>(block[i] ^ 0x5C);
  }
  // The inner hash covers the inner pad and the text; the outer hash covers the outer pad and that
  // inner digest.
  const std::string digest = Md5Of(outer, Md5Of(inner, text));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : digest) {
    // Each byte gives two digits, high half first, so 0xA7 becomes "a7" and the 16-byte digest
    // becomes 32 digits.
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex;
}

std::string CramMd5Answer(const std::string& user, const std::string& password, const std::string& challenge) {
  return user + " " + HmacMd5Hex(password, challenge);
}
