#pragma once

// The entry the game code expects; its arguments are not used (main passes
// 0, 0, an empty command line and 1). Always answers 0.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);
