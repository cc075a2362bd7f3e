#pragma once
// A form without a window of its own: its bounds, caption and border live
// only in the object, on the emulated 640 by 500 screen. The main loop reads
// them to place the cursor and to cut the presented picture.

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/forms/Property.h"
#include "runtime/forms/TControl.h"
#include "runtime/forms/TPoint.h"
#include "runtime/forms/TRect.h"
#include "runtime/forms/TShiftState.h"
#include "runtime/graphics/TColor.h"
#include "runtime/graphics/TFont.h"
#include "runtime/system/AnsiString.h"

namespace Forms {

enum TCloseAction : int { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };
using TPosition = int;         // 4 centres the form on the screen
using TFormBorderStyle = int;  // 0 no border; anything else a 20-pixel caption bar

inline constexpr TPosition poScreenCenter = 4;
inline constexpr TFormBorderStyle bsNone = 0;
inline constexpr TFormBorderStyle bsSizeable = 2;

class TForm : public Controls::TControl {
public:
    using TCloseEvent = std::function<void(System::TObject* sender, TCloseAction& action)>;
    using TKeyEvent = std::function<void(System::TObject* sender, uint16_t& key, Classes::TShiftState shift)>;
    using TMouseEvent = std::function<void(System::TObject* sender, Controls::TMouseButton button,
                                           Classes::TShiftState shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(System::TObject* sender, Classes::TShiftState shift, int x, int y)>;
    using TMouseWheelUpDownEvent = std::function<void(System::TObject* sender, Classes::TShiftState shift,
                                                      Windows::TPoint& position, bool& handled)>;

    static constexpr int kCaptionHeight = 20;

    explicit TForm(Classes::TComponent* owner);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Runs after OnCreate when the application loads the form.
    virtual void MorvaneAfterCreate() {}

    // The form owns what is put here and destroys it, last first.
    void InsertComponent(Classes::TComponent* component);
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Classes::TComponent* Component(int index) const { return components_[index]; }
    void DestroyComponents();

    int GetLeft() const { return FLeft; }
    int GetTop() const { return FTop; }
    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    void SetLeft(int v) { FLeft = v; }
    void SetTop(int v) { FTop = v; }
    void SetWidth(int v);
    void SetHeight(int v);
    int GetClientWidth() const { return FWidth; }
    void SetClientWidth(int v) { SetWidth(v); }
    int GetClientHeight() const;
    void SetClientHeight(int v);
    Windows::TRect GetBoundsRect() const;
    void SetBoundsRect(const Windows::TRect& r);
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition p);
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle v) { FBorderStyle = v; }
    System::AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const System::AnsiString& text) { FCaption = text; }
    bool Bordered() const { return FBorderStyle != bsNone; }
    // The client area's top-left corner on the emulated screen: the mouse is
    // kept in screen points, the game reads points of its client area.
    Windows::TPoint ClientOrigin() const { return {FLeft, FTop + (Bordered() ? kCaptionHeight : 0)}; }
    Windows::TPoint ScreenToClient(Windows::TPoint point) const {
        const Windows::TPoint origin = ClientOrigin();
        return {point.x - origin.x, point.y - origin.y};
    }
    // The form's own address serves as its window handle.
    void* GetHandle() { return this; }

    // Asks OnClose; unless it answers caNone, closing the main form ends the
    // application.
    void Close();

    Graphics::TColor Color = Graphics::clBtnFace;  // stored only
    Graphics::TFont* Font;                         // owned; stored only
    Classes::TNotifyEvent OnCreate;
    Classes::TNotifyEvent OnDestroy;
    Classes::TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelUpDownEvent OnMouseWheelDown;  // towards the user
    TMouseWheelUpDownEvent OnMouseWheelUp;    // away from the user

    compat::Property<TForm, int, &TForm::GetLeft, &TForm::SetLeft> Left{this};
    compat::Property<TForm, int, &TForm::GetTop, &TForm::SetTop> Top{this};
    compat::Property<TForm, int, &TForm::GetWidth, &TForm::SetWidth> Width{this};
    compat::Property<TForm, int, &TForm::GetHeight, &TForm::SetHeight> Height{this};
    compat::Property<TForm, int, &TForm::GetClientWidth, &TForm::SetClientWidth> ClientWidth{this};
    compat::Property<TForm, int, &TForm::GetClientHeight, &TForm::SetClientHeight> ClientHeight{this};
    compat::Property<TForm, Windows::TRect, &TForm::GetBoundsRect, &TForm::SetBoundsRect> BoundsRect{this};
    compat::Property<TForm, TPosition, &TForm::GetPosition, &TForm::SetPosition> Position{this};
    compat::Property<TForm, TFormBorderStyle, &TForm::GetBorderStyle, &TForm::SetBorderStyle> BorderStyle{this};
    compat::Property<TForm, System::AnsiString, &TForm::GetCaption, &TForm::SetCaption> Caption{this};

protected:
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TPosition FPosition = 0;
    TFormBorderStyle FBorderStyle = bsSizeable;
    System::AnsiString FCaption;

private:
    std::vector<Classes::TComponent*> components_;
};

}  // namespace Forms
