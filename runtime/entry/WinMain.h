#pragma once

// The entry the game code expects; its arguments are not used (main passes
// 0, 0, an empty command line and 1). Answers 1 when start-up stopped at
// the data-folder check, else 0.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);
