#pragma once

#include <string>

// Winsock is started the first time a socket operation needs it and cleaned
// up when the last socket object goes, so a program that never connects
// never starts it.

// Live socket objects; the last one to go cleans Winsock up.
extern int LiveSocketCount;

// Starts Winsock (version 1.1) unless it is started.
void LoadWinsock();
// Cleans Winsock up when it is started; the count of live sockets becomes 0.
void UnloadWinsock();
bool WinsockLoaded();

// The local host name, for the SMTP greeting.
std::string LocalMachineName();
