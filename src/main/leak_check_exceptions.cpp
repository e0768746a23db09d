// Built into the programs only under AddressSanitizer.  The leak checker
// asks for this list at exit.  SDL connects to the session bus when it
// starts its video; where no bus runs, the bus library's failed attempt to
// start one leaves a buffer behind that nothing of ours can free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
