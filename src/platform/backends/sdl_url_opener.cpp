/*
 * Hands an address to SDL; callers never learn of failure.
 */
#include "platform/backends/sdl_url_opener.h"

#include <SDL.h>

#include <iostream>

namespace platform {

void SdlUrlOpener::launch(const std::string& address) {
    // Zero does not prove the page loaded.
    if (SDL_OpenURL(address.c_str()) != 0) std::cerr << "cannot open " << address << ": " << SDL_GetError() << "\n";
}

}  // namespace platform
