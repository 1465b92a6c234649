// A module that exports the entry point the plug-in loader looks for.
extern "C" __attribute__((visibility("default"))) void Registrator(int* calls)
{
    if (calls)
        ++*calls;
}
