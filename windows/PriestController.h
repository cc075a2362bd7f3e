#pragma once
// The priest window. So far only what the screen flow calls of it: its timer step.

class PriestController {
public:
    // The wedding the server asked about, for the boxes that answer it.
    int GetRequestId() const { return requestId; }
    int requestId = 0;
};
