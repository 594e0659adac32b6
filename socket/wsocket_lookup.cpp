/*
 * Runs forward and reverse DNS look-ups for TCustomWSocket through Winsock's asynchronous
 * requests. DnsLookup and ReverseDnsLookup first pass BeginLookup, which rejects bad input, stops
 * any running look-up and clears both results. They then start a request whose handle is kept in
 * lookup_handle_. HandleLookupDone takes the matching completion message, fills dns_result_ and
 * dns_result_list_, and fires the done event with the Winsock error. A zero lookup_handle_ means
 * no look-up is waiting.
 */
#include "socket/winsock_binding.h"
#include "socket/wsocket.h"

using namespace winsock;

bool TCustomWSocket::StopLookup() {
  if (lookup_handle_ == 0) return false;
  const int handle = lookup_handle_;
  // The handle is cleared before the cancel, so a completion that still arrives for it no longer
  // matches in HandleLookupDone.
  lookup_handle_ = 0;
  return WSACancelAsyncRequest(handle) == 0;
}

void TCustomWSocket::CancelLookup() {
  if (lookup_handle_ == 0) return;
  // A failed cancel is reported and fires no done event.
  if (!StopLookup()) return ReportWinsockError("WSACancelAsyncRequest");
  if (!destroying_) FireDnsLookupDone(WSAEINTR);
}

bool TCustomWSocket::BeginLookup(bool Valid, const char* Invalid) {
  if (!Valid) {
    ReportError(Invalid);
    FireDnsLookupDone(WSAEINVAL);  // reached when OnError took the report
    return false;
  }
  StopLookup();  // a running look-up goes without an event
  dns_result_.clear();
  dns_result_list_.clear();
  LoadWinsock();
  return true;
}

void TCustomWSocket::CheckLookupStarted(const std::string& Name) {
  if (lookup_handle_ == 0)
    ReportError(Name + ": can't start DNS lookup, error #" + std::to_string(WSAGetLastError()));
}

void TCustomWSocket::DnsLookup(const std::string& HostName) {
  if (!BeginLookup(!HostName.empty(), "DNS lookup: invalid host name.")) return;
  const uint32_t address = winsock::inet_addr(HostName);
  // A literal IPv4 address is answered at once with inet_ntoa's form of it, and dns_result_list_
  // stays empty.
  if (address != kInAddrNone) {
    dns_result_ = winsock::inet_ntoa(address);
    FireDnsLookupDone(0);
    return;
  }
  // No IPv4 address can come of it: refused at once, not as a name unknown.
  if (winsock::IsIPv6Address(HostName)) return FireDnsLookupDone(WSAEAFNOSUPPORT);
  // The reply arrives as a window message, so a window is needed.
  if (window_ == 0) return ReportError("DnsLookup: Window not assigned");
  lookup_handle_ = WSAAsyncGetHostByName(Poster(), WM_ASYNCGETHOSTBYNAME, HostName);
  CheckLookupStarted(HostName);
}

void TCustomWSocket::ReverseDnsLookup(const std::string& Address) {
  if (!BeginLookup(!Address.empty() && Address.size() <= 256, "ReverseDnsLookup: Invalid host name."))
    return;
  const uint32_t address = winsock::inet_addr(Address);
  if (window_ == 0) return ReportError("ReverseDnsLookup: Window not assigned");
  lookup_handle_ = WSAAsyncGetHostByAddr(Poster(), WM_ASYNCGETHOSTBYADDR, address);
  CheckLookupStarted(Address);
}

void TCustomWSocket::HandleLookupDone(const TMessage& Msg, bool Reverse) {
  // Only the look-up this socket still waits for counts.
  if (lookup_handle_ == 0 || Msg.WParam != static_cast<uintptr_t>(lookup_handle_)) return;
  const int handle = lookup_handle_;
  // The handle is cleared before the event, so the handler may start the next look-up.
  lookup_handle_ = 0;
  const auto error = static_cast<uint16_t>(WSAGetSelectError(Msg.LParam));
  THostEntry entry;
  if (error == 0 && WSAAsyncLookupResult(handle, entry)) {
    if (Reverse) {
      dns_result_ = entry.name;
      dns_result_list_ = {entry.name};
    } else {
      for (uint32_t address : entry.addresses) dns_result_list_.push_back(winsock::inet_ntoa(address));
      if (!dns_result_list_.empty()) dns_result_ = dns_result_list_.front();
    }
  } else {
    WSACancelAsyncRequest(handle);  // forgets the entry of a failed look-up
  }
  FireDnsLookupDone(error);
}
