#pragma once
// A headless main form with only what the graphics supply reaches through
// it: the settings, the DirectDraw object and an off-screen surface (of any
// size). It is the global MainForm while it lives.

#include <memory>

#include "app/TMainForm.h"
#include "data/Config.h"
#include "runtime/dx/TDDSCaps.h"
#include "runtime/dx/TDDSurfaceDesc.h"
#include "runtime/dx/TDx_Draw.h"
#include "runtime/dx/TDx_DrawSurface.h"

namespace morvane::test {

class GraphicsForm {
public:
    // config: the settings to use; none makes one from the current folder.
    explicit GraphicsForm(::Config* config = nullptr, int width = 640, int height = 480) {
        if (config == nullptr) {
            ownConfig_ = std::make_unique<::Config>();
            config = ownConfig_.get();
        }
        draw_.Create();
        caps_.caps = kCapsOffscreenPlain | kCapsSystemMemory;
        desc_.caps = &caps_;
        desc_.flags = kDescWidth | kDescHeight;
        desc_.width = static_cast<uint32_t>(width);
        desc_.height = static_cast<uint32_t>(height);
        offscreen_.Create(&desc_, &draw_);
        form_.Config = config;
        form_.Dx_Draw1 = &draw_;
        form_.OffscreenSurface = &offscreen_;
        previous_ = MainForm;
        MainForm = &form_;
    }

    ~GraphicsForm() {
        // The form does not own these; its destructor must not see them.
        form_.Config = nullptr;
        form_.Dx_Draw1 = nullptr;
        form_.OffscreenSurface = nullptr;
        MainForm = previous_;
    }

    GraphicsForm(const GraphicsForm&) = delete;
    GraphicsForm& operator=(const GraphicsForm&) = delete;

    TMainForm& Form() { return form_; }
    ::Config& Settings() { return *form_.Config; }
    TDx_Draw& Draw() { return draw_; }
    TDx_DrawSurface& Offscreen() { return offscreen_; }

    // A further surface of that size on the form's DirectDraw object.
    std::unique_ptr<TDx_DrawSurface> Surface(int width, int height) {
        auto surface = std::make_unique<TDx_DrawSurface>(nullptr);
        TDDSCaps caps(nullptr);
        caps.caps = kCapsOffscreenPlain | kCapsSystemMemory;
        TDDSurfaceDesc desc(nullptr);
        desc.caps = &caps;
        desc.flags = kDescWidth | kDescHeight;
        desc.width = static_cast<uint32_t>(width);
        desc.height = static_cast<uint32_t>(height);
        surface->Create(&desc, &draw_);
        return surface;
    }

private:
    std::unique_ptr<::Config> ownConfig_;
    TDx_Draw draw_{nullptr};
    TDDSCaps caps_{nullptr};
    TDDSurfaceDesc desc_{nullptr};
    TDx_DrawSurface offscreen_{nullptr};
    TMainForm form_{nullptr};
    TMainForm* previous_ = nullptr;
};

}  // namespace morvane::test
