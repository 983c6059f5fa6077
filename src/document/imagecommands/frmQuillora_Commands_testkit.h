/*
 * Lets a test run a command through cmd and then read what it did from the pixels and the recorded
 * calls. SetUp points the target at the image and fills the hooks, most of which only add to a
 * counter that n() reads back. Float and Dialog are called by a test beforehand, to put a region
 * on the canvas or to decide how a named window answers.
 */
#pragma once
// The image commands over a canvas stand-in: a 30 x 20 grey image, a floating region on demand,
// hooks that count their calls, and dialogs registered by name that apply or cancel.
#include "app/AppTestSupport.h"
#include "document/imagecommands/frmQuillora_ImageCommands.h"
#include "effects/clsDIBFilter_testkit.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace doctk {

using fxtest::Img;
using fxtest::kBlack;
using fxtest::kWhite;

class ImageCommandsTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        target.DIB = &image->dib;
        // Makes a hook that adds one to calls[n]. The lambda keeps the bare pointer, so n must
        // outlive the fixture, as a string literal does.
        auto count = [this](const char *n) { return [this, n] { ++calls[n]; }; };
        hooks.AbortUnfinishedShape = count("abort");
        // Besides counting, this drops the flag, so a command that tests it after the commit finds
        // no floating region.
        hooks.CommitFloatingRegion = [this] {
            ++calls["commit"];
            target.RegionMoveReady = false;
        };
        hooks.UnloadToolWindows = count("unloadTools");
        hooks.UnloadPanoramicAndColorChart = count("unloadPanoramic");
        hooks.UpdateRegionDragging = count("regionDragging");
        hooks.RepaintViewport = count("repaint");
        hooks.ViewportResize = count("resize");
        hooks.ScrollToOrigin = count("scroll");
        hooks.UpdateSizeStatus = count("sizeStatus");
        // Counted under "undo", not under the hook's own name.
        hooks.prepareRedo = count("undo");
        hooks.MarkDirty = count("dirty");
        hooks.Progress = [this](int32_t p) { progress.push_back(p); };
        hooks.ViewportCleanse = count("cleanse");
        hooks.ResetZoomToActualSize = count("zoom1");
        hooks.UnloadPanoramic = count("unloadPanoramicOnly");
        hooks.SetCanvasOpHandScroll = count("handScroll");
        hooks.UpdateZoomControls = count("zoomControls");
        hooks.GetScrollBarVisibility = [this] { return bars; };
        hooks.GetScrollMax = [] { return std::pair<int32_t, int32_t>(70, 40); };
        hooks.SetScrollValues = [this](int32_t x, int32_t y) { scrolled.emplace_back(x, y); };
        hooks.SwatchColors = [] { return std::pair<int32_t, int32_t>(0x0000FF, 0xFF0000); };
    }
    // A floating region of w x h in the given colour, masked or not.
    void Float(int w, int h, int32_t color, bool masked) {
        // A second call frees the former bitmaps, so the target's pointers are set again right
        // after. The mask starts black all over.
        region = std::make_unique<Img>(w, h, color);
        mask = std::make_unique<Img>(w, h, kBlack);
        target.DIBregion = &region->dib;
        target.DIBmask = &mask->dib;
        target.RegionMoveReady = true;
        target.RegionMasked = masked;
    }
    // A registered dialog that applies (gCancelFlag 0) or cancels, counting its openings.
    void Dialog(const char *name, bool apply, std::function<void()> work = nullptr) {
        // The body runs when the window is opened by name, not at registration. The mode is noted
        // before work() can change it, and gCancelFlag is set after work(), so apply decides the
        // outcome whatever work() wrote there.
        WindowRegistry::setFormFactory(QString::fromLatin1(name), [this, name, apply, work] {
            ++opened[name];
            modeSeen = gDialogMode;
            if (work)
                work();
            gCancelFlag = apply ? 0 : -1;
            return std::make_unique<ui::Form>(QString::fromLatin1(name));
        });
    }
    // A hook that never ran gives 0, because the map creates the missing entry.
    int n(const char *k) { return calls[k]; }

    std::unique_ptr<Img> image = std::make_unique<Img>(30, 20, fxtest::Grey(100));
    std::unique_ptr<Img> region, mask;
    ImageTarget target;
    ImageCommandHooks hooks;
    std::map<std::string, int> calls, opened;
    std::vector<int32_t> progress;
    // Stays at -99 until a registered dialog opens.
    int16_t modeSeen = -99;
    std::pair<bool, bool> bars{true, true}; // the scroll bars shown
    std::vector<std::pair<int32_t, int32_t>> scrolled;
    // Must stay below target and hooks, which it takes by reference and which have to be
    // constructed first. SetUp fills both only afterwards.
    ImageCommands cmd{target, hooks};
};

} // namespace doctk
