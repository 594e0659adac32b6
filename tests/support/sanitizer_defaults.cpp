// Defaults the sanitizer run-times ask for when a program of the sanitizer
// build starts, so a test and the programs it starts behave the same from
// ctest, from CI and by hand.

extern "C" {

// Undefined behaviour fails the test, with the place it happened.
const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// fontconfig keeps its configuration, which Qt loads once, and D-Bus the
// connection that Qt opens on a real display, to the end of the process on
// purpose.
const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

}
