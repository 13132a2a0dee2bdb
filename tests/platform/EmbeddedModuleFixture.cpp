// A module for the test of loading from memory: one symbol whose answer shows that its code ran.
extern "C" __attribute__((visibility("default"))) int trovik_fixture_answer()
{
    return 42;
}
