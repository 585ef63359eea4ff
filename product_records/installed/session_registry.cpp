#include "product_records/installed/session_registry.h"

#include <cstddef>
#include <new>

namespace qdx {

SessionRegistry& sessionRegistry() {
    // No destructor, so that it still works in the host's exit handlers; and not on the heap, so
    // that unloading the library leaks nothing.
    alignas(SessionRegistry) static std::byte storage[sizeof(SessionRegistry)];
    static auto* const registry = new (storage) SessionRegistry;
    return *registry;
}

PimSession* findSession(const SessionRegistry& registry, SessionHandle handle) {
    const auto entry = registry.find(handle);
    return entry == registry.end() ? nullptr : entry->second.session.get();
}

PimSession* getSession(SessionHandle handle) {
    return findSession(sessionRegistry(), handle);
}

bool hasSession(const SessionRegistry& registry, SessionHandle handle) {
    return findSession(registry, handle) != nullptr;
}

PimStatus createSession(SessionRegistry& registry, int writable, SessionHandle* handle) {
    std::string uuid;
    createUUIDString(uuid);  // Even an empty text has an address of its own.
    RegisteredSession entry = {copyToNewString(uuid), std::make_unique<PimSession>()};
    const PimStatus status = entry.session->open(writable);
    if (status == PimStatus::Ok) {
        SessionHandle address = entry.handleText.get();
        registry.emplace(address, std::move(entry));
        *handle = address;
    }
    return status;
}

void removeSession(SessionRegistry& registry, SessionHandle handle) {
    registry.erase(handle);
}

}  // namespace qdx
