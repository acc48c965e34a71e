// Opens web addresses with the system's URL handler, never through a shell.
#pragma once

#include "platform/native.h"

namespace platform {

class SdlUrlOpener : public UrlOpener {
protected:
    void launch(const std::string& address) override;
};

}  // namespace platform
