/*
 * Typed reads over get, which matches the stored type exactly: a missing key and a value of
 * another type, such as a number read as text, both give the fallback (null for an object).
 */
#include "fields.h"

namespace platform {

std::string Fields::text(const std::string& key, const std::string& fallback) const {
    auto* v = get<std::string>(key);
    return v ? *v : fallback;
}

double Fields::number(const std::string& key, double fallback) const {
    auto* v = get<double>(key);
    return v ? *v : fallback;
}

bool Fields::flag(const std::string& key, bool fallback) const {
    auto* v = get<bool>(key);
    return v ? *v : fallback;
}

ObjectPtr Fields::object(const std::string& key) const {
    auto* v = get<ObjectPtr>(key);
    return v ? *v : nullptr;
}

}  // namespace platform
