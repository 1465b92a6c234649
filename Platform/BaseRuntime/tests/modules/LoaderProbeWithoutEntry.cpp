// A module without the loader's entry point.
extern "C" __attribute__((visibility("default"))) int SomethingElse()
{
    return 42;
}
