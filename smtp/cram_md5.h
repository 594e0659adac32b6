#pragma once

#include <string>

// HMAC-MD5 (RFC 2104) of `text` under `key`, as 32 lowercase hexadecimal digits.
std::string HmacMd5Hex(const std::string& key, const std::string& text);

// The CRAM-MD5 answer before base64: the user, a blank, the HMAC-MD5 of the
// challenge under the password.
std::string CramMd5Answer(const std::string& user, const std::string& password, const std::string& challenge);
