#include <unistd.h>

#include <memory>

#include "app/program.h"
#include "web_platform/browser_host.h"
#include "web_platform/web_platform.h"

// The program in a web page. The page names the folder of the virtual file system that
// holds the chosen nutr.dat; the loader reads it from there as from the current folder.
int main(int argc, char** argv) {
    // A folder that does not exist leaves the loader to report that nutr.dat cannot be opened.
    if (argc > 1) (void)chdir(argv[1]);
    orbalix::WebPlatform platform;
    // The session is large (the whole food table), so it lives on the heap, made once.
    const auto session = std::make_unique<orbalix::Session>(platform);
    orbalix::run_program(*session);
    orbalix_host_ended();
    return 0;
}
