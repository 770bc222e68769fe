// The sanitizers' settings for the test programs of the sanitizer build: leak
// reports on, except what the libraries beneath the program keep until exit
// (lsan.supp), and a stack with every report of undefined behaviour. The
// variables ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still override them.

extern "C" {

__attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "detect_leaks=1";
}

__attribute__((used, visibility("default"))) const char* __lsan_default_options()
{
    return "suppressions=" QUARVEL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

__attribute__((used, visibility("default"))) const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

}
