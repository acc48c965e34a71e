/*
 * Each function passes one call to the page's JavaScript through EM_ASM, and the hooks on Module
 * are tested at every call, so on a page without them the call does nothing.
 */
#include "platform/backends/web_page.h"

#include <emscripten.h>

namespace platform::web {

void persistDocuments() {
    EM_ASM({
        if (Module.playshopPersist) Module.playshopPersist();
    });
}

void TabUrlOpener::launch(const std::string& address) {
    // UTF8ToString copies the text during the call, so the pointer need not outlive it.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, address.c_str());
}

void announceFirstFrame() {
    EM_ASM({
        if (Module.playshopFirstFrame) Module.playshopFirstFrame();
    });
}

void announceFrame(double ms) {
    EM_ASM({
        if (Module.playshopFrame) Module.playshopFrame($0);
    }, ms);
}

void announceRenderer(const std::string& name) {
    EM_ASM({
        if (Module.playshopRenderer) Module.playshopRenderer(UTF8ToString($0));
    }, name.c_str());
}

void announceTrip(const std::string& report) {
    EM_ASM({
        if (Module.playshopTrip) Module.playshopTrip(UTF8ToString($0));
    }, report.c_str());
}

}  // namespace platform::web
