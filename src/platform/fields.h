// A bag of named values: the fields of a bus event, the parameters of a
// screen, and the extra fields the game hangs on a display object.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;

// Numbers are stored as double, texts as std::string, display objects as
// ObjectPtr and callbacks as std::function<void()>.
class Fields {
public:
    Fields() = default;

    template <class T>
    Fields& set(const std::string& key, T value) {
        values_[key] = std::any(std::move(value));
        return *this;
    }
    Fields& set(const std::string& key, const char* text) { return set(key, std::string(text)); }
    Fields& set(const std::string& key, int number) { return set(key, double(number)); }

    void erase(const std::string& key) { values_.erase(key); }
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    // The value when present and of type T, else nullptr.
    template <class T>
    const T* get(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    template <class T>
    T* get(const std::string& key) {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    std::string text(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback = 0) const;
    bool flag(const std::string& key, bool fallback = false) const;
    ObjectPtr object(const std::string& key) const;

    const std::map<std::string, std::any>& all() const { return values_; }

private:
    std::map<std::string, std::any> values_;
};

}  // namespace platform
