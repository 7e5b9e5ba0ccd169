// GStreamer, which reads the screen cast of the headless mutter in this test
// process, keeps buffers of GLib's to the end of the process. Only this
// process's own leaks through GLib are suppressed; the program runs in its
// own process and keeps its own leak check.
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }
