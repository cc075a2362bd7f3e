// Takes no input, touches no state and returns zero every time.
int morvane_skeleton_probe() { return 0; }
