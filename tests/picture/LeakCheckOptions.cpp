// The leak check's settings for the tests that load Qt's image plugins.
//
// LeakSanitizer crashes at exit while scanning the dynamic thread-local
// storage those plugins leave behind, so these tests have it scan no
// thread-local storage; GLib's per-thread allocations, unreachable then, are
// GLib's own and not reported. Without a sanitizer nothing calls these.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so\n";
}
