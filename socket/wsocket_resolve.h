#pragma once

#include <cstdint>
#include <string>

// Turning the texts of the socket properties into Winsock values. The three
// resolvers raise ESocketException when a text does not resolve.

uint32_t WSocketResolveHost(const std::string& Host);  // IPv4 address, network order
uint16_t WSocketResolvePort(const std::string& Port, const std::string& Proto);  // host order
int WSocketResolveProto(const std::string& Proto);
bool IsDottedAddress(const std::string& Text);
int DecimalPrefixValue(const std::string& Text);

