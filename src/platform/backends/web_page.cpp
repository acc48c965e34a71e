#include "platform/backends/web_page.h"

#include <emscripten.h>

namespace platform::web {

void persistDocuments() {
    EM_ASM({
        if (Module.playshopPersist) Module.playshopPersist();
    });
}

void TabUrlOpener::launch(const std::string& address) {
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

}  // namespace platform::web
