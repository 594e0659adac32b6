#include "http/url.h"

#include "platform/core/ascii_text.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != prefix[i]) return false;
  return true;
}

bool IsProtocolChar(char c) { return IsAsciiLetterOrDigit(c) || c == '+' || c == '-' || c == '.'; }

// The base up to and including its last "/", or "/" when it has none.
std::string BaseFolder(const std::string& base) {
  const size_t slash = base.rfind('/');
  return slash == std::string::npos ? "/" : base.substr(0, slash + 1);
}

std::string ResolveUpward(const std::string& base, std::string rest) {
  std::string dir = BaseFolder(base);
  for (;;) {
    dir.pop_back();  // the final "/"
    dir = BaseFolder(dir);
    if (rest.rfind("../", 0) != 0) break;
    rest.erase(0, 3);
  }
  return dir + rest;
}

void SplitAuthority(const std::string& authority, std::string& user, std::string& pass, std::string& host,
                    std::string& port) {
  size_t colon = authority.rfind(':');
  const size_t at = authority.rfind('@');
  const size_t host_start = at == std::string::npos ? 0 : at + 1;
  // The colons of an IPv6 address in brackets ("[::1]") separate no port.
  const size_t bracket = authority.rfind(']');
  if (bracket != std::string::npos && bracket >= host_start && colon < bracket) colon = std::string::npos;
  if (colon != std::string::npos && (at == std::string::npos || colon > at)) {
    port = authority.substr(colon + 1);
    host = authority.substr(host_start, colon - host_start);
  } else {
    host = authority.substr(host_start);
  }
  if (at == std::string::npos) return;
  const std::string info = authority.substr(0, at);
  const size_t split = info.find(':');
  user = info.substr(0, split);
  if (split != std::string::npos) pass = info.substr(split + 1);
}

}  // namespace

void SplitUrl(const std::string& Url, std::string& Path, std::string& Proto, std::string& User,
              std::string& Pass, std::string& Host, std::string& Port) {
  const std::string base = Path;
  Path.clear();
  Proto.clear();
  User.clear();
  Pass.clear();
  Host.clear();
  Port.clear();
  if (Url.empty()) return;

  if (Url.rfind("./", 0) == 0) {
    Path = BaseFolder(base) + Url.substr(2);
    return;
  }
  if (Url.rfind("../", 0) == 0) {
    Path = ResolveUpward(base, Url.substr(3));
    return;
  }

  std::string remainder;
  const size_t marker = Url.find("://");
  if (marker != std::string::npos && marker > 0) {
    bool valid = true;
    for (size_t i = 0; i < marker; ++i) valid = valid && IsProtocolChar(Url[i]);
    if (valid) {
      Proto = AsciiLower(Url.substr(0, marker));
      remainder = Url.substr(marker + 3);
    } else {
      Proto = "http";
      remainder = Url;
    }
  } else if (Url[0] == '/') {
    Proto = "http";
    if (Url.size() < 2 || Url[1] != '/') {
      Path = Url;
      return;
    }
    remainder = Url.substr(2);  // a network path: "//host/path"
  } else if (StartsWithNoCase(Url, "http:")) {
    Proto = "http";
    if (Url.size() > 6 && Url[6] != '/') {
      Path = Url.substr(5);
      return;
    }
    remainder = Url.size() > 6 ? Url.substr(6) : std::string();
  } else if (StartsWithNoCase(Url, "mailto:")) {
    Proto = "mailto";
    remainder = Url.substr(Url.find(':') + 1);
  } else {
    remainder = Url;
  }

  const size_t path_start = remainder.find_first_of("/?");
  if (path_start != std::string::npos) Path = remainder.substr(path_start);
  SplitAuthority(remainder.substr(0, path_start), User, Pass, Host, Port);
}

size_t LastPosOf(char Ch, const std::string& Text) {
  const size_t at = Text.rfind(Ch);
  return at == std::string::npos ? 0 : at + 1;
}

size_t LastPosOf(const std::string& What, const std::string& Text) {
  if (What.empty()) return 0;
  const size_t at = Text.rfind(What);
  return at == std::string::npos ? 0 : at + 1;
}

std::string PathDirectory(const std::string& Path) {
  const size_t query = Path.find('?');
  const std::string before = Path.substr(0, query);
  const size_t sep = before.find_last_of("/:");
  return sep == std::string::npos ? std::string() : before.substr(0, sep + 1);
}

void ChangeDocExt(std::string& DocName, const std::string& Ext) {
  const size_t dot = DocName.rfind('.');
  if (dot == std::string::npos)
    DocName += "." + Ext;
  else
    DocName = DocName.substr(0, dot + 1) + Ext;
}
