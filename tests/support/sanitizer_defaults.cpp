// Defaults the sanitizer run-times ask for when a test program starts, so a
// test run in the sanitizer build behaves the same from ctest, from CI and
// by hand.

extern "C" {

// Undefined behaviour fails the test, with the place it happened.
const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// fontconfig keeps its configuration, which Qt loads once, to the end of
// the process on purpose.
const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

}
