#pragma once
// The priest's pending request: the number the wedding boxes answer with.
// The number is taken only as the box that shows it opens, and no other
// request replaces it while one of those boxes is open, so an answer always
// goes to the request its box names.

class PriestController {
public:
    void SetRequestId(int id) { requestId = id; }
    int GetRequestId() const { return requestId; }

    // True while a box that answers with the request id is shown: the
    // wedding request and vow boxes, the priest's offer and the partner's
    // name.
    static bool AnswerBoxOpen();

    int requestId = 0;
};
