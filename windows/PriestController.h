#pragma once
// The priest window. So far only what the screen flow calls of it: its timer step.

class PriestController {
public:
};
