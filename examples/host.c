/* A host: loads the library and hands it the remaining arguments. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "qdx_switcher.h"

int main(int argc, char* argv[]) {
    if (argc < 2) {
        fputs("usage: qdx_host LIBRARY [--appLEID=IDENTIFIER]\n", stderr);
        return EXIT_FAILURE;
    }

    __typeof__(zpm_switchAppletVersion)* switchApplet = NULL;
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library != NULL) {
        *(void**)&switchApplet = dlsym(library, "zpm_switchAppletVersion");
    }
    if (switchApplet == NULL) {
        fprintf(stderr, "qdx_host: %s\n", dlerror());
        return EXIT_FAILURE;
    }

    /* The library's path takes the place of the program's. After a launch this does not return. */
    return switchApplet(argv + 1, argc - 1);
}
