#pragma once

namespace quorvane {

// Starts the toolkit, shows the main window and runs until the program ends;
// answers the exit code. Each toolkit's shell defines it.
int RunShell(int argc, char** argv);

}  // namespace quorvane
