#pragma once

// Inside platform/winsock only: what the plain calls tell the asynchronous
// select about each descriptor, so that its notices follow Winsock's rules.

#include <cstdint>

namespace winsock::sessions {

void Opened(int fd, bool connected, bool datagram);  // socket() or accept()
void Closing(int fd);                                // before close()
void Listening(int fd);
void ShutForSending(int fd);
bool IsShutForSending(int fd);
bool IsSelected(int fd);  // notices were asked for: the socket is non-blocking

// connect() on a selected socket: error 0 when it is under way or done,
// else the reason it failed at once. The connect notice follows.
void ConnectStarted(int fd, int error);
void Received(int fd, int error);  // recv()/recvfrom() ran: re-arms the read notice
void Accepted(int fd);             // accept() ran: re-arms the accept notice
void SendWouldBlock(int fd);       // arms one write notice

}  // namespace winsock::sessions
