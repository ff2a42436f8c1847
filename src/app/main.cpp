/*
 * Passes the command line to RunProgram and returns its exit code.
 */
#include "app/application.h"

int main(int argc, char** argv) {
    return nexo::RunProgram(argc, argv);
}
