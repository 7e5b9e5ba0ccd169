// The test client's own library loses a string whenever a message arrives
// while it waits for a reply (it dispatches the message from inside the
// call and never frees the copy it made). Full stacks let the suppression
// name that call; nothing of the program is suppressed here.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:dbind_send_and_allow_reentry\n";
}
