/*
 * Passes the arguments to RunShell, whose result becomes the exit status.
 */
#include "ui/shell.hpp"

int main(int argc, char** argv) { return quorvane::RunShell(argc, argv); }
