#pragma once

// Ends the message loop (Application().Terminate) when the session or the
// user asks the program to end (SIGTERM, SIGINT, SIGHUP), so the program
// returns from main instead of dying mid-way.
void EndOnTerminationSignals();
