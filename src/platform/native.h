// Small device services: alerts drawn by the game as a modal panel, the
// address opener, the status bar, the busy indicator, lifecycle events and
// whether we run in the development environment.
#pragma once

#include "back.h"
#include "event_bus.h"
#include "stage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AlertInfo {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    // The button a back request presses when there are several: the one that
    // changes nothing. Without it a back request leaves such an alert open;
    // an alert of one button always has that button pressed.
    std::string backButton = {};
};

// Alerts are drawn as a panel on the stage's overlay that swallows every
// touch beneath it; the pressed button's index (from 1) reaches the callback.
// A back request presses the alert's back button (see AlertInfo).
class Alerts {
public:
    Alerts(Stage& stage, BackStack& closers) : stage_(stage), closers_(closers) {}
    ~Alerts();
    Alerts(const Alerts&) = delete;
    Alerts& operator=(const Alerts&) = delete;

    // Lays out the panel's texts in their real fonts (the runtime's measure).
    void setTextMeasure(std::function<void(Text&)> measure) { measure_ = std::move(measure); }
    // Told of every alert as it opens.
    void setOnShow(std::function<void(const AlertInfo&)> onShow) { onShow_ = std::move(onShow); }

    void show(AlertInfo info, std::function<void(int)> onPress = nullptr);
    // The alert on top, if any.
    const AlertInfo* current() const;
    // Presses the named button of the alert on top; false when there is no
    // such button.
    bool press(const std::string& button);
    size_t count() const { return open_.size(); }

private:
    struct Open {
        AlertInfo info;
        std::function<void(int)> onPress;
        GroupPtr panel;
        BackStack::Id closer = 0;
    };
    GroupPtr buildPanel(const AlertInfo& info);
    void close(size_t index, int button);

    Stage& stage_;
    BackStack& closers_;
    std::function<void(Text&)> measure_;
    std::function<void(const AlertInfo&)> onShow_;
    std::vector<std::shared_ptr<Open>> open_;
};

// Opens web addresses; the desktop opener goes through the system's URL
// handler, never through a shell. Every address is recorded.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    void open(const std::string& address);
    std::vector<std::string> takeOpened();

protected:
    virtual void launch(const std::string& address) { (void)address; }

private:
    std::vector<std::string> opened_;
};

struct DeviceState {
    bool statusBarHidden = false;
    bool busyIndicatorShown = false;
    bool simulator = false;  // the development environment
    bool fullscreen = false;  // the window fills the screen
};

}  // namespace platform
