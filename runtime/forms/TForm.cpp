/*
 * Keeps a form's bounds in step with its size, border and position mode, and destroys the
 * components it owns. While the mode is poScreenCenter, each size setter also recentres the axis
 * it changes.
 */
#include "runtime/forms/TForm.h"

#include "runtime/forms/TApplication.h"
#include "runtime/forms/TScreen.h"

namespace Forms {

TForm::TForm(Classes::TComponent* owner) : TControl(owner), Font(new Graphics::TFont) {}

TForm::~TForm() {
    // Components go first, while the form's fields and Font still exist.
    DestroyComponents();
    delete Font;
}

void TForm::InsertComponent(Classes::TComponent* component) { components_.push_back(component); }

void TForm::DestroyComponents() {
    // Each entry is cleared before its component goes, so that a component
    // that destroys another one on its way out is not destroyed twice.
    for (size_t i = components_.size(); i-- > 0;) {
        // The list may have become shorter while a component was being destroyed.
        if (i >= components_.size()) continue;
        Classes::TComponent* c = components_[i];
        components_[i] = nullptr;
        delete c;
    }
    components_.clear();
}

void TForm::SetWidth(int v) {
    FWidth = v;
    // A width of 705 gives (640 - 705) / 2 = -32, so a wide form starts left of the screen.
    if (FPosition == poScreenCenter) FLeft = (TScreen::kWidth - v) / 2;
}

void TForm::SetHeight(int v) {
    FHeight = v;
    if (FPosition == poScreenCenter) FTop = (TScreen::kHeight - v) / 2;
}

int TForm::GetClientHeight() const { return Bordered() ? FHeight - kCaptionHeight : FHeight; }

void TForm::SetClientHeight(int v) {
    // A client height of 480 is stored as 500 with a caption bar.
    FHeight = Bordered() ? v + kCaptionHeight : v;
    if (FPosition == poScreenCenter) FTop = (TScreen::kHeight - FHeight) / 2;
}

Windows::TRect TForm::GetBoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }

// The rectangle is taken as given, without recentring, even under poScreenCenter.
void TForm::SetBoundsRect(const Windows::TRect& r) {
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
}

void TForm::SetPosition(TPosition p) {
    FPosition = p;
    if (p == poScreenCenter) {
        FLeft = (TScreen::kWidth - FWidth) / 2;
        FTop = (TScreen::kHeight - FHeight) / 2;
    }
}

void TForm::Close() {
    // A form without OnClose keeps caHide, which lets the close go ahead.
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action != caNone && Application.MainForm == this) Application.Terminated = true;
}

}  // namespace Forms
