#include <cstdlib>

#include "app/startup.h"

int main(int, char **)
{
    // First of all, so that every way out passes through the launcher hand-back.
    atexit(return_to_launcher);
    start_program();
    return 0;
}
