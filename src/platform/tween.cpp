/*
 * Keeps a list of running tweens and steps them each time update is given the clock's time. A
 * tween waits for its start time, reads its object's current values once, then writes interpolated
 * values until its time is up and its completion runs. Cancelling only marks an entry, and update
 * removes marked ones at its end, so tweens can be started or cancelled from inside a completion.
 */
#include "tween.h"

#include <algorithm>

namespace platform {

namespace {
// The loop adds up frames of 1000/60 ms, so a clock that should read exactly
// 200 can read 199.99999999999997: times this close count as reached.
constexpr double kTimeSlack = 1e-6;

// An object counts as gone when it has been freed, or when it has been removed while something
// else still holds it.
bool isGone(const std::weak_ptr<DisplayObject>& object) {
    auto o = object.lock();
    return !o || o->isRemoved();
}
}  // namespace

double ease(Easing easing, double t) {
    switch (easing) {
        case Easing::Linear: return t;
        case Easing::InQuad: return t * t;
        case Easing::OutQuad: return t * (2 - t);
        case Easing::InOutQuad: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::OutBack: {
            // Runs past the target before settling: at t = 0.5, u is -0.5 and the result is about
            // 1.088.
            const double s = 1.70158;
            double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

TweenHandle Tweens::to(const ObjectPtr& obj, TweenSpec spec) {
    auto t = std::make_shared<Running>();
    t->handle = next_++;
    t->object = obj;
    // Remembered apart from the weak pointer, which is empty both for a plain wait and for an
    // object that has been freed: the first must run on, the second must end.
    t->hasObject = obj != nullptr;
    // Counted from the time of the latest update. A tween started in a completion therefore begins
    // at the current frame's time, and takes its first step in the next update.
    t->startAt = now_ + std::max(0.0, spec.delay);
    t->spec = std::move(spec);
    running_.push_back(t);
    return t->handle;
}

TweenHandle Tweens::after(double ms, std::function<void()> fn, const std::string& tag, const ObjectPtr& owner) {
    TweenSpec spec;
    spec.time = std::max(0.0, ms);
    spec.tag = tag;
    spec.onComplete = std::move(fn);
    return to(owner, std::move(spec));
}

void Tweens::cancel(TweenHandle handle) {
    for (auto& t : running_)
        if (t->handle == handle) t->cancelled = true;
}

void Tweens::cancelTag(const std::string& tag) {
    if (tag.empty()) return;  // an untagged tween has no tag to be cancelled by
    for (auto& t : running_)
        if (t->spec.tag == tag) t->cancelled = true;
}

void Tweens::cancelAll() {
    for (auto& t : running_) t->cancelled = true;
}

bool Tweens::isRunning(TweenHandle handle) const {
    return std::any_of(running_.begin(), running_.end(),
                       [&](const auto& t) { return t->handle == handle && !t->cancelled; });
}

size_t Tweens::count() const {
    return size_t(std::count_if(running_.begin(), running_.end(), [](const auto& t) { return !t->cancelled; }));
}

size_t Tweens::countTag(const std::string& tag) const {
    return size_t(std::count_if(running_.begin(), running_.end(),
                                [&](const auto& t) { return !t->cancelled && t->spec.tag == tag; }));
}

void Tweens::begin(Running& t) {
    t.started = true;
    auto obj = t.object.lock();
    if (!obj) return;
    auto pick = [&](std::optional<double>& from, std::optional<double>& target,
                    const std::optional<double>& wanted, double current) {
        if (!wanted) return;
        // Start values are read when the delay is over, not when the tween was made. With x at 100
        // then, a wanted 50 leads to 150 as a delta and to 50 otherwise.
        from = current;
        target = t.spec.delta ? current + *wanted : *wanted;
    };
    const TweenProps& w = t.spec.to;
    pick(t.from.x, t.target.x, w.x, obj->x);
    pick(t.from.y, t.target.y, w.y, obj->y);
    pick(t.from.xScale, t.target.xScale, w.xScale, obj->xScale);
    pick(t.from.yScale, t.target.yScale, w.yScale, obj->yScale);
    pick(t.from.rotation, t.target.rotation, w.rotation, obj->rotation);
    pick(t.from.alpha, t.target.alpha, w.alpha, obj->alpha);
}

void Tweens::apply(Running& t, double progress) {
    auto obj = t.object.lock();
    if (!obj) return;
    double k = progress >= 1 ? 1 : ease(t.spec.easing, progress);
    auto set = [&](double& field, const std::optional<double>& from, const std::optional<double>& target) {
        if (!target) return;
        // The last step writes the target itself, since from + (target - from) can be off by a
        // rounding error.
        field = progress >= 1 ? *target : *from + (*target - *from) * k;
    };
    set(obj->x, t.from.x, t.target.x);
    set(obj->y, t.from.y, t.target.y);
    set(obj->xScale, t.from.xScale, t.target.xScale);
    set(obj->yScale, t.from.yScale, t.target.yScale);
    set(obj->rotation, t.from.rotation, t.target.rotation);
    set(obj->alpha, t.from.alpha, t.target.alpha);
}

void Tweens::update(double now) {
    now_ = now;
    // Completions may start or cancel tweens: walk a snapshot, in start order.
    auto snapshot = running_;
    for (auto& t : snapshot) {
        if (t->cancelled) continue;
        if (t->hasObject && isGone(t->object)) {
            t->cancelled = true;  // the object is gone: end quietly
            continue;
        }
        if (now + kTimeSlack < t->startAt) continue;
        if (!t->started) begin(*t);
        double elapsed = std::max(0.0, now - t->startAt);
        // A time of 0 is finished at once, which also keeps the division below from dividing by
        // zero. With a time of 200, an elapsed 199.99999999999997 counts as finished.
        bool finished = elapsed + kTimeSlack >= t->spec.time;
        apply(*t, finished ? 1.0 : elapsed / t->spec.time);
        if (finished) {
            // Marked before the completion runs, so inside it the tween no longer counts as
            // running.
            t->cancelled = true;
            if (t->spec.onComplete) {
                auto done = std::move(t->spec.onComplete);
                done();
            }
        }
    }
    // A completion may have removed objects that tweens still running own,
    // such as a screen left from a timer: they end now, not an update later,
    // so nothing keeps the left screen's objects alive past this frame.
    std::erase_if(running_, [](const auto& t) { return t->cancelled || (t->hasObject && isGone(t->object)); });
}

}  // namespace platform
