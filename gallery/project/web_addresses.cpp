/*
 * Holds the two addresses as mutable globals; the getters return references, so a later setter
 * call changes what a held reference reads.
 */
#include "gallery/project/web_addresses.h"

namespace {
std::string web_host = "www.mosaikum.example";
std::string home_page = "http://www.mosaikum.example/";
}  // namespace

const std::string& MakerWebHost() { return web_host; }
void SetMakerWebHost(const std::string& host) { web_host = host; }
const std::string& HomePageAddress() { return home_page; }
void SetHomePageAddress(const std::string& address) { home_page = address; }
