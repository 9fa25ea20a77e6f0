#pragma once
// The instances a library hands out as plain 32-bit handles. Handles are never 0 and are not
// reused while the counter has fresh ones, so a stale handle finds nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace mk::speech {

template <typename T>
class InstanceRegistry {
public:
    // A new handle for `instance`; 0 when no handle is free.
    std::uint32_t add(std::shared_ptr<T> instance) {
        std::lock_guard lock(mutex_);
        for (std::uint64_t tries = 0; tries <= UINT32_MAX; ++tries) {
            const std::uint32_t handle = next_++;
            if (handle != 0 && !instances_.contains(handle)) {
                instances_.emplace(handle, std::move(instance));
                return handle;
            }
        }
        return 0;
    }

    // The instance, kept alive by the caller while it is used; null for an unknown handle.
    std::shared_ptr<T> find(std::uint32_t handle) const {
        std::lock_guard lock(mutex_);
        const auto it = instances_.find(handle);
        return it == instances_.end() ? nullptr : it->second;
    }

    // Takes the instance out, so the caller can end it outside the lock; null when unknown.
    std::shared_ptr<T> remove(std::uint32_t handle) {
        std::lock_guard lock(mutex_);
        const auto it = instances_.find(handle);
        if (it == instances_.end()) {
            return nullptr;
        }
        auto instance = std::move(it->second);
        instances_.erase(it);
        return instance;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::uint32_t, std::shared_ptr<T>> instances_;
    std::uint32_t next_ = 1;
};

}  // namespace mk::speech
